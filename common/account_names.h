#pragma once
#include <array>
#include <string>
#include <string_view>

#include "platform/system.h"

namespace common {

// The provider's user-name prefixes, in the order they are tested (on the lower-cased name).
inline constexpr std::array<std::string_view, 5> StandardPrefixes = {"zelvo", "shuk", "ukch", "ukus", "ded"};

inline constexpr std::string_view DedicatedAccountQuestion =
    "The username that you entered is normally associated with a dedicated fixed IP. Go back and change it?";
inline constexpr std::string_view SharedAccountQuestion =
    "The username that you entered is normally associated with a Shared Dynamic IP. Go back and change it?";
inline constexpr std::string_view EmailAddressQuestion =
    "You may have entered your email address instead of your ZELVO username. Go back and change?";
inline constexpr std::string_view NonStandardNameQuestion =
    "This is not a standard ZELVO username. Go back and change?";

// Removes every space, and every control character that stands next to a space or at either end;
// control characters inside a word stay.
std::string RemoveBlanks(const std::string& text);

// True when the lower-cased name begins with one of the standard prefixes.
bool IsStandardUserName(platform::System& system, const std::string& name);

// Lower case for "zelvo" and "ded" names, upper case for "shuk", "ukch" and "ukus" names; any
// other name unchanged.
std::string NormaliseUserNameCase(platform::System& system, const std::string& name);

enum class AccountHint { None, Dedicated, Shared };

// Which account-type question the name as typed raises against the chosen server's display name:
// "ded" in the name on a server that is not "Dedicated", or "zelvo" in the name on one that is
// (both case-sensitive).
AccountHint AccountTypeHint(const std::string& userName, const std::string& serverName);

// The question for a hint; empty for AccountHint::None.
std::string_view AccountHintQuestion(AccountHint hint);

}  // namespace common
