#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "zelvo_settings.h"

namespace tweaker {

// The size of the stock 32-bit openvpn.exe that the obfuscation files replace.
inline constexpr std::int64_t OpenVpn32ExeSize = 670208;

constexpr std::int64_t WholeNumber(std::string_view digits) {
    std::int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return digits.empty() ? -1 : value;
}

static_assert(WholeNumber(settings::OpenVpn64ExeSize) >= 0, "OpenVpn64ExeSize must be a whole number");

// What the readiness check of the Nocturo switch compares against: the digests of the obfuscation
// files and the size of the stock 64-bit openvpn.exe (0: not known, so never ready on 64-bit
// Windows).
struct NocturoFacts {
    std::span<const settings::Digest> digests = settings::Digests;
    std::int64_t openVpn64ExeSize = WholeNumber(settings::OpenVpn64ExeSize);
};

inline constexpr std::string_view NocturoMissingMessage =
    "The Nocturo files are not on your PC. Please re-install OpenVPN from ZELVO to use Nocturo.";
inline constexpr std::string_view NocturoQuestion = "Nocturo has not been activated on this device. Activate now?";

// The folder of the registered openvpn.exe: exe_path up to its last backslash. Empty when
// exe_path names no file in a "bin" folder, so nothing is ever copied to a guessed place.
std::string BinDirOf(std::string_view exePath);

}  // namespace tweaker
