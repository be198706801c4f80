#pragma once
#include <string>

#include "platform/adapters.h"

namespace dnshelper {

// An adapter is offered when it is an Ethernet or wireless one, connected, and not OpenVPN's own
// tunnel adapter ("TAP-Windows" in its description).
bool IsOffered(const platform::Adapter& adapter);

// The adapter as its item names it: "Ethernet adapter <name>" or "Wireless LAN adapter <name>".
std::string AdapterTitle(const platform::Adapter& adapter);

// True when the name reaches netsh as exactly one argument between double quotes: not empty, no
// double quote, no control character, and no backslash before the closing quote.
bool PassesAsOneArgument(const std::string& name);

}  // namespace dnshelper
