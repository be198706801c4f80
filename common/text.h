#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace common {

// Removes every character with a code of 32 or less from both ends. The bytes of a multi-byte
// UTF-8 character are 0x80 or above, so accented letters at either end stay.
std::string Trim(const std::string& text);

bool Contains(std::string_view text, std::string_view part);
bool StartsWith(std::string_view text, std::string_view prefix);

// Windows compares file names without regard to case; ASCII letters are enough for our names.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

// The text's lines: a line ends at CR LF, LF or a lone CR (as files saved on old Macs end them), or
// at the end of the text. A line end at the very end starts no further line.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace common
