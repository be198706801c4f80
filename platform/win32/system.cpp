#include "platform/win32/system.h"

#include "platform/win32/build_width.h"
#include "platform/win32/system_dll.h"
#include "platform/win32/text.h"

#include <windows.h>

namespace platform::win32 {

bool Win32System::isWow64() {
    if (ThisBuild == BuildWidth::Bits64) {
        return IsWow64For(ThisBuild, std::nullopt);
    }
    // Looked up at run time: systems before XP SP2 lack the function.
    HMODULE kernel = LoadSystemDll(L"kernel32.dll");
    if (kernel == nullptr) {
        return IsWow64For(ThisBuild, std::nullopt);
    }
    BOOL wow64 = FALSE;
    const auto isWow64Process = procAddress<BOOL(WINAPI*)(HANDLE, PBOOL)>(kernel, "IsWow64Process");
    std::optional<bool> answer;
    if (isWow64Process != nullptr && isWow64Process(GetCurrentProcess(), &wow64)) {
        answer = wow64 != FALSE;
    }
    FreeLibrary(kernel);
    return IsWow64For(ThisBuild, answer);
}

std::string Win32System::currentDirectory() {
    std::wstring folder;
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

}  // namespace platform::win32
