// Entries as they come from outside: a ticked configuration another program deletes before Apply,
// remote lines written with a tab or indented, a list line without a name, names holding "&".
#include <algorithm>

#include "switcher_fixture.h"

namespace e2e {
namespace {

class SwitcherEntries : public SwitcherRun {
protected:
    // The list's "Rome" line has no space before "=", and the combo checks below never offer it;
    // each offered entry keeps the space before its "=", so "Paris " is the name to choose.
    SwitcherEntries() : SwitcherRun("London 1 = 192.0.2.10\r\nRome= 192.0.2.6\r\nParis = 192.0.2.5\r\n") {}

    // Picks the entry by its exact text and waits until the combo reports that index; a failed
    // ASSERT here ends only this helper, so the caller goes on.
    void chooseServer(HWND window, const std::string& entry) {
        HWND list = findControl(window, "ServerList");
        const std::vector<std::string> items = comboItems(list);
        const auto it = std::find(items.begin(), items.end(), entry);
        ASSERT_NE(it, items.end()) << entry;
        chooseComboItem(list, static_cast<int>(it - items.begin()));
        ASSERT_TRUE(eventually([&] { return comboIndex(list) == static_cast<int>(it - items.begin()); }, 5s));
    }
    // Ticks the second box and presses Next; Apply becoming visible marks that the next page is
    // up.
    void tickSecondAndGoOn(HWND window) {
        click(findControl(window, "CheckBox1"));
        ASSERT_TRUE(eventually([&] { return isChecked(findControl(window, "CheckBox1")); }, 5s));
        click(findControl(window, "NextBtn"));
        ASSERT_TRUE(eventually([&] { return isVisible(findControl(window, "ApplyBtn")); }, 5s));
    }
};

TEST_F(SwitcherEntries, ATickedConfigurationDeletedBeforeApplyIsNamedAndTheOtherIsMoved) {
    writeBytes(config("Home.ovpn"), "client\r\nremote 192.0.2.10 1194\r\n");
    writeBytes(config("Work.ovpn"), "client\r\nremote 192.0.2.10 443\r\n");
    HWND window = start();
    ASSERT_NE(window, nullptr);
    tickSecondAndGoOn(window);
    chooseServer(window, "Paris ");
    // Removed after the server is chosen and before Apply, so the switcher saw the file at start
    // but finds it gone when it writes.
    std::filesystem::remove(config("Home.ovpn"));
    click(findControl(window, "ApplyBtn"));
    EXPECT_EQ(answerNextBox(*program, IDOK),
              "The configuration " + config("Home.ovpn").string() +
                  " is no longer there (another program may have moved or deleted it), so it was skipped.");
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
    // Only the address changes: the port 443 and the CRLF line ends stay.
    EXPECT_EQ(readBytes(config("Work.ovpn")), "client\r\nremote 192.0.2.5 443\r\n");
    EXPECT_FALSE(std::filesystem::exists(config("Home.ovpn")));
}

// OpenVPN reads a remote line after a tab or indented; each shows its server and moves, keeping
// the rest of its bytes. A list line without a name is no entry.
TEST_F(SwitcherEntries, RemoteLinesWrittenWithATabOrIndentedAreShownAndMoved) {
    // One remote line has a tab after "remote", the other is indented and has a tab before its
    // port.
    writeBytes(config("Home.ovpn"), "client\r\nremote\t192.0.2.10 1194\r\n  remote 192.0.2.10\t443 tcp\r\nverb 3\r\n");
    HWND window = start();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(comboItems(findControl(window, "ServerList")), (std::vector<std::string>{"London 1 ", "Paris "}));
    EXPECT_EQ(text(window, "ServerLabel0"), "Home");
    EXPECT_EQ(text(window, "ServerLabel1"), "London 1 ");
    EXPECT_EQ(text(window, "ServerLabel2"), "Home");
    EXPECT_EQ(text(window, "ServerLabel3"), "London 1 ");
    chooseServer(window, "Paris ");
    click(findControl(window, "ApplyBtn"));
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
    EXPECT_EQ(readBytes(config("Home.ovpn")), "client\r\nremote\t192.0.2.5 1194\r\n  remote 192.0.2.5\t443 tcp\r\nverb 3\r\n");
}

TEST_F(SwitcherEntries, NamesWithAnAmpersandShowAsWritten) {
    writeBytes(config("R&D.ovpn"), "client\r\nremote 192.0.2.10 1194\r\n");
    writeBytes(config("Tom & Jerry.ovpn"), "client\r\nremote 192.0.2.5 1194\r\n");
    HWND window = start();
    ASSERT_NE(window, nullptr);
    std::vector<std::string> boxes = {shownText(findControl(window, "CheckBox0")), shownText(findControl(window, "CheckBox1"))};
    // Sorting makes the check hold whatever order the two configurations are listed in.
    std::sort(boxes.begin(), boxes.end());
    EXPECT_EQ(boxes, (std::vector<std::string>{"R&D", "Tom & Jerry"}));
    tickSecondAndGoOn(window);
    std::vector<std::string> names = {shownText(findControl(window, "ServerLabel0")),
                                      shownText(findControl(window, "ServerLabel2"))};
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"R&D", "Tom & Jerry"}));
    // Leaves without Apply, so neither file is written.
    click(findControl(window, "ExitBtn"));
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
}

}  // namespace
}  // namespace e2e
