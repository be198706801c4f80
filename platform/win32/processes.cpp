/*
 * Ends running processes whose image is a given file. A Toolhelp snapshot lists every process, and
 * its executable name filters out candidates cheaply. Each remaining candidate is opened so that
 * its full image path can be compared before it is terminated. Names are compared in ASCII
 * uppercase and paths ordinally, both ignoring case.
 */
#include "platform/win32/processes.h"

#include "platform/win32/handles.h"
#include "platform/win32/text.h"

#include <windows.h>
#include <tlhelp32.h>

namespace platform::win32 {

namespace {

// Only the letters a to z are capitalised: the comparison ignores the locale.
std::string asciiUpper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

// Only the part after the last backslash is compared, so both "APP.EXE" and "C:\Tools\app.exe"
// match a wanted name of "APP.EXE".
bool sameName(const std::wstring& executable, const std::string& wantedUpper) {
    const std::string whole = asciiUpper(toUtf8(executable));
    const auto slash = whole.rfind('\\');
    return (slash == std::string::npos ? whole : whole.substr(slash + 1)) == wantedUpper;
}

// The full path of the process's image, empty when it cannot be asked.
std::wstring imageOf(HANDLE process) {
    // 32768 wide characters is the longest extended-length path; length goes in as the buffer size
    // and comes back as the characters written.
    std::wstring path(32768, L'\0');
    DWORD length = static_cast<DWORD>(path.size());
    if (!QueryFullProcessImageNameW(process, 0, path.data(), &length)) return {};
    path.resize(length);
    return path;
}

bool samePath(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

}  // namespace

bool Win32Processes::endProcessesOfImage(const std::string& path) {
    UniqueHandle snapshot(validOrNull(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0)));
    if (!snapshot) {
        return false;
    }
    const std::wstring wanted = toWide(path);
    // When the path has no backslash, npos + 1 wraps to 0 and the whole path is the name.
    const std::string wantedName = asciiUpper(path.substr(path.find_last_of('\\') + 1));
    bool outcome = false;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
        // The name sifts out the strangers cheaply; the image's path decides.
        if (!sameName(entry.szExeFile, wantedName)) {
            continue;
        }
        UniqueHandle process(
            OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID));
        // Processes that cannot be opened, or whose image cannot be asked, are passed over.
        if (!process || !samePath(imageOf(process.get()), wanted)) {
            continue;
        }
        // Each match overwrites the outcome, so the result is false with no match and otherwise
        // that of the last termination.
        outcome = TerminateProcess(process.get(), 0);
    }
    return outcome;
}

}  // namespace platform::win32
