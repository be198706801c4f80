#pragma once
#include <string>
#include <string_view>

namespace common {

// The path of a name in a folder, with one separator between them whether or not the folder ends
// in one (a drive root such as "C:\" does). A name in no folder stays as it is.
std::string JoinPath(std::string_view folder, std::string_view name);

// True when a name that arrived from outside can safely become a file in a known folder: not
// empty, not "." or "..", no folder separator or drive colon, none of the characters Windows
// forbids in names (< > : " / \ | ? * and codes 0 to 31), not ending in a blank or a dot, and not
// a device name (CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM and LPT followed by a digit or by a
// superscript one to three), with or without extension.
bool IsPlainFileName(const std::string& name);

// True when a file of this name can be made in the folder and later rewritten through a
// temporary file beside it, named after it with up to nine characters more: the name, so
// lengthened, within the 255 characters Windows allows a name, and the whole path within its 259.
// Lengths count as Windows counts them, in UTF-16 units.
bool FitsInFolder(const std::string& folder, const std::string& fileName);

}  // namespace common
