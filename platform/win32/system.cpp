/*
 * Implements the platform System over Win32 calls, converting each UTF-16 result to UTF-8 through
 * text.h. The path queries give an empty string when Windows reports a failure. protectedFolders
 * gathers shell folders, environment folders, the temp folder and every profile folder into one
 * list that may repeat a folder. It throws only when shell32 cannot be loaded.
 */
#include "platform/win32/system.h"

#include "platform/errors.h"

#include "platform/win32/build_width.h"
#include "platform/win32/error_text.h"
#include "platform/win32/files.h"
#include "platform/win32/shell_dlls.h"
#include "platform/win32/system_dll.h"
#include "platform/win32/text.h"

#include <windows.h>

namespace platform::win32 {

namespace {

// Looked up at run time: systems before XP SP2 lack the function.
#define WOW64_FUNCTIONS(F) F(IsWow64Process)

SYSTEM_DLL_TABLE(Wow64Api, WOW64_FUNCTIONS);

}  // namespace

bool Win32System::isWow64() {
    // A 64-bit build never asks IsWow64Process; isWow64For gets no answer from the system.
    if (ThisBuild == BuildWidth::Bits64) {
        return isWow64For(ThisBuild, std::nullopt);
    }
    const Wow64Api* api = systemDllTable<Wow64Api>(L"kernel32.dll");
    BOOL wow64 = FALSE;
    std::optional<bool> answer;
    // The answer stays empty when kernel32 lacks the function or the call fails.
    if (api != nullptr && api->IsWow64Process(GetCurrentProcess(), &wow64)) {
        answer = wow64 != FALSE;
    }
    return isWow64For(ThisBuild, answer);
}

std::string Win32System::currentDirectory() {
    std::wstring folder;
    // With a zero-sized buffer the call returns the size including the terminator, and with a
    // large enough buffer the length without it. For C:\Work that is 8, then 7, so the loop ends
    // and the final resize drops the terminator. A failed call returns 0 and leaves an empty
    // string.
    DWORD needed = GetCurrentDirectoryW(0, nullptr);
    // The folder can change between the two calls; ask again while the buffer is too small.
    while (needed > folder.size()) {
        folder.resize(needed);
        needed = GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data());
    }
    folder.resize(needed);
    return toUtf8(folder);
}

std::string Win32System::systemDirectory() {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    // Empty when the call fails or the path would not fit in MAX_PATH.
    if (length == 0 || length >= MAX_PATH) {
        return {};
    }
    return toUtf8(std::wstring_view(folder, length));
}

std::string Win32System::executablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        // A full buffer means a truncated path, so 260, then 520, then 1040 characters are tried
        // until the length falls short of the size.
        if (length < path.size()) {
            path.resize(length);
            return toUtf8(path);
        }
        path.resize(path.size() * 2);
    }
}

void Win32System::sleep(unsigned milliseconds) {
    Sleep(milliseconds);
}

std::string Win32System::lower(const std::string& text) {
    std::wstring wide = toWide(text);
    // Case is mapped on the UTF-16 form, so characters beyond ASCII are mapped too.
    CharLowerBuffW(wide.data(), static_cast<DWORD>(wide.size()));
    return toUtf8(wide);
}

void Win32System::trace(const std::string& line) {
    OutputDebugStringW(toWide(line).c_str());
}

std::string Win32System::upper(const std::string& text) {
    std::wstring wide = toWide(text);
    CharUpperBuffW(wide.data(), static_cast<DWORD>(wide.size()));
    return toUtf8(wide);
}

std::string Win32System::fromAnsi(const std::string& text) { return ansiToUtf8(text); }

namespace {

std::string withoutClosingBackslash(std::wstring folder) {
    while (folder.size() > 3 && folder.back() == L'\\') folder.pop_back();
    return toUtf8(folder);
}

std::wstring environmentFolder(const wchar_t* name) {
    wchar_t buffer[MAX_PATH];
    // The call returns the length without the terminator when the value fits, a larger size when
    // it does not, and 0 when the variable is unset; the latter two give an empty string.
    const DWORD length = GetEnvironmentVariableW(name, buffer, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(buffer, length) : std::wstring();
}

// C:\Users\name gives C:\Users; a path without a backslash gives an empty string.
std::wstring parentOf(const std::wstring& folder) {
    const auto at = folder.find_last_of(L'\\');
    return at == std::wstring::npos ? std::wstring() : folder.substr(0, at);
}

}  // namespace

std::vector<std::string> Win32System::protectedFolders() {
    static const int shellFolders[] = {
        CSIDL_WINDOWS,
        CSIDL_SYSTEM,
        CSIDL_SYSTEMX86,
        CSIDL_PROGRAM_FILES,
        CSIDL_PROGRAM_FILESX86,
        CSIDL_PROGRAM_FILES_COMMON,
        CSIDL_PROGRAM_FILES_COMMONX86,
        CSIDL_PROFILE,
        CSIDL_PERSONAL,
        CSIDL_DESKTOPDIRECTORY,
        CSIDL_APPDATA,
        CSIDL_LOCAL_APPDATA,
        CSIDL_MYMUSIC,
        CSIDL_MYPICTURES,
        CSIDL_MYVIDEO,
        CSIDL_PROGRAMS,
        CSIDL_STARTMENU,
        CSIDL_STARTUP,
        CSIDL_TEMPLATES,
        CSIDL_FAVORITES,
        CSIDL_FONTS,
        CSIDL_COMMON_APPDATA,
        CSIDL_COMMON_DOCUMENTS,
        CSIDL_COMMON_DESKTOPDIRECTORY,
        CSIDL_COMMON_PROGRAMS,
        CSIDL_COMMON_STARTMENU,
        CSIDL_COMMON_STARTUP,
        CSIDL_COMMON_TEMPLATES,
        CSIDL_COMMON_MUSIC,
        CSIDL_COMMON_PICTURES,
        CSIDL_COMMON_VIDEO,
        CSIDL_INTERNET_CACHE,
    };
    // Without the shell's folders the list would be short of the ones that matter most.
    const ShellApi* shell = shellApi();
    if (!shell) {
        const DWORD error = GetLastError();
        throw SystemError("Windows did not give its system folders (" + errorText("System error", error) + ").", error);
    }
    std::vector<std::wstring> folders;
    for (int id : shellFolders) {
        wchar_t path[MAX_PATH];
        // A folder the shell cannot give is skipped without a word.
        if (SUCCEEDED(shell->SHGetFolderPathW(nullptr, id, nullptr, SHGFP_TYPE_CURRENT, path))) folders.emplace_back(path);
    }
    // A 32-bit program is shown the 32-bit Program Files under both names.
    for (const wchar_t* name : {L"ProgramW6432", L"CommonProgramW6432", L"ProgramData", L"PUBLIC"}) {
        std::wstring folder = environmentFolder(name);
        if (!folder.empty()) folders.push_back(folder);
    }
    wchar_t temp[MAX_PATH + 1];
    // The temp path comes back ending in a backslash, which withoutClosingBackslash removes.
    const DWORD tempLength = GetTempPathW(MAX_PATH + 1, temp);
    if (tempLength > 0 && tempLength <= MAX_PATH) folders.emplace_back(temp, tempLength);

    // The profiles folder is the parent of this user's profile; every folder in it is a profile.
    wchar_t profile[MAX_PATH];
    if (SUCCEEDED(shell->SHGetFolderPathW(nullptr, CSIDL_PROFILE, nullptr, SHGFP_TYPE_CURRENT, profile))) {
        const std::wstring profiles = parentOf(profile);
        if (!profiles.empty()) {
            folders.push_back(profiles);
            // Each entry of the profiles folder that is a folder is added as a path below it.
            for (const FolderEntry& entry : folderEntries(profiles + L"\\*")) {
                if (entry.isFolder) folders.push_back(profiles + L"\\" + entry.name);
            }
        }
    }
    std::vector<std::string> result;
    for (const std::wstring& folder : folders) result.push_back(withoutClosingBackslash(folder));
    return result;
}

}  // namespace platform::win32
