/*
 * Reads OpenVPN's configuration folder from its registry key, trying the 64-bit view before the
 * default one on 64-bit Windows, and derives the install and bin folders from it by cutting the
 * text at "config".
 */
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

bool ReadConfigDir(platform::Services& s, std::string& ConfigDir) {
    // Set first so that, when both views fail, ConfigDir holds the key path.
    ConfigDir = std::string(OpenVpnKey);
    // The default view is tried only when the 64-bit one is skipped or gives no folder.
    const bool found =
        (s.system.isWow64() &&
         ReadConfigDirIn(s.registry, platform::RegistryView::Wide64, platform::RegistryAccess::Read, ConfigDir)) ||
        ReadConfigDirIn(s.registry, platform::RegistryView::Default, platform::RegistryAccess::All, ConfigDir);
    if (!found) {
        s.prompts.info(OpenVpnMissingMessage);
    }
    return found;
}

std::string InstallDir(const std::string& ConfigDir) {
    // "C:\OpenVPN\config\" gives "C:\OpenVPN\", so BinDir gives "C:\OpenVPN\bin"; without
    // "config", BinDir gives just "bin".
    auto at = ConfigDir.find("config");
    return at == std::string::npos ? std::string() : ConfigDir.substr(0, at);
}

std::string BinDir(const std::string& ConfigDir) { return InstallDir(ConfigDir) + "bin"; }

}  // namespace common
