#include "platform/win32/shell.h"

#include "platform/win32/handles.h"
#include "platform/win32/text.h"

#include <windows.h>
#include <shellapi.h>

namespace platform::win32 {

namespace {

struct Started {
    bool started = false;
    // Empty when the shell handed the start to an already running program: nothing to wait for.
    UniqueHandle process;
};

Started start(const wchar_t* verb, const std::string& program, const std::string& parameters, HWND owner, int show) {
    const std::wstring file = toWide(program);
    const std::wstring arguments = toWide(parameters);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.hwnd = owner;
    info.lpVerb = verb;
    info.lpFile = file.c_str();
    info.lpParameters = arguments.empty() ? nullptr : arguments.c_str();
    info.nShow = show;
    if (!ShellExecuteExW(&info)) {
        return {};
    }
    return {true, UniqueHandle(info.hProcess)};
}

// Waits for the process while the thread's windows keep receiving their messages. A quit request
// ends the wait and is put back for the message loop.
void waitPumpingMessages(HANDLE process) {
    HANDLE handles[] = {process};
    for (;;) {
        const DWORD result = MsgWaitForMultipleObjects(1, handles, FALSE, INFINITE, QS_ALLINPUT);
        if (result != WAIT_OBJECT_0 + 1) {
            return;
        }
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(message.wParam));
                return;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

}  // namespace

void Win32Shell::open(const std::string& target, WindowHandle owner) {
    ShellExecuteW(reinterpret_cast<HWND>(owner), L"open", toWide(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

bool Win32Shell::runAndWait(const std::string& program, const std::string& parameters) {
    const Started run = start(nullptr, program, parameters, GetActiveWindow(), SW_SHOWNORMAL);
    if (run.process) {
        waitPumpingMessages(run.process.get());
    }
    return run.started;
}

bool Win32Shell::runHiddenAndWait(const std::string& program, const std::string& parameters, unsigned timeoutMs) {
    const Started run = start(L"open", program, parameters, nullptr, SW_HIDE);
    if (!run.started) {
        return false;
    }
    return !run.process || WaitForSingleObject(run.process.get(), timeoutMs) == WAIT_OBJECT_0;
}

}  // namespace platform::win32
