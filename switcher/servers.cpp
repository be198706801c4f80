#include "switcher/servers.h"

#include "common/config_lines.h"
#include "common/server_list.h"
#include "common/text.h"

namespace switcher {

std::string ServerNameOf(const std::vector<std::string>& ServerLines, const std::string& address) {
    std::string name = NoValidServerMessage;
    // An empty address followed by a blank is in almost every line; it names no server.
    if (address.empty()) return name;
    for (const std::string& line : ServerLines) {
        if (common::Contains(line + " ", address + " ")) name = common::DisplayEntry(line);
    }
    return name;
}

std::string MovedRemoteLine(const std::string& remoteLine, const std::string& address) {
    const std::string remainder = common::RemoteRemainder(remoteLine);
    std::string moved = "remote " + address;
    if (!remainder.empty()) moved += " " + remainder;
    return moved;
}

}  // namespace switcher
