#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "common/suite_files.h"
#include "platform/services.h"
#include "zelvo_settings.h"

namespace common {

// What the suite knows about OpenVPN: where its key is, the installer package it installs and the
// stock program files that package brings. The tools take these facts from here only.

// OpenVPN's key under HKEY_LOCAL_MACHINE. The text doubles as the value of ConfigDir while
// nothing has been found.
inline constexpr std::string_view OpenVpnKey = "\\SOFTWARE\\OpenVPN\\";
inline constexpr std::string_view ConfigDirValue = "config_dir";
inline constexpr std::string_view ExePathValue = "exe_path";

// Where OpenVPN's key of this PC's width lives. On 64-bit Windows that is the 64-bit view, which
// the tools read only and write only where they must; elsewhere the default view, with full access.
struct OpenVpnKeyPlace {
    platform::RegistryView view;
    platform::RegistryAccess readAccess;
    platform::RegistryAccess writeAccess;
};

constexpr OpenVpnKeyPlace OpenVpnKeyPlaceFor(bool wow64) {
    if (wow64) return {platform::RegistryView::Wide64, platform::RegistryAccess::Read, platform::RegistryAccess::Write};
    return {platform::RegistryView::Default, platform::RegistryAccess::All, platform::RegistryAccess::All};
}

// OpenVPN's installer package for each width, in exactly the version the installation expects.
constexpr const SuiteFile& OpenVpnInstallerFile(bool wow64) { return wow64 ? OpenVpn64Installer : OpenVpn32Installer; }
constexpr std::string_view OpenVpnPackageName(bool wow64) { return OpenVpnInstallerFile(wow64).name; }
constexpr std::int64_t OpenVpnPackageSize(bool wow64) { return wow64 ? 1811264 : 1712392; }

// The size of the stock openvpn.exe that package installs, which the obfuscation files replace.
// The 64-bit one is a setting; 0 there means not known.
constexpr std::int64_t StockOpenVpnExeSize(bool wow64) { return wow64 ? settings::OpenVpn64ExeSize : 670208; }

inline constexpr std::string_view OpenVpnMissingMessage =
    "No version of OpenVPN found on your device. Please install OpenVPN from ZELVO.";

// Opens OpenVPN's key in the given view and reads the string value `name`, expanded when stored
// as an expandable string ("" when the value is missing or not text). False, with `value`
// untouched, when the key does not open.
bool ReadOpenVpnValue(platform::Registry& registry, platform::RegistryView view,
                      platform::RegistryAccess access, bool create, std::string_view name,
                      std::string& value);

// Reads config_dir from OpenVPN's key in one view, opened with `access` and never created. True,
// with ConfigDir set, only when the value holds a folder: a key without config_dir, or with an
// empty one, counts as not found in that view and leaves ConfigDir untouched (an empty ConfigDir
// would put files at the root of the drive), and so does a value that is not text. Every lookup
// of the configuration folder uses this.
bool ReadConfigDirIn(platform::Registry& registry, platform::RegistryView view, platform::RegistryAccess access,
                     std::string& ConfigDir);

// Sets ConfigDir from config_dir: the 64-bit view first on 64-bit Windows (read-only), then the
// default view (full access, no creation), each by ReadConfigDirIn. When neither view gives a
// folder: ConfigDir keeps the key path, the information box shows, the result is false and the
// caller ends the application.
bool ReadConfigDir(platform::Services& s, std::string& ConfigDir);

// Sets ConfigDir from config_dir in the key of this PC's width only (OpenVpnKeyPlaceFor), by
// ReadConfigDirIn. False, with ConfigDir holding the key path, when that gives no folder.
bool ReadOwnConfigDir(platform::Services& s, std::string& ConfigDir);

// Reads the string value `name` from the key of this PC's width, as ReadOpenVpnValue does.
bool ReadOwnOpenVpnValue(platform::Services& s, std::string_view name, std::string& value);

// ConfigDir cut just before its first "config" (case-sensitive), so the trailing backslash stays;
// empty when "config" does not occur.
std::string InstallDir(const std::string& ConfigDir);

// InstallDir followed directly by "bin": the folder of openvpn.exe.
std::string BinDir(const std::string& ConfigDir);

}  // namespace common
