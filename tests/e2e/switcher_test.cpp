/*
 * Drives the switcher end to end through its two pages: a choice page with one tick box per
 * configuration, and a server page that pairs each remote line of the ticked configurations with
 * the server it matches and offers the downloaded list in a combo box. Each test writes .ovpn
 * files through config(), launches the program with start(), clicks controls by name, then checks
 * exact client-pixel layout, message box texts, the exit code and the configuration bytes left
 * behind. The Switcher fixture hands ServerListText to SwitcherRun to serve. Its helpers wrap
 * control lookup, combo choice and waiting, so that a failure names the missing control or entry.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "switcher_fixture.h"

namespace e2e {
namespace {

const std::string ServerListText =
    "London 1 = 192.0.2.10\r\n"
    "Paris = 192.0.2.5\r\n"
    "UK Dedicated 7 = 192.0.2.77\r\n"
    "Short = 1.2.3.4\r\n"
    "Long = 11.2.3.4\r\n";
// The exact box text expected when Next is clicked with no configuration ticked.
const std::string NoConfigChosen = "You have not chosen a configuration to change";
// The exact box text expected when Apply is clicked with no server chosen.
const std::string NoServerChosen = "You have not chosen a server to switch to";

// A registered configuration folder, the server list on the third mirror, and the switcher started
// in a folder of its own.
class Switcher : public SwitcherRun {
protected:
    Switcher() : SwitcherRun(ServerListText) {}

    // The lookup records a non-fatal failure naming the control and still returns nullptr, so the
    // test goes on. Callers that can meet a missing control, such as the loop in the first test,
    // must skip it themselves.
    HWND control(HWND window, const std::string& name) {
        HWND found = findControl(window, name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // The captions of the label pairs, in order.
    std::vector<std::string> pairs(HWND window) {
        // Labels are numbered from 0 and read until the first missing number. Each pair adds two
        // captions: the configuration name, then the matched server or NoServer.
        std::vector<std::string> captions;
        for (int i = 0;; ++i) {
            HWND label = findControl(window, "ServerLabel" + std::to_string(i));
            if (!label) return captions;
            captions.push_back(windowText(label));
        }
    }
    // Matches the combo text exactly, including the trailing blank. The ASSERTs end only this
    // helper, so the calling test keeps running after a failure here.
    void chooseServer(HWND window, const std::string& entry) {
        HWND list = control(window, "ServerList");
        const std::vector<std::string> items = comboItems(list);
        const auto it = std::find(items.begin(), items.end(), entry);
        ASSERT_NE(it, items.end()) << entry;
        chooseComboItem(list, static_cast<int>(it - items.begin()));
        // Waits up to five seconds for the combo to report the new index before the caller goes on
        // to Apply.
        ASSERT_TRUE(eventually([&] { return comboIndex(list) == static_cast<int>(it - items.begin()); }, 5s));
    }
    // The server page counts as shown only when the panel, list and Apply are visible and Next is
    // hidden. Next and Apply share a place, so both must be checked.
    bool onServerPage(HWND window) {
        return isVisible(control(window, "Panel1")) && isVisible(control(window, "ServerList")) &&
               isVisible(control(window, "ApplyBtn")) && !isVisible(control(window, "NextBtn"));
    }
    void expectEndsWithoutBox() { EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0)); }
    // Screenshots are saved only when ZELVO_SCREENSHOTS names a folder, under the given file name.
    static void shot(HWND window, const char* name) {
        if (const char* shots = std::getenv("ZELVO_SCREENSHOTS")) saveScreenshot(window, std::filesystem::path(shots) / name);
    }

};

// With two configurations the choice page comes first and only the first is ticked. Work uses LF
// endings, extra blanks and a comment, to prove that an unticked file is not rewritten.
TEST_F(Switcher, TwoConfigurationsShowTheDesignedPagesAndMoveTheTickedOne) {
    writeBytes(config("Home.ovpn"), "client\r\nremote 192.0.2.10 1194\r\n");
    const std::string untouched = "client\nremote  192.0.2.5   443 tcp\n# mine";
    writeBytes(config("Work.ovpn"), untouched);
    HWND window = start();
    ASSERT_NE(window, nullptr);

    const RECT client = clientRectOf(window);
    EXPECT_EQ(client.right - client.left, 418);
    EXPECT_EQ(client.bottom - client.top, 294);
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_THICKFRAME);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_TRUE(style & WS_MAXIMIZEBOX);
    struct Expected {
        const char* name;
        const char* text;
        LONG left, top;
    };
    const Expected controls[] = {
        {"Label1", "Switch ZELVO server", 120, 40},
        {"ConfigListLabel", "Which configurations would you like this change to apply to?", 40, 112},
        {"ExitBtn", "Exit", 335, 261},
        {"NextBtn", "Next", 335, 230},
        {"CheckBox0", "Home", 100, 155},
        {"CheckBox1", "Work", 100, 175},
    };
    for (const Expected& expected : controls) {
        SCOPED_TRACE(expected.name);
        HWND c = control(window, expected.name);
        if (!c) continue;
        EXPECT_EQ(windowText(c), expected.text);
        EXPECT_EQ(placeOf(c).left, expected.left);
        EXPECT_EQ(placeOf(c).top, expected.top);
        EXPECT_TRUE(isVisible(c));
    }
    EXPECT_TRUE(isChecked(control(window, "CheckBox0")));
    EXPECT_FALSE(isChecked(control(window, "CheckBox1")));
    EXPECT_FALSE(isVisible(control(window, "ServerList")));
    EXPECT_FALSE(isVisible(control(window, "ApplyBtn")));
    EXPECT_FALSE(isVisible(control(window, "Panel1")));
    EXPECT_NE(findControl(window, "Image1"), nullptr);
    EXPECT_NE(findControl(window, "Image2"), nullptr);
    // Downloading the list must not leave a servers.txt in the switcher's folder.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "servers.txt"));
    // The list is fetched once, before Next is clicked: the request already exists on the choice
    // page.
    ASSERT_EQ(mirror->requests().size(), 1u);
    EXPECT_EQ(mirror->requests()[0].path, ServerListPath);
    shot(window, "switcher-choice.png");

    click(control(window, "NextBtn"));
    ASSERT_TRUE(eventually([&] { return onServerPage(window); }, 5s));
    EXPECT_EQ(windowText(control(window, "ConfigListLabel")), "Please choose the server that you wish to switch to");
    EXPECT_EQ(pairs(window), (std::vector<std::string>{"Home", "London 1 "}));
    EXPECT_EQ(placeOf(control(window, "ServerLabel0")).top, 220);
    EXPECT_EQ(placeOf(control(window, "ServerLabel1")).top, 235);
    EXPECT_EQ(placeOf(control(window, "ServerLabel0")).left, 35);
    EXPECT_TRUE(isVisible(control(window, "ServerLabel1")));
    EXPECT_FALSE(isVisible(control(window, "CheckBox0")));
    EXPECT_EQ(placeOf(control(window, "ApplyBtn")).top, 230);
    const RECT panel = placeOf(control(window, "Panel1"));
    EXPECT_EQ(panel.left, 8);
    EXPECT_EQ(panel.top, 131);
    EXPECT_EQ(panel.right - panel.left, 281);
    EXPECT_EQ(panel.bottom - panel.top, 145);
    EXPECT_EQ(windowText(control(window, "Label2")), "Previous Setting");
    EXPECT_EQ(chosenItem(window, "AccountRadio"), 0);
    HWND list = control(window, "ServerList");
    EXPECT_EQ(placeOf(list).left, 40);
    EXPECT_EQ(placeOf(list).top, 178);
    // Account type 0 lists the entries in file order without "UK Dedicated 7 ". The current server
    // is not preselected: the index stays -1.
    EXPECT_EQ(comboItems(list), (std::vector<std::string>{"London 1 ", "Paris ", "Short ", "Long "}));
    EXPECT_EQ(comboIndex(list), -1);
    chooseServer(window, "Paris ");
    shot(window, "switcher-servers.png");

    click(control(window, "ApplyBtn"));
    expectEndsWithoutBox();
    // Only the address changes: port 1194 and the CRLF endings stay.
    EXPECT_EQ(readBytes(config("Home.ovpn")), "client\r\nremote 192.0.2.5 1194\r\n");
    EXPECT_EQ(readBytes(config("Work.ovpn")), untouched) << "an unticked configuration stays byte for byte";
}

// With no configuration the server page shows at once with no pairs. Apply then exits and creates
// nothing in the configuration folder.
TEST_F(Switcher, WithoutConfigurationsApplyOnlyCloses) {
    HWND window = start();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(onServerPage(window));
    EXPECT_TRUE(pairs(window).empty());
    chooseServer(window, "London 1 ");
    click(control(window, "ApplyBtn"));
    expectEndsWithoutBox();
    EXPECT_TRUE(std::filesystem::is_empty(configDir()));
}

// A single configuration skips the choice page and creates no tick boxes at all.
TEST_F(Switcher, OneConfigurationGoesStraightToTheServerPage) {
    writeBytes(config("Only.ovpn"), "client\r\nremote 10.9.9.9 443 tcp\r\nremote-cert-tls server\r\n");
    HWND window = start();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(onServerPage(window));
    EXPECT_EQ(findControl(window, "CheckBox0"), nullptr);
    EXPECT_EQ(pairs(window), (std::vector<std::string>{"Only", NoServer}));
    chooseServer(window, "Long ");
    click(control(window, "ApplyBtn"));
    expectEndsWithoutBox();
    EXPECT_EQ(readBytes(config("Only.ovpn")), "client\r\nremote 11.2.3.4 443 tcp\r\nremote-cert-tls server\r\n");
}

TEST_F(Switcher, BothUntickedIsRefused) {
    writeBytes(config("a.ovpn"), "remote 192.0.2.10 1194\r\n");
    writeBytes(config("b.ovpn"), "remote 192.0.2.10 1194\r\n");
    HWND window = start();
    ASSERT_NE(window, nullptr);
    // Clicking the ticked CheckBox0 leaves neither box ticked.
    click(control(window, "CheckBox0"));
    ASSERT_TRUE(eventually([&] { return !isChecked(control(window, "CheckBox0")); }, 5s));
    click(control(window, "NextBtn"));
    // The refusal box has only OK. After it closes, no second box follows and the choice page
    // stays.
    HWND box = program->waitForMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(messageBoxHasButton(box, IDOK));
    EXPECT_FALSE(messageBoxHasButton(box, IDNO));
    EXPECT_EQ(messageBoxText(box), NoConfigChosen);
    answer(box, IDOK);
    EXPECT_TRUE(program->noMessageBoxFor(300ms));
    EXPECT_FALSE(onServerPage(window));
    EXPECT_TRUE(isVisible(control(window, "CheckBox1")));
    click(control(window, "ExitBtn"));
    expectEndsWithoutBox();
    EXPECT_EQ(readBytes(config("a.ovpn")), "remote 192.0.2.10 1194\r\n");
}

// Six tick boxes fit the designed window; the seventh, at 155 + 6 * 20, adds one 20-pixel step.
TEST_F(Switcher, SevenConfigurationsGrowTheWindowByTwenty) {
    for (int i = 0; i < 7; ++i) writeBytes(config("c" + std::to_string(i) + ".ovpn"), "client\r\n");
    HWND window = start();
    ASSERT_NE(window, nullptr);
    const RECT client = clientRectOf(window);
    EXPECT_EQ(client.bottom - client.top, 294 + 20);
    EXPECT_EQ(placeOf(control(window, "CheckBox6")).top, 155 + 120);
    // The buttons and the panel of the hidden server page move down by the same 20 pixels.
    EXPECT_EQ(placeOf(control(window, "NextBtn")).top, 230 + 20);
    EXPECT_EQ(placeOf(control(window, "ExitBtn")).top, 261 + 20);
    EXPECT_EQ(placeOf(control(window, "ApplyBtn")).top, 230 + 20);
    const RECT panel = placeOf(control(window, "Panel1"));
    EXPECT_EQ(panel.bottom - panel.top, 145 + 20);
}

// Each remote line gives a pair, so a gives two and the ticked b one.
TEST_F(Switcher, ThreeRemoteLinesOverTwoFilesGrowTheServerPageByThirtyFive) {
    writeBytes(config("a.ovpn"), "remote 192.0.2.10 1194\r\nremote 1.2.3.4 443\r\n");
    writeBytes(config("b.ovpn"), "proto udp\r\nremote 192.0.2.99 1194\r\n");
    HWND window = start();
    ASSERT_NE(window, nullptr);
    click(control(window, "CheckBox1"));
    ASSERT_TRUE(eventually([&] { return isChecked(control(window, "CheckBox1")); }, 5s));
    click(control(window, "NextBtn"));
    ASSERT_TRUE(eventually([&] { return onServerPage(window); }, 5s));
    EXPECT_EQ(pairs(window), (std::vector<std::string>{"a", "London 1 ", "a", "Long ", "b", NoServer}));
    // Pairs are 35 pixels apart: the third starts at 220 + 2 * 35 = 290. Two fit the design, so
    // the third grows the window by 35.
    EXPECT_EQ(placeOf(control(window, "ServerLabel4")).top, 290);
    EXPECT_EQ(placeOf(control(window, "ServerLabel5")).top, 305);
    const RECT client = clientRectOf(window);
    EXPECT_EQ(client.bottom - client.top, 294 + 35);
    EXPECT_EQ(placeOf(control(window, "ExitBtn")).top, 261 + 35);
    EXPECT_EQ(placeOf(control(window, "ApplyBtn")).top, 230 + 35);
    const RECT panel = placeOf(control(window, "Panel1"));
    EXPECT_EQ(panel.bottom - panel.top, 145 + 35);
}

TEST_F(Switcher, TheAccountTypeRefillsTheServerBox) {
    writeBytes(config("a.ovpn"), "remote 192.0.2.10 1194\r\n");
    HWND window = start();
    ASSERT_NE(window, nullptr);
    chooseServer(window, "Paris ");
    // Account type 1 refills the combo with only "UK Dedicated 7 " and drops the earlier choice.
    // Switching back restores the four entries, still with nothing chosen.
    chooseItem(window, "AccountRadio", 1);
    HWND list = control(window, "ServerList");
    ASSERT_TRUE(eventually([&] { return comboItems(list) == std::vector<std::string>{"UK Dedicated 7 "}; }, 5s));
    EXPECT_EQ(comboIndex(list), -1);
    chooseItem(window, "AccountRadio", 0);
    ASSERT_TRUE(eventually([&] { return comboItems(list).size() == 4; }, 5s));
    EXPECT_EQ(comboIndex(list), -1);
}

TEST_F(Switcher, ApplyWithoutAServerAsksThenProceeds) {
    // The remote line has two blanks before the port, and "verb 3" has no line end.
    writeBytes(config("a.ovpn"), "client\r\nremote 192.0.2.10  1194\r\nverb 3");
    HWND window = start();
    ASSERT_NE(window, nullptr);
    click(control(window, "ApplyBtn"));
    // After OK, the program keeps running and the file is untouched.
    EXPECT_EQ(answerNextBox(*program, IDOK), NoServerChosen);
    EXPECT_TRUE(program->noMessageBoxFor(300ms));
    EXPECT_TRUE(program->running());
    EXPECT_EQ(readBytes(config("a.ovpn")), "client\r\nremote 192.0.2.10  1194\r\nverb 3");
    chooseItem(window, "AccountRadio", 1);
    chooseServer(window, "UK Dedicated 7 ");
    click(control(window, "ApplyBtn"));
    expectEndsWithoutBox();
    // The rewrite gives the remote line single blanks and ends the last line with CRLF.
    EXPECT_EQ(readBytes(config("a.ovpn")), "client\r\nremote 192.0.2.77 1194\r\nverb 3\r\n");
}

TEST_F(Switcher, AMirrorDownOrAnswering404LeavesNoServer) {
    // The first pass stops the mirror. The second puts a new server on the same port that answers
    // every request with 404.
    for (bool down : {true, false}) {
        SCOPED_TRACE(down ? "down" : "404");
        if (down) mirror->stop();
        else {
            mirror = std::make_unique<testsupport::HttpServer>(ThirdMirrorPort);
            mirror->answerEverythingWith(404, "<html>Not Found</html>");
        }
        writeBytes(config("a.ovpn"), "remote 192.0.2.10 1194\r\nremote 192.0.2.5 443\r\n");
        HWND window = start();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(comboItems(control(window, "ServerList")).empty());
        // Without a list every remote line pairs with NoServer, and Apply refuses as if nothing
        // were chosen.
        EXPECT_EQ(pairs(window), (std::vector<std::string>{"a", NoServer, "a", NoServer}));
        click(control(window, "ApplyBtn"));
        EXPECT_EQ(answerNextBox(*program, IDOK), NoServerChosen);
        click(control(window, "ExitBtn"));
        expectEndsWithoutBox();
        EXPECT_EQ(readBytes(config("a.ovpn")), "remote 192.0.2.10 1194\r\nremote 192.0.2.5 443\r\n");
        EXPECT_FALSE(std::filesystem::exists(folder.path() / "servers.txt"));
    }
}

}  // namespace
}  // namespace e2e
