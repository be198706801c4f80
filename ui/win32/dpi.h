#pragma once
// Per-monitor DPI. The functions that do it properly are newer than Vista, so each is looked up at
// run time; without them the screen's DPI applies everywhere.
#include <windows.h>

namespace ui::win32 {

// The window's DPI (GetDpiForWindow), or the screen's when the system lacks it.
int dpiOfWindow(HWND window);
// The screen's DPI (LOGPIXELSY of the screen).
int screenDpi();
// The frame around a client rectangle for that DPI (AdjustWindowRectExForDpi when present).
void adjustWindowRect(RECT& rect, DWORD style, DWORD exStyle, int dpi);
// Lets a per-monitor (version 1) window scale its frame itself (EnableNonClientDpiScaling).
void enableNonClientScaling(HWND window);

inline int scale(int value, int dpi) { return MulDiv(value, dpi, 96); }
inline int unscale(int value, int dpi) { return MulDiv(value, 96, dpi); }
// The smallest 96-dpi length that scales back to at least `value` pixels: what a text needs.
inline int unscaleUp(int value, int dpi) { return (value * 96 + dpi - 1) / dpi; }

}  // namespace ui::win32
