#include "common/config_files.h"

#include <algorithm>

namespace common {

ConfigList LoadConfigArray(platform::Files& files, const std::string& ConfigDir) {
    ConfigList list;
    list.ConfigNames = files.list(ConfigPath(ConfigDir, "*.ovpn"));
    list.ConfigChosen.assign(std::max<std::size_t>(1, list.ConfigNames.size()), 0);
    return list;
}

std::string ConfigPath(const std::string& ConfigDir, const std::string& fileName) {
    return ConfigDir + "\\" + fileName;
}

std::string ConfigDisplayName(const std::string& fileName) {
    auto at = fileName.find(".ovpn");
    return at == std::string::npos ? std::string() : fileName.substr(0, at);
}

void RewriteConfig(platform::Files& files, const std::string& path, const LineRule& rule) {
    std::vector<std::string> oldLines = files.readLines(path);
    std::vector<std::string> newLines;
    for (const std::string& line : oldLines) {
        std::vector<std::string> replacement = rule(line);
        newLines.insert(newLines.end(), replacement.begin(), replacement.end());
    }
    files.writeLines(path, newLines);
}

std::string CredentialsPath(const std::string& ConfigDir) {
    return ConfigPath(ConfigDir, std::string(CredentialsFileName));
}

void WriteCredentialsFile(platform::Files& files, const std::string& ConfigDir, const std::string& user,
                          const std::string& password) {
    files.writeLines(CredentialsPath(ConfigDir), {user, password});
}

}  // namespace common
