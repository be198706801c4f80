#include "common/server_list.h"

#include "common/address.h"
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

namespace {

// A line counts when it gives a server both a name to show and an address: a nameless one would
// be a blank entry in the server box.
bool NamesAServer(const std::string& line) {
    auto at = line.find("= ");
    return at != std::string::npos && IsServerAddress(Trim(line.substr(at + 1))) && !Trim(DisplayEntry(line)).empty();
}

}  // namespace

std::vector<std::string> LoadServerArray(platform::Services& s, const std::optional<std::string>& list) {
    std::vector<std::string> lines;
    if (!list) return lines;
    for (std::string& line : SplitLines(s.system.fromAnsi(*list))) {
        if (NamesAServer(line)) lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace common
