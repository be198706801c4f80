/*
 * Checks that a long adapter list stays usable: forty connected adapters push the last choice
 * below the client area, the window gains a vertical scroll bar, scrolling to the bottom brings
 * that choice into view, and choosing it sends netsh the removal command for that adapter.
 */
#include "dnshelper_fixture.h"

namespace e2e::dnshelper {
namespace {

int clientHeight(HWND window) {
    const RECT client = clientRectOf(window);
    return client.bottom - client.top;
}

// Forty adapters grow the adapter choice far below the window: the window scrolls, so the last
// adapter can be reached and chosen.
TEST_F(DnsHelper, FortyAdaptersScrollIntoReach) {
    std::string adapters;
    for (int n = 1; n <= 40; ++n) adapters += adapter("ethernet", true, "Ethernet " + std::to_string(n));
    HWND window = start(adapters);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(adapterItems(window).size(), 40u);
    HWND last = findControl(window, "AdapterRadioGroup_39");
    ASSERT_NE(last, nullptr);
    // Maps the item's top-left corner into the window's client coordinates, so the value moves as
    // the window scrolls.
    const auto lastTop = [&] {
        POINT corner{0, 0};
        MapWindowPoints(last, window, &corner, 1);
        return corner.y;
    };
    EXPECT_GT(lastTop(), clientHeight(window)) << "the last adapter starts below the window";
    EXPECT_TRUE(GetWindowLongPtrW(window, GWL_STYLE) & WS_VSCROLL) << "a scroll bar reaches it";
    SendMessageW(window, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_TRUE(eventually([&] { return lastTop() >= 0 && lastTop() < clientHeight(window); }, 5s));

    // Action 6 is the removal, whose first command sets the adapter back to dhcp.
    apply(window, 6, 39);
    EXPECT_EQ(answerNextBox(program(), IDOK), "Ethernet 40 has had all ZELVO DNS entries removed.");
    EXPECT_EQ(program().waitForExit(), 0u);
    ASSERT_FALSE(lines(netshLog()).empty());
    EXPECT_EQ(lines(netshLog()).front(), "interface ipv4 set dns \"Ethernet 40\" dhcp");
}

}  // namespace
}  // namespace e2e::dnshelper
