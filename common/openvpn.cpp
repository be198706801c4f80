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

bool ReadConfigDir(platform::Services& s, std::string& ConfigDir) {
    ConfigDir = std::string(OpenVpnKey);
    if (s.system.isWow64()) {
        ReadOpenVpnValue(s.registry, platform::RegistryView::Wide64, platform::RegistryAccess::Read,
                         false, ConfigDirValue, ConfigDir);
    }
    if (ConfigDir == OpenVpnKey) {
        ReadOpenVpnValue(s.registry, platform::RegistryView::Default, platform::RegistryAccess::All,
                         false, ConfigDirValue, ConfigDir);
    }
    if (ConfigDir == OpenVpnKey) {
        s.prompts.info(std::string(OpenVpnMissingMessage));
        return false;
    }
    return true;
}

std::string InstallDir(const std::string& ConfigDir) {
    auto at = ConfigDir.find("config");
    return at == std::string::npos ? std::string() : ConfigDir.substr(0, at);
}

std::string BinDir(const std::string& ConfigDir) { return InstallDir(ConfigDir) + "bin"; }

}  // namespace common
