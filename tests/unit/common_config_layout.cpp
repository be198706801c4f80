/*
 * Checks the fixed line layout that common builds for a config and the tables behind it.
 * StandardLayout gives a fixed opening block with the chosen proto and remote lines, then optional
 * DNS and MTU lines. TransportProtocol, TransportPort and TransportRow map a row from 0 to 5 to a
 * protocol and port and back, and DnsLines and DnsRowOf do the same for DNS rows. Rows outside
 * each table are expected to raise std::out_of_range.
 */
#include <gtest/gtest.h>

#include "common/config_layout.h"
#include "common/config_lines.h"
#include "zelvo_settings.h"

namespace {

// Builds the lines every layout starts with; only the proto line, fourth, and the remote line,
// seventh, vary with the inputs, and a layout without DNS lines ends with the empty line after
// verb.
std::vector<std::string> FirstLinesFor(const std::string& proto, const std::string& remote) {
    return {
        "client", "fast-io", "dev tun", proto, "", "nobind", remote, "route-method exe", "route-delay 2",
        "resolv-retry infinite", "", "persist-key", "persist-tun", "", "auth-user-pass zelvo-password.txt",
        "ca zelvo-ca.crt", "tls-auth ta.key 1", "", "comp-lzo", "verb 3", "",
    };
}

TEST(StandardLayout, FirstLinesThenTheDnsAndMtuLinesOfAChoice) {
    const std::vector<std::string> dnsEnd = {"redirect-gateway def1", "dhcp-option DNS 8.8.8.8",
                                             "dhcp-option DNS 8.8.4.4", "", "tun-mtu 1400"};
    struct Case {
        const char* name;
        std::optional<int> transportRow;
        std::string address;
        int dnsRow;
        std::string proto;
        std::string remote;
        std::vector<std::string> end;
    };
    // Row 5 gives proto tcp and port 8008, and row 1 gives udp and 65194; with no row the remote
    // line ends in a blank and carries no port. Only DNS row 1 adds the end block, so the "1400"
    // MTU appears only in that case.
    const Case cases[] = {
        {"a DNS choice ends with the redirect, DNS and MTU lines", 5, "10.1.2.3", 1, "proto tcp",
         "remote 10.1.2.3 8008", dnsEnd},
        {"the ISP's DNS ends after the empty line behind verb", 1, "vpn.example", 0, "proto udp",
         "remote vpn.example 65194", {}},
        {"without a transport row: UDP and an empty port", std::nullopt, "10.1.2.3", 0, "proto udp",
         "remote 10.1.2.3 ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> expected = FirstLinesFor(c.proto, c.remote);
        expected.insert(expected.end(), c.end.begin(), c.end.end());
        EXPECT_EQ(common::StandardLayout(c.transportRow, c.address, c.dnsRow, "1400"), expected);
    }
}

TEST(TransportProtocolAndPort, FollowTheRow) {
    const char* protocols[] = {"udp", "udp", "udp", "tcp", "tcp", "tcp"};
    const char* ports[] = {"1194", "65194", "55194", "443", "80", "8008"};
    // Rows 0 to 2 are UDP and rows 3 to 5 TCP, and TransportRow must invert both lookups for every
    // row.
    for (int row = 0; row < 6; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(common::TransportProtocol(row), protocols[row]);
        EXPECT_EQ(common::TransportPort(row), ports[row]);
        EXPECT_EQ(common::TransportRow(protocols[row], ports[row]), row);
    }
    EXPECT_THROW(common::TransportPort(6), std::out_of_range);
}

TEST(DnsLines, GiveBothServersOfEachRowAndReadBackAsThatRow) {
    const std::pair<const char*, const char*> servers[] = {
        {"8.8.8.8", "8.8.4.4"},           {"208.67.222.222", "208.67.220.220"}, {"198.153.192.1", "198.153.194.1"},
        {"67.138.54.100", "207.225.209.66"}, {"156.154.70.1", "156.154.71.1"},   {"8.26.56.26", "156.154.70.22"},
    };
    // Row 0 gives no DNS lines, rows 1 to 6 give two lines each, and 7 or -1 raise.
    EXPECT_TRUE(common::DnsLines(0).empty());
    for (int row = 1; row <= 6; ++row) {
        SCOPED_TRACE(row);
        std::vector<std::string> lines = common::DnsLines(row);
        EXPECT_EQ(lines, (std::vector<std::string>{std::string("dhcp-option DNS ") + servers[row - 1].first,
                                                   std::string("dhcp-option DNS ") + servers[row - 1].second}));
        // The settings page reads the first dhcp-option line back to the row it came from.
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(common::DnsRowOf(lines.front()), row);
    }
    EXPECT_THROW(common::DnsLines(7), std::out_of_range);
    EXPECT_THROW(common::DnsLines(-1), std::out_of_range);
}

TEST(NocturoLine, CarriesThePassPhrase) {
    EXPECT_EQ(common::NocturoLine(), "scramble obfuscate " + std::string(settings::NocturoPassPhrase));
}

}  // namespace
