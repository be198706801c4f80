/*
 * Converts text between UTF-8, UTF-16 and the ANSI code page with the two-pass Win32 pattern: one
 * call measures, and a second fills a buffer of that size. ANSI conversions always pass through
 * UTF-16.
 */
#include "platform/win32/text.h"

#include <windows.h>

#include <climits>
#include <stdexcept>

namespace platform::win32 {

namespace {

// The conversion functions take int lengths, so a longer input throws std::length_error instead of
// being cut.
int checkedLength(std::size_t size) {
    if (size > static_cast<std::size_t>(INT_MAX)) {
        throw std::length_error("text too long for conversion");
    }
    return static_cast<int>(size);
}

std::wstring decode(UINT codePage, std::string_view text) {
    // Empty input returns at once, before any call to the API.
    if (text.empty()) {
        return {};
    }
    const int length = checkedLength(text.size());
    const int needed = MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0);
    // needed counts UTF-16 units with no terminator, because the input length is passed
    // explicitly.
    std::wstring result(static_cast<std::size_t>(needed), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), length, result.data(), needed);
    return result;
}

std::string encode(UINT codePage, std::wstring_view text) {
    if (text.empty()) {
        return {};
    }
    const int length = checkedLength(text.size());
    const int needed = WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(needed), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), length, result.data(), needed, nullptr, nullptr);
    return result;
}

}  // namespace

std::wstring toWide(std::string_view utf8) {
    return decode(CP_UTF8, utf8);
}

std::string toUtf8(std::wstring_view text) {
    return encode(CP_UTF8, text);
}

std::string ansiToUtf8(std::string_view ansi) {
    return encode(CP_UTF8, decode(CP_ACP, ansi));
}

std::string utf8ToAnsi(std::string_view utf8) {
    return encode(CP_ACP, decode(CP_UTF8, utf8));
}

bool isExactAnsi(std::string_view utf8) {
    const std::wstring wide = decode(CP_UTF8, utf8);
    // Text that decodes to nothing counts as exact.
    if (wide.empty()) {
        return true;
    }
    // A system whose ANSI code page is UTF-8 holds every character, and rejects the flags below.
    if (GetACP() == CP_UTF8) {
        return true;
    }
    const int length = checkedLength(wide.size());
    BOOL usedDefault = FALSE;
    const int needed =
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), length, nullptr, 0, nullptr, &usedDefault);
    // A failed measure, or any character replaced by the default one, rules the text out.
    if (needed <= 0 || usedDefault) {
        return false;
    }
    std::string ansi(static_cast<std::size_t>(needed), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), length, ansi.data(), needed, nullptr, &usedDefault);
    // The way back must give the same text: a character the code page holds only in look-alike
    // form does not come back as typed.
    return !usedDefault && decode(CP_ACP, ansi) == wide;
}

}  // namespace platform::win32
