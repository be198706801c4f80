/*
 * Tests Win32Registry under HKEY_LOCAL_MACHINE. Values are set and checked with raw API calls, and
 * the key under test is reached through openKey with RegistryView::Default or Wide64. The cases
 * cover which view finds a key, how missing and number values read, REG_EXPAND_SZ expansion,
 * UTF-16 storage, refused writes through a read key, and deletion of whole trees.
 */
#include "platform/win32/registry.h"

#include "platform/errors.h"
#include "platform/win32/text.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

using platform::RegistryAccess;
using platform::RegistryError;
using platform::RegistryView;
using platform::win32::toUtf8;
using platform::win32::toWide;

// Each test works in a key of its own under HKLM\SOFTWARE\ZelvoTests, in both views, reached here
// with explicit view flags so the checks do not depend on the code under test.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Test name plus process id gives each test in each run a key of its own.
        path_ = std::string("SOFTWARE\\ZelvoTests\\") + info->name() + "-" + std::to_string(GetCurrentProcessId());
    }

    void TearDown() override {
        for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
            HKEY parent = nullptr;
            if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\ZelvoTests", 0, KEY_ALL_ACCESS | view, &parent) ==
                ERROR_SUCCESS) {
                // The last part of path_, after its final backslash: for ...\Name-42 it deletes
                // the Name-42 tree.
                RegDeleteTreeW(parent, toWide(path_.substr(path_.rfind('\\') + 1)).c_str());
                RegCloseKey(parent);
            }
            // Removed only when no other test's key is left in it.
            RegDeleteKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\ZelvoTests", view, 0);
        }
    }

    // A failed create is recorded only with EXPECT, so the calling test goes on.
    static HKEY create(REGSAM view, const std::string& path) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, toWide(path).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        return key;
    }

    static void setString(REGSAM view, const std::string& path, const std::string& name, const std::string& value,
                          DWORD type = REG_SZ) {
        HKEY key = create(view, path);
        const std::wstring text = toWide(value);
        // The size counts the terminating null: "ab" takes (2 + 1) * 2 = 6 bytes. The type
        // parameter lets the same code store REG_EXPAND_SZ.
        RegSetValueExW(key, toWide(name).c_str(), 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
    }

    static void setDword(REGSAM view, const std::string& path, const std::string& name, DWORD value) {
        HKEY key = create(view, path);
        // A REG_DWORD is stored as its four bytes.
        RegSetValueExW(key, toWide(name).c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
        RegCloseKey(key);
    }

    static bool keyExists(REGSAM view, const std::string& path) {
        HKEY key = nullptr;
        // Opens in one view only, so a key that exists only in the other view counts as missing.
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, toWide(path).c_str(), 0, KEY_READ | view, &key) != ERROR_SUCCESS) {
            return false;
        }
        RegCloseKey(key);
        return true;
    }

    // The path as the tools write it: from the hive's root, with both backslashes.
    std::string toolPath() const { return "\\" + path_ + "\\"; }

    std::string path_;
    platform::win32::Win32Registry registry_;
};

// A key written through the 32-bit view is found through Default and missed through Wide64, and
// the reverse holds for the 64-bit view.
TEST_F(RegistryTest, EachViewFindsOnlyItsOwnKey) {
    struct Case {
        const char* writtenIn;
        REGSAM flag;
        RegistryView finds;
        RegistryView misses;
    };
    const Case cases[] = {
        {"32-bit view", KEY_WOW64_32KEY, RegistryView::Default, RegistryView::Wide64},
        {"64-bit view", KEY_WOW64_64KEY, RegistryView::Wide64, RegistryView::Default},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.writtenIn);
        // Each case gets its own subkey and value, so a find cannot come from the other case's
        // key.
        const std::string path = path_ + "\\" + c.writtenIn;
        setString(c.flag, path, "config_dir", std::string("C:\\OpenVPN\\") + c.writtenIn);

        // openKey takes the path with a leading and a trailing backslash. The last argument false
        // means a missing key gives nullptr and is not created.
        const auto found = registry_.openKey(c.finds, "\\" + path + "\\", RegistryAccess::Read, false);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->readString("config_dir"), std::string("C:\\OpenVPN\\") + c.writtenIn);
        EXPECT_EQ(registry_.openKey(c.misses, "\\" + path + "\\", RegistryAccess::Read, false), nullptr);
    }
}

TEST_F(RegistryTest, MissingValueReadsEmptyAndIsNotThere) {
    setString(KEY_WOW64_32KEY, path_, "present", "value");
    const auto key = registry_.openKey(RegistryView::Default, toolPath(), RegistryAccess::Read, false);
    ASSERT_NE(key, nullptr);
    // A missing value reads as empty, so only hasValue tells it apart from a value that is
    // present.
    EXPECT_EQ(key->readString("absent"), "");
    EXPECT_FALSE(key->hasValue("absent"));
    EXPECT_TRUE(key->hasValue("present"));
}

TEST_F(RegistryTest, ExpandableStringReadsExpanded) {
    setString(KEY_WOW64_32KEY, path_, "exe_path", "%ProgramFiles%\\OpenVPN\\bin\\openvpn.exe", REG_EXPAND_SZ);
    const auto key = registry_.openKey(RegistryView::Default, toolPath(), RegistryAccess::Read, false);
    ASSERT_NE(key, nullptr);
    wchar_t programFiles[MAX_PATH] = {};
    // A result of zero means the variable is unset, and the expected path cannot be built.
    ASSERT_GT(GetEnvironmentVariableW(L"ProgramFiles", programFiles, MAX_PATH), 0u);
    // The stored %ProgramFiles% is expanded with this process's environment.
    EXPECT_EQ(key->readString("exe_path"), toUtf8(programFiles) + "\\OpenVPN\\bin\\openvpn.exe");
}

TEST_F(RegistryTest, NumberValueReadsAsNothing) {
    setDword(KEY_WOW64_32KEY, path_, "allow_password", 1);
    const auto key = registry_.openKey(RegistryView::Default, toolPath(), RegistryAccess::Read, false);
    ASSERT_NE(key, nullptr);
    // A REG_DWORD of 1 reads as an empty string, not as "1".
    EXPECT_EQ(key->readString("allow_password"), "");
}

TEST_F(RegistryTest, WrittenStringIsStoredAsUtf16String) {
    // The literal is split so the f after \x96 is not read as one more hex digit of the escape.
    const std::string value = "C:\\Programme\\\xC3\x96" "ffentlich\\config";  // "Öffentlich"
    {
        // Write access with create true makes the key; the scope closes it before the raw read
        // below.
        const auto key = registry_.openKey(RegistryView::Default, toolPath(), RegistryAccess::Write, true);
        ASSERT_NE(key, nullptr);
        key->writeString("config_dir", value);
        EXPECT_EQ(key->readString("config_dir"), value);
    }
    HKEY raw = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, toWide(path_).c_str(), 0, KEY_READ | KEY_WOW64_32KEY, &raw),
              ERROR_SUCCESS);
    wchar_t data[256] = {};
    // The buffer starts zeroed, and one wchar_t is kept back so the data stays null-terminated:
    // 512 bytes give a size of 510.
    DWORD size = sizeof data - sizeof(wchar_t);
    DWORD type = 0;
    const LONG status = RegQueryValueExW(raw, L"config_dir", nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(raw);
    ASSERT_EQ(status, ERROR_SUCCESS);
    // Stored as plain REG_SZ, not as an expandable string.
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(toUtf8(data), value);
}

TEST_F(RegistryTest, ReadOnlyKeyRefusesWrites) {
    setString(KEY_WOW64_32KEY, path_, "allow_proxy", "0");
    const auto key = registry_.openKey(RegistryView::Default, toolPath(), RegistryAccess::Read, false);
    ASSERT_NE(key, nullptr);
    // The value must be unchanged after the refused write.
    EXPECT_THROW(key->writeString("allow_proxy", "1"), RegistryError);
    EXPECT_EQ(key->readString("allow_proxy"), "0");
}

TEST_F(RegistryTest, CreateMakesTheKeyInThatViewOnly) {
    // All access without create gives nullptr for a missing key and makes nothing.
    EXPECT_EQ(registry_.openKey(RegistryView::Wide64, toolPath(), RegistryAccess::All, false), nullptr);
    EXPECT_FALSE(keyExists(KEY_WOW64_64KEY, path_));

    EXPECT_NE(registry_.openKey(RegistryView::Wide64, toolPath(), RegistryAccess::All, true), nullptr);
    EXPECT_TRUE(keyExists(KEY_WOW64_64KEY, path_));
    // Creating through Wide64 leaves the 32-bit view untouched.
    EXPECT_FALSE(keyExists(KEY_WOW64_32KEY, path_));
}

TEST_F(RegistryTest, DeleteKeyRemovesSubkeysInItsViewOnly) {
    // The same tree goes into both views, with nested subkeys, so the delete must remove a whole
    // tree.
    for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
        setString(view, path_, "config_dir", "C:\\OpenVPN\\config");
        setString(view, path_ + "\\sub\\deeper", "value", "x");
    }

    // Deleting through Default removes the 32-bit tree, sub\deeper included, and leaves the 64-bit
    // copy.
    EXPECT_TRUE(registry_.deleteKey(RegistryView::Default, toolPath()));
    EXPECT_FALSE(keyExists(KEY_WOW64_32KEY, path_));
    EXPECT_TRUE(keyExists(KEY_WOW64_64KEY, path_ + "\\sub\\deeper"));

    // The key is already gone from the Default view, so a second delete gives false.
    EXPECT_FALSE(registry_.deleteKey(RegistryView::Default, toolPath()));
    EXPECT_TRUE(registry_.deleteKey(RegistryView::Wide64, toolPath()));
    EXPECT_FALSE(keyExists(KEY_WOW64_64KEY, path_));
}

}  // namespace
