#pragma once
// The tweaker started in a folder of its own with OpenVPN registered in the 64-bit view, for the
// tests of what it does with the configurations it finds.
#include <gtest/gtest.h>

#include "harness.h"

namespace e2e::tweaking {

inline const std::string OpenVpnKey = "SOFTWARE\\OpenVPN";
inline const std::string Caption = "Protocol Tweak";
inline const std::string AppTitle = "Protocol";
inline const char* const ObfuscationFiles[] = {"c_rehash",        "libeay32.dll", "liblzo2-2.dll", "libpkcs11-helper-1.dll",
                                               "ssleay32.dll",    "openssl.exe",  "openvpn-gui.exe", "openvpn.exe",
                                               "openvpnserv.exe"};

// Replaces the text of an edit field key by key, as the user types.
inline void typeInto(HWND edit, const std::string& text) {
    SendMessageW(edit, EM_SETSEL, 0, -1);
    PostMessageW(edit, WM_CHAR, VK_BACK, 0);
    for (char c : text) PostMessageW(edit, WM_CHAR, static_cast<WPARAM>(c), 0);
}

class TweakerConfigs : public ::testing::Test {
protected:
    void SetUp() override {
        deleteRegistryTree(true, OpenVpnKey);
        deleteRegistryTree(false, OpenVpnKey);
        std::filesystem::create_directories(configDir());
        std::filesystem::create_directories(startDir());
        registerConfigDir(configDir().string());
    }
    void TearDown() override {
        program.reset();
        deleteRegistryTree(true, OpenVpnKey);
        deleteRegistryTree(false, OpenVpnKey);
    }

    std::filesystem::path configDir() const { return folder.path() / "OpenVPN configuration"; }
    std::filesystem::path startDir() const { return folder.path() / "start"; }
    std::filesystem::path config(const std::string& name) const { return configDir() / name; }
    void registerConfigDir(const std::string& dir) { setRegistryString(true, OpenVpnKey, "config_dir", dir); }
    // What an activation leaves: OpenVPN's program folder registered and holding the
    // obfuscation-capable files, and the marker in the folder `in`.
    void putNocturoInPlace(const std::filesystem::path& in) {
        const std::filesystem::path bin = folder.path() / "OpenVPN bin";
        std::filesystem::create_directories(bin);
        setRegistryString(true, OpenVpnKey, "exe_path", (bin / "openvpn.exe").string());
        for (const char* name : ObfuscationFiles)
            writeBytes(bin / name, readBytes(fixture(std::string("nocturo/ob64-") + name)));
        writeBytes(in / "nocturo.rdy", "0\r\n");
    }
    void startProgram(const std::filesystem::path& in) {
        program = std::make_unique<Program>(programPath("tweaker.exe"), in, AppTitle);
    }
    HWND start(const std::filesystem::path& in) {
        startProgram(in);
        HWND window = program->waitForWindow(Caption);
        EXPECT_NE(window, nullptr) << "no window; a box said: " << messageBoxText(program->waitForMessageBox(1s));
        return window;
    }
    HWND start() { return start(startDir()); }
    // TCP 443, Google DNS, MTU 1400 and Nocturo as given, then Apply.
    void chooseAndApply(HWND window, bool nocturo) {
        chooseItem(window, "ConfigRadio", 3);
        chooseItem(window, "DNSRadio", 1);
        typeInto(FindWindowExW(findControl(window, "MTUChoice"), nullptr, L"Edit", nullptr), "1400");
        chooseItem(window, "NocturoRadio", nocturo ? 0 : 1);
        EXPECT_TRUE(program->noMessageBoxFor(300ms));
        click(findControl(window, "ApplyBtn"));
    }
    void exitProgram(HWND window) {
        click(findControl(window, "ExitBtn"));
        EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
    }

    TempFolder folder;
    std::unique_ptr<Program> program;
};

// What Apply writes after "verb 3" for Google DNS and MTU 1400.
inline const std::string GoogleBlock =
    "\r\nredirect-gateway def1\r\ndhcp-option DNS 8.8.8.8\r\ndhcp-option DNS 8.8.4.4\r\n\r\ntun-mtu 1400\r\n";

}  // namespace e2e::tweaking
