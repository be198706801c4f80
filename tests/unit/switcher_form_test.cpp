/*
 * These tests exercise the server switcher window against fake services. The fixture marks the
 * system as WOW64, stores config_dir under the 64-bit registry view, creates that folder and
 * serves the server list. Starting reads the list from memory and lists the .ovpn files as tick
 * boxes with the first one ticked. Next then builds a server page with a name label and a server
 * label for each remote line of each ticked configuration. Apply rewrites those remote lines to
 * the chosen server's address and closes the window. Tests that must change the environment before
 * the window exists build their own fake, application and window.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "switcher/form.h"
#include "tests/fakes/fake_services.h"
#include "zelvo_settings.h"

namespace {

using fakes::FakePrompts;
using platform::RegistryView;

const std::string ConfigDir = "C:\\Program Files\\OpenVPN\\config";
const std::string Start = "C:\\Users\\me\\Tools";
const std::string ListUrl = std::string(settings::ThirdMirror) + "serverlist/zelvoservers.txt";
const std::string ServerListText =
    "London 1 = 192.0.2.10\r\n"
    "Paris = 192.0.2.5\r\n"
    "UK Dedicated 7 = 192.0.2.77\r\n"
    "Short = 1.2.3.4\r\n";
const std::string NoServer = "No valid server has been chosen for this configuration";
const std::string NoConfigChosen = "You have not chosen a configuration to change";
const std::string NoServerChosen = "You have not chosen a server to switch to";

// Joins a file name onto the configuration folder taken from the registry.
std::string config(const std::string& name) { return ConfigDir + "\\" + name; }

// The switcher on a 64-bit PC with fakes: OpenVPN registered, the server list on the third mirror.
class SwitcherForm : public ::testing::Test {
protected:
    SwitcherForm() {
        // WOW64 together with a value under the 64-bit view is what lets start-up find the
        // configuration folder. Without the value the tool reports that nothing is installed.
        fake.system.wow64 = true;
        fake.setCurrentDirectory(Start);
        fake.registry.setValue(RegistryView::Wide64, "\\SOFTWARE\\OpenVPN\\", "config_dir", ConfigDir);
        fake.files.addFolder(ConfigDir);
        fake.internet.serve(ListUrl, ServerListText);
    }
    void start() { application.start(form); }
    // Configurations named a.ovpn, b.ovpn, ... each with one remote line.
    void makeConfigs(int count) {
        for (int i = 0; i < count; ++i)
            fake.files.putLines(config(std::string(1, static_cast<char>('a' + i)) + ".ovpn"),
                                {"client", "remote 192.0.2.10 1194"});
    }
    std::vector<std::string> labelCaptions() const {
        std::vector<std::string> captions;
        for (const auto& label : form.serverLabels()) captions.push_back(label->caption());
        return captions;
    }
    std::vector<int> labelTops() const {
        std::vector<int> tops;
        for (const auto& label : form.serverLabels()) tops.push_back(label->top());
        return tops;
    }
    bool wroteAnything() const {
        // Any log entry that begins with "write " counts; rfind at position 0 is a prefix test.
        return std::any_of(fake.files.log.begin(), fake.files.log.end(),
                           [](const std::string& entry) { return entry.rfind("write ", 0) == 0; });
    }
    void choose(const std::string& entry) {
        const auto& items = form.ServerList.items();
        // Entries are matched by exact text, trailing space included. The assertion stops the
        // helper if the entry is not offered, and peerSelected then picks it by index as a user
        // would.
        const auto it = std::find(items.begin(), items.end(), entry);
        ASSERT_NE(it, items.end()) << entry;
        form.ServerList.peerSelected(static_cast<int>(it - items.begin()));
    }
    bool onServerPage() const {
        // The server page means the panel, server list and Apply are all visible and Next is
        // hidden.
        return form.Panel1.visible() && form.ServerList.visible() && form.ApplyBtn.visible() && !form.NextBtn.visible();
    }

    fakes::FakeServices fake;
    platform::Services services = fake.services();
    ui::Application application{fake.prompts};
    // The window is built from services and application, which are declared above it and so are
    // already initialised.
    switcher::TForm1 form{application, services};
};

TEST_F(SwitcherForm, StartsWithTheServerListOfTheThirdMirrorAndTheConfigurationPage) {
    makeConfigs(2);
    start();
    EXPECT_FALSE(application.terminated());
    EXPECT_EQ(form.caption(), "Server Change");
    EXPECT_EQ(application.hintHidePause(), 20000);
    EXPECT_EQ(form.Image2.hint(), "\r   Click here to open a Support Ticket with ZELVO   \r");
    EXPECT_EQ(fake.internet.openedUrls, std::vector<std::string>{ListUrl});
    EXPECT_EQ(fake.system.sleeps, std::vector<unsigned>{600});
    // The list never lands on disk as servers.txt in the start folder.
    EXPECT_FALSE(fake.files.has(Start + "\\servers.txt"));
    EXPECT_EQ(form.ServerLines,
              (std::vector<std::string>{"London 1 = 192.0.2.10", "Paris = 192.0.2.5", "UK Dedicated 7 = 192.0.2.77",
                                        "Short = 1.2.3.4"}));
    EXPECT_EQ(form.ConfigNames, (std::vector<std::string>{"a.ovpn", "b.ovpn"}));
    // One flag per configuration, in file order, with only the first ticked at start.
    EXPECT_EQ(form.ConfigChosen, (std::vector<int>{1, 0}));

    EXPECT_EQ(form.ConfigListLabel.caption(), "Which configurations would you like this change to apply to?");
    ASSERT_EQ(form.CheckBoxArray.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const ui::CheckBox& box = *form.CheckBoxArray[i];
        EXPECT_EQ(box.caption(), std::string(1, static_cast<char>('a' + i)));
        EXPECT_EQ(box.left(), 100);
        // Box i sits at top 155 + 20*i and carries tag i + 1, so the second box's tag is 2.
        EXPECT_EQ(box.top(), 155 + 20 * i);
        EXPECT_EQ(box.width(), 90);
        EXPECT_EQ(box.tag(), i + 1);
        EXPECT_EQ(box.checked(), i == 0);
    }
    EXPECT_FALSE(form.ServerList.visible());
    EXPECT_FALSE(form.Panel1.visible());
    EXPECT_FALSE(form.ApplyBtn.visible());
    EXPECT_TRUE(form.NextBtn.visible());
    EXPECT_EQ(form.clientHeight(), 294);
    EXPECT_TRUE(fake.prompts.prompts.empty());
}

TEST_F(SwitcherForm, WithoutOpenVpnTellsTheUserAndEndsBeforeAnyDownload) {
    fake.registry = fakes::FakeRegistry{};
    start();
    EXPECT_EQ(fake.prompts.texts(FakePrompts::Kind::Info),
              std::vector<std::string>{"No version of OpenVPN found on your device. Please install OpenVPN from ZELVO."});
    EXPECT_TRUE(application.terminated());
    EXPECT_FALSE(form.shown());
    EXPECT_TRUE(fake.internet.openedUrls.empty());
}

TEST_F(SwitcherForm, TickingRecordsTheChoiceAndNextNeedsOne) {
    makeConfigs(3);
    start();
    // A click toggles one flag: ticking the third box sets its flag, and the next two clicks leave
    // none ticked, so Next refuses.
    form.CheckBoxArray[2]->click();
    EXPECT_EQ(form.ConfigChosen, (std::vector<int>{1, 0, 1}));
    form.CheckBoxArray[0]->click();
    form.CheckBoxArray[2]->click();
    EXPECT_EQ(form.ConfigChosen, (std::vector<int>{0, 0, 0}));
    form.NextBtn.click();
    EXPECT_EQ(fake.prompts.texts(FakePrompts::Kind::Info), std::vector<std::string>{NoConfigChosen});
    EXPECT_FALSE(onServerPage());
    EXPECT_TRUE(form.NextBtn.visible());

    form.CheckBoxArray[1]->click();
    form.NextBtn.click();
    EXPECT_TRUE(onServerPage());
    EXPECT_EQ(labelCaptions(), (std::vector<std::string>{"b", "London 1 "}));
}

TEST_F(SwitcherForm, FromTheSeventhBoxTheWindowGrowsTwentyABox) {
    struct Case {
        int boxes;
        int growth;
    };
    // Up to six boxes the designed window fits. Each box beyond six adds 20, so 8 boxes add 40:
    // height 334, Next at 270, Exit at 301, panel height 185, and the last box at top 295.
    for (const Case c : {Case{6, 0}, Case{7, 20}, Case{8, 40}}) {
        SCOPED_TRACE(c.boxes);
        // Built locally so the count of files is set before the window exists; no list is served,
        // which the box layout does not need.
        fakes::FakeServices local;
        local.system.wow64 = true;
        local.registry.setValue(RegistryView::Wide64, "\\SOFTWARE\\OpenVPN\\", "config_dir", ConfigDir);
        for (int i = 0; i < c.boxes; ++i) local.files.putLines(config("c" + std::to_string(i) + ".ovpn"), {"client"});
        platform::Services s = local.services();
        ui::Application app{local.prompts};
        switcher::TForm1 f{app, s};
        app.start(f);
        ASSERT_EQ(f.CheckBoxArray.size(), static_cast<std::size_t>(c.boxes));
        EXPECT_EQ(f.CheckBoxArray.back()->top(), 155 + 20 * (c.boxes - 1));
        EXPECT_EQ(f.clientHeight(), 294 + c.growth);
        EXPECT_EQ(f.clientWidth(), 418);
        EXPECT_EQ(f.NextBtn.top(), 230 + c.growth);
        EXPECT_EQ(f.ExitBtn.top(), 261 + c.growth);
        EXPECT_EQ(f.ApplyBtn.top(), 230 + c.growth);
        EXPECT_EQ(f.Panel1.height(), 145 + c.growth);
        EXPECT_EQ(f.Panel1.top(), 131);
    }
}

TEST_F(SwitcherForm, FromTheThirdPairTheWindowGrowsThirtyFiveAPair) {
    struct Case {
        int pairs;
        int growth;
    };
    // Pairs sit at 220 + 35k for the name and 235 + 35k for the server. Each pair beyond two adds
    // 35, so 4 pairs add 70 and the height becomes 364.
    for (const Case c : {Case{2, 0}, Case{3, 35}, Case{4, 70}}) {
        SCOPED_TRACE(c.pairs);
        fakes::FakeServices local;
        local.system.wow64 = true;
        local.registry.setValue(RegistryView::Wide64, "\\SOFTWARE\\OpenVPN\\", "config_dir", ConfigDir);
        local.internet.serve(ListUrl, ServerListText);
        // One configuration, so the server page comes at once; one remote line per pair.
        std::vector<std::string> lines = {"client"};
        for (int i = 0; i < c.pairs; ++i) lines.push_back("remote 192.0.2.10 " + std::to_string(1194 + i));
        local.files.putLines(config("one.ovpn"), lines);
        platform::Services s = local.services();
        ui::Application app{local.prompts};
        switcher::TForm1 f{app, s};
        app.start(f);
        ASSERT_EQ(f.serverLabels().size(), static_cast<std::size_t>(2 * c.pairs));
        for (int k = 0; k < c.pairs; ++k) {
            const ui::Label& name = *f.serverLabels()[2 * k];
            const ui::Label& server = *f.serverLabels()[2 * k + 1];
            EXPECT_EQ(name.left(), 35);
            EXPECT_EQ(name.top(), 220 + 35 * k);
            EXPECT_EQ(server.top(), 235 + 35 * k);
            EXPECT_EQ(name.caption(), "one");
            EXPECT_EQ(server.caption(), "London 1 ");
        }
        EXPECT_EQ(f.clientHeight(), 294 + c.growth);
        EXPECT_EQ(f.NextBtn.top(), 230 + c.growth);
        EXPECT_EQ(f.ExitBtn.top(), 261 + c.growth);
        EXPECT_EQ(f.ApplyBtn.top(), 230 + c.growth);
        EXPECT_EQ(f.Panel1.height(), 145 + c.growth);
    }
}

TEST_F(SwitcherForm, TheServerPageShowsAPairPerRemoteLineOfTheTickedConfigurations) {
    fake.files.putLines(config("first.ovpn"), {"client", "remote 192.0.2.5 1194", "remote-cert-tls server",
                                               "remote 192.0.2.99 443 tcp"});
    fake.files.putLines(config("second.ovpn"), {"client", "proto udp"});
    fake.files.putLines(config("third.ovpn"), {"remote 1.2.3.4 1194"});
    start();
    form.CheckBoxArray[2]->click();
    form.NextBtn.click();
    EXPECT_EQ(labelCaptions(), (std::vector<std::string>{"first", "Paris ", "first", NoServer, "third", "Short "}));
    EXPECT_EQ(labelTops(), (std::vector<int>{220, 235, 255, 270, 290, 305}));
    EXPECT_EQ(form.clientHeight(), 294 + 35);
    EXPECT_EQ(form.ConfigListLabel.caption(), "Please choose the server that you wish to switch to");
    EXPECT_TRUE(onServerPage());
    for (const auto& box : form.CheckBoxArray) EXPECT_FALSE(box->visible()) << "covered by the panel";
    EXPECT_EQ(form.ServerList.items(), (std::vector<std::string>{"London 1 ", "Paris ", "Short "}));
    // No server is preselected: index -1, empty text and the hint shown.
    EXPECT_EQ(form.ServerList.itemIndex(), -1);
    EXPECT_EQ(form.ServerList.text(), "");
    EXPECT_EQ(form.ServerList.textHint(), "Please choose new server");
}

TEST_F(SwitcherForm, TheAccountTypeRefillsTheBoxAndClearsTheChoice) {
    // The Dedicated choice lists only the dedicated entries shown below; changing the account type
    // refills the box and drops the earlier choice. Dedicated Leader is offered under neither
    // type.
    fake.internet.serve(ListUrl, ServerListText + "Dedicated Leader = 192.0.2.98\r\nParis Dedicated 2 = 192.0.2.78\r\n");
    makeConfigs(1);
    start();
    EXPECT_EQ(form.AccountRadio.items(), (std::vector<std::string>{"Shared", "Dedicated"}));
    EXPECT_EQ(form.AccountRadio.itemIndex(), 0);
    choose("Paris ");
    form.AccountRadio.setItemIndex(1);
    EXPECT_EQ(form.ServerList.items(), (std::vector<std::string>{"UK Dedicated 7 ", "Paris Dedicated 2 "}));
    EXPECT_EQ(form.ServerList.itemIndex(), -1);
    form.AccountRadio.setItemIndex(0);
    EXPECT_EQ(form.ServerList.items(), (std::vector<std::string>{"London 1 ", "Paris ", "Short "}));
}

TEST_F(SwitcherForm, ApplyRewritesEveryRemoteLineAndNothingElse) {
    // Lines that start with lowercase "remote" followed by a space or tab, even when indented, get
    // the new address. Extra spaces before the port shrink to one, and a line with no port keeps
    // none. REMOTE, remote-cert-tls and commented lines stay as they are. A bare LF line end
    // becomes CRLF, and the last line gains one.
    fake.files.put(config("moved.ovpn"), "client\r\nremote 192.0.2.7 1194\r\nremote 192.0.2.7 443 tcp\r\n"
                                         "remote 192.0.2.7     8008\r\nremote 192.0.2.7\r\nremote-cert-tls server\r\n"
                                         "REMOTE 192.0.2.7 1194\r\n remote 192.0.2.7 1194\r\n"
                                         "remote\t192.0.2.7 1194\r\n"
                                         "# remote 192.0.2.7 1194\n\r\nverb 3");
    start();
    choose("Paris ");
    form.ApplyBtn.click();
    EXPECT_EQ(fake.files.bytes(config("moved.ovpn")),
              "client\r\nremote 192.0.2.5 1194\r\nremote 192.0.2.5 443 tcp\r\nremote 192.0.2.5 8008\r\n"
              "remote 192.0.2.5\r\nremote-cert-tls server\r\nREMOTE 192.0.2.7 1194\r\n remote 192.0.2.5 1194\r\n"
              "remote\t192.0.2.5 1194\r\n"
              "# remote 192.0.2.7 1194\r\n\r\nverb 3\r\n");
    // Apply closes the window, ends the application and frees the tick boxes without any box
    // shown.
    EXPECT_TRUE(form.closed());
    EXPECT_TRUE(application.terminated());
    EXPECT_TRUE(form.CheckBoxArray.empty());
    EXPECT_TRUE(fake.prompts.prompts.empty());
}

// Remote lines written with a tab or indented are OpenVPN's remote lines too: each gets its pair.
TEST_F(SwitcherForm, TheServerPageShowsRemoteLinesWrittenWithTabsOrIndented) {
    // The tab-separated and indented lines each give a pair, while uppercase REMOTE gives none.
    fake.files.putLines(config("a.ovpn"), {"client", "remote\t192.0.2.5 1194", "  remote 1.2.3.4 443", "REMOTE 192.0.2.10"});
    start();
    EXPECT_EQ(labelCaptions(), (std::vector<std::string>{"a", "Paris ", "a", "Short "}));
}

// The page reads a configuration as Apply does: a remote line behind a UTF-8 mark is one, and a
// file that is not text (Apply names it and leaves it) shows no server.
TEST_F(SwitcherForm, TheServerPageReadsAConfigurationAsApplyDoes) {
    fake.files.put(config("marked.ovpn"), "\xEF\xBB\xBFremote 192.0.2.5 1194\r\n");
    // The explicit length keeps the embedded NUL bytes that make this file not text.
    fake.files.put(config("nul.ovpn"), std::string("client\r\nremote 1.2.3.4 1194\r\n\0", 31));
    start();
    // Boxes follow file order, so index 1 is nul.ovpn. It adds no pair, leaving only
    // marked.ovpn's.
    form.CheckBoxArray[1]->click();  // the first is ticked from the start
    form.NextBtn.click();
    EXPECT_EQ(labelCaptions(), (std::vector<std::string>{"marked", "Paris "}));
}

// A ticked configuration deleted before Apply is named and skipped; the others are still moved,
// and the tool closes.
TEST_F(SwitcherForm, ATickedConfigurationGoneBeforeApplyIsNamedAndSkipped) {
    fake.files.putLines(config("a.ovpn"), {"remote 192.0.2.7 1194"});
    fake.files.putLines(config("b.ovpn"), {"remote 192.0.2.8 1194"});
    start();
    form.CheckBoxArray[1]->click();
    form.NextBtn.click();
    choose("Paris ");
    // remove reports whether the file existed. The removal happens after the page is built, so
    // Apply meets a ticked file that is gone.
    ASSERT_TRUE(fake.files.remove(config("a.ovpn")));
    form.ApplyBtn.click();
    EXPECT_TRUE(fake.prompts.texts(FakePrompts::Kind::Error).empty());
    EXPECT_EQ(fake.prompts.texts(FakePrompts::Kind::Info),
              std::vector<std::string>{"The configuration " + config("a.ovpn") +
                                       " is no longer there (another program may have moved or deleted it), so it "
                                       "was skipped."});
    // Apply never creates it again.
    EXPECT_FALSE(fake.files.has(config("a.ovpn"))) << "never made again";
    EXPECT_EQ(fake.files.bytes(config("b.ovpn")), "remote 192.0.2.5 1194\r\n");
    EXPECT_TRUE(form.closed());
}

// A carriage return alone runs a configuration's lines into one, where no remote line can be
// found: Apply names the file and leaves it byte for byte, instead of closing as if it were moved.
TEST_F(SwitcherForm, AConfigurationWithCarriageReturnLineEndsIsNamedAndTheOtherIsMoved) {
    // One file uses CR-only line ends throughout, and the other has one lone CR inside CRLF lines.
    // Both are named in an information box and left byte for byte, b.ovpn is still rewritten and
    // the window closes.
    for (const std::string& bytes : {std::string("client\rremote 192.0.2.7 1194\r"),
                                     std::string("client\r\nremote 192.0.2.7 1194\rverb 3\r\n")}) {
        SCOPED_TRACE(bytes);
        fakes::FakeServices local;
        local.system.wow64 = true;
        local.setCurrentDirectory(Start);
        local.registry.setValue(RegistryView::Wide64, "\\SOFTWARE\\OpenVPN\\", "config_dir", ConfigDir);
        local.files.addFolder(ConfigDir);
        local.internet.serve(ListUrl, ServerListText);
        local.files.put(config("a.ovpn"), bytes);
        local.files.putLines(config("b.ovpn"), {"remote 192.0.2.8 1194"});
        platform::Services services = local.services();
        ui::Application app{local.prompts};
        switcher::TForm1 f{app, services};
        app.start(f);
        f.CheckBoxArray[1]->click();
        f.NextBtn.click();
        const auto& items = f.ServerList.items();
        const auto it = std::find(items.begin(), items.end(), "Paris ");
        ASSERT_NE(it, items.end());
        f.ServerList.peerSelected(static_cast<int>(it - items.begin()));
        f.ApplyBtn.click();
        EXPECT_TRUE(local.prompts.texts(FakePrompts::Kind::Error).empty());
        EXPECT_EQ(local.prompts.texts(FakePrompts::Kind::Info),
                  std::vector<std::string>{"The configuration a.ovpn has line ends this tool cannot read (a line ends "
                                           "with a carriage return alone), so it was left as it was. Please save it "
                                           "with Windows line ends (for example with Notepad), then try again."});
        EXPECT_EQ(local.files.bytes(config("a.ovpn")), bytes);
        EXPECT_EQ(local.files.bytes(config("b.ovpn")), "remote 192.0.2.5 1194\r\n");
        EXPECT_TRUE(f.closed());
    }
}

TEST_F(SwitcherForm, ApplyMovesOnlyTheTickedConfigurationsToTheLastMatchingLine) {
    // Both list lines contain "London 1 ". The test's expectation is that the later line supplies
    // the address, so choosing "London 1 " writes 192.0.2.30.
    fake.internet.serve(ListUrl, "London 1 = 192.0.2.10\r\nNorth London 1 = 192.0.2.30\r\n");
    fake.files.putLines(config("a.ovpn"), {"remote 192.0.2.7 1194"});
    fake.files.put(config("b.ovpn"), "remote 192.0.2.8 80\nno line end");
    fake.files.putLines(config("c.ovpn"), {"remote 192.0.2.9 443", "remote 192.0.2.9 1194"});
    start();
    // b.ovpn is left unticked and then made unreadable after start, so any read of it during Apply
    // would show.
    fake.files.refuseRead(config("b.ovpn"));
    form.CheckBoxArray[2]->click();
    form.NextBtn.click();
    choose("London 1 ");
    form.ApplyBtn.click();
    EXPECT_EQ(fake.files.bytes(config("a.ovpn")), "remote 192.0.2.30 1194\r\n");
    EXPECT_EQ(fake.files.bytes(config("b.ovpn")), "remote 192.0.2.8 80\nno line end") << "never opened";
    EXPECT_EQ(fake.files.bytes(config("c.ovpn")), "remote 192.0.2.30 443\r\nremote 192.0.2.30 1194\r\n");
    EXPECT_TRUE(form.closed());
}

// Apply with nothing chosen asks for a server, writes nothing and keeps the page. The second
// Apply, after Short is chosen, rewrites the remote line to 1.2.3.4.
TEST_F(SwitcherForm, ApplyWithoutAServerAsksForOneAndThenProceeds) {
    makeConfigs(1);
    start();
    form.ApplyBtn.click();
    EXPECT_EQ(fake.prompts.texts(FakePrompts::Kind::Info), std::vector<std::string>{NoServerChosen});
    EXPECT_FALSE(form.closed());
    EXPECT_TRUE(onServerPage());
    EXPECT_FALSE(wroteAnything());
    choose("Short ");
    form.ApplyBtn.click();
    EXPECT_TRUE(form.closed());
    EXPECT_EQ(fake.files.bytes(config("a.ovpn")), "client\r\nremote 1.2.3.4 1194\r\n");
}

// With no configuration files, ConfigChosen still holds one ticked flag, and the server page shows
// at once with no pairs. Apply then closes without writing.
TEST_F(SwitcherForm, WithoutConfigurationsTheServerPageComesAtOnceAndApplyOnlyCloses) {
    start();
    EXPECT_TRUE(onServerPage());
    EXPECT_TRUE(form.CheckBoxArray.empty());
    EXPECT_TRUE(form.serverLabels().empty());
    EXPECT_EQ(form.ConfigChosen, std::vector<int>{1});
    choose("London 1 ");
    form.ApplyBtn.click();
    EXPECT_TRUE(form.closed());
    EXPECT_FALSE(wroteAnything());
    EXPECT_TRUE(fake.prompts.prompts.empty());
}

TEST_F(SwitcherForm, AMirrorThatFailsLeavesNoServerToChoose) {
    // Status 404 serves an error page, while 0 serves nothing at that address. Either way there is
    // no list, both pairs read NoServer, and Apply only asks for a server.
    for (int status : {404, 0}) {
        SCOPED_TRACE(status);
        fakes::FakeServices local;
        local.system.wow64 = true;
        local.registry.setValue(RegistryView::Wide64, "\\SOFTWARE\\OpenVPN\\", "config_dir", ConfigDir);
        if (status) local.internet.serve(ListUrl, "<html>Not Found</html>", status);
        local.files.putLines(config("a.ovpn"), {"remote 192.0.2.10 1194", "remote 192.0.2.5 443"});
        platform::Services s = local.services();
        ui::Application app{local.prompts};
        switcher::TForm1 f{app, s};
        app.start(f);
        EXPECT_TRUE(f.ServerLines.empty());
        EXPECT_TRUE(f.ServerList.items().empty());
        ASSERT_EQ(f.serverLabels().size(), 4u);
        EXPECT_EQ(f.serverLabels()[1]->caption(), NoServer);
        EXPECT_EQ(f.serverLabels()[3]->caption(), NoServer);
        f.ApplyBtn.click();
        EXPECT_EQ(local.prompts.texts(FakePrompts::Kind::Info), std::vector<std::string>{NoServerChosen});
        EXPECT_FALSE(f.closed());
        EXPECT_EQ(local.files.bytes(config("a.ovpn")), "remote 192.0.2.10 1194\r\nremote 192.0.2.5 443\r\n");
    }
}

// The list is read from memory: a servers.txt of the user's in the start folder is neither read,
// nor overwritten, nor deleted.
TEST_F(SwitcherForm, AServersTxtInTheStartFolderIsTheUsersAndStaysUntouched) {
    makeConfigs(2);
    fake.files.put(Start + "\\servers.txt", "my own notes\r\n");
    // The file refuses reading, so any attempt to read it would be visible; the log also has no
    // entry naming it.
    fake.files.refuseRead(Start + "\\servers.txt");
    start();
    EXPECT_TRUE(fake.prompts.prompts.empty());
    EXPECT_EQ(fake.files.bytes(Start + "\\servers.txt"), "my own notes\r\n");
    EXPECT_TRUE(std::none_of(fake.files.log.begin(), fake.files.log.end(),
                             [](const std::string& entry) { return entry.find("servers.txt") != std::string::npos; }));
    EXPECT_EQ(form.ServerLines.size(), 4u);
    EXPECT_EQ(form.CheckBoxArray.size(), 2u);
}

// A list beyond 1 MiB, one cut short, one cancelled in the progress window: no list, as when the
// mirror is down.
TEST_F(SwitcherForm, AListTooLongCutShortOrCancelledIsNoList) {
    std::string huge;
    while (huge.size() <= 1024 * 1024) huge += "Paris " + std::to_string(huge.size()) + " = 192.0.2.5\r\n";
    struct Case {
        const char* name;
        std::string list;
        int failingRead;
        bool cancel;
    };
    const Case cases[] = {
        {"beyond 1 MiB", huge, 0, false},
        {"cut short", ServerListText, 1, false},
        {"cancelled", ServerListText, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes::FakeServices local;
        local.system.wow64 = true;
        local.registry.setValue(RegistryView::Wide64, "\\SOFTWARE\\OpenVPN\\", "config_dir", ConfigDir);
        local.internet.serve(ListUrl, c.list);
        local.internet.failRead(ListUrl, c.failingRead);
        local.files.putLines(config("a.ovpn"), {"remote 192.0.2.5 1194"});
        platform::Services s = local.services();
        ui::Application app{local.prompts};
        switcher::TForm1 f{app, s};
        // Every address opened triggers Cancel in the progress window while that download is
        // running.
        if (c.cancel) local.internet.onOpenUrl = [&](const std::string&) { f.DownloadProgress.CancelBtn.click(); };
        app.start(f);
        EXPECT_TRUE(f.ServerLines.empty());
        EXPECT_TRUE(f.ServerList.items().empty());
        ASSERT_EQ(f.serverLabels().size(), 2u);
        EXPECT_EQ(f.serverLabels()[1]->caption(), NoServer);
        EXPECT_TRUE(local.prompts.prompts.empty());
        EXPECT_TRUE(local.files.log.empty());
    }
}

// A configuration another program holds is named in a box before anything of the server page is
// built; with it readable again, Next builds the page once, at the height of its own pairs.
TEST_F(SwitcherForm, AConfigurationThatCannotBeReadIsNamedAndLeavesThePageAsItWas) {
    // a.ovpn has three remote lines and b.ovpn has one. b is ticked, then made unreadable before
    // Next, so the box names b with its sharing-violation text and no part of the server page is
    // built.
    fake.files.putLines(config("a.ovpn"), {"remote 192.0.2.10 1194", "remote 192.0.2.10 443", "remote 192.0.2.10 80"});
    fake.files.putLines(config("b.ovpn"), {"remote 192.0.2.5 1194"});
    start();
    form.CheckBoxArray[1]->click();
    fake.files.refuseRead(config("b.ovpn"));
    form.NextBtn.click();
    EXPECT_EQ(fake.prompts.texts(FakePrompts::Kind::Info),
              std::vector<std::string>{config("b.ovpn") + " could not be read: another program is using it. Please "
                                                           "close that program, then try again. (I/O error 32: Sharing "
                                                           "violation.)"});
    EXPECT_TRUE(fake.prompts.texts(FakePrompts::Kind::Error).empty());
    EXPECT_FALSE(onServerPage());
    EXPECT_TRUE(form.NextBtn.visible());
    EXPECT_TRUE(labelCaptions().empty());
    EXPECT_TRUE(form.ServerList.items().empty());
    EXPECT_EQ(form.ConfigListLabel.caption(), "Which configurations would you like this change to apply to?");
    EXPECT_EQ(form.clientHeight(), 294);
    EXPECT_EQ(form.ExitBtn.top(), 261);

    fakes::FakeFiles& files = fake.files;
    const std::string b = *files.bytes(config("b.ovpn"));
    const std::string a = *files.bytes(config("a.ovpn"));
    // A fresh FakeFiles drops the read refusal. The bytes are copied out first and put back, and
    // the current folder is set again.
    files = fakes::FakeFiles{};
    files.currentFolder = Start;
    files.put(config("a.ovpn"), a);
    files.put(config("b.ovpn"), b);
    form.NextBtn.click();
    EXPECT_TRUE(onServerPage());
    EXPECT_EQ(labelCaptions(), (std::vector<std::string>{"a", "London 1 ", "a", "London 1 ", "a", "London 1 ", "b", "Paris "}));
    // Four pairs are two beyond the designed two, so the height, Exit and panel all grow by 70.
    // The first failed Next added nothing.
    EXPECT_EQ(form.clientHeight(), 294 + 2 * 35);
    EXPECT_EQ(form.ExitBtn.top(), 261 + 2 * 35);
    EXPECT_EQ(form.Panel1.height(), 145 + 2 * 35);
}

// With one configuration the server page would come at once; unreadable, it is named and the
// configuration page offers Next to try again.
TEST_F(SwitcherForm, TheOneConfigurationUnreadableAtStartGivesTheConfigurationPage) {
    // A lone configuration would normally jump to the server page. When it is unreadable, one box
    // names it and the configuration page stays, with its box ticked.
    makeConfigs(1);
    fake.files.refuseRead(config("a.ovpn"));
    start();
    EXPECT_EQ(fake.prompts.texts(FakePrompts::Kind::Info).size(), 1u);
    EXPECT_FALSE(onServerPage());
    ASSERT_EQ(form.CheckBoxArray.size(), 1u);
    EXPECT_TRUE(form.CheckBoxArray[0]->checked());
    EXPECT_TRUE(form.NextBtn.visible());
    fakes::FakeFiles& files = fake.files;
    files = fakes::FakeFiles{};
    files.currentFolder = Start;
    files.putLines(config("a.ovpn"), {"remote 192.0.2.10 1194"});
    form.NextBtn.click();
    EXPECT_TRUE(onServerPage());
    EXPECT_EQ(labelCaptions(), (std::vector<std::string>{"a", "London 1 "}));
}

// Files are rewritten in order. a is rewritten, b refuses writing, and the rewrite stops there, so
// c is untouched. One error box shows, the page stays, and a keeps its new address.
TEST_F(SwitcherForm, AFailedWriteStopsTheRewriteAndKeepsWhatWasDone) {
    fake.files.putLines(config("a.ovpn"), {"remote 192.0.2.7 1194"});
    fake.files.putLines(config("b.ovpn"), {"remote 192.0.2.8 1194"});
    fake.files.putLines(config("c.ovpn"), {"remote 192.0.2.9 1194"});
    start();
    form.CheckBoxArray[1]->click();
    form.CheckBoxArray[2]->click();
    form.NextBtn.click();
    fake.files.refuseWrite(config("b.ovpn"));
    choose("Paris ");
    form.ApplyBtn.click();
    EXPECT_EQ(fake.prompts.texts(FakePrompts::Kind::Error).size(), 1u);
    EXPECT_FALSE(form.closed());
    EXPECT_TRUE(onServerPage());
    EXPECT_EQ(fake.files.bytes(config("a.ovpn")), "remote 192.0.2.5 1194\r\n");
    EXPECT_EQ(fake.files.bytes(config("b.ovpn")), "remote 192.0.2.8 1194\r\n") << "whole, as it was";
    EXPECT_EQ(fake.files.bytes(config("c.ovpn")), "remote 192.0.2.9 1194\r\n");
}

// Only an address is ever written into a remote line: a list line that yields none is no server.
TEST_F(SwitcherForm, AListLineWithoutAnAddressIsNotOffered) {
    // Several lines are rejected: one with no address, one with no space after '=', an HTML line
    // and a cut-off address. Only "Paris 2 " is offered, and choosing it writes 192.0.2.6.
    fake.internet.serve(ListUrl,
                        "Broken = \r\nParis =192.0.2.5\r\n<a href=\"/status\">Status = degraded</a>\r\nCut = 192.0.2\r\n"
                        "Paris 2 = 192.0.2.6\r\n");
    makeConfigs(1);
    start();
    EXPECT_EQ(form.ServerList.items(), std::vector<std::string>{"Paris 2 "});
    choose("Paris 2 ");
    form.ApplyBtn.click();
    EXPECT_TRUE(form.closed());
    EXPECT_EQ(fake.files.bytes(config("a.ovpn")), "client\r\nremote 192.0.2.6 1194\r\n");
}

// The pictures open the home page and the ticket page. Exit closes the window and frees the boxes,
// and nothing is written on the way.
TEST_F(SwitcherForm, ExitAndThePicturesWriteNothing) {
    makeConfigs(2);
    start();
    form.Image1.click();
    form.Image2.click();
    ASSERT_EQ(fake.shell.opens.size(), 2u);
    EXPECT_EQ(fake.shell.opens[0].target, std::string(settings::HomePage));
    EXPECT_EQ(fake.shell.opens[1].target, std::string(settings::MainSite) + "/tickets/");
    form.ExitBtn.click();
    EXPECT_TRUE(form.closed());
    EXPECT_TRUE(form.CheckBoxArray.empty());
    EXPECT_FALSE(wroteAnything());
}

}  // namespace
