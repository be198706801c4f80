#pragma once
#include <array>
#include <string>
#include <string_view>

namespace common {

// Where a file of the suite goes.
enum class FileHome {
    StartFolder,  // the tool's start folder, which any program of the user can write to
    ConfigDir,    // OpenVPN's configuration folder (the installer copies it there from the start folder)
    BinDir,       // OpenVPN's program folder, under its name without the width's prefix
    Nowhere,      // read as it arrives and never kept
};

// A file the suite fetches or keeps. Its path on a mirror is mirrorFolder followed by its name
// there, mirrorName or else name; a file without a mirror folder is never fetched. A row without
// a name stands for a family of files whose names its comment gives.
struct SuiteFile {
    std::string_view name;          // its name where it is kept
    std::string_view mirrorFolder;  // the folder below every mirror that serves it, with its slash
    bool program;                   // run or installed with administrator rights
    bool digestRequired;            // used only once it passes its check against the settings' digests
    FileHome home;
    std::string_view mirrorName = {};
};

// The suite's files: every name, mirror path and place of one is taken from here.
// clang-format off
//                                      name                  mirror folder   program digest home
inline constexpr SuiteFile TemplateFile      {"sample.ovpn",        "files/",       false, true,  FileHome::ConfigDir};
inline constexpr SuiteFile TlsKeyFile        {"ta.key",             "files1/",      false, true,  FileHome::ConfigDir};
inline constexpr SuiteFile CaCertificateFile {"zelvo-ca.crt",       "files1/",      false, true,  FileHome::ConfigDir};
// "ob64-" or "ob32-" (NocturoPrefix) followed by one of NocturoFileNames.
inline constexpr SuiteFile NocturoFile       {"",                   "files1/",      true,  true,  FileHome::BinDir};
inline constexpr SuiteFile OpenVpn64Installer{"OpenVPN64.exe",      "files1/",      true,  true,  FileHome::StartFolder};
inline constexpr SuiteFile OpenVpn32Installer{"OpenVPN32.exe",      "files1/",      true,  true,  FileHome::StartFolder};
inline constexpr SuiteFile ServerListFile    {"zelvoservers.txt",   "serverlist/",  false, false, FileHome::Nowhere};
// The launcher's manifest, kept under a name of its own.
inline constexpr SuiteFile ManifestFile      {"updater1.txt",       "serverlist/",  false, false, FileHome::StartFolder,
                                              "updater.txt"};
// A tool, under the name the manifest gives it.
inline constexpr SuiteFile ToolFile          {"",                   "serverlist/",  true,  true,  FileHome::StartFolder};
// Its existence says the obfuscation-capable files are in place on this PC.
inline constexpr SuiteFile NocturoMarkerFile {"nocturo.rdy",        "",             false, false, FileHome::StartFolder};
// OpenVPN's credentials file: the user name on line 1, the password on line 2.
inline constexpr SuiteFile CredentialsFile   {"zelvo-password.txt", "",             false, false, FileHome::ConfigDir};
// clang-format on

inline constexpr std::array<const SuiteFile*, 11> SuiteFiles = {
    &TemplateFile,   &TlsKeyFile,   &CaCertificateFile, &NocturoFile,       &OpenVpn64Installer, &OpenVpn32Installer,
    &ServerListFile, &ManifestFile, &ToolFile,          &NocturoMarkerFile, &CredentialsFile,
};

// The file's path below a mirror; a family's member is named by `name`.
inline std::string MirrorPath(const SuiteFile& file, std::string_view name = {}) {
    const std::string_view there = !name.empty() ? name : !file.mirrorName.empty() ? file.mirrorName : file.name;
    return std::string(file.mirrorFolder).append(there);
}

}  // namespace common
