/*
 * Tests path helpers that decide whether a name can be written safely inside a folder.
 * IsPlainFileName rejects names that reach outside the folder, contain characters Windows forbids,
 * or match a reserved device name. FitsInFolder measures lengths in UTF-16 units, including room
 * for a temporary name used while rewriting. JoinPath joins a folder and a name with exactly one
 * separator.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/paths.h"

namespace {

TEST(IsPlainFileName, AcceptsOnlyNamesThatStayInTheirFolder) {
    struct Case {
        std::string name;
        bool plain;
    };
    // Device names are rejected in any case, with or without an extension, and with a blank before
    // the extension. Longer stems such as CONSOLE, COM10 and LPTX pass, so only the exact reserved
    // stems count. A trailing blank or dot is also rejected.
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
        // PrintToString makes embedded NUL and control bytes readable in failure traces.
        SCOPED_TRACE(testing::PrintToString(c.name));
        EXPECT_EQ(common::IsPlainFileName(c.name), c.plain);
    }
}

// Builds names out of repeated multi-byte UTF-8 sequences, so the length cases count UTF-16 units
// rather than bytes.
std::string Repeat(const std::string& text, std::size_t times) {
    std::string result;
    for (std::size_t i = 0; i < times; ++i) result += text;
    return result;
}

TEST(FitsInFolder, CountsTheWholePathAndTheRewritesTemporaryName) {
    const std::string folder = "C:\\Program Files\\OpenVPN\\config";  // 31 characters
    const std::string accented = "\xC3\xA9";        // one UTF-16 unit
    const std::string beyond = "\xF0\x9F\x98\x80";  // two UTF-16 units
    struct Case {
        const char* title;
        std::string folder;
        std::string name;
        bool fits;
    };
    // The limits are a whole path of at most 259 units, counted as folder plus separator plus name
    // plus 9 for the temporary name, and a name of at most 255 units including those 9. For
    // example, 106 surrogate pairs plus "a.ovpn" give 212 + 6 = 218 units, and 31 + 1 + 218 + 9 =
    // 259 fits. The last case gives 240 + 1 + 12 + 9 = 262, which is over.
    const Case cases[] = {
        {"short", folder, "ZELVO-1.ovpn", true},
        // 31 + 1 + 218 + 9 = 259.
        {"path at the limit", folder, std::string(213, 'a') + ".ovpn", true},
        {"path one over", folder, std::string(214, 'a') + ".ovpn", false},
        // 246 + 9 = 255.
        {"name at the limit", "C:", std::string(241, 'a') + ".ovpn", true},
        {"name one over", "C:", std::string(242, 'a') + ".ovpn", false},
        {"accented letters count once", folder, Repeat(accented, 213) + ".ovpn", true},
        {"characters beyond the basic plane count twice", folder, Repeat(beyond, 106) + "a.ovpn", true},
        {"and one more is over", folder, Repeat(beyond, 107) + ".ovpn", false},
        {"a long folder leaves less room", std::string(240, 'f'), "ZELVO-1.ovpn", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(common::FitsInFolder(c.folder, c.name), c.fits);
    }
}

}  // namespace

// A separator is added only when the folder is non-empty and does not already end in '\' or '/'.
// The name's own inner separators are kept as given.
TEST(JoinPath, PutsOneSeparatorBetweenFolderAndName) {
    struct Case {
        std::string folder, name, path;
    };
    const Case cases[] = {
        {"C:\\Tools", "a.txt", "C:\\Tools\\a.txt"},
        {"C:\\", "a.txt", "C:\\a.txt"},
        {"C:\\Tools\\", "a.txt", "C:\\Tools\\a.txt"},
        {"C:/Tools/", "a.txt", "C:/Tools/a.txt"},
        {"", "a.txt", "a.txt"},
        {"C:\\Tools", "bin\\openvpn.exe", "C:\\Tools\\bin\\openvpn.exe"},
    };
    for (const auto& c : cases) EXPECT_EQ(common::JoinPath(c.folder, c.name), c.path) << c.folder << " + " << c.name;
}
