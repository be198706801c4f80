#include "common/nocturo.h"

#include <algorithm>
#include <array>
#include <memory>

#include "common/authenticity.h"
#include "common/paths.h"
#include "common/suite_files.h"

namespace common {

std::string_view NocturoPrefix(bool wow64) { return wow64 ? "ob64-" : "ob32-"; }

bool NocturoFilesPresent(platform::Services& s, const std::string& StartFolder) {
    std::string prefix(NocturoPrefix(s.system.isWow64()));
    for (std::string_view name : NocturoFileNames) {
        if (!s.files.exists(JoinPath(StartFolder, prefix + std::string(name)))) {
            return false;
        }
    }
    return true;
}

namespace {

using Sources = std::array<std::unique_ptr<platform::CheckedFile>, NocturoFileNames.size()>;

// Holds the nine sources of the PC's width, each checked through its hold; false at the first
// that fails.
bool HoldSources(platform::Services& s, const std::string& StartFolder, std::span<const settings::Digest> digests,
                 Sources& sources) {
    std::string prefix(NocturoPrefix(s.system.isWow64()));
    for (std::size_t i = 0; i < sources.size(); ++i) {
        std::string sourceName = prefix + std::string(NocturoFileNames[i]);
        sources[i] = HoldAuthentic(s, JoinPath(StartFolder, sourceName), sourceName, digests);
        if (!sources[i]) return false;
    }
    return true;
}

}  // namespace

bool NocturoFilesGenuine(platform::Services& s, const std::string& StartFolder,
                         std::span<const settings::Digest> digests) {
    Sources sources;
    return HoldSources(s, StartFolder, digests, sources);
}

bool NocturoFilesInPlace(platform::Services& s, const std::string& BinDir,
                         std::span<const settings::Digest> digests) {
    const std::string prefix(NocturoPrefix(s.system.isWow64()));
    return std::all_of(NocturoFileNames.begin(), NocturoFileNames.end(), [&](std::string_view name) {
        return IsAuthentic(s, JoinPath(BinDir, name), prefix + std::string(name), digests);
    });
}

namespace {

// Where an old file waits, beside itself, while the new set goes in.
constexpr const char* BackupSuffix = ".pre-nocturo";

std::string TargetOf(const std::string& BinDir, std::size_t i) { return JoinPath(BinDir, NocturoFileNames[i]); }

}  // namespace

NocturoActivation PutNocturoInPlace(platform::Services& s, const std::string& StartFolder, const std::string& BinDir,
                                    std::span<const settings::Digest> digests) {
    constexpr std::size_t Count = NocturoFileNames.size();
    Sources sources;
    if (!HoldSources(s, StartFolder, digests, sources)) return NocturoActivation::NotGenuine;
    std::array<bool, Count> movedAside{};
    std::size_t done = 0;
    for (; done < Count; ++done) {
        const std::string target = TargetOf(BinDir, done);
        const std::string backup = target + BackupSuffix;
        // A backup left by an activation that was broken off, or whose old file a running program
        // still had open: gone when its file is in place, put back when its file is missing.
        if (s.files.exists(backup) && (s.files.exists(target) ? !s.files.remove(backup) : !s.files.rename(backup, target))) {
            break;
        }
        if (s.files.exists(target)) {
            if (!s.files.rename(target, backup)) break;
            movedAside[done] = true;
        }
        if (!sources[done]->copyTo(target)) break;
    }
    if (done == Count) {
        for (std::size_t i = 0; i < Count; ++i) {
            if (movedAside[i]) s.files.remove(TargetOf(BinDir, i) + BackupSuffix);
        }
        s.files.writeLines(JoinPath(StartFolder, NocturoMarkerFile.name), {"0"});
        return NocturoActivation::Activated;
    }
    s.system.trace("Nocturo: cannot replace " + TargetOf(BinDir, done));
    // Back to the old files, in reverse order: the new ones out, the old ones in.
    bool whole = true;
    for (std::size_t i = done + 1; i-- > 0;) {
        const std::string target = TargetOf(BinDir, i);
        if ((i < done && !s.files.remove(target)) ||
            (movedAside[i] && !s.files.rename(target + BackupSuffix, target))) {
            s.system.trace("Nocturo: cannot put back " + target);
            whole = false;
        }
    }
    return whole ? NocturoActivation::NotReplaced : NocturoActivation::LeftMixed;
}

bool ActivateNocturo(platform::Services& s, const std::string& StartFolder, const std::string& BinDir,
                     std::span<const settings::Digest> digests) {
    return PutNocturoInPlace(s, StartFolder, BinDir, digests) == NocturoActivation::Activated;
}

}  // namespace common
