/*
 * Checks and adjusts a user name typed for the provider's account: RemoveBlanks strips spaces,
 * StandardPrefixOf matches the lower-cased name against StandardPrefixes, and the other name
 * functions build on that match. AccountTypeHint and AccountHintQuestion compare the name with the
 * chosen server's display name to pick a question for the user.
 */
#include "common/account_names.h"

#include "common/text.h"

namespace common {

// Cut at every space, trim each piece, join the pieces: one pass over the text, so that a pasted
// page of text cannot freeze the window.
std::string RemoveBlanks(const std::string& text) {
    // Each piece between two spaces goes through Trim and the spaces themselves are dropped, so
    // "ab cd" gives "abcd".
    std::string result;
    std::size_t start = 0;
    for (;;) {
        const std::size_t space = text.find(' ', start);
        const std::size_t end = space == std::string::npos ? text.size() : space;
        result += Trim(text.substr(start, end - start));
        if (space == std::string::npos) {
            return result;
        }
        start = space + 1;
    }
}

namespace {

// The standard prefix the name begins with, or empty.
std::string_view StandardPrefixOf(platform::System& system, const std::string& name) {
    // The first prefix in table order wins; the view returned points into the constant table, so
    // it outlives lower.
    std::string lower = system.lower(name);
    for (std::string_view prefix : StandardPrefixes) {
        if (StartsWith(lower, prefix)) {
            return prefix;
        }
    }
    return {};
}

}  // namespace

bool IsStandardUserName(platform::System& system, const std::string& name) {
    return !StandardPrefixOf(system, name).empty();
}

std::string NormaliseUserNameCase(platform::System& system, const std::string& name) {
    std::string_view prefix = StandardPrefixOf(system, name);
    // Names with the "zelvo" or "ded" prefix go to lower case and the other standard prefixes to
    // upper case, so "Shuk12" comes back upper-cased.
    if (prefix == "zelvo" || prefix == "ded") {
        return system.lower(name);
    }
    if (!prefix.empty()) {
        return system.upper(name);
    }
    return name;
}

AccountHint AccountTypeHint(const std::string& userName, const std::string& serverName) {
    bool dedicatedServer = Contains(serverName, "Dedicated");
    if (Contains(userName, "ded") && !dedicatedServer) {
        return AccountHint::Dedicated;
    }
    if (Contains(userName, "zelvo") && dedicatedServer) {
        return AccountHint::Shared;
    }
    return AccountHint::None;
}

std::string_view AccountHintQuestion(AccountHint hint) {
    switch (hint) {
        case AccountHint::Dedicated:
            return DedicatedAccountQuestion;
        case AccountHint::Shared:
            return SharedAccountQuestion;
        case AccountHint::None:
            break;
    }
    return {};
}

}  // namespace common
