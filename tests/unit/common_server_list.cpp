#include <gtest/gtest.h>

#include "common/server_list.h"
#include "platform/errors.h"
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

class LoadServerArrayTest : public testing::Test {
protected:
    fakes::FakeServices fake;
    platform::Services s = fake.services();
    const std::string path = "C:\\Start\\servers.txt";
};

TEST_F(LoadServerArrayTest, ReadsEveryLineAsReadAndDeletesTheFile) {
    fake.files.put(path, "London 1 = 192.0.2.10\r\n  Paris = 192.0.2.5 \r\nlast");
    EXPECT_EQ(common::LoadServerArray(s, "C:\\Start"),
              (std::vector<std::string>{"London 1 = 192.0.2.10", "  Paris = 192.0.2.5 ", "last"}));
    EXPECT_FALSE(fake.files.has(path));
}

TEST_F(LoadServerArrayTest, AnEmptyFileGivesNoLinesAndIsDeleted) {
    fake.files.put(path, "");
    EXPECT_TRUE(common::LoadServerArray(s, "C:\\Start").empty());
    EXPECT_FALSE(fake.files.has(path));
}

TEST_F(LoadServerArrayTest, AMissingFileRaises) {
    EXPECT_THROW(common::LoadServerArray(s, "C:\\Start"), platform::IoError);
}

TEST_F(LoadServerArrayTest, AFileThatCannotBeDeletedStillGivesItsLines) {
    fake.files.put(path, "London 1 = 192.0.2.10\r\n");
    fake.files.refuseDelete(path);
    EXPECT_EQ(common::LoadServerArray(s, "C:\\Start"), (std::vector<std::string>{"London 1 = 192.0.2.10"}));
}

}  // namespace
