/*
 * Checks that the DNS helper's action choice lists exactly these seven captions, leading spaces
 * included, in this order.
 */
#include "dnshelper_fixture.h"

namespace e2e::dnshelper {
namespace {

TEST_F(DnsHelper, TheSevenActionsInTheirOrder) {
    HWND window = start();
    ASSERT_NE(window, nullptr);
    // items reads DNSOptionsRadioGroup_0, _1 and so on until the first missing control, so an
    // eighth item or a gap changes the compared list.
    EXPECT_EQ(items(window, "DNSOptionsRadioGroup"),
              (std::vector<std::string>{"   WebRTC Browser Vulnerability", "   Add Google DNS Leak Protection",
                                        "   Add ZELVO DNS Leak Protection", "   Add ZELVO SmartDNS  - UK Server",
                                        "   Add ZELVO SmartDNS  - USA Server", "   Add ZELVO SmartDNS  - Canadian Server",
                                        "   Remove ZELVO DNS Settings"}));
}

}  // namespace
}  // namespace e2e::dnshelper
