// A mirror that accepts the request and says nothing: the start-up download shows its progress
// window after half a second, as a slow one does, and Cancel ends the wait at once instead of
// after the 30-second time-out.
#include "switcher_fixture.h"

namespace e2e {
namespace {

// From the program's start: Wine's start-up, the half second, and room for a loaded machine.
constexpr auto ProgressWithin = 10s;
// From the click on Cancel; the time-out would be 30 s.
constexpr auto AnswerWithin = 10s;

// Waits for the progress window, checks that it names the file, and presses Cancel.
void cancelTheWait(Program& program, const std::string& caption, const std::string& fileName) {
    HWND window = program.waitForWindow(caption, ProgressWithin);
    ASSERT_NE(window, nullptr) << "no progress window while the mirror stays silent";
    EXPECT_EQ(windowText(findControl(window, "FileLabel")), "Downloading " + fileName);
    click(findControl(window, "CancelBtn"));
}

using SwitcherSilentMirrorCancel = SwitcherRun;

TEST_F(SwitcherSilentMirrorCancel, TheServerListWaitShowsProgressAndCancelShowsTheWindowWithNoServer) {
    writeBytes(config("Home.ovpn"), "client\r\nremote 192.0.2.10 1194\r\n");
    mirror->staySilent();
    program = std::make_unique<Program>(programPath("switcher.exe"), folder.path(), "Server Change");
    cancelTheWait(*program, "Downloading the server list", "zelvoservers.txt");
    const auto cancelled = std::chrono::steady_clock::now();
    HWND window = program->waitForWindow(Caption, AnswerWithin);
    ASSERT_NE(window, nullptr) << "the switcher still waits for the silent mirror";
    EXPECT_LE(std::chrono::steady_clock::now() - cancelled, AnswerWithin);
    EXPECT_TRUE(comboItems(findControl(window, "ServerList")).empty());
    EXPECT_EQ(text(window, "ServerLabel1"), NoServer);
    click(findControl(window, "ExitBtn"));
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
}

TEST(LauncherSilentMirrorCancel, TheManifestWaitShowsProgressAndCancelRefusesTheUpdate) {
    TempFolder folder;
    testsupport::HttpServer mirror(47803);
    mirror.staySilent();
    Program program(programPath("launcher.exe"), folder.path(), "Vantigo");
    cancelTheWait(program, "Downloading updated files", "updater1.txt");
    HWND box = program.waitForMessageBox(AnswerWithin);
    ASSERT_NE(box, nullptr) << "the launcher still waits for the silent mirror";
    EXPECT_EQ(messageBoxText(box), "Unable to run Vantigo without the updated files");
    answer(box, IDOK);
    EXPECT_EQ(program.waitForExit(), std::optional<DWORD>(0));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "updater1.txt"));
}

}  // namespace
}  // namespace e2e
