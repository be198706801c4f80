#pragma once
#include <string_view>

namespace common {

// True when the text is a server address a remote line can hold as one word: a dotted IPv4 address
// (four numbers of 0 to 255, no leading zeros) or a host name (labels of letters, digits and inner
// hyphens, 1 to 63 characters each, 253 at most in all, the last label not all digits). Anything
// else (a port or a web address typed with it, a list line cut short, markup) is not an address.
bool IsServerAddress(std::string_view text);

}  // namespace common
