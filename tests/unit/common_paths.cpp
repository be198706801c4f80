#include <gtest/gtest.h>

#include "common/paths.h"

namespace {

TEST(IsPlainFileName, AcceptsOnlyNamesThatStayInTheirFolder) {
    struct Case {
        std::string name;
        bool plain;
    };
    const Case cases[] = {
        {"installer.exe", true},
        {"ZELVO-1", true},
        {"my vpn.ovpn", true},
        {"Prot\xC3\xA9g\xC3\xA9.exe", true},
        {"CONSOLE.exe", true},
        {"COM10", true},
        {"LPTX", true},
        {".hidden", true},
        {"", false},
        {".", false},
        {"..", false},
        {"..\\evil.exe", false},
        {"sub/evil.exe", false},
        {"C:evil.exe", false},
        {"\\\\server\\share", false},
        {"a<b", false},
        {"a>b", false},
        {"a\"b", false},
        {"a|b", false},
        {"a?b", false},
        {"a*b", false},
        {"tab\there", false},
        {std::string("nul\0byte", 8), false},
        {"name ", false},
        {"name.", false},
        {"CON", false},
        {"con.txt", false},
        {"Nul.tar.gz", false},
        {"AUX ", false},
        {"aux .txt", false},
        {"PRN", false},
        {"COM1", false},
        {"com9.log", false},
        {"LPT1", false},
        {"lpt0", false},
        {"COM\xC2\xB9", false},
        {"CONIN$", false},
        {"conout$.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.name));
        EXPECT_EQ(common::IsPlainFileName(c.name), c.plain);
    }
}

}  // namespace
