// The tools driven by keys and read by a screen reader: the focus after a page change, the names
// of the boxes, and the pictures and links that a click reaches.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dnshelper_fixture.h"
#include "harness.h"
#include "switcher_fixture.h"
#include "tweaker_fixture.h"

namespace e2e {
namespace {

// The window with the keyboard focus is a shown, enabled control of the window, not the window.
bool focusOnAControl(HWND window) {
    HWND focus = focusedControl(window);
    return focus && focus != window && IsChild(window, focus) && IsWindowVisible(focus) && IsWindowEnabled(focus);
}

// Presses a key on the focused control, as the keyboard would.
void press(HWND window, WPARAM key) {
    HWND focus = focusedControl(window);
    PostMessageW(focus ? focus : window, WM_KEYDOWN, key, 0);
    PostMessageW(focus ? focus : window, WM_KEYUP, key, 0xC0000000);
}

// Tabs until the named control has the focus; false when a round of the tab order passes without it.
bool tabTo(HWND window, const std::string& name) {
    HWND target = findControl(window, name);
    for (int i = 0; target && i < 20; ++i) {
        if (focusedControl(window) == target) return true;
        HWND before = focusedControl(window);
        press(window, VK_TAB);
        eventually([&] { return focusedControl(window) != before; }, patient(2s));
    }
    return target && focusedControl(window) == target;
}

using TweakerKeys = tweaking::TweakerConfigs;

TEST_F(TweakerKeys, NextLeavesTheFocusOnTheSettingsPage) {
    for (int i = 1; i <= 5; ++i)
        writeBytes(config("ZELVO-" + std::to_string(i) + ".ovpn"),
                   "client\r\ndev tun\r\nproto udp\r\nremote 10.0.0." + std::to_string(i) + " 1194\r\ntun-mtu 1500\r\n");
    HWND window = start();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(tabTo(window, "NextBtn"));
    press(window, VK_SPACE);
    ASSERT_TRUE(eventually([&] { return isVisible(findControl(window, "ApplyBtn")); }, patient(10s)));
    EXPECT_TRUE(eventually([&] { return focusOnAControl(window); }, patient(5s)))
        << "the focus is on " << className(focusedControl(window)) << " \"" << windowText(focusedControl(window)) << "\"";
    EXPECT_EQ(labelName(findControl(window, "MTUChoice")), "MTU Setting");
    exitProgram(window);
}

using SwitcherKeys = SwitcherRun;

TEST_F(SwitcherKeys, NextLeavesTheFocusOnTheServerPageAndItsBoxHasAName) {
    writeBytes(config("Home.ovpn"), "client\r\nremote 192.0.2.10 1194\r\n");
    writeBytes(config("Work.ovpn"), "client\r\nremote 192.0.2.5 1194\r\n");
    HWND window = start();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(tabTo(window, "NextBtn"));
    press(window, VK_SPACE);
    ASSERT_TRUE(eventually([&] { return isVisible(findControl(window, "ServerList")); }, patient(10s)));
    EXPECT_TRUE(eventually([&] { return focusOnAControl(window); }, patient(5s)))
        << "the focus is on " << className(focusedControl(window)) << " \"" << windowText(focusedControl(window)) << "\"";
    EXPECT_EQ(labelName(findControl(window, "ServerList")), "Please choose the server that you wish to switch to");
}

}  // namespace

namespace dnshelper {
namespace {

using DnsHelperKeys = DnsHelper;

// The logo and the help mark open their pages from the keyboard: Tab reaches them after the
// designed tab order, Enter and the space bar click them.
TEST_F(DnsHelperKeys, TheLogoAndTheHelpMarkOpenTheirPagesFromTheKeyboard) {
    // The desktop's shell runs the http class's command, with none of the tool's environment: the
    // recorder's log is on its line.
    const BrowserRecorder browser(folder.path() / "browser.log");

    HWND window = start();
    ASSERT_NE(window, nullptr);
    const std::vector<std::string> designed = tabOrder(window);
    ASSERT_TRUE(tabTo(window, "Image1")) << "Tab never reaches the logo";
    press(window, VK_RETURN);
    EXPECT_TRUE(eventually([&] { return lines(folder.path() / "browser.log").size() == 1; }));
    ASSERT_TRUE(tabTo(window, "BigQmark")) << "Tab never reaches the help mark";
    press(window, VK_SPACE);
    EXPECT_TRUE(eventually([&] { return lines(folder.path() / "browser.log").size() == 2; }));
    const std::vector<std::string> opened = lines(folder.path() / "browser.log");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_NE(opened[1].find("/tickets/"), std::string::npos) << opened[1];
    EXPECT_EQ(tabOrder(window), designed) << "the designed tab order stays";
}

}  // namespace
}  // namespace dnshelper
}  // namespace e2e
