/*
 * Tests the helpers behind the form as plain functions. TweakRule, applied line by line through
 * Rewrite, turns a configuration into its tweaked lines. ShadowConfigLines builds the start-folder
 * copy that keeps the user's transport while Nocturo is on, and IsOwnShadowConfig decides whether
 * an existing copy may be replaced or deleted. CheckedMtu validates the MTU text, and BinDirOf
 * finds the folder that receives the Nocturo files. ShadowConfigLines and IsOwnShadowConfig are
 * also checked against each other for every transport and DNS row.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tweaker/config_rewrite.h"
#include "tweaker/mtu.h"
#include "tweaker/nocturo_switch.h"
#include "zelvo_settings.h"

namespace {

using Lines = std::vector<std::string>;

const std::string Nocturo = "scramble obfuscate " + std::string(settings::NocturoPassPhrase);

// The rule maps each input line to zero or more output lines, which are appended in input order.
// An empty result drops the line, and the verb line returns itself followed by the new block.
Lines Rewrite(const Lines& lines, const tweaker::TweakChoice& choice) {
    const common::LineRule rule = tweaker::TweakRule(choice);
    Lines out;
    for (const std::string& line : lines) {
        Lines part = rule(line);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// The suite's standard layout up to and including "verb 3", as the installer leaves it.
Lines Head(const std::string& proto, const std::string& remote) {
    return {"client", "fast-io", "dev tun", proto, "", "nobind", remote, "route-method exe", "route-delay 2",
            "resolv-retry infinite", "", "persist-key", "persist-tun", "", "auth-user-pass zelvo-password.txt",
            "ca zelvo-ca.crt", "tls-auth ta.key 1", "", "comp-lzo", "verb 3"};
}

Lines Join(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct RewriteCase {
    const char* title;
    Lines before;
    tweaker::TweakChoice choice;
    Lines after;
};

TEST(TweakRule, RewritesTransportNocturoAndTheBlockAfterTheVerbLine) {
    const Lines googleTail = {"", "redirect-gateway def1", "dhcp-option DNS 8.8.8.8", "dhcp-option DNS 8.8.4.4", "",
                              "tun-mtu 1400"};
    const RewriteCase cases[] = {
        {"the example: Nocturo on, TCP 8008, Google DNS, MTU 1400",
         Join(Head("proto udp", "remote 10.1.2.3 1194"), {"", "tun-mtu 1500"}),
         {.transportRow = 5, .dnsRow = 1, .mtu = "1400", .nocturo = true},
         [&] {
             Lines head = Head("proto udp", "remote 10.1.2.3 443");
             head.insert(head.begin() + 7, Nocturo);
             return Join(head, googleTail);
         }()},
        {"DNS row 0 drops the old DNS block and leaves the MTU alone after an empty line",
         Join(Head("proto udp", "remote 10.1.2.3 1194"),
              {"", "redirect-gateway def1", "dhcp-option DNS 208.67.222.222", "dhcp-option DNS 208.67.220.220", "",
               "tun-mtu 1450"}),
         {.transportRow = 0, .dnsRow = 0, .mtu = "1500", .nocturo = false},
         Join(Head("proto udp", "remote 10.1.2.3 1194"), {"", "tun-mtu 1500"})},
        {"Nocturo off: the chosen transport comes back and the Nocturo line goes",
         [&] {
             Lines head = Head("proto udp", "remote 10.1.2.3 443");
             head.insert(head.begin() + 7, Nocturo);
             return Join(head, googleTail);
         }(),
         {.transportRow = 3, .dnsRow = 1, .mtu = "1400", .nocturo = false},
         Join(Head("proto tcp", "remote 10.1.2.3 443"), googleTail)},
        {"every remote line keeps its own address and gets its own Nocturo line",
         {"proto tcp", "remote a.example 80", "remote 10.0.0.2 8008 tcp", "remote-cert-tls server", "verb 4"},
         {.transportRow = 1, .dnsRow = 6, .mtu = "1300", .nocturo = true},
         {"proto udp", "remote a.example 443", Nocturo, "remote 10.0.0.2 443", Nocturo, "remote-cert-tls server",
          "verb 4", "", "redirect-gateway def1", "dhcp-option DNS 8.26.56.26", "dhcp-option DNS 156.154.70.22", "",
          "tun-mtu 1300"}},
        {"a comment holding scramble before the verb line goes",
         {"# no scramble here, please", "proto udp", "remote 10.1.2.3 1194", "verb 3"},
         {.transportRow = 2, .dnsRow = 0, .mtu = "1200", .nocturo = false},
         {"proto udp", "remote 10.1.2.3 55194", "verb 3", "", "tun-mtu 1200"}},
        {"a configuration without a verb line keeps its other lines and gets no block",
         {"client", "proto udp", "remote 10.1.2.3 1194", "comp-lzo"},
         {.transportRow = 4, .dnsRow = 2, .mtu = "1500", .nocturo = false},
         {"client", "proto tcp", "remote 10.1.2.3 80", "comp-lzo"}},
        {"what the user keeps after the verb line follows the new block in its order",
         Join(Head("proto udp", "remote 10.1.2.3 1194"),
              {"", "redirect-gateway def1", "dhcp-option DNS 8.8.8.8", "dhcp-option DNS 8.8.4.4", "", "tun-mtu 1450",
               "# my own note", "<ca>", "-----BEGIN CERTIFICATE-----", "MIIB", "", "-----END CERTIFICATE-----", "</ca>",
               "mssfix 1300", Nocturo, "key-direction 1"}),
         {.transportRow = 0, .dnsRow = 0, .mtu = "1350", .nocturo = false},
         Join(Head("proto udp", "remote 10.1.2.3 1194"),
              {"", "tun-mtu 1350", "# my own note", "<ca>", "-----BEGIN CERTIFICATE-----", "MIIB",
               "-----END CERTIFICATE-----", "</ca>", "mssfix 1300", "key-direction 1"})},
    };
    for (const RewriteCase& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(Rewrite(c.before, c.choice), c.after);
    }
}

// The copy is the mark, the layout with the user's transport, then one empty line. The DNS and MTU
// block follows only for DNS rows above 0, so row 0 writes no tun-mtu line even at MTU 1400.
TEST(ShadowConfigLines, TheMarkThenTheStandardLayoutWithTheUsersOwnTransport) {
    const Lines mark = {std::string(tweaker::ShadowConfigMark)};
    const tweaker::TweakChoice withDns{.transportRow = 5, .dnsRow = 1, .mtu = "1400", .nocturo = true};
    EXPECT_EQ(tweaker::ShadowConfigLines(withDns, "10.1.2.3"),
              Join(mark, Join(Join(Head("proto tcp", "remote 10.1.2.3 8008"), {""}),
                              {"redirect-gateway def1", "dhcp-option DNS 8.8.8.8", "dhcp-option DNS 8.8.4.4", "",
                               "tun-mtu 1400"})));
    const tweaker::TweakChoice ispDns{.transportRow = 1, .dnsRow = 0, .mtu = "1400", .nocturo = true};
    EXPECT_EQ(tweaker::ShadowConfigLines(ispDns, "10.1.2.3"),
              Join(mark, Join(Head("proto udp", "remote 10.1.2.3 65194"), {""})));
    EXPECT_EQ(tweaker::ShadowConfigMark.front(), '#') << "a comment, which OpenVPN passes over";
}

// Only a ShadowConfig the tweaker wrote may be replaced or deleted: one with the mark, or one
// written before the mark existed, which is the bare standard layout as its own settings give it.
TEST(IsOwnShadowConfig, TheMarkOrTheBareStandardLayoutAndNothingElse) {
    // Only two shapes count as its own copy: the mark on the first line, or exactly what
    // ShadowConfigLines gives without the mark. Any extra, missing or unmatched line fails, even a
    // tun-mtu line under DNS row 0.
    const Lines opendns = {"redirect-gateway def1", "dhcp-option DNS 208.67.222.222", "dhcp-option DNS 208.67.220.220",
                           "", "tun-mtu 1350"};
    const struct {
        const char* title;
        Lines lines;
        bool own;
    } cases[] = {
        {"the mark on the first line", {std::string(tweaker::ShadowConfigMark), "proto udp", "remote h 1194"}, true},
        {"an older one: standard layout, ISP DNS", Join(Head("proto udp", "remote 10.1.2.3 65194"), {""}), true},
        {"an older one: standard layout, OpenDNS, MTU 1350",
         Join(Join(Head("proto tcp", "remote vpn.example 80"), {""}), opendns), true},
        {"the mark on a later line", {"proto udp", std::string(tweaker::ShadowConfigMark), "remote h 1194"}, false},
        {"the user's configuration: the layout with an inline certificate",
         Join(Join(Head("proto udp", "remote 10.1.2.3 1194"), {""}), {"<ca>", "CERT", "</ca>"}), false},
        {"the layout with a Nocturo line",
         Join(Join(Head("proto udp", "remote 10.1.2.3 443"), {Nocturo}), {""}), false},
        {"the layout missing its last empty line", Head("proto udp", "remote 10.1.2.3 1194"), false},
        {"the layout with a transport of no row", Join(Head("proto udp", "remote 10.1.2.3 443"), {""}), false},
        {"the layout with a DNS block on ISP DNS",
         Join(Join(Head("proto udp", "remote 10.1.2.3 1194"), {""}), {"tun-mtu 1400"}), false},
        {"a provider's configuration", {"client", "dev tun", "proto udp", "remote 10.1.2.3 1194", "verb 3"}, false},
        {"an empty file", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(tweaker::IsOwnShadowConfig(c.lines), c.own);
    }
    // Round trip over all 6 transport rows and 7 DNS rows. Dropping the first line stands for a
    // copy written before the mark existed.
    for (int transport = 0; transport < 6; ++transport) {
        for (int dns = 0; dns < 7; ++dns) {
            const tweaker::TweakChoice choice{.transportRow = transport, .dnsRow = dns, .mtu = "1400", .nocturo = true};
            const Lines written = tweaker::ShadowConfigLines(choice, "10.1.2.3");
            EXPECT_TRUE(tweaker::IsOwnShadowConfig(written)) << transport << " " << dns;
            EXPECT_TRUE(tweaker::IsOwnShadowConfig(Lines(written.begin() + 1, written.end())))
                << transport << " " << dns << " as written before the mark";
        }
    }
}

// The accepted range is 1100 to 1500 inclusive, and spaces or tabs around the number are trimmed.
// Signs, decimals and overflowing digits fail. The result is the trimmed text itself, so "01400"
// stays "01400".
TEST(CheckedMtu, AWholeNumberFrom1100To1500Trimmed) {
    const struct {
        const char* text;
        std::optional<std::string> value;
    } cases[] = {
        {"1099", std::nullopt}, {"1100", "1100"},     {"1500", "1500"},     {"1501", std::nullopt},
        {"14x0", std::nullopt}, {" 1400 ", "1400"},  {"\t1350\t", "1350"}, {"", std::nullopt},
        {"   ", std::nullopt},  {"-1200", std::nullopt}, {"+1200", std::nullopt}, {"1400.0", std::nullopt},
        {"01400", "01400"},     {"99999999999999999999", std::nullopt}, {"MTUChoice", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(tweaker::CheckedMtu(c.text), c.value);
    }
}

// Returns the exe's folder only when that folder itself is named bin, and an empty string
// otherwise, including for a bare file name.
TEST(BinDirOf, TheFolderOfTheRegisteredProgramInABinFolder) {
    const struct {
        const char* exePath;
        const char* binDir;
    } cases[] = {
        {"C:\\Program Files\\OpenVPN\\bin\\openvpn.exe", "C:\\Program Files\\OpenVPN\\bin"},
        // A "bin" earlier in the path must not cut it short: the files go beside openvpn.exe.
        {"C:\\binaries\\OpenVPN\\bin\\openvpn.exe", "C:\\binaries\\OpenVPN\\bin"},
        {"", ""},
        {"openvpn.exe", ""},
        {"C:\\OpenVPN\\openvpn.exe", ""},
        {"\\openvpn.exe", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exePath);
        EXPECT_EQ(tweaker::BinDirOf(c.exePath), c.binDir);
    }
}

}  // namespace
