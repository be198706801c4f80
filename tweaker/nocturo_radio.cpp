#include "common/nocturo.h"
#include "common/openvpn.h"
#include "common/paths.h"
#include "common/suite_files.h"
#include "platform/errors.h"
#include "tweaker/form.h"

namespace tweaker {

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
    if (nocturoInPlace()) return;
    offerActivation();
}

bool TForm1::nocturoInPlace() {
    std::string BinDir;
    return services_.files.exists(common::JoinPath(StartFolder, common::NocturoMarkerFile.name)) && readBinDir(BinDir) &&
           common::NocturoFilesInPlace(services_, BinDir, facts_.digests);
}

bool TForm1::offerActivation() {
    if (!nocturoReady()) {
        refuseNocturo();
        return false;
    }
    if (!services_.prompts.confirm(NocturoQuestion)) {
        NocturoRadio.setItemIndex(1);
        return false;
    }
    std::string BinDir;
    // A set changed since the check is refused too: nothing unverified reaches OpenVPN's folder.
    if (!readBinDir(BinDir) || !common::ActivateNocturo(services_, StartFolder, BinDir, facts_.digests)) {
        refuseNocturo();
        return false;
    }
    ConfigRadio.setEnabled(false);
    ConfigRadio.show();
    ConfigHint.show();
    return true;
}

// OpenVPN's package of the PC's width in StartFolder, the stock openvpn.exe of the expected size
// installed, and the obfuscation files present and genuine: only files that pass their check may
// go into the folder OpenVPN's service runs from.
bool TForm1::nocturoReady() {
    const bool wow64 = services_.system.isWow64();
    const std::string package = common::JoinPath(StartFolder, common::OpenVpnPackageName(wow64));
    const std::int64_t expectedSize = wow64 ? facts_.openVpn64ExeSize : common::StockOpenVpnExeSize(false);
    return services_.files.exists(package) && expectedSize > 0 && !common::InstallDir(ConfigDir).empty() &&
           services_.files.sizeOf(common::JoinPath(common::BinDir(ConfigDir), "openvpn.exe")) == expectedSize &&
           common::NocturoFilesGenuine(services_, StartFolder, facts_.digests);
}

// exe_path from OpenVPN's key, opened as FormCreate opens it. False when the key does not open or
// the value names no openvpn.exe in a bin folder.
bool TForm1::readBinDir(std::string& BinDir) {
    std::string exePath;
    try {
        if (!common::ReadOwnOpenVpnValue(services_, common::ExePathValue, exePath)) return false;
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
