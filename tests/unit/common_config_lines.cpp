#include <gtest/gtest.h>

#include "common/config_layout.h"
#include "common/config_lines.h"

namespace {

TEST(RemoteLine, IsTheWordRemoteAloneOrFollowedByABlank) {
    struct Case {
        std::string line;
        bool remote;
    };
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

TEST(ReadSettings, OnlyTheFirstLineOfEachKindCounts) {
    common::ConfigSettings s = common::ReadSettings({
        "client",
        "remote-cert-tls server",
        "proto tcp-client",
        "proto udp",
        "remote 10.1.2.3 8008",
        "remote 10.9.9.9 1194",
        "dhcp-option DNS 8.26.56.26",
        "dhcp-option DNS 8.8.8.8",
        "tun-mtu 1400",
        "tun-mtu 1300",
    });
    EXPECT_EQ(s.protocol, "tcp");
    EXPECT_EQ(s.port, "8008");
    EXPECT_EQ(s.address, "10.1.2.3");
    EXPECT_EQ(s.dnsRow, 6);
    EXPECT_EQ(s.mtu, "1400");
    EXPECT_FALSE(s.nocturo);
    EXPECT_EQ(s.transportRow, 5);
}

TEST(ReadSettings, DefaultsWithoutTheLines) {
    common::ConfigSettings s = common::ReadSettings({"client", "remote 10.1.2.3 1194"});
    EXPECT_EQ(s.protocol, "");
    EXPECT_EQ(s.port, "1194");
    EXPECT_EQ(s.dnsRow, 0);
    EXPECT_EQ(s.mtu, "1500");
    EXPECT_EQ(s.transportRow, std::nullopt);  // no protocol means the TCP half
}

TEST(ReadSettings, ObfuscatedConfigurationReadsUdp443WithoutRow) {
    common::ConfigSettings s = common::ReadSettings({
        "proto udp",
        "remote 10.1.2.3 443",
        common::NocturoLine(),
        "verb 3",
    });
    EXPECT_EQ(s.protocol, "udp");
    EXPECT_EQ(s.port, "443");
    EXPECT_EQ(s.address, "10.1.2.3");
    EXPECT_TRUE(s.nocturo);
    EXPECT_EQ(s.transportRow, std::nullopt);
}

TEST(ReadSettings, ARemoteLineWithoutPortGivesTheAddressAndNoPort) {
    common::ConfigSettings s = common::ReadSettings({"proto udp", "remote vpn.example", "remote 10.1.2.3 1194"});
    EXPECT_EQ(s.address, "vpn.example");
    EXPECT_EQ(s.port, "");
    EXPECT_EQ(s.transportRow, std::nullopt);
}

}  // namespace
