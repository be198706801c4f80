#pragma once
#include <optional>
#include <string>
#include <vector>

namespace dnshelper {

// Item 0 of the action choice opens the WebRTC information page; items 1 to 6 change the DNS
// servers of the chosen adapter.
inline constexpr int WebRtcItem = 0;

struct DnsAction {
    // What the first netsh command sets: "static <address>" or "dhcp".
    std::string dnsPart;
    // What the closing box says after the adapter's name.
    std::string boxText;
};

// The DNS change of items 1 to 6; nothing for item 0, no choice or an unknown item.
std::optional<DnsAction> DnsActionOf(int item);

// The parameters of the three netsh runs, in order: set the DNS servers, switch the adapter off,
// switch it on again. The name is quoted so that one with blanks reaches netsh whole.
std::vector<std::string> NetshParameters(const std::string& netshName, const std::string& dnsPart);

// The WebRTC information page on the provider's information site.
std::string WebRtcPage();

}  // namespace dnshelper
