#pragma once
#include <string>

namespace common {

// True when a name that arrived from outside can safely become a file in a known folder: not
// empty, not "." or "..", no folder separator or drive colon, none of the characters Windows
// forbids in names (< > : " / \ | ? * and codes 0 to 31), not ending in a blank or a dot, and not
// a device name (CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM and LPT followed by a digit or by a
// superscript one to three), with or without extension.
bool IsPlainFileName(const std::string& name);

}  // namespace common
