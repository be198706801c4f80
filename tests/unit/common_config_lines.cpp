/*
 * Checks the readers that pick values out of single config lines, and ReadSettings, which runs
 * them over a whole file. The line readers match fixed words and known keys rather than parse
 * fields: a port or DNS row is found only when one of the known values appears in the line, and a
 * key later in the table wins over an earlier one. ReadSettings keeps the first line of each kind
 * and stops taking proto and remote lines once the Nocturo line has been seen. It falls back to
 * defaults for whatever is absent.
 */
#include <gtest/gtest.h>

#include "common/config_layout.h"
#include "common/config_lines.h"

namespace {

TEST(RemoteLine, IsTheWordRemoteAloneOrFollowedByABlank) {
    struct Case {
        std::string line;
        bool remote;
    };
    // Only an exact lower-case "remote" at the very start counts, followed by nothing or a blank;
    // longer words that begin with it, a leading blank, another case or a comment marker all fail.
    const Case cases[] = {
        {"remote 10.1.2.3 1194", true},
        {"remote 10.1.2.3", true},
        {"remote", true},
        {"remote ", true},
        {"remote-cert-tls server", false},
        {"remote-random", false},
        {"remotehost 1194", false},
        {" remote 10.1.2.3 1194", false},
        {"Remote 10.1.2.3 1194", false},
        {"# remote 10.1.2.3 1194", false},
        {"remot", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(common::IsRemoteLine(c.line), c.remote);
    }
}

TEST(RemoteLine, ReadsPortAddressAndRemainder) {
    struct Case {
        std::string line;
        std::string port;
        std::string address;
        std::string remainder;
    };
    // As the expected values show, the port is one of the known transport ports found in the line,
    // not the text after the address: 5000 gives no port, and when a line holds two keys the one
    // later in the row order wins, so an address beginning with 80 outranks 1194. The remainder is
    // everything after the address, with the outer blanks trimmed and the inner ones kept.
    const Case cases[] = {
        {"remote 10.1.2.3 8008", "8008", "10.1.2.3", "8008"},  // " 8008" also holds " 80"
        {"remote 10.1.2.3 80", "80", "10.1.2.3", "80"},
        {"remote 10.1.2.3 1194", "1194", "10.1.2.3", "1194"},
        {"remote 10.1.2.3 65194", "65194", "10.1.2.3", "65194"},
        {"remote 10.1.2.3 55194", "55194", "10.1.2.3", "55194"},
        {"remote 10.1.2.3 443", "443", "10.1.2.3", "443"},
        {"remote 80.1.2.3 1194", "80", "80.1.2.3", "1194"},    // the address holds a later key
        {"remote 10.1.2.3", "", "10.1.2.3", ""},              // no port
        {"remote 10.1.2.3 5000", "", "10.1.2.3", "5000"},
        {"remote 192.0.2.7 443 tcp", "443", "192.0.2.7", "443 tcp"},
        {"remote   host.example   1194   udp  x ", "1194", "host.example", "1194   udp  x"},
        {"remote", "", "", ""},
        {"remote ", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(common::PortOf(c.line), c.port);
        EXPECT_EQ(common::RemoteAddress(c.line), c.address);
        EXPECT_EQ(common::RemoteRemainder(c.line), c.remainder);
    }
}

TEST(ProtoLine, UdpAnywhereElseTcp) {
    // Any "udp" in the line gives udp, so udp6 counts too; the match is case-sensitive, so "proto
    // UDP" falls to tcp.
    EXPECT_EQ(common::ProtocolOf("proto udp"), "udp");
    EXPECT_EQ(common::ProtocolOf("proto udp6"), "udp");
    EXPECT_EQ(common::ProtocolOf("proto tcp-client"), "tcp");
    EXPECT_EQ(common::ProtocolOf("proto UDP"), "tcp");
}

TEST(DhcpOptionLine, LastKeyFoundGivesTheRow) {
    struct Case {
        std::string line;
        int row;
    };
    // Only the first server of each row is a key, and a line holding two keys gives the row of the
    // later one.
    const Case cases[] = {
        {"dhcp-option DNS 8.8.8.8", 1},
        {"dhcp-option DNS 208.67.222.222", 2},
        {"dhcp-option DNS 198.153.192.1", 3},
        {"dhcp-option DNS 67.138.54.100", 4},
        {"dhcp-option DNS 156.154.70.1", 5},
        {"dhcp-option DNS 8.26.56.26", 6},
        {"dhcp-option DNS 8.8.4.4", 0},           // a second server is no key
        {"dhcp-option DNS 192.0.2.1", 0},
        {"dhcp-option DNS 156.154.70.22", 0},
        {"dhcp-option DNS 8.8.8.8 8.26.56.26", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(common::DnsRowOf(c.line), c.row);
    }
}

TEST(TunLine, MtuIsTheTrimmedTextAfterMtu) {
    // The text after "tun-mtu" is trimmed of blanks and tabs; a tun- line without "mtu" gives an
    // empty string.
    EXPECT_EQ(common::MtuOf("tun-mtu 1400"), "1400");
    EXPECT_EQ(common::MtuOf("tun-mtu   1450 \t"), "1450");
    EXPECT_EQ(common::MtuOf("tun-ipv6"), "");
}

TEST(TransportRow, CombinesProtocolAndPort) {
    struct Case {
        std::string protocol;
        std::string port;
        std::optional<int> row;
    };
    // An empty protocol is treated as TCP, so 443 still finds row 3 while 1194 finds none; a port
    // of the other protocol, or no port, gives no row.
    const Case cases[] = {
        {"udp", "1194", 0},    {"udp", "65194", 1},        {"udp", "55194", 2},
        {"tcp", "443", 3},     {"tcp", "80", 4},           {"tcp", "8008", 5},
        {"", "443", 3},        // no protocol: the TCP half
        {"", "1194", std::nullopt},
        {"udp", "443", std::nullopt},
        {"tcp", "1194", std::nullopt},
        {"udp", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.protocol + "/" + c.port);
        EXPECT_EQ(common::TransportRow(c.protocol, c.port), c.row);
    }
}

TEST(ReadSettings, TheFirstLineOfEachKindCounts) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        common::ConfigSettings settings;
    };
    // Expected settings are given as protocol, port, address, DNS row, MTU, Nocturo flag and
    // transport row. In the first case tcp and 8008 give row 5 and the first dhcp-option line
    // gives row 6. Without the lines the MTU stays "1500" and the DNS row 0. After the Nocturo
    // line, later proto and remote lines are ignored, but a later tun-mtu line still counts, and
    // "tun-mtu-extra" is not read as an MTU.
    const Case cases[] = {
        {"only the first line of each kind",
         {"client", "remote-cert-tls server", "proto tcp-client", "proto udp", "remote 10.1.2.3 8008",
          "remote 10.9.9.9 1194", "dhcp-option DNS 8.26.56.26", "dhcp-option DNS 8.8.8.8", "tun-mtu 1400",
          "tun-mtu 1300"},
         {"tcp", "8008", "10.1.2.3", 6, "1400", false, 5}},
        {"defaults without the lines; no protocol means the TCP half",
         {"client", "remote 10.1.2.3 1194"},
         {"", "1194", "10.1.2.3", 0, "1500", false, std::nullopt}},
        {"obfuscated: UDP 443 without a row",
         {"proto udp", "remote 10.1.2.3 443", common::NocturoLine(), "verb 3"},
         {"udp", "443", "10.1.2.3", 0, "1500", true, std::nullopt}},
        {"no proto or remote line counts after the Nocturo line",
         {common::NocturoLine(), "proto tcp", "remote 10.1.2.3 8008", "verb 3", "tun-mtu 1400"},
         {"", "", "", 0, "1400", true, std::nullopt}},
        {"a remote line without a port gives the address and no port",
         {"proto udp", "remote vpn.example", "remote 10.1.2.3 1194"},
         {"udp", "", "vpn.example", 0, "1500", false, std::nullopt}},
        {"a tun- line before the tun-mtu line does not hide the MTU",
         {"proto udp", "remote 10.1.2.3 1194", "tun-ipv6", "tun-mtu 1400"},
         {"udp", "1194", "10.1.2.3", 0, "1400", false, 0}},
        {"other tun- lines leave the default MTU",
         {"proto udp", "remote 10.1.2.3 1194", "tun-ipv6", "tun-mtu-extra 32"},
         {"udp", "1194", "10.1.2.3", 0, "1500", false, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const common::ConfigSettings s = common::ReadSettings(c.lines);
        EXPECT_EQ(s.protocol, c.settings.protocol);
        EXPECT_EQ(s.port, c.settings.port);
        EXPECT_EQ(s.address, c.settings.address);
        EXPECT_EQ(s.dnsRow, c.settings.dnsRow);
        EXPECT_EQ(s.mtu, c.settings.mtu);
        EXPECT_EQ(s.nocturo, c.settings.nocturo);
        EXPECT_EQ(s.transportRow, c.settings.transportRow);
    }
}

}  // namespace
