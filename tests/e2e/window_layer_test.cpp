// What the window layer does for every tool, shown through the real programs.
#include <gtest/gtest.h>

#include "harness.h"
#include "tests/support/http_server.h"

namespace e2e {
namespace {

const std::string OpenVpnKey = "SOFTWARE\\OpenVPN";
const std::string NotStandard = "This is not a standard ZELVO username, are you sure you want to save it?";

// Two quick clicks on Apply: the second arrives while the first handler asks its question, and is
// not taken, so the question shows once.
TEST(WindowLayer, AClickDoesNotReenterAHandlerThatIsStillRunning) {
    TempFolder folder;
    const auto configDir = folder.path() / "config";
    std::filesystem::create_directories(configDir);
    deleteRegistryTree(false, OpenVpnKey);
    setRegistryString(true, OpenVpnKey, "config_dir", configDir.string());
    writeBytes(configDir / "zelvo-password.txt", "zelvo1\r\nold\r\n");
    {
        Program program(programPath("credentials.exe"), folder.path(), "ZELVO username/password");
        HWND window = program.waitForWindow("ZELVO OpenVPN username/password");
        ASSERT_NE(window, nullptr);
        setText(findControl(window, "UsernameText"), "someone");
        HWND apply = findControl(window, "ApplyBtn");
        click(apply);
        click(apply);
        HWND box = program.waitForMessageBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(messageBoxText(box), NotStandard);
        answer(box, IDNO);
        EXPECT_TRUE(program.noMessageBoxFor(1500ms)) << "the second click asked again";
        EXPECT_TRUE(program.running());
    }
    deleteRegistryTree(true, OpenVpnKey);
}

// The launcher grows by a button per tool; with many tools it would reach past the screen.
TEST(WindowLayer, AWindowThatGrowsStaysOnTheScreen) {
    TempFolder folder;
    testsupport::HttpServer mirror(47803);
    // Twenty-five buttons of one genuine tool: nothing to fetch, so the window comes at once.
    std::string manifest = "ZELVO Tools\r\n";
    for (int i = 0; i < 25; ++i) manifest += "tool0.exe\r\nTool " + std::to_string(i) + "\r\n";
    writeBytes(folder.path() / "tool0.exe", readBytes(fixture("notes.txt")));
    mirror.serve("/serverlist/updater.txt", manifest);
    Program program(programPath("launcher.exe"), folder.path(), "Vantigo");
    HWND window = program.waitForWindow("ZELVO Tools");
    ASSERT_NE(window, nullptr);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT outer = windowRectOf(window);
    EXPECT_GE(outer.top, monitor.rcWork.top) << "the caption bar is on the screen";
    EXPECT_LE(outer.bottom, monitor.rcWork.bottom);
    EXPECT_TRUE(GetWindowLongPtrW(window, GWL_STYLE) & WS_VSCROLL) << "the scroll bar reaches Exit";
    HWND exitButton = findControl(window, "ExitBtn");
    ASSERT_NE(exitButton, nullptr);
    click(exitButton);
    EXPECT_EQ(program.waitForExit(), std::optional<DWORD>(0));
}

}  // namespace
}  // namespace e2e
