#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "zelvo_settings.h"

namespace common {

// The provider's download mirrors by role: first, second and third. The launcher and the
// switcher use only the third.
inline constexpr std::array<std::string_view, 3> DownloadMirrors = {
    settings::FirstMirror, settings::SecondMirror, settings::ThirdMirror};
inline constexpr std::size_t ThirdMirrorIndex = 2;

// Paths below every mirror's base address.
inline constexpr std::string_view TemplateConfigPath = "files/sample.ovpn";
inline constexpr std::string_view TlsKeyPath = "files1/ta.key";
inline constexpr std::string_view CaCertificatePath = "files1/zelvo-ca.crt";
inline constexpr std::string_view ProgramFilesFolder = "files1/";       // + obfuscation file or OpenVPN installer
inline constexpr std::string_view ProbePath = "files1/ob32-c_rehash";   // the HEAD probe on every machine
inline constexpr std::string_view ServerListPath = "serverlist/zelvoservers.txt";
inline constexpr std::string_view ManifestPath = "serverlist/updater.txt";
inline constexpr std::string_view ToolsFolder = "serverlist/";          // + a tool's file name

// The address of a path below a mirror.
inline std::string MirrorUrl(std::size_t mirror, std::string_view path) {
    return std::string(DownloadMirrors[mirror]).append(path);
}

}  // namespace common
