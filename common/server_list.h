#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/services.h"

namespace common {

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
