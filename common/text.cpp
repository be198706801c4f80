/*
 * Small text helpers shared by the tools: trimming, substring and prefix tests, ASCII
 * case-insensitive comparison and line splitting that accepts CR LF, LF and a lone CR.
 */
#include "common/text.h"

#include <algorithm>

namespace common {

namespace {

// Space and every control character count as blank, which is wider than the six blanks
// template_safety uses.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string Trim(const std::string& text) {
    auto first = std::find_if_not(text.begin(), text.end(), IsBlank);
    // The backward search stops at first, so text that is all blank gives an empty string instead
    // of a reversed range.
    auto last = std::find_if_not(text.rbegin(), std::make_reverse_iterator(first), IsBlank).base();
    return std::string(first, last);
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        lines.emplace_back(text.substr(start, end - start));
        // For "a\r\nb\rc\n" this gives a, b and c; after the final LF start equals the size, so no
        // empty line follows. "a\n\nb" gives a, an empty line, then b.
        start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
    }
    return lines;
}

}  // namespace common
