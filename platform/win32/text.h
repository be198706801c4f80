#pragma once
// Conversions at the Windows API boundary: the program keeps UTF-8, the W functions take UTF-16,
// and text files hold the system's ANSI code page.
#include <string>
#include <string_view>

namespace platform::win32 {

std::wstring toWide(std::string_view utf8);
std::string toUtf8(std::wstring_view text);

// Characters the ANSI code page cannot hold become its default character, as in any ANSI program.
std::string ansiToUtf8(std::string_view ansi);
std::string utf8ToAnsi(std::string_view utf8);

// True when utf8ToAnsi keeps every character: no best-fit look-alike, no default character.
bool isExactAnsi(std::string_view utf8);

}  // namespace platform::win32
