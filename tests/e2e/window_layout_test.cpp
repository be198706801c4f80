// Every page of the tools, at 96 and at 144 dpi, shows every control whole: none reaches outside
// its parent's client area or under a scroll bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dnshelper_fixture.h"
#include "harness.h"
#include "switcher_fixture.h"
#include "tweaker_fixture.h"

namespace e2e {
namespace {

// The 32-bit programs run in the 32-bit Wine root's own Wine session, whose DPI is fixed when the
// session starts: a change of the user's LogPixels reaches only the programs of this test
// program's Wine. There they are measured at 96 dpi; the 144 dpi layout is proven on the 64-bit
// programs, which share the window layer's code.
std::vector<int> Scales() {
    if (GetEnvironmentVariableW(L"ZELVO_E2E_PROGRAMS", nullptr, 0) > 0) return {96};
    return {96, 144};
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "\n  " + line;
    return text;
}

// The page's faults, with the page named; also that the program really runs at the DPI asked
// for: its window's client width is the designed one, scaled.
void expectWhole(HWND window, const std::string& page, int dpi, int designedClientWidth) {
    ASSERT_NE(window, nullptr) << page;
    EXPECT_NEAR(clientRectOf(window).right, MulDiv(designedClientWidth, dpi, 96), 1) << page << ": not at " << dpi << " dpi";
    const std::vector<std::string> faults = layoutFaults(window);
    EXPECT_TRUE(faults.empty()) << page << " at " << dpi << " dpi:" << joined(faults);
}

bool scrolls(HWND window) { return (GetWindowLongW(window, GWL_STYLE) & WS_VSCROLL) != 0; }

}  // namespace

namespace dnshelper {
namespace {

using DnsHelperLayout = DnsHelper;

// Two adapters: the window grows with the adapter choice instead of scrolling.
TEST_F(DnsHelperLayout, TwoAdaptersShowWholeWithoutScrolling) {
    for (int dpi : Scales()) {
        ScreenDpi screen(dpi);
        HWND window = start();
        expectWhole(window, "two adapters", dpi, 434);
        if (!window) return;
        EXPECT_FALSE(scrolls(window)) << dpi << " dpi";
        HWND last = findControl(window, "AdapterRadioGroup_1");
        ASSERT_NE(last, nullptr);
        RECT place = windowRectOf(last);
        MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&place), 2);
        EXPECT_LE(place.bottom, clientRectOf(window).bottom) << "the second adapter lies below the fold at " << dpi << " dpi";
        programs.clear();
    }
}

// Forty adapters: beyond the screen the window scrolls, and its scroll bar covers no control.
TEST_F(DnsHelperLayout, FortyAdaptersScrollBesideTheControls) {
    std::string adapters;
    for (int n = 1; n <= 40; ++n) adapters += adapter("ethernet", true, "Ethernet " + std::to_string(n));
    for (int dpi : Scales()) {
        ScreenDpi screen(dpi);
        HWND window = start(adapters);
        expectWhole(window, "forty adapters", dpi, 434);
        if (!window) return;
        EXPECT_TRUE(scrolls(window)) << dpi << " dpi";
        programs.clear();
    }
}

}  // namespace
}  // namespace dnshelper

namespace {

using SwitcherLayout = SwitcherRun;

// Both pages, with sixty configurations: the window scrolls beside its controls.
TEST_F(SwitcherLayout, BothPagesShowWhole) {
    for (int i = 0; i < 60; ++i)
        writeBytes(config("Config" + std::to_string(100 + i) + ".ovpn"), "client\r\nremote 192.0.2.10 1194\r\n");
    for (int dpi : Scales()) {
        ScreenDpi screen(dpi);
        HWND window = start();
        expectWhole(window, "configuration page", dpi, 418);
        if (!window) return;
        EXPECT_TRUE(scrolls(window)) << dpi << " dpi";
        SendMessageW(window, WM_VSCROLL, SB_BOTTOM, 0);
        click(findControl(window, "NextBtn"));
        ASSERT_TRUE(eventually([&] { return isVisible(findControl(window, "ServerList")); }, 10s));
        expectWhole(window, "server page", dpi, 418);
        program.reset();
    }
}

using TweakerLayout = tweaking::TweakerConfigs;

// The choice of five configurations, then the settings page.
TEST_F(TweakerLayout, BothPagesShowWhole) {
    for (int i = 1; i <= 5; ++i)
        writeBytes(config("ZELVO-" + std::to_string(i) + ".ovpn"),
                   "client\r\ndev tun\r\nproto udp\r\nremote 10.0.0." + std::to_string(i) + " 1194\r\ntun-mtu 1500\r\n");
    for (int dpi : Scales()) {
        ScreenDpi screen(dpi);
        HWND window = start();
        expectWhole(window, "configuration choice", dpi, 434);
        if (!window) return;
        click(findControl(window, "NextBtn"));
        ASSERT_TRUE(eventually([&] { return isVisible(findControl(window, "ApplyBtn")); }, 10s));
        // ApplyBtn shows while Next's handler is still moving the page's controls: measure the page
        // once it is built (one that never comes whole still fails below).
        static_cast<void>(eventually([&] { return layoutFaults(window).empty(); }, 5s));
        expectWhole(window, "settings page", dpi, 434);
        program.reset();
    }
}

}  // namespace
}  // namespace e2e
