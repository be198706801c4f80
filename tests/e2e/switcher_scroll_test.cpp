// Sixty configurations grow the switcher beyond the screen: the window stays within the work area
// and scrolls, so that Next and Exit can be brought into view and pressed.
#include "switcher_fixture.h"

namespace e2e {
namespace {

using SwitcherScroll = SwitcherRun;

RECT workAreaOf(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor.rcWork;
}

// True when the control's centre lies on the screen's work area and the window found there is
// the control itself: the user can see it and click it.
bool reachable(HWND top, HWND control) {
    RECT rect = windowRectOf(control);
    const POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    const RECT area = workAreaOf(top);
    return PtInRect(&area, centre) && WindowFromPoint(centre) == control;
}

TEST_F(SwitcherScroll, SixtyConfigurationsScrollToNextAndExit) {
    for (int i = 0; i < 60; ++i)
        writeBytes(config("Config" + std::to_string(100 + i) + ".ovpn"), "client\r\nremote 192.0.2.10 1194\r\n");
    HWND window = start();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(findControl(window, "CheckBox59"), nullptr);
    const RECT frame = windowRectOf(window);
    const RECT area = workAreaOf(window);
    EXPECT_GE(frame.top, area.top);
    EXPECT_LE(frame.bottom, area.bottom) << "the window reaches below the work area";
    EXPECT_TRUE(GetWindowLongW(window, GWL_STYLE) & WS_VSCROLL) << "no scroll bar";
    HWND next = findControl(window, "NextBtn");
    HWND exit = findControl(window, "ExitBtn");
    // Exit has the focus at the start, which scrolls it into view: from the top, it is out of it.
    SendMessageW(window, WM_VSCROLL, SB_TOP, 0);
    EXPECT_TRUE(eventually([&] { return !reachable(window, exit); }, 5s)) << "sixty boxes should push Exit out of view";

    SendMessageW(window, WM_VSCROLL, SB_BOTTOM, 0);
    ASSERT_TRUE(eventually([&] { return reachable(window, exit); }, 5s)) << "Exit cannot be scrolled into view";
    EXPECT_TRUE(reachable(window, next));
    EXPECT_TRUE(reachable(window, findControl(window, "CheckBox59")));
    SendMessageW(window, WM_VSCROLL, SB_TOP, 0);
    ASSERT_TRUE(eventually([&] { return reachable(window, findControl(window, "CheckBox0")); }, 5s));
    SendMessageW(window, WM_VSCROLL, SB_BOTTOM, 0);
    ASSERT_TRUE(eventually([&] { return reachable(window, exit); }, 5s));
    click(exit);
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
}

}  // namespace
}  // namespace e2e
