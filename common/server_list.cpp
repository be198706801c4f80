#include "common/server_list.h"

#include "common/text.h"

namespace common {

std::string DisplayEntry(const std::string& line) {
    auto at = line.find(" =");
    return at == std::string::npos ? std::string() : line.substr(0, at + 1);
}

std::vector<std::string> ServerEntries(const std::vector<std::string>& ServerLines, bool dedicated) {
    std::vector<std::string> entries;
    for (const std::string& line : ServerLines) {
        auto at = line.find("Dedicated");
        bool listed = dedicated ? (at != std::string::npos && at > 0) : at == std::string::npos;
        if (listed) {
            entries.push_back(DisplayEntry(line));
        }
    }
    return entries;
}

std::string LookupAddress(const std::vector<std::string>& ServerLines, const std::string& entry) {
    std::string address;
    // An empty entry is in every line; it names no server.
    if (entry.empty()) {
        return address;
    }
    for (const std::string& line : ServerLines) {
        if (!Contains(line, entry)) {
            continue;
        }
        auto at = line.find("= ");
        address = Trim(at == std::string::npos ? line : line.substr(at + 1));
    }
    return address;
}

std::vector<std::string> LoadServerArray(platform::Services& s, const std::string& StartFolder) {
    std::string path = StartFolder + "\\" + std::string(ServerListFileName);
    std::vector<std::string> lines = s.files.readLines(path);
    s.files.remove(path);
    return lines;
}

}  // namespace common
