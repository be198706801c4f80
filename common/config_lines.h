#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// Kinds of configuration line: a line is of a kind when it begins with the kind's text exactly
// (case-sensitive).
inline constexpr std::string_view ProtoKind = "proto";
inline constexpr std::string_view RemoteKind = "remote";
inline constexpr std::string_view DhcpOptionKind = "dhcp-option";
inline constexpr std::string_view ScrambleKind = "scramble";
inline constexpr std::string_view VerbKind = "verb";

bool IsLineOfKind(const std::string& line, std::string_view kind);

// "tun-mtu" followed by a blank, or the word alone: the one tun- directive that holds the MTU.
// tun-ipv6, tun-mtu-extra and the like are the user's own.
bool IsMtuLine(const std::string& line);

// "remote" followed by a blank, or the word alone: remote-cert-tls, remote-random and the like
// are other directives.
bool IsRemoteLine(const std::string& line);

// "udp" when the proto line holds "udp" anywhere, else "tcp".
std::string ProtocolOf(const std::string& protoLine);

// The port of the last transport key (" 1194" ... " 8008", in table order) found anywhere in the
// remote line, so " 8008" wins over " 80" and an address holding a key can decide; empty when the
// line holds none.
std::string PortOf(const std::string& remoteLine);

// The word after "remote"; the whole trimmed rest when no port follows; empty for "remote" alone.
std::string RemoteAddress(const std::string& remoteLine);

// What follows the address on a remote line (port, protocol), trimmed; empty when nothing does.
std::string RemoteRemainder(const std::string& remoteLine);

// The DNS row (1 to 6) of the last DNS key found in the dhcp-option line; 0 when none is found.
int DnsRowOf(const std::string& dhcpOptionLine);

// The text after the first "mtu" of the tun- line, trimmed; empty when it holds no "mtu".
std::string MtuOf(const std::string& tunLine);

// A configuration's settings as the tools read them back. Only the first proto, remote,
// dhcp-option and tun-mtu line counts, and proto and remote lines only before the Nocturo line (a
// scramble line): an obfuscated configuration keeps the user's own transport elsewhere. The
// writers of these lines are in config_layout.h.
struct ConfigSettings {
    std::string protocol;               // "udp", "tcp", or empty without a proto line
    std::string port;                   // empty when no remote line names a known port
    std::string address;                // from the first remote line before the Nocturo line
    int dnsRow = 0;
    std::string mtu = "1500";           // the default when no tun-mtu line exists
    bool nocturo = false;               // a scramble line exists
    std::optional<int> transportRow;    // from protocol and port; none for other combinations
};

ConfigSettings ReadSettings(const std::vector<std::string>& lines);

}  // namespace common
