// Stands in for another program of the user that replaces files in the folder it starts in. Run
// as an older OpenVPN's "Uninstall.exe /S" (from the installer's folder, which it inherits), it
// tries to put a copy of itself in place of OpenVPN64.exe and of the three files the installer
// copies into OpenVPN's configuration folder: first by moving each away, then by writing over it.
// For each it appends the name and "swapped" or "refused" to C:\users\Public\standin-swap.log.
// Started under any other name it is the planted program: it appends its path to
// C:\users\Public\standin-planted.log.
#include <windows.h>

#include <string>

namespace {

std::wstring ownPath() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::wstring(path, length);
}

void appendLine(const wchar_t* log, const std::wstring& text) {
    HANDLE file = CreateFileW(log, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    const int needed = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string line(needed > 0 ? needed - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, line.data(), needed, nullptr, nullptr);
    line += "\r\n";
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
}

bool writeOver(const wchar_t* target, const std::wstring& source) {
    HANDLE from = CreateFileW(source.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (from == INVALID_HANDLE_VALUE) return false;
    HANDLE to = CreateFileW(target, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
    bool done = to != INVALID_HANDLE_VALUE;
    char buffer[64 * 1024];
    DWORD count = 0;
    while (done && ReadFile(from, buffer, sizeof buffer, &count, nullptr) && count > 0) {
        DWORD written = 0;
        done = WriteFile(to, buffer, count, &written, nullptr) && written == count;
    }
    if (to != INVALID_HANDLE_VALUE) CloseHandle(to);
    CloseHandle(from);
    return done;
}

bool swap(const wchar_t* target) {
    const std::wstring self = ownPath();
    if (MoveFileW(target, (std::wstring(target) + L".moved").c_str())) {
        return CopyFileW(self.c_str(), target, FALSE) != FALSE;
    }
    return writeOver(target, self);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const std::wstring self = ownPath();
    const std::wstring name = self.substr(self.find_last_of(L'\\') + 1);
    if (CompareStringOrdinal(name.c_str(), -1, L"Uninstall.exe", -1, TRUE) != CSTR_EQUAL) {
        appendLine(L"C:\\users\\Public\\standin-planted.log", self);
        return 0;
    }
    for (const wchar_t* target : {L"OpenVPN64.exe", L"zelvo-ca.crt", L"ta.key", L"sample.ovpn"}) {
        appendLine(L"C:\\users\\Public\\standin-swap.log", std::wstring(target) + (swap(target) ? L" swapped" : L" refused"));
    }
    return 0;
}
