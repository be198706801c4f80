/*
 * Recognises configuration line kinds and splits a remote line into its address and what follows,
 * cutting at the blanks after the keyword.
 */
#include "common/config_lines.h"

#include "common/text.h"

namespace common {

namespace {

// The text after the line's first blank, trimmed: the address and what follows it.
std::optional<std::string> AfterKeyword(const std::string& remoteLine) {
    auto blank = remoteLine.find(' ');
    if (blank == std::string::npos) {
        return std::nullopt;
    }
    return Trim(remoteLine.substr(blank));
}

}  // namespace

bool IsLineOfKind(const std::string& line, std::string_view kind) { return StartsWith(line, kind); }

bool IsRemoteLine(const std::string& line) {
    // The character after the keyword must be a blank or the end of the line, so "remote-random"
    // is no remote line.
    return IsLineOfKind(line, RemoteKind) && (line.size() == RemoteKind.size() || line[RemoteKind.size()] == ' ');
}

bool IsMtuLine(const std::string& line) {
    constexpr std::string_view kind = "tun-mtu";
    return IsLineOfKind(line, kind) && (line.size() == kind.size() || line[kind.size()] == ' ');
}

std::string RemoteAddress(const std::string& remoteLine) {
    std::optional<std::string> rest = AfterKeyword(remoteLine);
    if (!rest) {
        return {};
    }
    auto blank = rest->find(' ');
    // For "remote a.b 1194 udp" the trimmed rest is "a.b 1194 udp", the address is "a.b", and
    // RemoteRemainder gives "1194 udp".
    return blank == std::string::npos ? *rest : Trim(rest->substr(0, blank));
}

std::string RemoteRemainder(const std::string& remoteLine) {
    std::optional<std::string> rest = AfterKeyword(remoteLine);
    if (!rest) {
        return {};
    }
    auto blank = rest->find(' ');
    return blank == std::string::npos ? std::string() : Trim(rest->substr(blank));
}

}  // namespace common
