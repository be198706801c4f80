#include "common/nocturo.h"

#include <memory>
#include <vector>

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

namespace {

// Where an old file waits, beside itself, while the new set goes in.
std::string BackupOf(const std::string& target) { return target + ".pre-nocturo"; }

// A backup left by an activation that was broken off, or by one whose old file a running program
// still had open: gone when its file is in place, put back when its file is missing.
bool ClearOldBackups(platform::Services& s, const std::string& BinDir) {
    for (std::string_view name : NocturoFileNames) {
        const std::string target = BinDir + "\\" + std::string(name);
        const std::string backup = BackupOf(target);
        if (!s.files.exists(backup)) continue;
        if (s.files.exists(target) ? !s.files.remove(backup) : !s.files.rename(backup, target)) {
            s.system.trace("Nocturo: an earlier backup cannot be cleared: " + backup);
            return false;
        }
    }
    return true;
}

struct Replacement {
    std::string target;
    bool movedAside = false;
    bool placed = false;
};

// Undoes the replacements in reverse order; false when a file could not be put back.
bool PutBack(platform::Services& s, const std::vector<Replacement>& done) {
    bool whole = true;
    for (auto step = done.rbegin(); step != done.rend(); ++step) {
        if (step->placed && !s.files.remove(step->target)) {
            s.system.trace("Nocturo: the new file cannot be taken out again: " + step->target);
            whole = false;
            continue;
        }
        if (step->movedAside && !s.files.rename(BackupOf(step->target), step->target)) {
            s.system.trace("Nocturo: the old file cannot be put back: " + step->target + " is left as " +
                           BackupOf(step->target));
            whole = false;
        }
    }
    return whole;
}

}  // namespace

NocturoActivation PutNocturoInPlace(platform::Services& s, const std::string& StartFolder, const std::string& BinDir,
                                    std::span<const settings::Digest> digests) {
    std::string prefix(NocturoPrefix(s.system.isWow64()));
    std::vector<std::unique_ptr<platform::CheckedFile>> sources;
    for (std::string_view name : NocturoFileNames) {
        std::string sourceName = prefix + std::string(name);
        sources.push_back(HoldAuthentic(s, StartFolder + "\\" + sourceName, sourceName, digests));
        if (!sources.back()) return NocturoActivation::NotGenuine;
    }
    if (!ClearOldBackups(s, BinDir)) return NocturoActivation::NotReplaced;
    std::vector<Replacement> done;
    for (std::size_t i = 0; i < NocturoFileNames.size(); ++i) {
        Replacement& step = done.emplace_back();
        step.target = BinDir + "\\" + std::string(NocturoFileNames[i]);
        const bool present = s.files.exists(step.target);
        step.movedAside = present && s.files.rename(step.target, BackupOf(step.target));
        step.placed = (!present || step.movedAside) && sources[i]->copyTo(step.target);
        if (!step.placed) {
            s.system.trace("Nocturo: cannot replace " + step.target);
            return PutBack(s, done) ? NocturoActivation::NotReplaced : NocturoActivation::LeftMixed;
        }
    }
    for (const Replacement& step : done) {
        if (step.movedAside) s.files.remove(BackupOf(step.target));
    }
    s.files.writeLines(StartFolder + "\\" + std::string(NocturoMarker), {"0"});
    return NocturoActivation::Activated;
}

bool ActivateNocturo(platform::Services& s, const std::string& StartFolder, const std::string& BinDir,
                     std::span<const settings::Digest> digests) {
    return PutNocturoInPlace(s, StartFolder, BinDir, digests) == NocturoActivation::Activated;
}

}  // namespace common
