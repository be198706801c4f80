#include <gtest/gtest.h>

#include <chrono>

#include "common/account_names.h"
#include "tests/fakes/fake_system.h"

namespace {

using common::AccountHint;

TEST(RemoveBlanks, DropsSpacesAndTheControlCharactersBesideThem) {
    struct Case {
        std::string text;
        std::string result;
    };
    const Case cases[] = {
        {"  zelvo 123 ", "zelvo123"},
        {"zelvo123", "zelvo123"},
        {"\tzelvo\t", "zelvo"},       // no space: only trimmed at the ends
        {"    ", ""},
        {"", ""},
        {"a  b   c", "abc"},
        {"a\t b", "ab"},             // a tab next to a space goes
        {"a \tb", "ab"},
        {"a\tb c", "a\tbc"},         // a tab inside a word stays
        {"a \x01 b", "ab"},
        {"my home vpn", "myhomevpn"},
        {"p\xC3\xA4ss w\xC3\xB6rd", "p\xC3\xA4ssw\xC3\xB6rd"},
        {"\x01" "a b\x01", "ab"},       // control characters at either end go
        {"a\x01 \x01" "b", "ab"},
        {" ", ""},
        {"a ", "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(common::RemoveBlanks(c.text), c.result);
    }
}

TEST(RemoveBlanks, APastedPageIsCleanedAtOnce) {
    // 800 KB of words and blanks: a time that grows with the square of the length takes minutes.
    std::string text;
    std::string expected;
    while (text.size() < 800 * 1024) {
        text += "word\t \t";
        expected += "word";
    }
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(common::RemoveBlanks(text), expected);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(UserNamePrefix, DecidesStandardAndLetterCase) {
    struct Case {
        std::string name;
        bool standard;
        std::string normalised;
    };
    const Case cases[] = {
        {"Shuk12", true, "SHUK12"},
        {"ZELVO9", true, "zelvo9"},
        {"ZeLvO9", true, "zelvo9"},
        {"Ded7", true, "ded7"},
        {"ukch5", true, "UKCH5"},
        {"UkUs5", true, "UKUS5"},
        {"shukded", true, "SHUKDED"},
        {"xshuk1", false, "xshuk1"},   // the prefix must stand at the start
        {"John", false, "John"},      // a non-standard name keeps its case
        {"zel", false, "zel"},
        {"", false, ""},
        // Accented letters change with the whole name.
        {"ZELVO\xC3\x89", true, "zelvo\xC3\xA9"},
        {"shuk\xC3\xA9", true, "SHUK\xC3\x89"},
    };
    fakes::FakeSystem system;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(common::IsStandardUserName(system, c.name), c.standard);
        EXPECT_EQ(common::NormaliseUserNameCase(system, c.name), c.normalised);
    }
}

TEST(AccountTypeHint, TiesDedAndZelvoToTheServerKind) {
    struct Case {
        std::string name;
        std::string server;
        AccountHint hint;
    };
    const Case cases[] = {
        {"shukded", "London 1 ", AccountHint::Dedicated},
        {"ded123", "", AccountHint::Dedicated},             // manual entry: no server name
        {"ded1", "UK Dedicated 7 ", AccountHint::None},
        {"Ded7", "London 1 ", AccountHint::None},           // the test is case-sensitive
        {"zelvo1", "UK Dedicated 7 ", AccountHint::Shared},
        {"ZELVO1", "UK Dedicated 7 ", AccountHint::None},
        {"zelvo1", "London 1 ", AccountHint::None},
        {"zelvo1", "UK dedicated 7 ", AccountHint::None},   // "Dedicated" only with its capital
        {"zelvoded", "UK Dedicated 7 ", AccountHint::Shared},
        {"zelvoded", "London 1 ", AccountHint::Dedicated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " on " + c.server);
        EXPECT_EQ(common::AccountTypeHint(c.name, c.server), c.hint);
    }
}

TEST(AccountTypeHint, EachHintHasItsOwnQuestion) {
    EXPECT_EQ(common::AccountHintQuestion(AccountHint::Dedicated),
              "The username that you entered is normally associated with a dedicated fixed IP. Go back and change it?");
    EXPECT_EQ(common::AccountHintQuestion(AccountHint::Shared),
              "The username that you entered is normally associated with a Shared Dynamic IP. Go back and change it?");
    EXPECT_TRUE(common::AccountHintQuestion(AccountHint::None).empty());
}

}  // namespace
