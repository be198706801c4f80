/*
 * Decides which network adapters the DNS helper offers, how each one's item is titled, and whether
 * its name can be quoted for netsh. Adapters of the Other kind, disconnected ones and those whose
 * name or description contains TAP-Windows are left out.
 */
#include "dnshelper/adapters.h"

#include "common/text.h"

namespace dnshelper {

namespace {

constexpr const char* TunnelAdapter = "TAP-Windows";

}  // namespace

bool IsOffered(const platform::Adapter& adapter) {
    return adapter.kind != platform::AdapterKind::Other && adapter.connected &&
           !common::Contains(adapter.description, TunnelAdapter) && !common::Contains(adapter.name, TunnelAdapter);
}

std::string AdapterTitle(const platform::Adapter& adapter) {
    const char* kind = adapter.kind == platform::AdapterKind::Wireless ? "Wireless LAN adapter " : "Ethernet adapter ";
    return kind + adapter.name;
}

bool PassesAsOneArgument(const std::string& name) {
    // A final backslash would sit right before the closing quote that NetshParameters adds.
    if (name.empty() || name.back() == '\\') return false;
    for (const char c : name) {
        if (c == '"' || static_cast<unsigned char>(c) < 32 || c == 127) return false;
    }
    return true;
}

}  // namespace dnshelper
