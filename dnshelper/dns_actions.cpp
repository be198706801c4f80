/*
 * Maps a DNS-action item to the value netsh sets and the text of the closing box, builds the three
 * netsh parameter strings for an adapter, and forms the WebRTC page address. Items 2 to 5 take
 * their servers from the settings, while item 1 uses a fixed address.
 */
#include "dnshelper/dns_actions.h"

#include "zelvo_settings.h"

namespace dnshelper {

namespace {

std::string staticServer(std::string_view address) { return "static " + std::string(address); }

}  // namespace

std::optional<DnsAction> DnsActionOf(int item) {
    switch (item) {
    // Items 1 and 2 share the box text and differ only in the server they set.
    case 1: return DnsAction{"static 8.8.8.8", " is DNS Leak Protected"};
    case 2: return DnsAction{staticServer(settings::DnsServer1), " is DNS Leak Protected"};
    case 3: return DnsAction{staticServer(settings::DnsServer2), " is set to UK Primary DNS Server."};
    case 4: return DnsAction{staticServer(settings::DnsServer3), " is set to US Primary DNS Server."};
    case 5: return DnsAction{staticServer(settings::DnsServer4), " is set to Canadian Primary DNS Server."};
    case 6: return DnsAction{"dhcp", " has had all ZELVO DNS entries removed."};
    // Item 0, -1 (no choice) and any item above 6 end here.
    default: return std::nullopt;
    }
}

std::vector<std::string> NetshParameters(const std::string& netshName, const std::string& dnsPart) {
    // The name goes between the quotes unchanged; PassesAsOneArgument decides beforehand whether
    // it can.
    const std::string quoted = "\"" + netshName + "\"";
    return {"interface ipv4 set dns " + quoted + " " + dnsPart, "interface set interface " + quoted + " DISABLED",
            "interface set interface " + quoted + " ENABLED"};
}

std::string WebRtcPage() {
    std::string site(settings::InfoSite);
    while (!site.empty() && site.back() == '/') site.pop_back();
    return site + "/webrtc.php";
}

}  // namespace dnshelper
