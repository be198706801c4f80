/*
 * Tests Win32System's case mapping and folder queries, the UTF-8/UTF-16 conversions, and
 * loadSystemDll. Results are compared with what the Windows API reports directly. Folder paths are
 * matched ordinally without case.
 */
#include "platform/win32/system.h"

#include "platform/win32/system_dll.h"
#include "platform/win32/text.h"
#include "tests/support/temp_folder.h"
#include "tests/windows/helpers.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

using platform::win32::loadSystemDll;
using platform::win32::toUtf8;
using platform::win32::toWide;

TEST(SystemTest, CaseMappingChangesAccentedLetters) {
    platform::win32::Win32System system;
    // Each literal is split so the letter after the hex escape is not read as part of it.
    EXPECT_EQ(system.lower("\xC3\x89""COLE"), "\xC3\xA9""cole");  // ÉCOLE -> école
    EXPECT_EQ(system.upper("\xC3\xA9""cole"), "\xC3\x89""COLE");
    EXPECT_EQ(system.upper("zelvo-1.ovpn"), "ZELVO-1.OVPN");
    // Empty input maps to empty output.
    EXPECT_EQ(system.lower(""), "");
}

TEST(SystemTest, CurrentDirectoryIsUtf8) {
    testsupport::TempFolder folder;
    // The UTF-8 name goes through toWide, so the folder is created under its Unicode name.
    const std::string accented = folder.file("dossier-\xC3\xA9t\xC3\xA9");
    ASSERT_TRUE(CreateDirectoryW(toWide(accented).c_str(), nullptr));
    // The folder is the current folder for the rest of this test.
    const wintest::CurrentFolder current(accented);

    platform::win32::Win32System system;
    EXPECT_EQ(system.currentDirectory(), accented);
}

TEST(SystemTest, ExecutablePathNamesThisProgram) {
    platform::win32::Win32System system;
    const std::string path = system.executablePath();
    // Only the tail of the path is compared, backslash included, so a longer name ending in the
    // same letters does not match.
    const std::string name = "\\windows_tests.exe";
    ASSERT_GT(path.size(), name.size());
    EXPECT_EQ(path.substr(path.size() - name.size()), name);
    EXPECT_NE(GetFileAttributesW(toWide(path).c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(TextTest, Utf8AndUtf16RoundTrip) {
    const std::string text = "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80";  // café € and an emoji
    const std::wstring wide = platform::win32::toWide(text);
    // The emoji takes four UTF-8 bytes and two UTF-16 units, the surrogate pair D83D DE00.
    EXPECT_EQ(wide, L"caf\u00e9 \u20ac \xD83D\xDE00");
    EXPECT_EQ(toUtf8(wide), text);
    EXPECT_EQ(toWide(""), L"");
}

TEST(SystemDllTest, LoadsFromTheSystemFolder) {
    // A DLL that lies in the system folder loads.
    HMODULE module = loadSystemDll(L"wininet.dll");
    ASSERT_NE(module, nullptr);
    FreeLibrary(module);
}

TEST(SystemDllTest, IgnoresDllBesideTheProgram) {
    // planted.dll lies beside the test program, where the ordinary search would find it first.
    EXPECT_EQ(loadSystemDll(L"planted.dll"), nullptr);

    HMODULE planted = LoadLibraryW(L"planted.dll");
    ASSERT_NE(planted, nullptr) << "the planted DLL is loadable, so the refusal above is the search order's";
    FreeLibrary(planted);
}

}  // namespace

namespace {

// The folders no program may delete whole: with the Windows folder, Program Files, this user's
// profile and documents, without a closing backslash; an installation folder is not one of them.
TEST(SystemTest, ProtectedFoldersNameTheSystemsOwn) {
    platform::win32::Win32System system;
    const std::vector<std::string> folders = system.protectedFolders();
    // The list holds UTF-8, so each entry goes back to UTF-16 for an ordinal comparison without
    // case.
    auto has = [&](const std::wstring& folder) {
        const std::string wanted = toUtf8(folder);
        for (const std::string& f : folders) {
            if (CompareStringOrdinal(toWide(f).c_str(), -1, toWide(wanted).c_str(), -1, TRUE) == CSTR_EQUAL) return true;
        }
        return false;
    };
    wchar_t windows[MAX_PATH];
    ASSERT_GT(GetWindowsDirectoryW(windows, MAX_PATH), 0u);
    EXPECT_TRUE(has(windows));
    wchar_t programFiles[MAX_PATH];
    ASSERT_GT(GetEnvironmentVariableW(L"ProgramFiles", programFiles, MAX_PATH), 0u);
    EXPECT_TRUE(has(programFiles));
    wchar_t profile[MAX_PATH];
    ASSERT_GT(GetEnvironmentVariableW(L"USERPROFILE", profile, MAX_PATH), 0u);
    EXPECT_TRUE(has(profile));
    // A folder inside Program Files is not itself protected.
    EXPECT_FALSE(has(std::wstring(programFiles) + L"\\OpenVPN"));
    for (const std::string& f : folders) {
        EXPECT_FALSE(f.empty());
        // A trailing backslash is allowed only on paths of three characters or fewer, such as the
        // drive root "C:\".
        EXPECT_TRUE(f.size() <= 3 || f.back() != '\\') << f;
    }
}

}  // namespace
