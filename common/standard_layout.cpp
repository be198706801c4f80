// The lines only the tweaker writes: the standard layout of a configuration, its DNS and MTU lines
// and the Nocturo line. Apart from the transport and remote lines, so that a program that only
// rewrites remote lines does not carry them.
#include "common/config_layout.h"
#include "common/suite_files.h"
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

std::vector<std::string> DnsLines(int row) {
    const DnsChoice& choice = DnsChoices.at(row);
    if (row == 0) {
        return {};
    }
    return {"dhcp-option DNS " + std::string(choice.firstServer), "dhcp-option DNS " + std::string(choice.secondServer)};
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
        "auth-user-pass " + std::string(CredentialsFile.name),
        "ca " + std::string(CaCertificateFile.name),
        "tls-auth " + std::string(TlsKeyFile.name) + " 1",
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
