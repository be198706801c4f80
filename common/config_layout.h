#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// The writer of the configuration format: the tables of choices and the lines the tools write. The
// reader of the same lines is config_lines.h.

// The transport choices; a row is the item index of the tweaker's protocol choice. A remote line
// reads back as the row's port when it holds a blank followed by that port.
struct TransportChoice {
    std::string_view caption;
    std::string_view protocol;
    std::string_view port;
};

inline constexpr std::array<TransportChoice, 6> TransportChoices = {{
    {"UDP Port 1194", "udp", "1194"},
    {"UDP Port 65194", "udp", "65194"},
    {"UDP Port 55194", "udp", "55194"},
    {"TCP Port 443", "tcp", "443"},
    {"TCP Port 80", "tcp", "80"},
    {"TCP Port 8008", "tcp", "8008"},
}};

// The DNS choices; a row is the item index of the tweaker's DNS choice. Row 0 writes no DNS
// lines. A dhcp-option line reads back as a row when it holds a blank followed by its first server.
struct DnsChoice {
    std::string_view caption;
    std::string_view firstServer;
    std::string_view secondServer;
};

inline constexpr std::array<DnsChoice, 7> DnsChoices = {{
    {"My ISP's DNS", "", ""},
    {"Google DNS", "8.8.8.8", "8.8.4.4"},
    {"OpenDNS", "208.67.222.222", "208.67.220.220"},
    {"Norton DNS", "198.153.192.1", "198.153.194.1"},
    {"ScrubIT DNS", "67.138.54.100", "207.225.209.66"},
    {"DNS Advantage", "156.154.70.1", "156.154.71.1"},
    {"Comodo DNS", "8.26.56.26", "156.154.70.22"},
}};

inline constexpr std::string_view RedirectGatewayLine = "redirect-gateway def1";

// Protocol "udp" with port 1194, 65194 or 55194 gives row 0 to 2; any other protocol (or none)
// with port 443, 80 or 8008 gives row 3 to 5; anything else gives no row.
std::optional<int> TransportRow(const std::string& protocol, const std::string& port);

// "tcp" for rows 3 to 5, else "udp" (also without a row).
std::string TransportProtocol(std::optional<int> row);

// The row's port; empty without a row.
std::string TransportPort(std::optional<int> row);

// The row's two "dhcp-option DNS" lines; none for row 0. Throws std::out_of_range for a row
// outside the table.
std::vector<std::string> DnsLines(int row);

// "remote" and the address; with a port, the port after one more blank (also an empty one, as the
// standard layout writes it without a transport row). Every remote line a tool writes is built here.
std::string RemoteLine(const std::string& address);
std::string RemoteLine(const std::string& address, const std::string& port);

// The port of the configuration the installer makes from its template: OpenVPN's own, the first
// transport row's.
inline constexpr std::string_view InstalledPort = TransportChoices[0].port;

std::string MtuLine(const std::string& mtu);

// The suite's standard layout of a configuration for the transport row (protocol and port as
// TransportProtocol and TransportPort give them), server address, DNS row and MTU value. With DNS
// row 0 it ends with the empty line after "verb 3"; otherwise the redirect, DNS and MTU lines follow.
std::vector<std::string> StandardLayout(std::optional<int> transportRow, const std::string& address, int dnsRow,
                                        const std::string& mtu);

// "scramble obfuscate " followed by the pass phrase; it stands right after each remote line of an
// obfuscated configuration.
std::string NocturoLine();

}  // namespace common
