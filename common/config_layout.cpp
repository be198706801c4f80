#include "common/config_layout.h"

#include "common/config_files.h"
#include "zelvo_settings.h"

namespace common {

namespace {

constexpr bool IsLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

constexpr bool IsWellFormedPassPhrase(std::string_view phrase) {
    if (phrase.size() != 30) {
        return false;
    }
    for (char c : phrase) {
        if (!IsLetterOrDigit(c)) {
            return false;
        }
    }
    return true;
}

// The provider's servers expect exactly this form; a settings file with another one would build
// programs that write configurations no server accepts.
static_assert(IsWellFormedPassPhrase(settings::NocturoPassPhrase),
              "NocturoPassPhrase must be 30 letters and digits");

}  // namespace

std::optional<int> TransportRow(const std::string& protocol, const std::string& port) {
    bool udp = protocol == "udp";
    for (int row = 0; row < static_cast<int>(TransportChoices.size()); ++row) {
        const TransportChoice& choice = TransportChoices[row];
        if (port == choice.port && udp == (choice.protocol == "udp")) {
            return row;
        }
    }
    return std::nullopt;
}

std::string TransportProtocol(std::optional<int> row) { return row && *row >= 3 ? "tcp" : "udp"; }

std::string TransportPort(std::optional<int> row) {
    return row ? std::string(TransportChoices.at(*row).port) : std::string();
}

std::vector<std::string> DnsLines(int row) {
    const DnsChoice& choice = DnsChoices.at(row);
    if (row == 0) {
        return {};
    }
    return {"dhcp-option DNS " + std::string(choice.firstServer), "dhcp-option DNS " + std::string(choice.secondServer)};
}

std::string RemoteLine(const std::string& address, const std::string& port) {
    return "remote " + address + " " + port;
}

std::string MtuLine(const std::string& mtu) { return "tun-mtu " + mtu; }

std::vector<std::string> StandardLayout(std::optional<int> transportRow, const std::string& address, int dnsRow,
                                        const std::string& mtu) {
    std::vector<std::string> lines = {
        "client",
        "fast-io",
        "dev tun",
        "proto " + TransportProtocol(transportRow),
        "",
        "nobind",
        RemoteLine(address, TransportPort(transportRow)),
        "route-method exe",
        "route-delay 2",
        "resolv-retry infinite",
        "",
        "persist-key",
        "persist-tun",
        "",
        "auth-user-pass " + std::string(CredentialsFileName),
        "ca zelvo-ca.crt",
        "tls-auth ta.key 1",
        "",
        "comp-lzo",
        "verb 3",
        "",
    };
    std::vector<std::string> dns = DnsLines(dnsRow);
    if (!dns.empty()) {
        lines.emplace_back(RedirectGatewayLine);
        lines.insert(lines.end(), dns.begin(), dns.end());
        lines.emplace_back();
        lines.push_back(MtuLine(mtu));
    }
    return lines;
}

std::string NocturoLine() { return "scramble obfuscate " + std::string(settings::NocturoPassPhrase); }

}  // namespace common
