#pragma once
#include <string>
#include <string_view>

#include "platform/services.h"

namespace common {

// OpenVPN reads its configurations and the credentials file in the system's ANSI code page. Text
// that code page cannot hold exactly (platform::Files::isAnsiText is false) would be saved as
// other characters, so it is refused with this information box, naming the field as the window
// labels it (for example "ZELVO password").
std::string NotAnsiMessage(std::string_view fieldName);

// True when the text of the field fits the files it goes into; otherwise the box above shows and
// the result is false, so the caller puts the focus back on the field.
bool FitsAnsiFile(platform::Services& s, const std::string& text, std::string_view fieldName);

}  // namespace common
