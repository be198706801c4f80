/*
 * Tests the text helpers: trimming, ASCII-only case-insensitive comparison and line splitting.
 */
#include <gtest/gtest.h>

#include "common/text.h"

namespace {

// Trim removes bytes 0x00 to 0x20 from both ends and keeps inner blanks. DEL (0x7F) and bytes at
// or above 0x80 are kept, so UTF-8 letters at either end survive.
TEST(Trim, RemovesEveryCodeUpToBlankFromBothEndsOnly) {
    struct Case {
        std::string text;
        std::string trimmed;
    };
    const Case cases[] = {
        {"  zelvo  ", "zelvo"},
        {"\t\r\nzelvo\x01\x1f", "zelvo"},
        {"a \t b", "a \t b"},
        {" \t\r\n ", ""},
        {"", ""},
        // The bytes of accented letters are not blanks.
        {"\xC3\xA9t\xC3\xA9 ", "\xC3\xA9t\xC3\xA9"},
        {"\x7F" "x\x7F", "\x7F" "x\x7F"},
        {std::string("\0x\0", 3), "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(common::Trim(c.text), c.trimmed);
    }
}

TEST(EqualsIgnoringAsciiCase, FoldsOnlyAsciiLetters) {
    EXPECT_TRUE(common::EqualsIgnoringAsciiCase("OpenVPN64.EXE", "openvpn64.exe"));
    EXPECT_FALSE(common::EqualsIgnoringAsciiCase("openvpn64.exe", "openvpn64.ex"));
    // Only A-Z and a-z are folded. Flipping the case bit on any byte would wrongly equate these
    // two characters.
    EXPECT_FALSE(common::EqualsIgnoringAsciiCase("@", "`"));  // 0x40 and 0x60 differ by the case bit
    EXPECT_FALSE(common::EqualsIgnoringAsciiCase("\xC3\xA9", "\xC3\x89"));
}

// Unlike LoadServerArray, SplitLines keeps empty lines. CR LF is one line end, LF then CR is two,
// and a line end at the very end of the text starts no new line.
TEST(SplitLines, EndsALineAtCrLfLfOrALoneCr) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"LF", "a\nb", {"a", "b"}},
        {"lone CR", "a\rb\r", {"a", "b"}},
        {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
        {"mixed, blank lines kept", "a\r\r\nb\n\nc", {"a", "", "b", "", "c"}},
        {"a line end at the end starts no line", "a\r\n\r\n", {"a", ""}},
        {"empty", "", {}},
        {"blanks kept", " a \t\r b ", {" a \t", " b "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(common::SplitLines(c.text), c.lines);
    }
}

}  // namespace
