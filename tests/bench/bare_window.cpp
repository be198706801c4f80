// The floor for a tool's start-up: a bare window program with the suite's manifest (the same
// resources), the message font and eight standard controls, built by the same toolchain.
#include <windows.h>

namespace {

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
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

    HWND window = CreateWindowExW(0, L"BareWindow", L"Bare window", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
                                  CW_USEDEFAULT, CW_USEDEFAULT, 420, 300, nullptr, nullptr, instance, nullptr);
    struct Child {
        const wchar_t* className;
        const wchar_t* text;
        DWORD style;
        int x, y, width, height;
    };
    const Child children[] = {
        {L"STATIC", L"User name", 0, 16, 16, 120, 20},
        {L"EDIT", L"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 140, 14, 240, 22},
        {L"STATIC", L"Password", 0, 16, 48, 120, 20},
        {L"EDIT", L"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_PASSWORD, 140, 46, 240, 22},
        {L"BUTTON", L"Show the password", WS_TABSTOP | BS_AUTOCHECKBOX, 140, 80, 240, 20},
        {L"STATIC", L"Click here", SS_NOTIFY, 16, 120, 200, 20},
        {L"BUTTON", L"Apply", WS_TABSTOP | BS_DEFPUSHBUTTON, 200, 220, 85, 28},
        {L"BUTTON", L"Exit", WS_TABSTOP | BS_PUSHBUTTON, 295, 220, 85, 28},
    };
    for (const Child& child : children) {
        HWND control = CreateWindowExW(0, child.className, child.text, WS_CHILD | WS_VISIBLE | child.style, child.x,
                                       child.y, child.width, child.height, window, nullptr, instance, nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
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
