/*
 * Maps between transport rows and their protocol and port, and builds remote lines from an
 * address.
 */
#include "common/config_layout.h"

namespace common {

std::optional<int> TransportRow(const std::string& protocol, const std::string& port) {
    bool udp = protocol == "udp";
    for (int row = 0; row < static_cast<int>(TransportChoices.size()); ++row) {
        const TransportChoice& choice = TransportChoices[row];
        // The protocol is compared only as udp or not, so protocol "" with port "443" gives row 3,
        // while "udp" with "443" gives no row.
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

std::string RemoteLine(const std::string& address) { return "remote " + address; }

std::string RemoteLine(const std::string& address, const std::string& port) {
    return RemoteLine(address) + " " + port;
}

}  // namespace common
