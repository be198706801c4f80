#include "dnshelper_fixture.h"

namespace e2e::dnshelper {
namespace {

// Names as Windows gives them reach the list and netsh whole, whatever their letters: a colon,
// letters of neither the ANSI nor the OEM code page.
TEST_F(DnsHelper, EveryAdapterNameIsListedAndReachesNetshWhole) {
    const std::vector<std::string> names = {"VPN: Home", "\u0421\u0435\u0442\u044c \u7db2\u8def 2"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        std::filesystem::remove(netshLog());
        programs.clear();
        HWND window = start(adapter("ethernet", true, "VPN") + adapter("ethernet", true, names[0]) +
                            adapter("wireless", true, names[1]));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(adapterItems(window), (std::vector<std::string>{"   Ethernet adapter VPN", "   Ethernet adapter " + names[0],
                                                                  "   Wireless LAN adapter " + names[1]}));
        apply(window, 1, static_cast<int>(i) + 1);
        EXPECT_EQ(answerNextBox(program(), IDOK), names[i] + " is DNS Leak Protected");
        EXPECT_EQ(program().waitForExit(), 0u);
        const std::vector<std::string> runs = lines(netshLog());
        ASSERT_EQ(runs.size(), 3u);
        EXPECT_EQ(runs[0], "interface ipv4 set dns \"" + names[i] + "\" static 8.8.8.8");
        EXPECT_EQ(runs[2], "interface set interface \"" + names[i] + "\" ENABLED");
    }
}

// An adapter called "R&D" or "Tom & Jerry" shows as Windows names it, not as an access key.
TEST_F(DnsHelper, NamesWithAnAmpersandShowAsWritten) {
    HWND window = start(adapter("ethernet", true, "R&D") + adapter("wireless", true, "Tom & Jerry"));
    ASSERT_NE(window, nullptr);
    std::vector<std::string> shown;
    for (int i = 0; HWND item = findControl(window, "AdapterRadioGroup_" + std::to_string(i)); ++i)
        shown.push_back(shownText(item));
    EXPECT_EQ(shown, (std::vector<std::string>{"   Ethernet adapter R&D", "   Wireless LAN adapter Tom & Jerry"}));
    click(findControl(window, "ExitBtn"));
    EXPECT_EQ(program().waitForExit(), 0u);
}

// A name that netsh would split into several arguments is never given to it: the user is told
// and no command runs.
TEST_F(DnsHelper, ANameWithADoubleQuoteRunsNoCommand) {
    const std::string name = "LAN\" static 203.0.113.66 x";
    HWND window = start(adapter("ethernet", true, name));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(adapterItems(window), std::vector<std::string>{"   Ethernet adapter " + name});
    apply(window, 2);
    const std::string box = answerNextBox(program(), IDOK);
    EXPECT_EQ(box.rfind("The adapter name \"" + name + "\" cannot be given to netsh as one name", 0), 0u) << box;
    EXPECT_FALSE(std::filesystem::exists(netshLog()));
    EXPECT_TRUE(program().running()) << "another adapter may still be chosen";
    click(findControl(window, "ExitBtn"));
    EXPECT_EQ(program().waitForExit(), 0u);
    EXPECT_FALSE(std::filesystem::exists(netshLog()));
}

}  // namespace
}  // namespace e2e::dnshelper
