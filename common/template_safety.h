#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// The directive a configuration line gives, as OpenVPN reads it: the first word after blanks
// (and a byte-order mark), quotes removed, without the "--" a command line would carry; "" for
// blank lines and comments.
std::string DirectiveOf(std::string_view line);

// True for a directive that makes OpenVPN run a program, load code, read further directives
// from elsewhere or write a file at a path of the configuration's choosing. OpenVPN's service
// runs the configuration with system rights, so a template that comes over the network must
// hold none of them.
bool RunsCode(std::string_view directive);

// The first such directive among the lines, if any.
std::optional<std::string> CodeDirective(const std::vector<std::string>& lines);

}  // namespace common
