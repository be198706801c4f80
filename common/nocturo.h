#pragma once
#include <algorithm>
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

// The same files in the order start-up checks and fetches them: the script and the libraries
// first, then the programs, each group by name.
inline constexpr std::array<std::string_view, NocturoFileNames.size()> NocturoFetchOrder = [] {
    std::array<std::string_view, NocturoFileNames.size()> order = NocturoFileNames;
    std::sort(order.begin(), order.end(), [](std::string_view a, std::string_view b) {
        const bool aProgram = a.ends_with(".exe");
        const bool bProgram = b.ends_with(".exe");
        return aProgram != bProgram ? bProgram : a < b;
    });
    return order;
}();

// The prefix of the set kept in StartFolder for the PC's width: "ob64-" or "ob32-".
std::string_view NocturoPrefix(bool wow64);

// True when StartFolder holds all nine files of the PC's width.
bool NocturoFilesPresent(platform::Services& s, const std::string& StartFolder);

// True when StartFolder holds all nine files of the PC's width and each passes the authenticity
// check: the set ActivateNocturo would put in place. Changes nothing; for readiness checks.
bool NocturoFilesGenuine(platform::Services& s, const std::string& StartFolder,
                         std::span<const settings::Digest> digests = settings::Digests);

// True when BinDir holds all nine files of the PC's width as they are in StartFolder's genuine
// set: each passes the check an activation makes of its source. A marker may outlive the files
// (OpenVPN installed again), so the marker alone never says OpenVPN understands the Nocturo line.
bool NocturoFilesInPlace(platform::Services& s, const std::string& BinDir,
                         std::span<const settings::Digest> digests = settings::Digests);

// The outcome of putting the obfuscation-capable files in place.
enum class NocturoActivation {
    Activated,    // all nine replaced, the marker written
    NotGenuine,   // a source missing, open in another program or failing its check: nothing touched
    NotReplaced,  // a file of OpenVPN's could not be replaced (held open by a running OpenVPN, say):
                  // every file was put back as it was, no marker
    LeftMixed,    // as NotReplaced, but a file could not be put back either: OpenVPN's folder holds
                  // old and new files, which the trace names; OpenVPN must be installed again
};

// Puts the obfuscation-capable files of the PC's width from StartFolder into BinDir and writes
// the marker holding "0". The nine sources are run by OpenVPN's service: each is held while it is
// checked (HoldAuthentic) and copied from the held bytes, so what lands is what was checked. Each
// old file is first moved aside beside itself, then the new one copied in; when any file cannot
// be moved aside or copied, the new files go and the old ones come back, so OpenVPN never runs
// on a mix. The old files go once all nine are in place (one a running program still has open
// stays, as name + ".pre-nocturo", until a later activation clears it). Anything but Activated leaves no marker: the caller
// tells the user, does not write the Nocturo line into a configuration, and keeps whatever
// depends on the marker off. Throws platform::IoError when the marker cannot be written.
[[nodiscard]] NocturoActivation PutNocturoInPlace(platform::Services& s, const std::string& StartFolder,
                                                  const std::string& BinDir,
                                                  std::span<const settings::Digest> digests = settings::Digests);

// PutNocturoInPlace, true only when it gave Activated.
[[nodiscard]] bool ActivateNocturo(platform::Services& s, const std::string& StartFolder, const std::string& BinDir,
                                   std::span<const settings::Digest> digests = settings::Digests);

}  // namespace common
