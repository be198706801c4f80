#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/download.h"
#include "platform/services.h"
#include "zelvo_settings.h"

namespace installer {

// The files start-up provides in the start folder: the template, key and certificate, the
// obfuscation files of the PC's width and OpenVPN's installer, fetched from the first mirror that
// answers the probe; and the server list. Anyone can write to the start folder and the installer
// runs with administrator rights: a file counts only once it passes its check.
class Provisioning {
public:
    // `digests`: the SHA-256 of every file the settings vouch for. `observer`: told how every
    // download goes.
    Provisioning(platform::Services& services, std::span<const settings::Digest> digests,
                 common::DownloadObserver observer);

    // Looks at what lies in the start folder, starting over with the first mirror.
    void survey(const std::string& startFolder);
    // True when a support file is missing or OpenVPN's installer is not the expected one.
    bool updatesNeeded() const { return supportFilesMissing_ || installerOutdated_; }
    // The first mirror that answers the HEAD probe becomes the current one; false when none does.
    bool probeMirrors();
    // Fetches every file that is not usable, then OpenVPN's installer when outdated. False at the
    // first file that could not be fetched whole and genuine.
    bool downloadUpdates();

    // The mirrors to ask for the server list, in order: the current one, then the second and third.
    std::array<std::size_t, 3> serverListMirrors() const { return {currentMirror_, 1, 2}; }
    // The server list from a mirror; nullopt when it did not arrive whole or was cancelled.
    std::optional<std::string> serverList(std::size_t mirror);

    // The template is looked at again just before the installation takes it, as a failed download
    // would be: true when it is still usable, otherwise it is deleted.
    bool templateStillUsable();

private:
    // A file start-up provides, and its path below a mirror.
    struct SupportFile {
        std::string name;
        std::string mirrorPath;
    };

    std::vector<SupportFile> supportFiles() const;
    SupportFile openVpnInstaller() const;
    std::string localPath(std::string_view name) const;
    bool isUsable(const SupportFile& file);
    bool isHarmlessTemplate();
    bool isInstallerCurrent();
    bool anySupportFileMissing();
    bool fetch(const SupportFile& file);

    platform::Services& services_;
    std::span<const settings::Digest> digests_;
    common::DownloadObserver observer_;
    std::string startFolder_;
    // The mirror in use: an index into the download mirrors.
    std::size_t currentMirror_ = 0;
    bool supportFilesMissing_ = false;
    bool installerOutdated_ = true;
};

}  // namespace installer
