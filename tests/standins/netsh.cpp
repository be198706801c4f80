// Stands in for the system's netsh, and for any program whose start a test wants to see (copied
// under another name, for example as the browser): records its arguments, changes nothing.
//
// Named <name>.exe, it appends its command line less its own path, one UTF-8 line per run, to the
// file named by the environment variable ZELVO_<NAME>_LOG (ZELVO_NETSH_LOG for netsh.exe), after
// waiting the milliseconds of ZELVO_<NAME>_DELAY_MS, and ends with the exit code of
// ZELVO_<NAME>_EXIT (0 without it). Without the variables it does nothing.
#include <windows.h>

#include <cwctype>
#include <string>

namespace {

std::wstring environment(const std::wstring& name) {
    wchar_t value[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(name.c_str(), value, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(value, length) : std::wstring();
}

// ZELVO_ and this program's file name without its extension, in capitals.
std::wstring variablePrefix() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring name(path, length);
    name = name.substr(name.find_last_of(L'\\') + 1);
    name = name.substr(0, name.find_last_of(L'.'));
    for (wchar_t& c : name) c = static_cast<wchar_t>(std::towupper(c));
    return L"ZELVO_" + name + L"_";
}

// The command line after the program's own path, quoted or not.
std::wstring arguments() {
    const wchar_t* line = GetCommandLineW();
    if (*line == L'"') {
        ++line;
        while (*line && *line != L'"') ++line;
        if (*line) ++line;
    } else {
        while (*line && *line != L' ' && *line != L'\t') ++line;
    }
    while (*line == L' ' || *line == L'\t') ++line;
    return line;
}

std::string utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), length, nullptr, nullptr);
    return result;
}

}  // namespace

int wmain() {
    const std::wstring prefix = variablePrefix();
    const std::wstring delay = environment(prefix + L"DELAY_MS");
    if (!delay.empty()) Sleep(static_cast<DWORD>(std::wcstoul(delay.c_str(), nullptr, 10)));
    const int exitCode = static_cast<int>(std::wcstol(environment(prefix + L"EXIT").c_str(), nullptr, 10));
    const std::wstring log = environment(prefix + L"LOG");
    if (log.empty()) return exitCode;
    HANDLE file = CreateFileW(log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    const std::string line = utf8(arguments()) + "\r\n";
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
    return exitCode;
}
