/*
 * Tests the server list pipeline. LoadServerArray splits a downloaded text into lines and keeps
 * only lines with a name and an address. DisplayEntry turns a line into the text shown for it, and
 * ServerEntries splits those entries into shared and dedicated. LookupAddress maps a chosen entry
 * back to its address. Entries keep their trailing blank, so a substring search for "London 1 "
 * does not hit "London 10 ".
 */
#include <gtest/gtest.h>

#include "common/server_list.h"
#include "tests/fakes/fake_services.h"

namespace {

TEST(DisplayEntry, EndsWithTheBlankBeforeTheFirstBlankEquals) {
    struct Case {
        std::string line;
        std::string entry;
    };
    const Case cases[] = {
        {"London 1 = 192.0.2.10", "London 1 "},
        {"UK Dedicated 7 = 192.0.2.77", "UK Dedicated 7 "},
        {"A = B = C", "A "},
        {"Paris  =  192.0.2.5", "Paris  "},
        {" = 192.0.2.1", " "},
        {"London=192.0.2.10", ""},
        {"<html><body>Not Found</body></html>", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(common::DisplayEntry(c.line), c.entry);
    }
}

// Only a capitalised "Dedicated" after at least one other word marks a dedicated server.
// ServerEntries does not drop empty entries; the HTML line still adds "" to the shared list.
TEST(ServerEntries, SplitsSharedFromDedicatedByTheWordDedicated) {
    const std::vector<std::string> lines = {
        "London 1 = 192.0.2.10",
        "UK Dedicated 7 = 192.0.2.77",
        "Dedicated Leader = 192.0.2.99",  // begins with the word: listed for neither
        "Paris dedicated = 192.0.2.5",    // lower case: a shared server
        "<html>error page</html>",
    };
    EXPECT_EQ(common::ServerEntries(lines, false),
              (std::vector<std::string>{"London 1 ", "Paris dedicated ", ""}));
    EXPECT_EQ(common::ServerEntries(lines, true), (std::vector<std::string>{"UK Dedicated 7 "}));
    EXPECT_TRUE(common::ServerEntries({}, false).empty());
}

// The match is a plain substring search over every line, and a later match overwrites an earlier
// one. The address is the text after the first "= ", trimmed. If the line has no "= ", the whole
// trimmed line is returned. An empty entry returns "" rather than matching every line.
TEST(LookupAddress, FindsTheEntryAnywhereAndTakesTheLastMatch) {
    struct Case {
        std::string name;
        std::vector<std::string> lines;
        std::string entry;
        std::string address;
    };
    const Case cases[] = {
        {"plain", {"London 1 = 192.0.2.10"}, "London 1 ", "192.0.2.10"},
        {"the blank keeps London 10 out", {"London 10 = 192.0.2.20", "London 1 = 192.0.2.10"}, "London 1 ",
         "192.0.2.10"},
        {"North London 1 matches too, last wins",
         {"London 1 = 192.0.2.10", "North London 1 = 192.0.2.30"}, "London 1 ", "192.0.2.30"},
        {"blanks and control characters trimmed", {"Paris = \t192.0.2.5 \r"}, "Paris ", "192.0.2.5"},
        {"only the first '= ' splits", {"Odd = a = b"}, "Odd ", "a = b"},
        {"no '= ': the whole line", {"Odd =192.0.2.9 "}, "Odd ", "Odd =192.0.2.9"},
        {"case-sensitive", {"london 1 = 192.0.2.10"}, "London 1 ", ""},
        {"no match", {"Paris = 192.0.2.5"}, "London 1 ", ""},
        {"an empty entry names no server", {"London 1 = 192.0.2.10", "Paris = 192.0.2.5"}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(common::LookupAddress(c.lines, c.entry), c.address);
    }
}

// Each test gets a fresh fake, so the file log checked below starts empty.
class LoadServerArrayTest : public testing::Test {
protected:
    fakes::FakeServices fake;
    platform::Services s = fake.services();
};

// Any of CR LF, LF or a lone CR ends a line and empty lines are dropped, but kept lines are not
// trimmed, so leading and trailing blanks survive.
TEST_F(LoadServerArrayTest, EveryLineEndIsALineEndAndEachLineStaysAsSent) {
    struct Case {
        const char* name;
        std::string list;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"CR LF", "London 1 = 192.0.2.10\r\n  Paris = 192.0.2.5 \r\n", {"London 1 = 192.0.2.10", "  Paris = 192.0.2.5 "}},
        {"LF", "London 1 = 192.0.2.10\nParis = vpn-fr.example.net\n", {"London 1 = 192.0.2.10", "Paris = vpn-fr.example.net"}},
        {"a lone CR", "London 1 = 192.0.2.10\rParis = 192.0.2.5\r", {"London 1 = 192.0.2.10", "Paris = 192.0.2.5"}},
        {"no line end at the end", "London 1 = 192.0.2.10\r\nParis = 192.0.2.5", {"London 1 = 192.0.2.10", "Paris = 192.0.2.5"}},
        {"empty lines between", "\r\n\r\nLondon 1 = 192.0.2.10\n\n", {"London 1 = 192.0.2.10"}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(common::LoadServerArray(s, c.list), c.lines);
    }
}

// Of nine lines only two survive. A dotted address with too few parts, an address with no blank
// after '=', an address followed by a port, a URL, an empty address and a line with no " = " are
// each dropped. Host names are accepted alongside IPv4 addresses.
TEST_F(LoadServerArrayTest, ALineWhoseAddressIsNoAddressIsNoServer) {
    const std::string list =
        "London 1 = 192.0.2.10\r\n"
        "Cut = 192.0.2\r\n"
        "Paris =192.0.2.5 \r\n"
        "Typed = 198.51.100.7 443\r\n"
        "Web = http://vpn.example.com/\r\n"
        "<a href=\"/status\">Status = degraded</a>\r\n"
        "Nothing = \r\n"
        "<html>\r\n"
        "UK Dedicated 7 = uk7.example.net\r\n";
    EXPECT_EQ(common::LoadServerArray(s, list),
              (std::vector<std::string>{"London 1 = 192.0.2.10", "UK Dedicated 7 = uk7.example.net"}));
}

// The name must contain something other than blanks or tabs and be followed by " = ", so "Rome= "
// is dropped as well.
TEST_F(LoadServerArrayTest, ALineWithoutANameIsNoServer) {
    const std::string list =
        "Rome= 192.0.2.6\r\n"
        " = 192.0.2.1\r\n"
        "\t = 192.0.2.2\r\n"
        "Milan = 192.0.2.7\r\n";
    EXPECT_EQ(common::LoadServerArray(s, list), std::vector<std::string>{"Milan = 192.0.2.7"});
}

// nullopt stands for no list at all: the result is empty and no file is read or written.
TEST_F(LoadServerArrayTest, NoListGivesNoLinesAndTouchesNoFile) {
    EXPECT_TRUE(common::LoadServerArray(s, std::nullopt).empty());
    EXPECT_TRUE(fake.files.log.empty());
}

}  // namespace
