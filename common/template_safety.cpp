/*
 * Finds configuration lines whose directive would make OpenVPN run or load code, read further
 * directives from another file or write a file at a path the configuration picks. DirectiveOf
 * takes each line's first word. RunsCode matches that word against a fixed list, ignoring ASCII
 * case. CodeDirective applies both to every line in order and returns the first hit.
 */
#include "common/template_safety.h"

#include <array>

#include "common/text.h"

namespace common {

namespace {

// RunsCode matches each entry whole and without regard to ASCII case, so "Plugin" is caught, and
// so is "--up" once DirectiveOf has dropped its dashes.
constexpr std::array<std::string_view, 26> CodeDirectives = {
    // Scripts and commands.
    "script-security", "up", "down", "route-up", "route-pre-down", "ipchange", "tls-verify",
    "tls-crypt-v2-verify", "auth-user-pass-verify", "client-connect", "client-disconnect", "learn-address",
    "iproute", "win-sys",
    // Code loaded into the process.
    "plugin", "engine", "providers", "pkcs11-providers",
    // Directives from a file nobody checked.
    "config",
    // Files written where the configuration says.
    "log", "log-append", "status", "writepid", "replay-persist", "tmp-dir", "cd",
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

}  // namespace

std::string DirectiveOf(std::string_view line) {
    if (StartsWith(line, "\xEF\xBB\xBF")) line.remove_prefix(3);
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    // Comment and blank lines give "", which matches no listed directive.
    if (line.empty() || line.front() == '#' || line.front() == ';') return {};
    std::string word;
    char quote = 0;
    for (char c : line) {
        // Inside quotes every character except the closing mark is kept, blanks included, and the
        // marks themselves are dropped: u"p" gives "up" and "u p" in quotes gives u p.
        if (quote) {
            if (c == quote) {
                quote = 0;
            } else {
                word += c;
            }
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (IsBlank(c)) {
            break;
        } else {
            word += c;
        }
    }
    // Only one leading pair of dashes goes: "--up" gives "up", but "----up" gives "--up".
    if (StartsWith(word, "--")) word.erase(0, 2);
    return word;
}

bool RunsCode(std::string_view directive) {
    for (std::string_view code : CodeDirectives) {
        if (EqualsIgnoringAsciiCase(directive, code)) return true;
    }
    return false;
}

std::optional<std::string> CodeDirective(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        std::string directive = DirectiveOf(line);
        if (RunsCode(directive)) return directive;
    }
    return std::nullopt;
}

}  // namespace common
