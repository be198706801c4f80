// The floor for a tool's start-up: a bare window program with the suite's manifest (the same
// resources), the message font and standard controls, built by the same toolchain. The number of
// controls is the argument (eight when none is given), so that each tool is held against a window
// with as many controls as its own; "<count>:<tool>" adds the work that tool must do before its
// window shows (startup_work.h), done between making the window and showing it, where the tool
// does it.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cwchar>
#include <string>

#include "startup_work.h"

namespace {

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR arguments, int show) {
    const int count = std::wcslen(arguments) > 0 ? std::max(1, _wtoi(arguments)) : 8;
    const wchar_t* colon = std::wcschr(arguments, L':');
    const std::wstring tool = colon ? colon + 1 : L"";
    // The suite's manifest asks for the common controls of version 6, as every tool does: their
    // standard controls come from that library, drawn in the system's visual style.
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS | ICC_BAR_CLASSES | ICC_TAB_CLASSES;
    InitCommonControlsEx(&controls);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = L"BareWindow";
    RegisterClassW(&windowClass);

    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);

    struct Child {
        const wchar_t* className;
        const wchar_t* text;
        DWORD style;
        int width, height;
    };
    const Child kinds[] = {
        {L"STATIC", L"User name", 0, 120, 20},
        {L"EDIT", L"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 120, 22},
        {L"STATIC", L"Password", 0, 120, 20},
        {L"EDIT", L"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_PASSWORD, 120, 22},
        {L"BUTTON", L"Show the password", WS_TABSTOP | BS_AUTOCHECKBOX, 120, 20},
        {L"STATIC", L"Click here", SS_NOTIFY, 120, 20},
        {L"BUTTON", L"Apply", WS_TABSTOP | BS_DEFPUSHBUTTON, 85, 28},
        {L"BUTTON", L"Exit", WS_TABSTOP | BS_PUSHBUTTON, 85, 28},
    };
    constexpr int Columns = 3, CellWidth = 136, CellHeight = 32;
    const int rows = (count + Columns - 1) / Columns;
    RECT outer{0, 0, Columns * CellWidth + 16, rows * CellHeight + 16};
    AdjustWindowRect(&outer, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, FALSE);
    HWND window = CreateWindowExW(0, L"BareWindow", L"Bare window", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
                                  CW_USEDEFAULT, CW_USEDEFAULT, outer.right - outer.left, outer.bottom - outer.top,
                                  nullptr, nullptr, instance, nullptr);
    for (int i = 0; i < count; ++i) {
        const Child& child = kinds[i % 8];
        HWND control = CreateWindowExW(0, child.className, child.text, WS_CHILD | WS_VISIBLE | child.style,
                                       8 + (i % Columns) * CellWidth, 8 + (i / Columns) * CellHeight, child.width,
                                       child.height, window, nullptr, instance, nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    if (bench::doStartupWork(tool)) {
        MessageBoxW(window, L"The bare window's work is done.", L"Bare window", MB_OK | MB_ICONINFORMATION);
        DeleteObject(font);
        return 0;
    }
    ShowWindow(window, show);
    UpdateWindow(window);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    DeleteObject(font);
    return 0;
}
