#pragma once
// What the installer's end-to-end files share: its texts, the files its 64-bit build provides in
// the start folder and on the mirrors, and where an installation leaves its traces.
#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "harness.h"
#include "tests/support/installer_texts.h"

namespace e2e::installing {

using namespace installer_texts;

inline const std::string AppTitle = Caption;
inline const std::string ServerListPath = "/serverlist/zelvoservers.txt";
inline constexpr std::array<std::uint16_t, 3> MirrorPorts = {47801, 47802, 47803};
inline const char* const ObfuscationNames[] = {"c_rehash",       "libeay32.dll", "liblzo2-2.dll",   "libpkcs11-helper-1.dll",
                                               "ssleay32.dll",   "openssl.exe",  "openvpn-gui.exe", "openvpn.exe",
                                               "openvpnserv.exe"};
inline const std::filesystem::path NewInstall = "C:\\Program Files\\OpenVPN";
inline const std::filesystem::path Desktop = "C:\\users\\Public\\Desktop";
inline const std::string OpenVpnKey = "SOFTWARE\\OpenVPN";
inline const std::string GuiKey = "SOFTWARE\\OpenVPN-GUI";

// Leaves the machine without OpenVPN: neither its keys in either registry view, nor its folder,
// nor the shortcuts an installation makes; and without the `leftovers`, files or folders a test
// made.
inline void CleanMachine(std::initializer_list<std::filesystem::path> leftovers) {
    for (bool wide : {true, false}) {
        deleteRegistryTree(wide, OpenVpnKey);
        deleteRegistryTree(wide, GuiKey);
    }
    std::error_code ignored;
    std::filesystem::remove_all(NewInstall, ignored);
    std::filesystem::remove(Desktop / "OpenVPN GUI.lnk", ignored);
    std::filesystem::remove(Desktop / "Start ZELVO.lnk", ignored);
    for (const std::filesystem::path& leftover : leftovers) std::filesystem::remove_all(leftover, ignored);
}

// A file the 64-bit program provides: its name in the start folder, its path on a mirror, its bytes.
struct ProvidedFile {
    std::string name;
    std::string path;
    std::string bytes;
};

// Every file the 64-bit program provides, in the order it fetches them, with `templateText` as
// the template.
inline std::vector<ProvidedFile> ProvidedFiles64(const std::string& templateText) {
    std::vector<ProvidedFile> files = {
        {"sample.ovpn", "/files/sample.ovpn", templateText},
        {"ta.key", "/files1/ta.key", "tls key\r\n"},
        {"zelvo-ca.crt", "/files1/zelvo-ca.crt", "certificate\r\n"},
    };
    for (const char* name : ObfuscationNames) {
        const std::string prefixed = std::string("ob64-") + name;
        files.push_back({prefixed, "/files1/" + prefixed, readBytes(fixture("nocturo/" + prefixed))});
    }
    files.push_back({"OpenVPN64.exe", "/files1/OpenVPN64.exe", readBytes(fixture("installer/OpenVPN64.exe"))});
    return files;
}

}  // namespace e2e::installing
