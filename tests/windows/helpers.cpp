/*
 * Implements the Windows test helpers with direct Win32 calls, so files and processes can be set
 * up and inspected without the code under test. Any failure to open, create, write, enter a
 * folder, copy or start a process throws std::runtime_error naming the path.
 */
#include "tests/windows/helpers.h"


#include <stdexcept>

namespace wintest {

using platform::win32::toWide;

std::string readBytes(const std::string& path) {
    // Read and write sharing lets the file be read while another handle that shares them is still
    // open on it.
    HANDLE file = CreateFileW(toWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        throw std::runtime_error("cannot open " + path);
    }
    std::string bytes;
    char buffer[64 * 1024];
    DWORD count = 0;
    // ReadFile succeeds with zero bytes at the end of the file, which ends the loop; a failed read
    // also ends it and keeps what was read so far.
    while (ReadFile(file, buffer, sizeof buffer, &count, nullptr) && count > 0) {
        bytes.append(buffer, count);
    }
    CloseHandle(file);
    return bytes;
}

void writeBytes(const std::string& path, const std::string& bytes) {
    // CREATE_ALWAYS empties an existing file, so afterwards it holds exactly these bytes.
    HANDLE file = CreateFileW(toWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        throw std::runtime_error("cannot create " + path);
    }
    DWORD written = 0;
    const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    // One WriteFile call must take the whole string, or the helper throws.
    if (!ok || written != bytes.size()) {
        throw std::runtime_error("cannot write " + path);
    }
}

CurrentFolder::CurrentFolder(const std::string& folder) {
    wchar_t buffer[MAX_PATH];
    // The returned length excludes the terminating null, and that many characters of the buffer
    // are kept.
    previous_.assign(buffer, GetCurrentDirectoryW(MAX_PATH, buffer));
    if (!SetCurrentDirectoryW(toWide(folder).c_str())) {
        throw std::runtime_error("cannot enter " + folder);
    }
}

CurrentFolder::~CurrentFolder() {
    // Goes back to the folder saved by the constructor; the result is not checked.
    SetCurrentDirectoryW(previous_.c_str());
}

void copySleeper(const std::string& path) {
    if (!CopyFileW(toWide(besideTestProgram("zelvo_sleeper.exe")).c_str(), toWide(path).c_str(), FALSE)) {
        throw std::runtime_error("cannot copy the sleeper to " + path);
    }
}

SleeperProcess::SleeperProcess(const std::string& exePath, unsigned milliseconds) {
    const std::wstring application = toWide(exePath);
    // The path is quoted so blanks in it do not split the command line; the milliseconds follow as
    // the only argument.
    std::wstring commandLine = L"\"" + application + L"\" " + std::to_wstring(milliseconds);
    // No console: under Wine a console made for a child that is then ended outlives it, and with it
    // the test run's output pipe stays open.
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // CreateProcessW may write into the command line buffer, which is why a non-const string is
    // passed through data().
    if (!CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                        nullptr, &startup, &info_)) {
        throw std::runtime_error("cannot start " + exePath);
    }
    // Only the process handle is kept; the thread handle is closed at once.
    CloseHandle(info_.hThread);
}

SleeperProcess::~SleeperProcess() {
    // Ends the process only while it still runs, then waits up to 5 s for it to go.
    if (running()) {
        TerminateProcess(info_.hProcess, 1);
        WaitForSingleObject(info_.hProcess, 5000);
    }
    CloseHandle(info_.hProcess);
}

bool SleeperProcess::running() const {
    // A zero-length wait times out exactly while the process has not ended.
    return WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

long SleeperProcess::waitForExit(unsigned timeoutMs) const {
    // Both a time-out and a failed wait give -1.
    if (WaitForSingleObject(info_.hProcess, timeoutMs) != WAIT_OBJECT_0) {
        return -1;
    }
    DWORD code = 0;
    GetExitCodeProcess(info_.hProcess, &code);
    return static_cast<long>(code);
}

}  // namespace wintest
