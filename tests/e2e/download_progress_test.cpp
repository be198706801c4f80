// The progress window of a slow start-up download: it shows the file, Cancel ends the program
// and leaves no partial file; a quick download shows no window at all.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "harness.h"
#include "tests/support/http_server.h"

namespace e2e {
namespace {

const std::string ProgressCaption = "Downloading updated files";
// The application titles of the tools whose downloads these are.
const std::string LauncherTitle = "Vantigo";
const std::string InstallerTitle = "ZELVO OpenVPN Installer";

// Any window of the process with the progress window's caption, shown or not: the window is made
// only when it first shows.
bool progressWindowMade(DWORD pid) {
    struct Search {
        DWORD pid;
        bool found;
    } search{pid, false};
    EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(param);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == s.pid && windowText(window) == ProgressCaption) s.found = true;
            return !s.found;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Waits for the progress window, checks what it shows, keeps a picture of it when asked, and
// presses Cancel.
void cancelInProgressWindow(Program& program, const std::string& fileName) {
    HWND window = program.waitForWindow(ProgressCaption, 20s);
    ASSERT_NE(window, nullptr) << "no progress window";
    EXPECT_EQ(windowText(findControl(window, "FileLabel")), "Downloading " + fileName);
    HWND bytes = findControl(window, "BytesLabel");
    EXPECT_TRUE(eventually([&] { return windowText(bytes).find(" bytes") != std::string::npos; }));
    HWND cancel = findControl(window, "CancelBtn");
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(windowText(cancel), "Cancel");
    if (const char* shots = std::getenv("ZELVO_SCREENSHOTS")) {
        saveScreenshot(window, std::filesystem::path(shots) / "download-progress.png");
    }
    click(cancel);
}

class LauncherDownload : public ::testing::Test {
protected:
    void SetUp() override { mirror = std::make_unique<testsupport::HttpServer>(47803); }
    void TearDown() override { program.reset(); }
    void start() { program = std::make_unique<Program>(programPath("launcher.exe"), folder.path(), LauncherTitle); }

    TempFolder folder;
    std::unique_ptr<testsupport::HttpServer> mirror;
    std::unique_ptr<Program> program;
};

TEST_F(LauncherDownload, ASlowToolDownloadShowsProgressAndCancelRefusesTheUpdate) {
    mirror->serve("/serverlist/updater.txt", "ZELVO Tools\r\ncredentials.exe\r\nChange username/password\r\n");
    mirror->serveSlowly("/serverlist/credentials.exe", readBytes(programPath("credentials.exe")), 512, 100);
    start();
    EXPECT_EQ(answerNextBox(*program, IDYES), "Vantigo needs to download some updated files to work properly. Allow Download?");
    cancelInProgressWindow(*program, "credentials.exe");
    EXPECT_EQ(answerNextBox(*program, IDOK), "Unable to run Vantigo without the updated files");
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "credentials.exe"));
}

TEST_F(LauncherDownload, QuickDownloadsShowNoProgressWindow) {
    mirror->serve("/serverlist/updater.txt", "ZELVO Tools\r\nnotes.txt\r\nNotes\r\n");
    mirror->serve("/serverlist/notes.txt", readBytes(fixture("notes.txt")));
    start();
    EXPECT_EQ(answerNextBox(*program, IDYES), "Vantigo needs to download some updated files to work properly. Allow Download?");
    HWND window = program->waitForWindow("ZELVO Tools");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "notes.txt"));
    EXPECT_FALSE(progressWindowMade(program->pid()));
    click(findControl(window, "ExitBtn"));
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
}

// A download the progress window watches comes in about the time its bytes take over loopback, not
// at a pace of its own (a thread for every kilobyte once made a few megabytes take tens of seconds).
TEST_F(LauncherDownload, AFileOfSomeMegabytesComesInTheTimeItsBytesTake) {
    // Its digest is in the settings (loopback.conf).
    std::string bulk(4 * 1024 * 1024, '\0');
    for (std::size_t i = 0; i < bulk.size(); ++i) bulk[i] = static_cast<char>('a' + i * 7 % 26);
    mirror->serve("/serverlist/updater.txt", "ZELVO Tools\r\nbulk.txt\r\nBulk\r\n");
    mirror->serve("/serverlist/bulk.txt", bulk);
    start();
    EXPECT_EQ(answerNextBox(*program, IDYES), "Vantigo needs to download some updated files to work properly. Allow Download?");
    const auto answered = std::chrono::steady_clock::now();
    HWND window = program->waitForWindow("ZELVO Tools", patient(60s));
    const auto elapsed = std::chrono::steady_clock::now() - answered;
    ASSERT_NE(window, nullptr);
    EXPECT_LT(elapsed, patient(6s)) << "4 MiB over loopback, with its 600 ms pause";
    EXPECT_TRUE(readBytes(folder.path() / "bulk.txt") == bulk) << "the file, whole";
    click(findControl(window, "ExitBtn"));
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
}

// Every file present but OpenVPN's installer, which comes slowly.
TEST(InstallerDownload, ASlowDownloadShowsProgressAndCancelEndsWithoutAWord) {
    TempFolder folder;
    std::vector<std::unique_ptr<testsupport::HttpServer>> mirrors;
    for (std::uint16_t port : {47801, 47802, 47803}) {
        auto mirror = std::make_unique<testsupport::HttpServer>(port);
        mirror->serve("/files1/ob32-c_rehash", readBytes(fixture("nocturo/ob32-c_rehash")));
        mirror->serveSlowly("/files1/OpenVPN64.exe", readBytes(fixture("installer/OpenVPN64.exe")), 4096, 100);
        mirrors.push_back(std::move(mirror));
    }
    writeBytes(folder.path() / "sample.ovpn", "client\r\nremote 192.0.2.1 1194\r\n");
    writeBytes(folder.path() / "ta.key", "tls key\r\n");
    writeBytes(folder.path() / "zelvo-ca.crt", "certificate\r\n");
    for (const char* name : {"c_rehash", "libeay32.dll", "liblzo2-2.dll", "libpkcs11-helper-1.dll", "ssleay32.dll", "openssl.exe",
                             "openvpn-gui.exe", "openvpn.exe", "openvpnserv.exe"}) {
        const std::string prefixed = std::string("ob64-") + name;
        writeBytes(folder.path() / prefixed, readBytes(fixture("nocturo/" + prefixed)));
    }
    Program program(programPath("installer.exe"), folder.path(), InstallerTitle);
    EXPECT_EQ(answerNextBox(program, IDYES), "We need to download some updated files. Continue?");
    cancelInProgressWindow(program, "OpenVPN64.exe");
    // Ending without a word: a box would hold the program open.
    EXPECT_EQ(program.waitForExit(), std::optional<DWORD>(0));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "OpenVPN64.exe"));
}

}  // namespace
}  // namespace e2e
