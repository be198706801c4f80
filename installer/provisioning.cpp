#include "installer/provisioning.h"

#include <cstdint>
#include <string_view>
#include <utility>

#include "common/authenticity.h"
#include "common/config_files.h"
#include "common/mirror_paths.h"
#include "common/nocturo.h"
#include "common/openvpn.h"
#include "common/paths.h"
#include "common/server_list.h"
#include "common/suite_files.h"
#include "common/template_safety.h"
#include "common/verified_fetch.h"

namespace installer {

namespace {

// The template, key and certificate come first; the obfuscation files are looked at only when
// these three are there.
constexpr std::size_t FirstObfuscationFile = 3;

}  // namespace

Provisioning::Provisioning(platform::Services& services, std::span<const settings::Digest> digests,
                           common::DownloadObserver observer)
    : services_(services), digests_(digests), observer_(std::move(observer)) {}

void Provisioning::survey(const std::string& startFolder) {
    startFolder_ = startFolder;
    currentMirror_ = 0;
    supportFilesMissing_ = anySupportFileMissing();
    installerOutdated_ = !isInstallerCurrent();
}

std::vector<Provisioning::SupportFile> Provisioning::supportFiles() const {
    std::vector<SupportFile> files;
    for (const common::SuiteFile* file : {&common::TemplateFile, &common::TlsKeyFile, &common::CaCertificateFile})
        files.push_back({std::string(file->name), common::MirrorPath(*file)});
    const std::string prefix(common::NocturoPrefix(services_.system.isWow64()));
    for (std::string_view name : common::NocturoFetchOrder) {
        const std::string prefixed = prefix + std::string(name);
        files.push_back({prefixed, common::MirrorPath(common::NocturoFile, prefixed)});
    }
    return files;
}

Provisioning::SupportFile Provisioning::openVpnInstaller() const {
    const common::SuiteFile& installer = common::OpenVpnInstallerFile(services_.system.isWow64());
    return {std::string(installer.name), common::MirrorPath(installer)};
}

std::string Provisioning::localPath(std::string_view name) const { return common::JoinPath(startFolder_, name); }

// A file counts only when it passes its check: each is run, installed or made part of OpenVPN's
// configuration with administrator rights, and the certificate, the key and the template decide
// whom the VPN trusts, which DNS servers it uses and what it opens.
bool Provisioning::isUsable(const SupportFile& file) {
    const std::string path = localPath(file.name);
    if (!services_.files.exists(path)) return false;
    if (file.name == common::TemplateFile.name && !isHarmlessTemplate()) return false;
    return common::IsAuthentic(services_, path, file.name, digests_);
}

// The template becomes a configuration that OpenVPN's service runs with system rights: one that
// would run or load anything is refused, whatever digest the settings give it.
bool Provisioning::isHarmlessTemplate() {
    const std::optional<std::vector<std::string>> lines = common::ReadConfigLines(services_, localPath(common::TemplateFile.name));
    return lines && !common::CodeDirective(*lines).has_value();
}

bool Provisioning::isInstallerCurrent() {
    const std::string name = openVpnInstaller().name;
    const std::int64_t expected = common::OpenVpnPackageSize(services_.system.isWow64());
    const std::string path = localPath(name);
    return services_.files.exists(path) && services_.files.sizeOf(path) == expected &&
           common::IsAuthentic(services_, path, name, digests_);
}

// Each of the first three files is looked at; of the obfuscation files, the first one missing
// ends the look.
bool Provisioning::anySupportFileMissing() {
    const std::vector<SupportFile> files = supportFiles();
    bool missing = false;
    for (std::size_t i = 0; i < FirstObfuscationFile; ++i) {
        if (!isUsable(files[i])) missing = true;
    }
    if (missing) return true;
    for (std::size_t i = FirstObfuscationFile; i < files.size(); ++i) {
        if (!isUsable(files[i])) return true;
    }
    return false;
}

bool Provisioning::probeMirrors() {
    for (std::size_t mirror = 0; mirror < common::DownloadMirrors.size(); ++mirror) {
        if (services_.internet.head(common::MirrorUrl(mirror, common::ProbePath))) {
            currentMirror_ = mirror;
            return true;
        }
    }
    return false;
}

bool Provisioning::downloadUpdates() {
    for (const SupportFile& file : supportFiles()) {
        if (!isUsable(file) && !fetch(file)) return false;
    }
    if (installerOutdated_) {
        const SupportFile installer = openVpnInstaller();
        if (services_.files.exists(localPath(installer.name))) services_.files.remove(localPath(installer.name));
        if (!fetch(installer)) return false;
    }
    return true;
}

bool Provisioning::fetch(const SupportFile& file) {
    return common::FetchVerified(services_, common::MirrorUrl(currentMirror_, file.mirrorPath), localPath(file.name),
                                 [this, &file] { return isUsable(file); }, observer_);
}

std::optional<std::string> Provisioning::serverList(std::size_t mirror) {
    return common::DownloadToMemory(services_, common::MirrorUrl(mirror, common::MirrorPath(common::ServerListFile)),
                                    common::ServerListLimit, observer_);
}

bool Provisioning::templateStillUsable() {
    if (isUsable(supportFiles().front())) return true;
    const std::string path = localPath(common::TemplateFile.name);
    if (services_.files.exists(path)) services_.files.remove(path);
    return false;
}

}  // namespace installer
