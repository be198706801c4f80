/*
 * Finds the newer per-window DPI functions of user32 by name, once each on first use, and falls
 * back to the screen's DPI and the system-DPI frame calculation when one is missing or fails.
 */
#include "ui/win32/dpi.h"

#include "platform/win32/system_dll.h"

namespace ui::win32 {

namespace {

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
using EnableNonClientDpiScalingFn = BOOL(WINAPI*)(HWND);

template <typename Function>
Function user32(const char* name) {
    return platform::win32::procAddress<Function>(GetModuleHandleW(L"user32.dll"), name);
}

}  // namespace

int screenDpi() {
    HDC screen = GetDC(nullptr);
    // A failed screen DC or a nonpositive reading gives 96, so callers never divide by zero.
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

int dpiOfWindow(HWND window) {
    static const auto getDpiForWindow = user32<GetDpiForWindowFn>("GetDpiForWindow");
    if (getDpiForWindow && window) {
        if (const UINT dpi = getDpiForWindow(window)) return static_cast<int>(dpi);
    }
    return screenDpi();
}

void adjustWindowRect(RECT& rect, DWORD style, DWORD exStyle, int dpi) {
    static const auto adjustForDpi = user32<AdjustWindowRectExForDpiFn>("AdjustWindowRectExForDpi");
    // When the newer call is missing or fails, the older one computes the frame at the system DPI,
    // ignoring dpi.
    if (adjustForDpi && adjustForDpi(&rect, style, FALSE, exStyle, static_cast<UINT>(dpi))) return;
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
}

void enableNonClientScaling(HWND window) {
    static const auto enable = user32<EnableNonClientDpiScalingFn>("EnableNonClientDpiScaling");
    if (enable) enable(window);
}

}  // namespace ui::win32
