#pragma once
#include <string>
#include <string_view>

namespace common {

// Removes every character with a code of 32 or less from both ends. The bytes of a multi-byte
// UTF-8 character are 0x80 or above, so accented letters at either end stay.
std::string Trim(const std::string& text);

bool Contains(std::string_view text, std::string_view part);
bool StartsWith(std::string_view text, std::string_view prefix);

// Windows compares file names without regard to case; ASCII letters are enough for our names.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace common
