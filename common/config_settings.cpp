// The reading of a configuration's settings, which only the tweaker shows: apart from the kinds
// of line in config_lines.cpp, so that the programs that only move remote lines do not carry it.
#include "common/config_layout.h"
#include "common/config_lines.h"
#include "common/text.h"

namespace common {

std::string ProtocolOf(const std::string& protoLine) { return Contains(protoLine, "udp") ? "udp" : "tcp"; }

std::string PortOf(const std::string& remoteLine) {
    std::string port;
    for (const TransportChoice& choice : TransportChoices) {
        if (Contains(remoteLine, " " + std::string(choice.port))) {
            port = choice.port;
        }
    }
    return port;
}

int DnsRowOf(const std::string& dhcpOptionLine) {
    int row = 0;
    for (int r = 1; r < static_cast<int>(DnsChoices.size()); ++r) {
        if (Contains(dhcpOptionLine, " " + std::string(DnsChoices[r].firstServer))) {
            row = r;
        }
    }
    return row;
}

std::string MtuOf(const std::string& tunLine) {
    auto at = tunLine.find("mtu");
    return at == std::string::npos ? std::string() : Trim(tunLine.substr(at + 3));
}

ConfigSettings ReadSettings(const std::vector<std::string>& lines) {
    ConfigSettings settings;
    bool protoSeen = false;
    bool remoteSeen = false;
    bool dhcpSeen = false;
    bool mtuSeen = false;
    for (const std::string& line : lines) {
        // From the Nocturo line on no proto or remote line counts: the suite writes the address on
        // the remote line before it.
        if (IsLineOfKind(line, ScrambleKind)) {
            settings.nocturo = true;
            protoSeen = true;
            remoteSeen = true;
        }
        if (!protoSeen && IsLineOfKind(line, ProtoKind)) {
            settings.protocol = ProtocolOf(line);
            protoSeen = true;
        } else if (!remoteSeen && IsRemoteLine(line)) {
            settings.port = PortOf(line);
            settings.address = RemoteAddress(line);
            remoteSeen = true;
        } else if (!dhcpSeen && IsLineOfKind(line, DhcpOptionKind)) {
            settings.dnsRow = DnsRowOf(line);
            dhcpSeen = true;
        } else if (!mtuSeen && IsMtuLine(line)) {
            settings.mtu = MtuOf(line);
            mtuSeen = true;
        }
    }
    settings.transportRow = TransportRow(settings.protocol, settings.port);
    return settings;
}

}  // namespace common
