/*
 * Tests the template check. DirectiveOf extracts a line's directive the way OpenVPN parses it.
 * RunsCode says whether that directive can run programs, load code or redirect files.
 * CodeDirective returns the first such directive in a list of lines, or nullopt if there is none.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/template_safety.h"

namespace {

TEST(TemplateSafety, FindsTheDirectivesThatRunCodeHoweverTheyAreWritten) {
    struct Case {
        std::string line;
        std::string directive;
        bool runsCode;
    };
    // DirectiveOf strips leading blanks, a "--" prefix, the three leading bytes in the BOM case
    // and quotes anywhere inside the word, but keeps letter case. RunsCode then compares
    // case-insensitively ("UP" is flagged) and by whole word ("up-delay" and "upload" are not).
    // Lines starting with '#' or ';' give "".
    const Case cases[] = {
        {"up C:\\\\evil.bat", "up", true},
        {"down evil.bat", "down", true},
        {"script-security 2", "script-security", true},
        {"route-up evil.bat", "route-up", true},
        {"route-pre-down evil.bat", "route-pre-down", true},
        {"ipchange evil.bat", "ipchange", true},
        {"tls-verify evil.bat", "tls-verify", true},
        {"auth-user-pass-verify evil.bat via-env", "auth-user-pass-verify", true},
        {"client-connect evil.bat", "client-connect", true},
        {"client-disconnect evil.bat", "client-disconnect", true},
        {"learn-address evil.bat", "learn-address", true},
        {"plugin evil.dll", "plugin", true},
        {"engine dynamic", "engine", true},
        {"win-sys C:\\\\Users\\\\Public", "win-sys", true},
        {"config other.ovpn", "config", true},
        {"log-append C:\\\\ProgramData\\\\x.bat", "log-append", true},
        // The ways OpenVPN still reads the same directive.
        {"  \tup evil.bat", "up", true},
        {"--up evil.bat", "up", true},
        {"\"up\" evil.bat", "up", true},
        {"'plu'gin evil.dll", "plugin", true},
        {"\xEF\xBB\xBFup evil.bat", "up", true},
        {"UP evil.bat", "UP", true},
        {"up", "up", true},
        // What a template holds.
        {"client", "client", false},
        {"remote 192.0.2.1 1194", "remote", false},
        {"remote-cert-tls server", "remote-cert-tls", false},
        {"auth-user-pass zelvo-password.txt", "auth-user-pass", false},
        {"up-delay", "up-delay", false},
        {"down-pre", "down-pre", false},
        {"route-delay 2", "route-delay", false},
        {"upload", "upload", false},
        {"", "", false},
        {"   ", "", false},
        {"# up evil.bat", "", false},
        {"; plugin evil.dll", "", false},
        {"<ca>", "<ca>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(common::DirectiveOf(c.line), c.directive);
        // RunsCode is fed DirectiveOf's output, so the two must agree on the normalised form.
        EXPECT_EQ(common::RunsCode(common::DirectiveOf(c.line)), c.runsCode);
    }
}

// Lines inside blocks such as <connection> are still checked, and a commented-out directive is
// ignored. Only the first offending directive is returned, and an empty template gives nullopt.
TEST(TemplateSafety, NamesTheFirstDirectiveThatRunsCode) {
    EXPECT_EQ(common::CodeDirective({"client", "dev tun", "remote 192.0.2.1 1194", "# up x.bat"}), std::nullopt);
    EXPECT_EQ(common::CodeDirective({}), std::nullopt);
    EXPECT_EQ(common::CodeDirective({"client", "script-security 2", "up x.bat"}), std::optional<std::string>("script-security"));
    EXPECT_EQ(common::CodeDirective({"<connection>", "  route-up x.bat", "</connection>"}),
              std::optional<std::string>("route-up"));
}

}  // namespace
