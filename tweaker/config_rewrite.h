#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/config_files.h"

namespace tweaker {

// What Apply writes: the choices of the settings page.
struct TweakChoice {
    std::optional<int> transportRow;
    int dnsRow = 0;
    std::string mtu;  // already checked and trimmed
    bool nocturo = false;
};

// The lines a rewrite found to put the choices in: the protocol goes into proto lines, the port
// into remote lines, the DNS and MTU block after the first verb line.
struct TweakFindings {
    bool proto = false;
    bool remote = false;
    bool verb = false;
};

// The in-place rewrite of the chosen configuration. Wherever they stand, proto and remote lines
// take the new transport (udp 443 while Nocturo is on, each remote line keeping its own address
// and followed by the Nocturo line). Before the first verb line any line holding "scramble" goes
// and the rest stays. Right after that verb line comes the new DNS and MTU block. After it only
// what the suite writes there goes (empty lines, the redirect, dhcp-option, tun-mtu and scramble
// lines); everything else the user keeps there (inline certificates, own directives such as
// tun-ipv6, comments) follows the new block in its order, so no rewrite ever loses it. When
// findings is given, the rule notes there which of those lines it met.
common::LineRule TweakRule(const TweakChoice& choice, TweakFindings* findings = nullptr);

// The box for a configuration that lacks a line a choice must go into, naming the file and each
// missing line; empty when nothing is missing.
std::string MissingLinesMessage(const std::string& fileName, const TweakFindings& findings);

// The first line of every ShadowConfig: a comment, which OpenVPN passes over, by which the tweaker
// knows the file for its own.
inline constexpr std::string_view ShadowConfigMark =
    "# Kept by the ZELVO Protocol Tweak: your own protocol and port while Nocturo is on";

// The ShadowConfig: the mark, then the standard layout with the user's own transport, never a
// Nocturo line.
std::vector<std::string> ShadowConfigLines(const TweakChoice& choice, const std::string& ServerAddress);

// True when the lines are a ShadowConfig the tweaker wrote: one that starts with the mark, or one
// written before the mark was, which is the standard layout exactly as its own settings give it.
// Any other file of that name is the user's, and the tweaker neither replaces nor deletes it.
bool IsOwnShadowConfig(const std::vector<std::string>& lines);

}  // namespace tweaker
