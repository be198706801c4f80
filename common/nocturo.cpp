#include "common/nocturo.h"

#include "common/authenticity.h"

namespace common {

std::string_view NocturoPrefix(bool wow64) { return wow64 ? "ob64-" : "ob32-"; }

bool NocturoFilesPresent(platform::Services& s, const std::string& StartFolder) {
    std::string prefix(NocturoPrefix(s.system.isWow64()));
    for (std::string_view name : NocturoFileNames) {
        if (!s.files.exists(StartFolder + "\\" + prefix + std::string(name))) {
            return false;
        }
    }
    return true;
}

bool NocturoFilesGenuine(platform::Services& s, const std::string& StartFolder,
                         std::span<const settings::Digest> digests) {
    std::string prefix(NocturoPrefix(s.system.isWow64()));
    for (std::string_view name : NocturoFileNames) {
        std::string sourceName = prefix + std::string(name);
        if (!IsAuthentic(s, StartFolder + "\\" + sourceName, sourceName, digests)) {
            return false;
        }
    }
    return true;
}

bool ActivateNocturo(platform::Services& s, const std::string& StartFolder, const std::string& BinDir,
                     std::span<const settings::Digest> digests) {
    if (!NocturoFilesGenuine(s, StartFolder, digests)) {
        return false;
    }
    std::string prefix(NocturoPrefix(s.system.isWow64()));
    for (std::string_view name : NocturoFileNames) {
        std::string target = BinDir + "\\" + std::string(name);
        if (s.files.exists(target)) {
            s.files.remove(target);
        }
    }
    for (std::string_view name : NocturoFileNames) {
        s.files.copy(StartFolder + "\\" + prefix + std::string(name), BinDir + "\\" + std::string(name));
    }
    s.files.writeLines(StartFolder + "\\" + std::string(NocturoMarker), {"0"});
    return true;
}

}  // namespace common
