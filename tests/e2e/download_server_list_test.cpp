// The server list of the switcher and of the installer arrives with a face: a list that comes
// slowly shows the progress window after half a second, and its Cancel is a failed list, which
// each tool takes in its own way (the switcher offers no server, the installer asks for one).
#include <future>

#include "switcher_fixture.h"

namespace e2e {
namespace {

// 60 bytes, one every 200 ms: twelve seconds to arrive whole.
const std::string SlowList = "London 1 = 192.0.2.10\r\nParis = 192.0.2.5\r\nLisbon = 192.0.2.3\r\n";

// What a watch over the progress window saw.
struct Sighting {
    bool seen = false;
    std::chrono::steady_clock::duration after{};
    std::string fileLabel;
};

// Watches, from before the program starts, for a visible window of this caption, and once it
// shows, presses its Cancel. From another thread: the program is not idle while it downloads, so
// starting it (which waits for that) returns only later.
std::future<Sighting> cancelWhenShown(const std::string& caption, std::chrono::steady_clock::time_point started) {
    return std::async(std::launch::async, [caption, started] {
        Sighting sighting;
        HWND window = nullptr;
        eventually([&] {
            struct Search {
                std::string caption;
                HWND found;
            } search{caption, nullptr};
            EnumWindows(
                [](HWND candidate, LPARAM param) -> BOOL {
                    auto& s = *reinterpret_cast<Search*>(param);
                    if (IsWindowVisible(candidate) && windowText(candidate) == s.caption) s.found = candidate;
                    return s.found == nullptr;
                },
                reinterpret_cast<LPARAM>(&search));
            window = search.found;
            return window != nullptr;
        }, patient(10s));
        if (!window) return sighting;
        sighting.seen = true;
        sighting.after = std::chrono::steady_clock::now() - started;
        sighting.fileLabel = windowText(findControl(window, "FileLabel"));
        click(findControl(window, "CancelBtn"));
        return sighting;
    });
}

using SwitcherListDownload = SwitcherRun;

TEST_F(SwitcherListDownload, ASlowListShowsProgressAndCancelLeavesNoServer) {
    writeBytes(config("Home.ovpn"), "client\r\nremote 192.0.2.10 1194\r\n");
    mirror->serveSlowly(ServerListPath, SlowList, 1, 200);
    const auto started = std::chrono::steady_clock::now();
    std::future<Sighting> watch = cancelWhenShown("Downloading the server list", started);
    program = std::make_unique<Program>(programPath("switcher.exe"), folder.path(), "Server Change");
    const Sighting sighting = watch.get();
    ASSERT_TRUE(sighting.seen) << "no progress window";
    EXPECT_LT(sighting.after, patient(4s));
    EXPECT_EQ(sighting.fileLabel, "Downloading zelvoservers.txt");
    HWND window = program->waitForWindow(Caption, patient(5s));
    ASSERT_NE(window, nullptr) << "the switcher did not go on after Cancel";
    EXPECT_LT(std::chrono::steady_clock::now() - started, patient(8s)) << "it waited for the list after all";
    EXPECT_TRUE(comboItems(findControl(window, "ServerList")).empty());
    EXPECT_EQ(text(window, "ServerLabel1"), NoServer);
    EXPECT_TRUE(program->noMessageBoxFor(300ms));
    click(findControl(window, "ExitBtn"));
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
}

// Every file present, so the installer only fetches the server list, slowly from every mirror.
TEST(InstallerListDownload, ASlowListShowsProgressAndCancelAsksForTheServer) {
    TempFolder folder;
    std::vector<std::unique_ptr<testsupport::HttpServer>> mirrors;
    for (std::uint16_t port : {47801, 47802, 47803}) {
        mirrors.push_back(std::make_unique<testsupport::HttpServer>(port));
        mirrors.back()->serveSlowly("/serverlist/zelvoservers.txt", SlowList, 1, 200);
    }
    writeBytes(folder.path() / "sample.ovpn", "client\r\nremote 192.0.2.1 1194\r\n");
    writeBytes(folder.path() / "ta.key", "tls key\r\n");
    writeBytes(folder.path() / "zelvo-ca.crt", "certificate\r\n");
    for (const char* name : {"c_rehash", "libeay32.dll", "liblzo2-2.dll", "libpkcs11-helper-1.dll", "ssleay32.dll",
                             "openssl.exe", "openvpn-gui.exe", "openvpn.exe", "openvpnserv.exe"}) {
        const std::string prefixed = std::string("ob64-") + name;
        writeBytes(folder.path() / prefixed, readBytes(fixture("nocturo/" + prefixed)));
    }
    writeBytes(folder.path() / "OpenVPN64.exe", readBytes(fixture("installer/OpenVPN64.exe")));
    const std::string notes = "my own list of servers\r\n";
    writeBytes(folder.path() / "servers.txt", notes);
    const auto started = std::chrono::steady_clock::now();
    std::future<Sighting> watch = cancelWhenShown("Downloading updated files", started);
    Program program(programPath("installer.exe"), folder.path(), "ZELVO OpenVPN Installer");
    const Sighting sighting = watch.get();
    ASSERT_TRUE(sighting.seen) << "no progress window";
    EXPECT_LT(sighting.after, patient(4s));
    EXPECT_EQ(sighting.fileLabel, "Downloading zelvoservers.txt");
    HWND window = program.waitForWindow("ZELVO OpenVPN Installer", patient(10s));
    ASSERT_NE(window, nullptr) << "the installer did not go on after Cancel";
    EXPECT_LT(std::chrono::steady_clock::now() - started, patient(8s)) << "it waited for a list after all";
    EXPECT_EQ(windowText(findControl(window, "Label1")), "Please enter the IP of your required server");
    EXPECT_TRUE(isVisible(findControl(window, "ManualText")));
    EXPECT_EQ(readBytes(folder.path() / "servers.txt"), notes) << "the user's file";
    click(findControl(window, "CancelBtn"));
    EXPECT_EQ(program.waitForExit(), std::optional<DWORD>(0));
}

}  // namespace
}  // namespace e2e
