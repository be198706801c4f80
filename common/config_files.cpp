/*
 * Reads, rewrites and writes OpenVPN configurations in the configuration folder. ReadConfig turns
 * a file's bytes into an optional UTF-8 mark and lines, refusing UTF-16 and NUL bytes;
 * ReadConfigLines decodes those lines for display, while RewriteConfig feeds the raw lines through
 * a LineRule and WriteChangedConfig writes them back with CR LF ends only when a line changed. The
 * message builders name a file a rewrite had to leave alone, and the credentials helpers write
 * OpenVPN's two-line user and password file.
 */
#include "common/config_files.h"

#include <algorithm>
#include <utility>

#include "common/paths.h"
#include "common/suite_files.h"
#include "common/text.h"

namespace common {

namespace {

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view Utf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view Utf16BigEndianMark = "\xFE\xFF";

}  // namespace

ConfigList LoadConfigArray(platform::Files& files, const std::string& ConfigDir) {
    ConfigList list;
    for (std::string& name : files.list(ConfigPath(ConfigDir, "*.ovpn"))) {
        if (files.exists(ConfigPath(ConfigDir, name))) list.ConfigNames.push_back(std::move(name));
    }
    // ConfigChosen keeps one element even for a folder with no configurations, so its index 0
    // stays valid.
    list.ConfigChosen.assign(std::max<std::size_t>(1, list.ConfigNames.size()), 0);
    return list;
}

std::string ConfigPath(const std::string& ConfigDir, const std::string& fileName) {
    return JoinPath(ConfigDir, fileName);
}

std::string ConfigDisplayName(const std::string& fileName) {
    // The first ".ovpn" ends the name, so "home.ovpn.bak" shows as "home".
    auto at = fileName.find(".ovpn");
    return at == std::string::npos ? std::string() : fileName.substr(0, at);
}

std::optional<ConfigText> ReadConfig(platform::Files& files, const std::string& path) {
    const std::string bytes = files.readBytes(path);
    // A UTF-16 mark or a NUL byte means the file is not single-byte text; nothing is returned, so
    // no caller rewrites it.
    if (StartsWith(bytes, Utf16LittleEndianMark) || StartsWith(bytes, Utf16BigEndianMark) || Contains(bytes, {"\0", 1}))
        return std::nullopt;
    ConfigText text;
    std::string_view rest = bytes;
    if (StartsWith(rest, Utf8Mark)) {
        text.mark = Utf8Mark;
        rest.remove_prefix(Utf8Mark.size());
    }
    while (!rest.empty()) {
        const auto feed = rest.find('\n');
        std::string_view line = rest.substr(0, feed);
        // Only a CR right before an LF is dropped; a CR elsewhere stays in the line, where
        // HasLoneCarriageReturn finds it. The bytes a, CR, LF, b, CR, LF give the lines "a" and
        // "b", with no empty last line, since the loop ends when nothing is left.
        if (feed != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        text.lines.emplace_back(line);
        rest.remove_prefix(feed == std::string_view::npos ? rest.size() : feed + 1);
    }
    return text;
}

std::optional<std::vector<std::string>> ReadConfigLines(platform::Services& s, const std::string& path) {
    std::optional<ConfigText> text = ReadConfig(s.files, path);
    if (!text) return std::nullopt;
    if (text->mark.empty()) {
        for (std::string& line : text->lines) line = s.system.fromAnsi(line);
    }
    return std::move(text->lines);
}

std::vector<std::string> RuledLines(const std::vector<std::string>& lines, const LineRule& rule) {
    std::vector<std::string> ruled;
    for (const std::string& line : lines) {
        std::vector<std::string> replacement = rule(line);
        ruled.insert(ruled.end(), replacement.begin(), replacement.end());
    }
    return ruled;
}

void WriteConfig(platform::Files& files, const std::string& path, const std::vector<std::string>& lines,
                 std::string_view mark) {
    std::string bytes(mark);
    // Every line, the last included, ends with CR LF, so a file read without a final line end
    // comes back with one.
    for (const std::string& line : lines) bytes += line + "\r\n";
    files.writeBytes(path, bytes);
}

bool WriteChangedConfig(platform::Files& files, const std::string& path, const ConfigText& read,
                        const std::vector<std::string>& lines) {
    // Comparing lines rather than bytes leaves untouched a file that differs only in its line ends
    // or a missing final one.
    if (lines == read.lines) return false;
    WriteConfig(files, path, lines, read.mark);
    return true;
}

RewriteResult RewriteConfig(platform::Files& files, const std::string& path, const LineRule& rule) {
    const std::optional<ConfigText> text = ReadConfig(files, path);
    if (!text) return RewriteResult::NotText;
    // This check comes before the rule, so the rule never sees lines that a lone CR ran together.
    if (HasLoneCarriageReturn(*text)) return RewriteResult::LoneCarriageReturn;
    return WriteChangedConfig(files, path, *text, RuledLines(text->lines, rule)) ? RewriteResult::Written
                                                                                 : RewriteResult::Unchanged;
}

std::string NotTextMessage(const std::string& fileName) {
    return "The configuration " + fileName +
           " is not a plain text file (it may have been saved as Unicode), so it was left as it was. Please save it "
           "as ANSI text and try again.";
}

bool HasLoneCarriageReturn(const ConfigText& text) {
    return std::any_of(text.lines.begin(), text.lines.end(),
                       [](const std::string& line) { return line.find('\r') != std::string::npos; });
}

std::string LineEndsMessage(const std::string& fileName) {
    return "The configuration " + fileName +
           " has line ends this tool cannot read (a line ends with a carriage return alone), so it was left as it "
           "was. Please save it with Windows line ends (for example with Notepad), then try again.";
}

std::string CredentialsPath(const std::string& ConfigDir) {
    return ConfigPath(ConfigDir, std::string(CredentialsFile.name));
}

void WriteCredentialsFile(platform::Files& files, const std::string& ConfigDir, const std::string& user,
                          const std::string& password) {
    files.writeLines(CredentialsPath(ConfigDir), {user, password});
}

}  // namespace common
