#include <gtest/gtest.h>

#include <cstdlib>

#include "dnshelper_fixture.h"

namespace e2e::dnshelper {
namespace {

// From the default sample the loopback, the disconnected Wi-Fi and the OpenVPN adapter are left
// out, leaving two adapters.
TEST_F(DnsHelper, ListsTheConnectedAdaptersAndChoosesTheFirst) {
    HWND window = start();
    ASSERT_NE(window, nullptr);
    // With at least one adapter listed, no box comes up within 300 ms of the window showing.
    EXPECT_TRUE(program().noMessageBoxFor(300ms));
    EXPECT_EQ(adapterItems(window), (std::vector<std::string>{"   Ethernet adapter Local Area Connection",
                                                              "   Wireless LAN adapter R\u00e9seau sans fil \u00fc"}));
    EXPECT_EQ(chosenItem(window, "AdapterRadioGroup"), 0);
    // At start the removal item, index 6, is the chosen action.
    EXPECT_EQ(chosenItem(window, "DNSOptionsRadioGroup"), 6);
    EXPECT_EQ(windowText(findControl(window, "DNSOptionsRadioGroup_3")), "   Add ZELVO SmartDNS  - UK Server");
    // The adapter group's height for two items, read from its placement, must be 132.
    EXPECT_EQ(placeOf(findControl(window, "AdapterRadioGroup")).bottom - placeOf(findControl(window, "AdapterRadioGroup")).top,
              132);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "ipconfig.txt")) << "no file is made in the start folder";
    // A screenshot is saved only when ZELVO_SCREENSHOTS names a folder.
    if (const char* shots = std::getenv("ZELVO_SCREENSHOTS"))
        saveScreenshot(window, std::filesystem::path(shots) / "dnshelper.png");
}

// One action: its index in DNSOptionsRadioGroup, the tail netsh gets after the quoted adapter
// name, and the box text that follows the adapter name.
struct ActionCase {
    int item;
    std::string dnsPart;
    std::string box;
};

class DnsHelperAction : public DnsHelper, public ::testing::WithParamInterface<ActionCase> {};

// Each action runs on the first adapter, Local Area Connection, and is expected to log three
// commands: set DNS, switch the adapter off, switch it on.
TEST_P(DnsHelperAction, RunsTheThreeNetshCommandsThenShowsItsBoxAndEnds) {
    const ActionCase& c = GetParam();
    HWND window = start();
    ASSERT_NE(window, nullptr);
    chooseItem(window, "DNSOptionsRadioGroup", c.item);
    click(findControl(window, "ApplyBtn"));
    EXPECT_EQ(answerNextBox(program(), IDOK), "Local Area Connection" + c.box);
    EXPECT_EQ(program().waitForExit(), 0u);
    const std::string name = "\"Local Area Connection\"";
    EXPECT_EQ(lines(netshLog()), (std::vector<std::string>{"interface ipv4 set dns " + name + " " + c.dnsPart,
                                                           "interface set interface " + name + " DISABLED",
                                                           "interface set interface " + name + " ENABLED"}));
}

// Items 1 to 6 cover every action that runs netsh; item 0, the web page, is tested on its own.
INSTANTIATE_TEST_SUITE_P(Items, DnsHelperAction,
                         ::testing::Values(ActionCase{1, "static 8.8.8.8", " is DNS Leak Protected"},
                                           ActionCase{2, "static 192.0.2.1", " is DNS Leak Protected"},
                                           ActionCase{3, "static 192.0.2.2", " is set to UK Primary DNS Server."},
                                           ActionCase{4, "static 192.0.2.3", " is set to US Primary DNS Server."},
                                           ActionCase{5, "static 192.0.2.4", " is set to Canadian Primary DNS Server."},
                                           ActionCase{6, "dhcp", " has had all ZELVO DNS entries removed."}));

TEST_F(DnsHelper, TheSecondAdapterReachesNetshWholeWithItsAccentedLetters) {
    // If the prefix uses one code page for both, the test still passes without proving the name
    // survives a conversion.
    EXPECT_NE(GetOEMCP(), GetACP()) << "the prefix must tell the two code pages apart for this test to mean anything";
    HWND window = start();
    ASSERT_NE(window, nullptr);
    chooseItem(window, "AdapterRadioGroup", 1);
    chooseItem(window, "DNSOptionsRadioGroup", 6);
    click(findControl(window, "ApplyBtn"));
    EXPECT_EQ(answerNextBox(program(), IDOK), "R\u00e9seau sans fil \u00fc has had all ZELVO DNS entries removed.");
    EXPECT_EQ(program().waitForExit(), 0u);
    const std::vector<std::string> runs = lines(netshLog());
    ASSERT_EQ(runs.size(), 3u);
    // Only the first command is compared; the name must reach netsh unchanged inside its quotes.
    EXPECT_EQ(runs[0], "interface ipv4 set dns \"R\u00e9seau sans fil \u00fc\" dhcp");
}

TEST_F(DnsHelper, ASlowNetshIsAwaitedWhileTheWindowKeepsAnswering) {
    SetEnvironmentVariableW(L"ZELVO_NETSH_DELAY_MS", L"700");
    HWND window = start();
    ASSERT_NE(window, nullptr);
    chooseItem(window, "DNSOptionsRadioGroup", 1);
    click(findControl(window, "ApplyBtn"));
    Sleep(300);
    DWORD_PTR result = 0;
    EXPECT_NE(SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &result), 0) << "the window answers meanwhile";
    EXPECT_TRUE(lines(netshLog()).empty()) << "the first command is still running";
    HWND box = program().waitForMessageBox(20s);
    ASSERT_NE(box, nullptr);
    // Three commands at 700 ms each, about 2.1 s, all end before the box shows.
    EXPECT_EQ(lines(netshLog()).size(), 3u) << "every command ended before the box";
    answer(box, IDOK);
    EXPECT_EQ(program().waitForExit(), 0u);
}

TEST_F(DnsHelper, WebRtcItemOpensItsPageAndRunsNothing) {
    // The shell opens web addresses with the http class's command: a recorder for this test. The
    // desktop's shell runs it, which has none of the tool's environment: the log is on its line.
    const BrowserRecorder browser(folder.path() / "browser.log");

    HWND window = start();
    ASSERT_NE(window, nullptr);
    chooseItem(window, "DNSOptionsRadioGroup", 0);
    // Choosing item 0 disables the adapter choice; waiting for that ensures the tool has taken the
    // choice before Apply.
    EXPECT_TRUE(eventually([&] { return !isEnabled(findControl(window, "AdapterRadioGroup")); }, 5s));
    click(findControl(window, "ApplyBtn"));
    EXPECT_EQ(program().waitForExit(), 0u);
    // The recorder is started by the desktop's shell, apart from the tool, so its log may fill
    // only after the tool has ended.
    EXPECT_TRUE(eventually([&] { return !lines(folder.path() / "browser.log").empty(); }));

    const std::vector<std::string> opened = lines(folder.path() / "browser.log");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("http://127.0.0.1:47809/info/webrtc.php"), std::string::npos) << opened[0];
    EXPECT_FALSE(std::filesystem::exists(netshLog()));
}

TEST_F(DnsHelper, WithoutAnAdapterTellsTheUserAndApplyOnlyCloses) {
    // Neither a disconnected adapter nor the loopback is listed, so the box comes before the
    // window does.
    launch(adapter("wireless", false, "Wi-Fi") + adapter("loopback", true, "Loopback Pseudo-Interface 1"));
    EXPECT_EQ(answerNextBox(program(), IDOK), NoAdapterBox);
    HWND window = program().waitForWindow(Caption);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(adapterItems(window).empty());
    // With no adapter, no action starts chosen either.
    EXPECT_EQ(chosenItem(window, "DNSOptionsRadioGroup"), -1);
    chooseItem(window, "DNSOptionsRadioGroup", 2);
    // With no adapter Apply only closes the tool, whatever action is chosen.
    click(findControl(window, "ApplyBtn"));
    EXPECT_EQ(program().waitForExit(), 0u);
    EXPECT_FALSE(std::filesystem::exists(netshLog()));
}

// An ipconfig.txt that another program keeps in the start folder is the user's file: it is
// neither read as the adapter list nor overwritten, even while that program holds it open.
TEST_F(DnsHelper, AnIpconfigTxtInTheStartFolderIsNeitherReadNorTouched) {
    const std::filesystem::path kept = folder.path() / "ipconfig.txt";
    const std::string planted = "\r\nWindows IP Configuration\r\n\r\nEthernet adapter Planted:\r\n\r\n"
                                "   IPv4 Address. . . . . . . . . . . : 10.0.0.9\r\n\r\n";
    writeBytes(kept, planted);
    // Holds the file open sharing reading only, so writing it would fail until release, which
    // comes once the window shows.
    HeldFile holder(kept, FILE_SHARE_READ);
    ASSERT_TRUE(holder.held());
    HWND window = start();
    holder.release();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(program().noMessageBoxFor(300ms));
    EXPECT_EQ(adapterItems(window), (std::vector<std::string>{"   Ethernet adapter Local Area Connection",
                                                              "   Wireless LAN adapter R\u00e9seau sans fil \u00fc"}));
    click(findControl(window, "ExitBtn"));
    EXPECT_EQ(program().waitForExit(), 0u);
    EXPECT_EQ(readBytes(kept), planted);
}

// Kept last and short: both instances are ended by the harness whatever happens.
TEST_F(DnsHelper, ClosingTheLaterInstanceEndsTheEarlierOne) {
    // Each start adds a Program, so program(0) is the earlier instance and program(1) the later
    // one; exiting the later must end both with code 0.
    HWND earlier = start();
    ASSERT_NE(earlier, nullptr);
    HWND later = start();
    ASSERT_NE(later, nullptr);
    click(findControl(later, "ExitBtn"));
    EXPECT_EQ(program(1).waitForExit(10s), 0u);
    EXPECT_EQ(program(0).waitForExit(10s), 0u);
}

}  // namespace
}  // namespace e2e::dnshelper
