// std::string's members, made in the program itself on 32-bit Windows. The C++ runtime's object
// of them has one unwind table for all of its functions, which keeps them all (about 30 KiB) once
// the program calls one. Made here, each member is a section of its own with a table of its own,
// and the link (cmake/trim-link.sh) keeps only the members the program calls. The code is the
// same: both come from <string>.
#include <string>

template class std::basic_string<char>;
