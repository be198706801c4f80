/*
 * Reads and rewrites a configuration's remote lines. ReadsAsRemoteLine picks them out,
 * RemoteAddressOf takes the address that ServerNameOf looks up among the server list lines, and
 * MovedRemoteLine puts a new address in the old one's place.
 */
#include "switcher/servers.h"

#include "common/config_layout.h"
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

namespace {

constexpr const char* Blanks = " \t";

// Where the keyword "remote" ends in a remote line.
std::size_t KeywordEnd(const std::string& remoteLine) {
    // Counts from the first non-blank, so leading blanks before the keyword are skipped.
    return remoteLine.find_first_not_of(Blanks) + common::RemoteKind.size();
}

}  // namespace

bool ReadsAsRemoteLine(const std::string& line) {
    const auto start = line.find_first_not_of(Blanks);
    if (start == std::string::npos || line.compare(start, common::RemoteKind.size(), common::RemoteKind) != 0) return false;
    const auto end = start + common::RemoteKind.size();
    return end == line.size() || line[end] == ' ' || line[end] == '\t';
}

std::string RemoteAddressOf(const std::string& remoteLine) {
    const auto start = remoteLine.find_first_not_of(Blanks, KeywordEnd(remoteLine));
    if (start == std::string::npos) return {};
    // With no blank after the address, find_first_of gives npos, and substr then takes the rest of
    // the line.
    return remoteLine.substr(start, remoteLine.find_first_of(Blanks, start) - start);
}

std::string MovedRemoteLine(const std::string& remoteLine, const std::string& address) {
    if (common::IsRemoteLine(remoteLine) && remoteLine.find('\t') == std::string::npos) {
        const std::string remainder = common::RemoteRemainder(remoteLine);
        return remainder.empty() ? common::RemoteLine(address) : common::RemoteLine(address, remainder);
    }
    const std::size_t keywordEnd = KeywordEnd(remoteLine);
    const auto start = remoteLine.find_first_not_of(Blanks, keywordEnd);
    // Keeps everything up to the keyword's end, drops any trailing blanks, and appends one space
    // and the address.
    if (start == std::string::npos) return remoteLine.substr(0, keywordEnd) + " " + address;
    const auto end = remoteLine.find_first_of(Blanks, start);
    return remoteLine.substr(0, start) + address + (end == std::string::npos ? std::string() : remoteLine.substr(end));
}

}  // namespace switcher
