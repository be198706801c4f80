#include "tweaker/nocturo_switch.h"

#include "common/config_files.h"
#include "common/nocturo.h"
#include "common/openvpn.h"
#include "common/text.h"
#include "platform/errors.h"
#include "tweaker/form.h"

namespace tweaker {

std::string BinDirOf(std::string_view exePath) {
    const std::size_t lastSeparator = exePath.rfind('\\');
    if (lastSeparator == std::string_view::npos || lastSeparator == 0) return {};
    const std::string_view folder = exePath.substr(0, lastSeparator);
    return common::Contains(folder, "bin") ? std::string(folder) : std::string();
}

void TForm1::NocturoRadioClick() {
    if (NocturoRadio.itemIndex() != 0) {
        ConfigRadio.setEnabled(true);
        ConfigRadio.show();
        ConfigHint.show();
        ConfigRadio.bringToFront();
        return;
    }
    if (ScrambleFound) {
        ConfigRadio.setEnabled(false);
        ConfigRadio.show();
        ConfigRadio.bringToFront();
        return;
    }
    if (services_.files.exists(StartFolder + "\\" + std::string(common::NocturoMarker))) return;
    if (!NocturoReady()) {
        refuseNocturo();
        return;
    }
    if (!services_.prompts.confirm(NocturoQuestion)) {
        NocturoRadio.setItemIndex(1);
        return;
    }
    std::string BinDir;
    // A set changed since the check is refused too: nothing unverified reaches OpenVPN's folder.
    if (!ReadBinDir(BinDir) || !common::ActivateNocturo(services_, StartFolder, BinDir, facts_.digests)) {
        refuseNocturo();
        return;
    }
    ConfigRadio.setEnabled(false);
    ConfigRadio.show();
    ConfigHint.show();
}

// OpenVPN's package of the PC's width in StartFolder, the stock openvpn.exe of the expected size
// installed, and the obfuscation files present and genuine: only files that pass their check may
// go into the folder OpenVPN's service runs from.
bool TForm1::NocturoReady() {
    const bool wow64 = services_.system.isWow64();
    const std::string package = StartFolder + (wow64 ? "\\OpenVPN64.exe" : "\\OpenVPN32.exe");
    const std::int64_t expectedSize = wow64 ? facts_.openVpn64ExeSize : OpenVpn32ExeSize;
    const std::string installDir = common::InstallDir(ConfigDir);
    return services_.files.exists(package) && expectedSize > 0 && !installDir.empty() &&
           services_.files.sizeOf(installDir + "bin\\openvpn.exe") == expectedSize &&
           common::NocturoFilesGenuine(services_, StartFolder, facts_.digests);
}

// exe_path from OpenVPN's key, opened as FormCreate opens it. False when the key does not open or
// the value names no openvpn.exe in a bin folder.
bool TForm1::ReadBinDir(std::string& BinDir) {
    std::string exePath;
    try {
        const bool opened =
            services_.system.isWow64()
                ? common::ReadOpenVpnValue(services_.registry, platform::RegistryView::Wide64,
                                           platform::RegistryAccess::Read, false, common::ExePathValue, exePath)
                : common::ReadOpenVpnValue(services_.registry, platform::RegistryView::Default,
                                           platform::RegistryAccess::All, false, common::ExePathValue, exePath);
        if (!opened) return false;
    } catch (const platform::RegistryError&) {
        // A value of another type names no folder either; the switch must not stay on.
        return false;
    }
    BinDir = BinDirOf(exePath);
    return !BinDir.empty();
}

void TForm1::refuseNocturo() {
    services_.prompts.info(NocturoMissingMessage);
    NocturoRadio.setItemIndex(1);
}

}  // namespace tweaker
