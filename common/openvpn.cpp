#include "common/openvpn.h"

namespace common {

bool ReadOpenVpnValue(platform::Registry& registry, platform::RegistryView view,
                      platform::RegistryAccess access, bool create, std::string_view name,
                      std::string& value) {
    auto key = registry.openKey(view, std::string(OpenVpnKey), access, create);
    if (!key) {
        return false;
    }
    value = key->readString(std::string(name));
    return true;
}

bool ReadConfigDirIn(platform::Registry& registry, platform::RegistryView view, platform::RegistryAccess access,
                     std::string& ConfigDir) {
    std::string value;
    if (!ReadOpenVpnValue(registry, view, access, false, ConfigDirValue, value) || value.empty()) {
        return false;
    }
    ConfigDir = value;
    return true;
}

namespace {

bool ReadConfigDirAt(platform::Registry& registry, OpenVpnKeyPlace place, std::string& ConfigDir) {
    return ReadConfigDirIn(registry, place.view, place.readAccess, ConfigDir);
}

}  // namespace

bool ReadConfigDir(platform::Services& s, std::string& ConfigDir) {
    const bool wow64 = s.system.isWow64();
    ConfigDir = std::string(OpenVpnKey);
    const bool found = ReadConfigDirAt(s.registry, OpenVpnKeyPlaceFor(wow64), ConfigDir) ||
                       (wow64 && ReadConfigDirAt(s.registry, OpenVpnKeyPlaceFor(false), ConfigDir));
    if (!found) {
        s.prompts.info(OpenVpnMissingMessage);
    }
    return found;
}

std::string InstallDir(const std::string& ConfigDir) {
    auto at = ConfigDir.find("config");
    return at == std::string::npos ? std::string() : ConfigDir.substr(0, at);
}

std::string BinDir(const std::string& ConfigDir) { return InstallDir(ConfigDir) + "bin"; }

}  // namespace common
