// The lookups in the key of this PC's width alone, which only the installer and the tweaker make:
// apart from openvpn.cpp, so that the other programs do not carry them.
#include "common/openvpn.h"

namespace common {

bool ReadOwnConfigDir(platform::Services& s, std::string& ConfigDir) {
    const OpenVpnKeyPlace place = OpenVpnKeyPlaceFor(s.system.isWow64());
    ConfigDir = std::string(OpenVpnKey);
    return ReadConfigDirIn(s.registry, place.view, place.readAccess, ConfigDir);
}

bool ReadOwnOpenVpnValue(platform::Services& s, std::string_view name, std::string& value) {
    const OpenVpnKeyPlace place = OpenVpnKeyPlaceFor(s.system.isWow64());
    return ReadOpenVpnValue(s.registry, place.view, place.readAccess, false, name, value);
}

}  // namespace common
