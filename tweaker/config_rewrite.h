#pragma once
#include <optional>
#include <string>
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

// The in-place rewrite of the chosen configuration. Before the first verb line: proto and remote
// lines take the new transport (udp 443 while Nocturo is on, each remote line keeping its own
// address and followed by the Nocturo line), any line holding "scramble" goes, the rest stays.
// Right after that verb line comes the new DNS and MTU block. After it only what the suite writes
// there goes (empty lines, the redirect, dhcp-option, tun-mtu and scramble lines); everything
// else the user keeps there (inline certificates, own directives, comments) follows the new block
// in its order, so no rewrite ever loses it.
common::LineRule TweakRule(const TweakChoice& choice);

// The ShadowConfig: the standard layout with the user's own transport, never a Nocturo line.
std::vector<std::string> ShadowConfigLines(const TweakChoice& choice, const std::string& ServerAddress);

}  // namespace tweaker
