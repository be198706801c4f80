#pragma once
// Small helpers of the Windows-side tests.
#include "platform/win32/text.h"

#include <windows.h>

#include <string>

namespace wintest {

// A file built beside the test program (the stand-in programs and the planted DLL).
inline std::string besideTestProgram(const std::string& name) {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    folder.resize(folder.rfind(L'\\') + 1);
    return platform::win32::toUtf8(folder) + name;
}

// The raw bytes of a file, read without the code under test.
std::string readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::string& bytes);

// Makes a folder the current folder for the life of the object.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::string& folder);
    ~CurrentFolder();
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::wstring previous_;
};

// A copy of the sleeping stand-in program under a name of the test's choosing, started directly
// (not through the code under test) and ended when the object goes, if it still runs.
class SleeperProcess {
public:
    SleeperProcess(const std::string& exePath, unsigned milliseconds);
    ~SleeperProcess();
    SleeperProcess(const SleeperProcess&) = delete;
    SleeperProcess& operator=(const SleeperProcess&) = delete;

    bool running() const;
    // Waits up to `timeoutMs` for the end; the exit code, or -1 when it still runs.
    long waitForExit(unsigned timeoutMs) const;

private:
    PROCESS_INFORMATION info_{};
};

// Copies the sleeping stand-in program to `path`.
void copySleeper(const std::string& path);

}  // namespace wintest
