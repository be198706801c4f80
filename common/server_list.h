#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services.h"
#include "zelvo_settings.h"

namespace common {

// The provider's download mirrors by role: first, second and third. The launcher and the
// switcher use only the third.
inline constexpr std::array<std::string_view, 3> DownloadMirrors = {
    settings::FirstMirror, settings::SecondMirror, settings::ThirdMirror};

// Paths below every mirror's base address.
inline constexpr std::string_view TemplateConfigPath = "files/sample.ovpn";
inline constexpr std::string_view TlsKeyPath = "files1/ta.key";
inline constexpr std::string_view CaCertificatePath = "files1/zelvo-ca.crt";
inline constexpr std::string_view ProgramFilesFolder = "files1/";       // + obfuscation file or OpenVPN installer
inline constexpr std::string_view ProbePath = "files1/ob32-c_rehash";   // the HEAD probe on every machine
inline constexpr std::string_view ServerListPath = "serverlist/zelvoservers.txt";
inline constexpr std::string_view ManifestPath = "serverlist/updater.txt";
inline constexpr std::string_view ToolsFolder = "serverlist/";          // + a tool's file name

// The longest server list taken; a longer one is no list (a few hundred servers take some 10 KiB).
inline constexpr std::uint64_t ServerListLimit = 1024 * 1024;

// What the server box shows for a line: its start up to and including the blank before the first
// " ="; empty when the line holds no " =".
std::string DisplayEntry(const std::string& line);

// The display entries of the shared servers (no "Dedicated" in the line) or of the dedicated ones
// ("Dedicated" first found after the line's first character), in list order.
std::vector<std::string> ServerEntries(const std::vector<std::string>& ServerLines, bool dedicated);

// The address of the chosen entry: for every line holding the entry's text (case-sensitive), the
// text after its first "= ", trimmed (a line without "= " gives the whole line, trimmed). The last
// matching line wins; empty when none matches or the entry is empty.
std::string LookupAddress(const std::vector<std::string>& ServerLines, const std::string& entry);

// The server lines of a fetched list (in the ANSI code page), in list order, each as sent: a line
// ends at CR LF, LF or a lone CR, as Windows' own text tools read it. A line whose address (the text
// after its first "= ", trimmed) is not a host name or an IPv4 address is no server and left out:
// markup of an error page, a line cut short, a line without blanks around "=". No list (a fetch that
// failed) gives no lines.
std::vector<std::string> LoadServerArray(platform::Services& s, const std::optional<std::string>& list);

}  // namespace common
