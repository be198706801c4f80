#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace common {

// The configurations found in ConfigDir, in search order. ConfigChosen holds 1 for a configuration
// chosen for a change, else 0; it is as long as ConfigNames and never shorter than one element.
struct ConfigList {
    std::vector<std::string> ConfigNames;
    std::vector<int> ConfigChosen;
};

// Lists ConfigDir\*.ovpn (any entry whose name matches, in any letter case), none chosen.
ConfigList LoadConfigArray(platform::Files& files, const std::string& ConfigDir);

// ConfigDir + "\" + file name.
std::string ConfigPath(const std::string& ConfigDir, const std::string& fileName);

// What the user sees of a configuration: its file name up to the first ".ovpn" (case-sensitive);
// empty when the name holds no ".ovpn", as with an extension written in capitals.
std::string ConfigDisplayName(const std::string& fileName);

using LineRule = std::function<std::vector<std::string>(const std::string&)>;

// Rewrites the file in place: reads it whole, then writes, for each old line in order, the lines
// the rule yields for it (the line itself, a replacement, several lines or none). The write
// replaces the file atomically, so a failure leaves the old content whole. Throws
// platform::IoError when the file cannot be read or written.
void RewriteConfig(platform::Files& files, const std::string& path, const LineRule& rule);

// OpenVPN's credentials file in ConfigDir: the user name on line 1, the password on line 2.
inline constexpr std::string_view CredentialsFileName = "zelvo-password.txt";

std::string CredentialsPath(const std::string& ConfigDir);

// Writes the two lines, replacing any former content. Throws platform::IoError.
void WriteCredentialsFile(platform::Files& files, const std::string& ConfigDir, const std::string& user,
                          const std::string& password);

}  // namespace common
