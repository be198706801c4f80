// The members of the reference-counted string that the standard exceptions keep their message
// in, made in the program itself on 32-bit Windows, for the reason string_members.cpp gives: the
// runtime's own object of them (about 30 KiB) would come whole, with a random-number device it
// does not need. Only the message's members are kept.
#define _GLIBCXX_USE_CXX11_ABI 0
#include <string>

template class std::basic_string<char>;
