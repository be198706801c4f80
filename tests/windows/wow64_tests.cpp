// What 64-bit Windows shows a program of each flavour: the release's 32-bit programs run as WOW64
// processes, whose system folder, registry and Program Files are redirected to the 32-bit ones.
// The same checks run in both flavours; what they expect follows this program's own width.
#include "platform/win32/files.h"
#include "platform/win32/registry.h"
#include "platform/win32/system.h"
#include "platform/win32/text.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

using platform::RegistryAccess;
using platform::RegistryView;
using platform::win32::toUtf8;
using platform::win32::toWide;

constexpr bool ThisIs32Bit = sizeof(void*) == 4;

bool sameFolder(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

std::wstring environment(const wchar_t* name) {
    wchar_t value[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(value, length) : std::wstring();
}

TEST(Wow64Test, ThisProgramIsAWow64ProcessExactlyWhenItIs32Bit) {
    BOOL wow64 = FALSE;
    ASSERT_TRUE(IsWow64Process(GetCurrentProcess(), &wow64));
    EXPECT_EQ(wow64 != FALSE, ThisIs32Bit);
    // Both flavours are told they run on 64-bit Windows.
    EXPECT_TRUE(platform::win32::Win32System().isWow64());
}

// The system folder is named System32 in both flavours; a 32-bit program that opens a file there
// reaches the one in SysWOW64.
TEST(Wow64Test, TheSystemFolderNamesSystem32AndReachesSysWow64From32BitPrograms) {
    platform::win32::Win32System system;
    const std::string folder = system.systemDirectory();
    ASSERT_GE(folder.size(), 9u);
    EXPECT_TRUE(sameFolder(toWide(folder.substr(folder.size() - 9)), L"\\system32")) << folder;

    wchar_t wow64Folder[MAX_PATH];
    const UINT length = GetSystemWow64DirectoryW(wow64Folder, MAX_PATH);
    ASSERT_GT(length, 0u);
    const std::wstring name = L"zelvo-wow64-" + std::to_wstring(GetCurrentProcessId()) + L".txt";
    const std::wstring onlyInSysWow64 = std::wstring(wow64Folder, length) + L"\\" + name;
    HANDLE file = CreateFileW(onlyInSysWow64.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);

    platform::win32::Win32Files files;
    const bool seen = files.exists(folder + "\\" + toUtf8(name));
    DeleteFileW(onlyInSysWow64.c_str());
    EXPECT_EQ(seen, ThisIs32Bit);
}

// Program Files is the (x86) folder for a 32-bit program; the folders no program may delete whole
// hold both, whichever the flavour.
TEST(Wow64Test, BothProgramFilesFoldersAreProtected) {
    const std::wstring native = environment(L"ProgramW6432");
    const std::wstring x86 = environment(L"ProgramFiles(x86)");
    ASSERT_FALSE(native.empty());
    ASSERT_FALSE(x86.empty());
    EXPECT_TRUE(sameFolder(environment(L"ProgramFiles"), ThisIs32Bit ? x86 : native));

    const std::vector<std::string> folders = platform::win32::Win32System().protectedFolders();
    for (const std::wstring& wanted : {native, x86}) {
        bool found = false;
        for (const std::string& folder : folders) found = found || sameFolder(toWide(folder), wanted);
        EXPECT_TRUE(found) << toUtf8(wanted);
    }
}

// The default view is the 32-bit program's: what a 32-bit program opens without a view flag.
TEST(Wow64Test, TheDefaultRegistryViewIsWhatThe32BitProgramOpensWithoutAFlag) {
    const std::wstring path = L"SOFTWARE\\ZelvoTests\\Wow64-" + std::to_wstring(GetCurrentProcessId());
    auto write = [&](REGSAM view, const std::wstring& value) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(key, L"view", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
    };
    write(KEY_WOW64_32KEY, L"32");
    write(KEY_WOW64_64KEY, L"64");

    wchar_t unflagged[8] = L"";
    DWORD size = sizeof unflagged;
    const LSTATUS read =
        RegGetValueW(HKEY_LOCAL_MACHINE, path.c_str(), L"view", RRF_RT_REG_SZ, nullptr, unflagged, &size);
    platform::win32::Win32Registry registry;
    const auto viaDefault = registry.openKey(RegistryView::Default, toUtf8(path), RegistryAccess::Read, false);
    const auto via64 = registry.openKey(RegistryView::Wide64, toUtf8(path), RegistryAccess::Read, false);
    const std::string defaultValue = viaDefault ? viaDefault->readString("view") : "";
    const std::string wide64Value = via64 ? via64->readString("view") : "";
    for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) RegDeleteKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), view, 0);

    ASSERT_EQ(read, ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(unflagged), ThisIs32Bit ? L"32" : L"64");
    EXPECT_EQ(defaultValue, "32");
    EXPECT_EQ(wide64Value, "64");
}

}  // namespace
