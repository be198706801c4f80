#pragma once
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "platform/services.h"
#include "zelvo_settings.h"

namespace common {

// The program files of OpenVPN's folder that the obfuscation-capable build replaces, in copy order.
inline constexpr std::array<std::string_view, 9> NocturoFileNames = {
    "c_rehash", "libeay32.dll", "liblzo2-2.dll", "libpkcs11-helper-1.dll", "ssleay32.dll",
    "openvpn-gui.exe", "openssl.exe", "openvpn.exe", "openvpnserv.exe",
};

// In StartFolder: its existence means the obfuscation-capable files are in place on this PC.
inline constexpr std::string_view NocturoMarker = "nocturo.rdy";

// The prefix of the set kept in StartFolder for the PC's width: "ob64-" or "ob32-".
std::string_view NocturoPrefix(bool wow64);

// True when StartFolder holds all nine files of the PC's width.
bool NocturoFilesPresent(platform::Services& s, const std::string& StartFolder);

// True when StartFolder holds all nine files of the PC's width and each passes the authenticity
// check: the set ActivateNocturo would put in place. Changes nothing; for readiness checks.
bool NocturoFilesGenuine(platform::Services& s, const std::string& StartFolder,
                         std::span<const settings::Digest> digests = settings::Digests);

// Puts the obfuscation-capable files of the PC's width from StartFolder into BinDir and writes
// the marker holding "0". The nine sources are run by OpenVPN's service, so they must pass
// NocturoFilesGenuine first. Otherwise each target is deleted, then copied without overwriting;
// a target that cannot be deleted (held open) stays the old file, unreported.
// False means that nothing was done: no file touched, no marker written, obfuscation NOT in
// service. The caller must not go on as if it were: it tells the user, does not write the Nocturo
// line into a configuration, and keeps whatever depends on the marker off.
// Throws platform::IoError when the marker cannot be written.
[[nodiscard]] bool ActivateNocturo(platform::Services& s, const std::string& StartFolder, const std::string& BinDir,
                     std::span<const settings::Digest> digests = settings::Digests);

}  // namespace common
