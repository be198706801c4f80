#pragma once
// The switcher started in a folder of its own, with a registered configuration folder and the
// server list on the third loopback mirror: what the switcher's end-to-end files share.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "harness.h"
#include "tests/support/http_server.h"

namespace e2e {

class SwitcherRun : public ::testing::Test {
protected:
    static constexpr const char* Caption = "Server Change";
    static constexpr const char* ServerListPath = "/serverlist/zelvoservers.txt";
    static constexpr const char* NoServer = "No valid server has been chosen for this configuration";
    static constexpr std::uint16_t ThirdMirrorPort = 47803;

    // `serverList`: what the third mirror serves as the server list.
    explicit SwitcherRun(std::string serverList = "London 1 = 192.0.2.10\r\nParis = 192.0.2.5\r\n")
        : serverList_(std::move(serverList)) {}

    void SetUp() override {
        deleteRegistryTree(true, OpenVpnKey);
        deleteRegistryTree(false, OpenVpnKey);
        std::filesystem::create_directories(configDir());
        setRegistryString(true, OpenVpnKey, "config_dir", configDir().string());
        mirror = std::make_unique<testsupport::HttpServer>(ThirdMirrorPort);
        mirror->serve(ServerListPath, serverList_);
    }
    void TearDown() override {
        program.reset();
        deleteRegistryTree(true, OpenVpnKey);
        deleteRegistryTree(false, OpenVpnKey);
    }

    std::filesystem::path configDir() const { return folder.path() / "OpenVPN" / "config"; }
    std::filesystem::path config(const std::string& name) const { return configDir() / name; }

    // Starts the switcher; its main window, or nullptr (a failure) when none shows within `timeout`.
    HWND start(std::chrono::milliseconds timeout = 20s) {
        program = std::make_unique<Program>(programPath("switcher.exe"), folder.path(), "Server Change");
        HWND window = program->waitForWindow(Caption, timeout);
        EXPECT_NE(window, nullptr) << "no window; a box said: " << messageBoxText(program->waitForMessageBox(1s));
        return window;
    }
    static std::string text(HWND window, const std::string& control) { return windowText(findControl(window, control)); }
    // The one configuration's window offers no server; Exit ends the switcher.
    void expectNoServerThenExit(HWND window) {
        EXPECT_TRUE(comboItems(findControl(window, "ServerList")).empty());
        EXPECT_EQ(text(window, "ServerLabel1"), NoServer);
        click(findControl(window, "ExitBtn"));
        EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
    }

    TempFolder folder;
    std::unique_ptr<testsupport::HttpServer> mirror;
    std::unique_ptr<Program> program;

private:
    static constexpr const char* OpenVpnKey = "SOFTWARE\\OpenVPN";
    std::string serverList_;
};

}  // namespace e2e
