// What the switcher makes of the list its mirror sends: only lines that name an address are
// offered, a list that did not arrive whole, is far too long or redirects round in a circle is no
// list, and a servers.txt the user keeps in the start folder is never touched.
#include "switcher_fixture.h"

namespace e2e {
namespace {

using SwitcherServerList = SwitcherRun;

TEST_F(SwitcherServerList, OnlyLinesNamingAnAddressAreOfferedAndTheUsersServersTxtStays) {
    struct Case {
        const char* name;
        std::string list;
        std::vector<std::string> entries;
    };
    const Case cases[] = {
        {"lines ending in a lone CR", "London 1 = 192.0.2.10\rParis = vpn-fr.example.net\r", {"London 1 ", "Paris "}},
        {"an error page sent as a success",
         "<html><body>\r\n<a href=\"/status\">Status = degraded</a>\r\n</body></html>\r\n",
         {}},
        {"lines that are no server", "Paris =192.0.2.5\r\nCut = 192.0.2\r\nTyped = 198.51.100.7 443\r\nLisbon 3 = 192.0.2.30\r\n",
         {"Lisbon 3 "}},
    };
    writeBytes(config("Home.ovpn"), "client\r\nremote 192.0.2.10 1194\r\n");
    const std::string notes = "my own list of servers\r\n";
    writeBytes(folder.path() / "servers.txt", notes);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mirror->serve(ServerListPath, c.list);
        HWND window = start();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(comboItems(findControl(window, "ServerList")), c.entries);
        EXPECT_EQ(readBytes(folder.path() / "servers.txt"), notes) << "the user's file";
        click(findControl(window, "ExitBtn"));
        EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
        EXPECT_EQ(readBytes(config("Home.ovpn")), "client\r\nremote 192.0.2.10 1194\r\n");
    }
}

TEST_F(SwitcherServerList, AListCutShortOrBeyondOneMebibyteIsNoList) {
    std::string huge;
    while (huge.size() <= 1024 * 1024) huge += "Paris " + std::to_string(huge.size()) + " = 192.0.2.5\r\n";
    writeBytes(config("Home.ovpn"), "client\r\nremote 192.0.2.5 1194\r\n");
    for (bool cut : {true, false}) {
        SCOPED_TRACE(cut ? "cut short" : "beyond 1 MiB");
        if (cut) mirror->serveTruncated(ServerListPath, "London 1 = 192.0.2.10\r\nParis = 192.0.2.5\r\n", 30);
        else mirror->serve(ServerListPath, huge);
        HWND window = start();
        ASSERT_NE(window, nullptr);
        expectNoServerThenExit(window);
    }
}

// A list that redirects to itself: a bounded number of requests, then the window without a server,
// instead of the progress window for ever.
TEST_F(SwitcherServerList, AListThatRedirectsToItselfIsNoList) {
    writeBytes(config("Home.ovpn"), "client\r\nremote 192.0.2.5 1194\r\n");
    mirror->redirect(ServerListPath, ServerListPath);
    HWND window = start(30s);
    ASSERT_NE(window, nullptr) << "the switcher still follows the redirects";
    EXPECT_EQ(mirror->requests().size(), 11u) << "the request and its ten redirects";
    expectNoServerThenExit(window);
    EXPECT_EQ(readBytes(config("Home.ovpn")), "client\r\nremote 192.0.2.5 1194\r\n");
}

}  // namespace
}  // namespace e2e
