// Every page of the tools, at 96, 120 and 144 dpi, shows every control whole: none reaches outside
// its parent's client area or under a scroll bar. At 96 dpi, Tab reaches every control of the page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "credentials_fixture.h"
#include "dnshelper_fixture.h"
#include "harness.h"
#include "installer_fixture.h"
#include "switcher_fixture.h"
#include "tests/support/http_server.h"
#include "tweaker_fixture.h"

namespace e2e {
namespace {

// The 32-bit programs run in the 32-bit Wine root's own Wine session, whose DPI is fixed when the
// session starts: a change of the user's LogPixels reaches only the programs of this test
// program's Wine. There they are measured at 96 dpi; the larger scales are proven on the 64-bit
// programs, which share the window layer's code.
std::vector<int> Scales() {
    if (GetEnvironmentVariableW(L"ZELVO_E2E_PROGRAMS", nullptr, 0) > 0) return {96};
    return {96, 120, 144};
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "\n  " + line;
    return text;
}

// The keyboard's reach does not change with the scale: it is checked once.
void expectKeyboardReachesAll(HWND window, const std::string& page, int dpi) {
    if (dpi != 96) return;
    const std::vector<std::string> faults = keyboardFaults(window);
    EXPECT_TRUE(faults.empty()) << page << " by keyboard:" << joined(faults);
}

// The page's faults, with the page named; also that the program really runs at the DPI asked
// for: the control's width is the designed one, scaled.
void expectWhole(HWND window, const std::string& page, int dpi, const std::string& control, int designedWidth) {
    ASSERT_NE(window, nullptr) << page;
    const RECT place = windowRectOf(findControl(window, control));
    EXPECT_NEAR(place.right - place.left, MulDiv(designedWidth, dpi, 96), 1) << page << ": not at " << dpi << " dpi";
    const std::vector<std::string> faults = layoutFaults(window);
    EXPECT_TRUE(faults.empty()) << page << " at " << dpi << " dpi:" << joined(faults);
    expectKeyboardReachesAll(window, page, dpi);
}

// As above, the window's client width being the designed one, scaled.
void expectWhole(HWND window, const std::string& page, int dpi, int designedClientWidth) {
    ASSERT_NE(window, nullptr) << page;
    EXPECT_NEAR(clientRectOf(window).right, MulDiv(designedClientWidth, dpi, 96), 1) << page << ": not at " << dpi << " dpi";
    const std::vector<std::string> faults = layoutFaults(window);
    EXPECT_TRUE(faults.empty()) << page << " at " << dpi << " dpi:" << joined(faults);
    expectKeyboardReachesAll(window, page, dpi);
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
        ASSERT_TRUE(eventually([&] { return isVisible(findControl(window, "ServerList")); }, patient(10s)));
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
        ASSERT_TRUE(eventually([&] { return isVisible(findControl(window, "ApplyBtn")); }, patient(10s)));
        // ApplyBtn shows while Next's handler is still moving the page's controls: measure the page
        // once it is built (one that never comes whole still fails below).
        static_cast<void>(eventually([&] { return layoutFaults(window).empty(); }, patient(5s)));
        expectWhole(window, "settings page", dpi, 434);
        program.reset();
    }
}

// The installer's details page, every file present and the server list on its mirrors.
TEST(InstallerLayout, TheDetailsPageShowsWhole) {
    using namespace installing;
    TempFolder folder;
    for (const ProvidedFile& f : ProvidedFiles64("client\r\nremote 192.0.2.1 1194\r\n")) writeBytes(folder.path() / f.name, f.bytes);
    std::vector<std::unique_ptr<testsupport::HttpServer>> mirrors;
    for (std::uint16_t port : MirrorPorts) {
        mirrors.push_back(std::make_unique<testsupport::HttpServer>(port));
        mirrors.back()->serve(ServerListPath, "London 1 = 192.0.2.10\r\nParis 2 = 192.0.2.20\r\n");
    }
    for (int dpi : Scales()) {
        ScreenDpi screen(dpi);
        Program program(programPath("installer.exe"), folder.path(), AppTitle);
        HWND window = program.waitForWindow(Caption, 60s);
        expectWhole(window, "details page", dpi, 522);
        if (!window) return;
        EXPECT_FALSE(scrolls(window)) << dpi << " dpi";
    }
}

// The credentials tool over a stored file.
TEST(CredentialsLayout, TheWindowShowsWhole) {
    using namespace credentials;
    TempFolder folder;
    const std::filesystem::path configDir = folder.path() / "OpenVPN" / "config";
    std::filesystem::create_directories(configDir);
    writeBytes(configDir / "zelvo-password.txt", "zelvo12345\r\nsecret\r\n");
    deleteRegistryTree(false, OpenVpnKey);
    setRegistryString(true, OpenVpnKey, "config_dir", configDir.string());
    for (int dpi : Scales()) {
        ScreenDpi screen(dpi);
        Program program(programPath("credentials.exe"), folder.path(), AppTitle);
        HWND window = program.waitForWindow(Caption);
        expectWhole(window, "credentials", dpi, "Image1", 84);
        if (!window) break;
    }
    deleteRegistryTree(true, OpenVpnKey);
}

// The launcher with two tools present, its window sized by its outer frame: the logo tells the scale.
TEST(LauncherLayout, TheWindowShowsWhole) {
    TempFolder folder;
    testsupport::HttpServer mirror(47803);
    mirror.serve("/serverlist/updater.txt", "ZELVO Tools\r\ncredentials.exe\r\nChange username/password\r\nnotes.txt\r\nNotes\r\n");
    writeBytes(folder.path() / "credentials.exe", readBytes(programPath("credentials.exe")));
    writeBytes(folder.path() / "notes.txt", readBytes(fixture("notes.txt")));
    for (int dpi : Scales()) {
        ScreenDpi screen(dpi);
        Program program(programPath("launcher.exe"), folder.path(), "Vantigo");
        HWND window = program.waitForWindow("ZELVO Tools");
        expectWhole(window, "tools", dpi, "Image1", 81);
        if (!window) return;
    }
}

}  // namespace
}  // namespace e2e
