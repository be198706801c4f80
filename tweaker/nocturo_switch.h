#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/openvpn.h"
#include "zelvo_settings.h"

namespace tweaker {

// What the readiness check of the Nocturo switch compares against: the digests of the obfuscation
// files and the size of the stock 64-bit openvpn.exe (0: not known, so never ready on 64-bit
// Windows).
struct NocturoFacts {
    std::span<const settings::Digest> digests = settings::Digests;
    std::int64_t openVpn64ExeSize = common::StockOpenVpnExeSize(true);
};

inline constexpr std::string_view NocturoMissingMessage =
    "The Nocturo files are not on your PC. Please re-install OpenVPN from ZELVO to use Nocturo.";
inline constexpr std::string_view NocturoQuestion = "Nocturo has not been activated on this device. Activate now?";

// The folder of the registered openvpn.exe: exe_path up to its last backslash. Empty when
// exe_path names no file in a "bin" folder, so nothing is ever copied to a guessed place.
std::string BinDirOf(std::string_view exePath);

}  // namespace tweaker
