#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/services.h"

namespace common {

// The configurations found in ConfigDir, in search order. ConfigChosen holds 1 for a configuration
// chosen for a change, else 0; it is as long as ConfigNames and never shorter than one element.
struct ConfigList {
    std::vector<std::string> ConfigNames;
    std::vector<int> ConfigChosen;
};

// Lists the files ConfigDir\*.ovpn matches (in any letter case), none chosen. A folder with such a
// name is no configuration and is left out.
ConfigList LoadConfigArray(platform::Files& files, const std::string& ConfigDir);

// The file name in ConfigDir (JoinPath).
std::string ConfigPath(const std::string& ConfigDir, const std::string& fileName);

// What the user sees of a configuration: its file name up to the first ".ovpn" (case-sensitive);
// empty when the name holds no ".ovpn", as with an extension written in capitals.
std::string ConfigDisplayName(const std::string& fileName);

// A configuration as the tools read it. Its lines are the file's own bytes, whatever the code page:
// the tools match only ASCII keywords in them, so a line they keep goes back exactly as it was.
struct ConfigText {
    // The UTF-8 byte-order mark the file starts with, or empty. It belongs to no line, so the first
    // line's keyword is found behind it, and a rewrite puts it back in front.
    std::string mark;
    std::vector<std::string> lines;  // split at CR LF, LF or the end, as Files::readLines does
};

// Reads the configuration. Nothing when it is not text in the suite's encoding: a UTF-16 file (with
// either byte-order mark) or any NUL byte; such a file must be left as it is. Throws
// platform::IoError when the file cannot be opened or read.
std::optional<ConfigText> ReadConfig(platform::Files& files, const std::string& path);

// A configuration's lines as text, to show, to match with other text or to make a new file of:
// ReadConfig's lines, each decoded from the ANSI code page into the program's UTF-8 as
// Files::readLines decodes them (after a UTF-8 mark they are UTF-8 already). Nothing when
// ReadConfig finds no text, so whatever a tool does with a configuration, a file that is not text
// is left as it is. Throws platform::IoError when the file cannot be opened or read.
std::optional<std::vector<std::string>> ReadConfigLines(platform::Services& s, const std::string& path);

using LineRule = std::function<std::vector<std::string>(const std::string&)>;

// For each line in order, the lines the rule yields for it (the line itself, a replacement,
// several lines or none).
std::vector<std::string> RuledLines(const std::vector<std::string>& lines, const LineRule& rule);

// Writes the lines as they are, each ending with CR LF, behind the mark (a UTF-8 byte-order mark
// or nothing). The write replaces the file atomically. Throws platform::IoError.
void WriteConfig(platform::Files& files, const std::string& path, const std::vector<std::string>& lines,
                 std::string_view mark = {});

// Writes the configuration anew with these lines, as WriteConfig does, behind the file's own
// mark; the write replaces the file atomically, so a failure leaves the old content whole. When
// the lines are those read, nothing is written. True when the file was written. Throws
// platform::IoError.
bool WriteChangedConfig(platform::Files& files, const std::string& path, const ConfigText& read,
                        const std::vector<std::string>& lines);

enum class RewriteResult { Written, Unchanged, NotText, LoneCarriageReturn };

// Rewrites the file in place: ReadConfig, RuledLines, WriteChangedConfig. A file that is not text,
// or whose lines a carriage return alone runs together, is neither ruled nor written. Throws
// platform::IoError when the file cannot be read or written.
RewriteResult RewriteConfig(platform::Files& files, const std::string& path, const LineRule& rule);

// The box for a configuration ReadConfig cannot take, naming its file.
std::string NotTextMessage(const std::string& fileName);

// A carriage return alone ends no line for OpenVPN or these tools: the lines it would end run
// together, and their settings can be neither found nor changed.
bool HasLoneCarriageReturn(const ConfigText& text);

// The box for a configuration with such line ends, naming its file.
std::string LineEndsMessage(const std::string& fileName);

// OpenVPN's credentials file in ConfigDir (CredentialsFile).
std::string CredentialsPath(const std::string& ConfigDir);

// Writes the two lines, replacing any former content. Throws platform::IoError.
void WriteCredentialsFile(platform::Files& files, const std::string& ConfigDir, const std::string& user,
                          const std::string& password);

}  // namespace common
