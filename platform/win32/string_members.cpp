// std::string's members, made in the program itself on 32-bit Windows. There the C++ runtime's
// unwind tables refer to every function of each of its objects, so the linker keeps all of an
// object it needs one function of: the runtime's std::string object brings every member (about
// 30 KiB). Made here, each member is a section of its own with an unwind table of its own, and the
// linker keeps only the members the program calls. The code is the same: both come from <string>.
#include <string>

template class std::basic_string<char>;
