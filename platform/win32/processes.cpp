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

bool sameName(const std::wstring& executable, const std::string& wantedUpper) {
    const std::string whole = asciiUpper(toUtf8(executable));
    const auto slash = whole.rfind('\\');
    const std::string bare = slash == std::string::npos ? whole : whole.substr(slash + 1);
    return bare == wantedUpper || whole == wantedUpper;
}

}  // namespace

bool Win32Processes::endProcessesByName(const std::string& name) {
    UniqueHandle snapshot(validOrNull(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0)));
    if (!snapshot) {
        return false;
    }
    const std::string wanted = asciiUpper(name);
    bool outcome = false;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
        if (!sameName(entry.szExeFile, wanted)) {
            continue;
        }
        UniqueHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, entry.th32ProcessID));
        outcome = process && TerminateProcess(process.get(), 0);
    }
    return outcome;
}

}  // namespace platform::win32
