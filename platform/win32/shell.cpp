#include "platform/win32/shell.h"

#include "platform/win32/desktop_shell.h"
#include "platform/win32/error_text.h"
#include "platform/win32/handles.h"
#include "platform/win32/shell_dlls.h"
#include "platform/win32/text.h"

#include <windows.h>

#include <string_view>

namespace platform::win32 {

namespace {

class Win32Process final : public Process {
public:
    explicit Win32Process(HANDLE process) : process_(process) {}

    WaitHandle waitHandle() const override { return reinterpret_cast<WaitHandle>(process_.get()); }

    bool wait(unsigned timeoutMs) override { return WaitForSingleObject(process_.get(), timeoutMs) == WAIT_OBJECT_0; }

    void terminate() override {
        if (TerminateProcess(process_.get(), 1)) WaitForSingleObject(process_.get(), 5000);
    }

    unsigned long exitCode() override {
        DWORD code = 0;
        return GetExitCodeProcess(process_.get(), &code) ? code : static_cast<unsigned long>(-1);
    }

private:
    UniqueHandle process_;
};

// The program's own path, quoted, so a blank in the path never makes another program of it.
std::wstring commandLine(const std::string& program, const std::string& parameters) {
    std::wstring line = L"\"" + toWide(program) + L"\"";
    if (!parameters.empty()) line += (parameters.front() == ' ' ? L"" : L" ") + toWide(parameters);
    return line;
}

UniqueHandle createOutputFile(const std::string& path) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return UniqueHandle(validOrNull(CreateFileW(toWide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)));
}

// A silent failure still leaves a line for whoever watches the debug output.
void traceFailedStart(const std::string& what, DWORD error) {
    OutputDebugStringW(toWide("Start failed: " + what + ": " + errorText("Error", error)).c_str());
}

// An http or https address, the scheme in any letter case.
bool isWebAddress(const std::string& target) {
    for (const std::string_view scheme : {"http://", "https://"}) {
        if (target.size() >= scheme.size() &&
            CompareStringOrdinal(toWide(target.substr(0, scheme.size())).c_str(), -1, toWide(std::string(scheme)).c_str(),
                                 -1, TRUE) == CSTR_EQUAL) {
            return true;
        }
    }
    return false;
}

}  // namespace

void Win32Shell::open(const std::string& target, WindowHandle owner) {
    useCom();
    // The tool runs elevated: a web page goes to the shell of the user's desktop, so the browser
    // runs with the user's rights. Only where that shell cannot be reached does the tool open it.
    if (isWebAddress(target)) {
        if (openThroughDesktop(toWide(target))) return;
        OutputDebugStringW(toWide("The desktop's shell did not open " + target + "; opening it from here").c_str());
    }
    const ShellApi* shell = shellApi();
    if (!shell) {
        traceFailedStart(target, GetLastError());
        return;
    }
    const auto result = reinterpret_cast<INT_PTR>(shell->ShellExecuteW(reinterpret_cast<HWND>(owner), L"open",
                                                                       toWide(target).c_str(), nullptr, nullptr,
                                                                       SW_SHOWNORMAL));
    if (result <= 32) traceFailedStart(target, GetLastError());
}

std::unique_ptr<Process> Win32Shell::start(const std::string& program, const std::string& parameters, ShowMode show,
                                           const std::string& outputFile) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = show == ShowMode::Hidden ? SW_HIDE : SW_SHOWNORMAL;
    UniqueHandle output;
    if (!outputFile.empty()) {
        output = createOutputFile(outputFile);
        if (!output) {
            traceFailedStart(program + " (output " + outputFile + ")", GetLastError());
            return nullptr;
        }
        startup.dwFlags |= STARTF_USESTDHANDLES;
        startup.hStdInput = nullptr;
        startup.hStdOutput = output.get();
        startup.hStdError = output.get();
    }
    std::wstring line = commandLine(program, parameters);
    const DWORD flags = show == ShowMode::Hidden ? CREATE_NO_WINDOW : 0;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(toWide(program).c_str(), line.data(), nullptr, nullptr, output ? TRUE : FALSE, flags, nullptr,
                        nullptr, &startup, &started)) {
        traceFailedStart(program, GetLastError());
        // What nothing wrote is no output: an empty file would read as a program that said nothing.
        if (output) {
            output.reset();
            DeleteFileW(toWide(outputFile).c_str());
        }
        return nullptr;
    }
    CloseHandle(started.hThread);
    return std::make_unique<Win32Process>(started.hProcess);
}

}  // namespace platform::win32
