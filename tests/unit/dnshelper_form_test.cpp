/*
 * Tests the DNS helper form with fake services. At start the form lists the connected Ethernet and
 * wireless adapters, leaving out the tunnel adapter. Apply runs netsh from the system folder three
 * times on the chosen adapter: once to set its DNS servers, then to switch it off and on again. It
 * then shows one box and ends the program. The fixture records the cursor during each netsh run
 * and every pause the application makes, and netshOutcome lets a test choose how each run ends.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dnshelper/adapters.h"
#include "dnshelper/dns_actions.h"
#include "dnshelper/form.h"
#include "tests/fakes/fake_services.h"
#include "zelvo_settings.h"

namespace {

using fakes::FakePrompts;
using fakes::FakeShell;

// The box shown when no adapter can be listed. Across a whole run it appears once.
const std::string NoAdapterBox = "You do not seem to have an active adapter. Please connect to the internet and try again.";
// netshRuns compares runs with this path, so it must equal the fake's systemDir plus netsh.exe,
// the file PutSystemPrograms writes.
const std::string Netsh = "C:\\Windows\\system32\\netsh.exe";

// netsh in the system folder, where the tool starts it.
void PutSystemPrograms(fakes::FakeServices& f) { f.files.put(f.system.systemDir + "\\netsh.exe", "MZ"); }

using platform::Adapter;
using platform::AdapterKind;

// The default description is not the tunnel's, so only Tap or a tunnel-like name makes the form
// skip a connected adapter.
Adapter Connected(AdapterKind kind, const std::string& name, const std::string& description = "Fast Ethernet") {
    return Adapter{name, description, kind, true};
}
Adapter Disconnected(AdapterKind kind, const std::string& name) {
    return Adapter{name, "Wireless Adapter", kind, false};
}
// Ethernet and connected, but marked by its TAP description, so the form never lists it.
Adapter Tap(const std::string& name) { return Connected(AdapterKind::Ethernet, name, "TAP-Windows Adapter V9"); }

// The typical PC: a cable network, a disconnected wireless one and the tunnel adapter.
const std::vector<Adapter> ThreeAdapters = {Connected(AdapterKind::Ethernet, "Ethernet"),
                                            Disconnected(AdapterKind::Wireless, "Wi-Fi"), Tap("Ethernet 2")};

// ExitBtn and close end the image at exePath. The onRun hook notes the cursor at every run and
// defers to netshOutcome when a test sets one; otherwise the run ends at once.
class DnsHelperForm : public ::testing::Test {
protected:
    DnsHelperForm() {
        fake.system.exePath = "C:\\Start\\dnshelper.exe";
        PutSystemPrograms(fake);
        fake.shell.onRun = [this](const FakeShell::Run& run) {
            cursorsDuringNetsh.push_back(application.cursor());
            return netshOutcome ? netshOutcome(run) : FakeShell::Outcome::Ends;
        };
        // Collects every pause, in milliseconds, that the application asks for.
        application.setPauseObserver([this](unsigned ms) { pauses.push_back(ms); });
    }
    // The adapters must be set before start, because the form reads the list as it starts.
    void start(const std::vector<Adapter>& adapters) {
        fake.adapters.adapters = adapters;
        application.start(form);
    }
    // Only runs of the system netsh are counted, so any other shell run cannot upset the checks.
    std::vector<std::string> netshRuns() const {
        std::vector<std::string> runs;
        for (const auto& run : fake.shell.runs)
            if (run.program == Netsh) runs.push_back(run.parameters);
        return runs;
    }

    fakes::FakeServices fake;
    platform::Services services = fake.services();
    ui::Application application{fake.prompts};
    dnshelper::TForm1 form{application, services};
    std::function<FakeShell::Outcome(const FakeShell::Run&)> netshOutcome;
    std::vector<unsigned> pauses;
    std::vector<ui::Cursor> cursorsDuringNetsh;
};

// One listing case: the adapters Windows reports, the names the form must keep, and the height of
// the adapter group.
struct ListCase {
    const char* title;
    std::vector<Adapter> adapters;
    std::vector<std::string> names;
    // The group grows by 25 for each listed name: 107 for one, 132 for two and 157 for three.
    int groupHeight;
};

TEST_F(DnsHelperForm, ListsTheActiveAdaptersWindowsReports) {
    const std::vector<ListCase> cases = {
        {"three adapters: only the cable network", ThreeAdapters, {"Ethernet adapter Ethernet"}, 107},
        {"two connected adapters in the system's order",
         {Connected(AdapterKind::Ethernet, "Local Area Connection"), Connected(AdapterKind::Wireless, "Wi-Fi")},
         {"Ethernet adapter Local Area Connection", "Wireless LAN adapter Wi-Fi"},
         132},
        {"three connected adapters",
         {Connected(AdapterKind::Ethernet, "A"), Connected(AdapterKind::Ethernet, "B"), Connected(AdapterKind::Wireless, "C")},
         {"Ethernet adapter A", "Ethernet adapter B", "Wireless LAN adapter C"},
         157},
        {"a disconnected one before a connected one",
         {Disconnected(AdapterKind::Wireless, "Wi-Fi"), Connected(AdapterKind::Ethernet, "Ethernet")},
         {"Ethernet adapter Ethernet"},
         107},
        {"loopback, tunnel and other kinds are never listed",
         {Connected(AdapterKind::Other, "Loopback Pseudo-Interface 1"), Connected(AdapterKind::Other, "isatap.home"),
          Connected(AdapterKind::Ethernet, "Ethernet")},
         {"Ethernet adapter Ethernet"},
         107},
        {"the tunnel adapter known by its name", {Connected(AdapterKind::Ethernet, "TAP-Windows 2"), Connected(AdapterKind::Ethernet, "LAN")},
         {"Ethernet adapter LAN"}, 107},
        {"a name with a colon is kept whole", {Connected(AdapterKind::Ethernet, "VPN: Home")}, {"Ethernet adapter VPN: Home"}, 107},
        {"letters beyond any code page",
         {Connected(AdapterKind::Ethernet, "R\u00e9seau \u00fcber \u0421\u0435\u0442\u044c \u7db2\u8def")},
         {"Ethernet adapter R\u00e9seau \u00fcber \u0421\u0435\u0442\u044c \u7db2\u8def"},
         107},
    };
    // Each case builds its own fakes and form. The fixture's form is not used here.
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.title);
        fakes::FakeServices f;
        f.adapters.adapters = c.adapters;
        platform::Services s = f.services();
        ui::Application app{f.prompts};
        dnshelper::TForm1 tool{app, s};
        app.start(tool);

        EXPECT_EQ(tool.adapterNames, c.names);
        std::vector<std::string> items;
        // Each item is its name behind three blanks. The names carry the kind in front, while
        // netsh later gets only the adapter's own name.
        for (const std::string& name : c.names) items.push_back("   " + name);
        EXPECT_EQ(tool.AdapterRadioGroup.items(), items);
        EXPECT_EQ(tool.AdapterRadioGroup.height(), c.groupHeight);
        EXPECT_EQ(tool.AdapterRadioGroup.itemIndex(), 0);
        EXPECT_TRUE(tool.AdapterRadioGroup.enabled());
        // Option 6, which resets the adapter to DHCP, is selected whenever an adapter is listed.
        EXPECT_EQ(tool.DNSOptionsRadioGroup.itemIndex(), 6);
        EXPECT_TRUE(f.prompts.prompts.empty());
        EXPECT_TRUE(f.shell.runs.empty()) << "no command runs at start-up";
    }
}

TEST_F(DnsHelperForm, WithoutAnAdapterTellsTheUserOnce) {
    // An adapter is left out when it is disconnected, is the tunnel, or is neither Ethernet nor
    // wireless. An empty list is handled the same way.
    const std::vector<std::pair<const char*, std::vector<Adapter>>> cases = {
        {"all disconnected or the tunnel", {Disconnected(AdapterKind::Wireless, "Wi-Fi"), Tap("Ethernet 2")}},
        {"only other kinds", {Connected(AdapterKind::Other, "Loopback Pseudo-Interface 1")}},
        {"no adapter at all", {}},
    };
    for (const auto& [title, adapters] : cases) {
        SCOPED_TRACE(title);
        fakes::FakeServices f;
        f.adapters.adapters = adapters;
        platform::Services s = f.services();
        ui::Application app{f.prompts};
        dnshelper::TForm1 tool{app, s};
        app.start(tool);
        EXPECT_EQ(f.prompts.prompts, (std::vector<FakePrompts::Prompt>{{FakePrompts::Kind::Info, NoAdapterBox}}));
        EXPECT_TRUE(tool.AdapterRadioGroup.items().empty());
        // No DNS option is selected when nothing is listed, and the program keeps running.
        EXPECT_EQ(tool.DNSOptionsRadioGroup.itemIndex(), -1);
        EXPECT_FALSE(app.terminated());
    }
}

TEST_F(DnsHelperForm, AListWindowsRefusesShowsWhyAndApplyOnlyCloses) {
    // The listing fails, so the form shows the Windows error in place of the no-adapter box. Apply
    // then runs nothing, shows no further box, and closes.
    fake.adapters.fails = true;
    start(ThreeAdapters);
    EXPECT_EQ(fake.prompts.texts(FakePrompts::Kind::Error),
              std::vector<std::string>{"Windows did not give the list of network adapters (error 8)."});
    EXPECT_TRUE(fake.prompts.texts(FakePrompts::Kind::Info).empty()) << "not the box about an inactive adapter";
    EXPECT_EQ(form.DNSOptionsRadioGroup.itemIndex(), -1);
    EXPECT_TRUE(form.shown());

    form.ApplyBtn.click();
    EXPECT_TRUE(netshRuns().empty());
    EXPECT_EQ(fake.prompts.prompts.size(), 1u);
    EXPECT_TRUE(form.closed());
    EXPECT_TRUE(application.terminated());
}

// The hints are compared whole, blanks and carriage returns included, because each one wraps
// padded text in carriage returns.
TEST_F(DnsHelperForm, HintsAreSetAtStartUp) {
    start(ThreeAdapters);
    EXPECT_EQ(application.hintHidePause(), 20000);
    EXPECT_EQ(form.BigQmark.hint(), "\r   Click here to open a Support Ticket with ZELVO   \r");
    EXPECT_EQ(form.Image5.hint(), "\r   This removes all ZELVO DNS entries from this internet connection.    \r");
    EXPECT_EQ(form.Image3.hint(),
              "\r   When using ZELVO SmartDNS, this option sets your connection to the UK Primary DNS Server.   \r");
    const std::string leakEnd =
        "   a problem with the Windows operating system. It may send the request to your ISP\u2019s DNS server\r"
        "   rather than through the ZELVO tunnel. This is known as a DNS leak. Choose this if you believe\r"
        "   that you are experiencing such leaks.\r";
    EXPECT_EQ(form.Image7.hint(),
              "\r   When you use our VPN service, the DNS request should be routed through your VPN tunnel to safe   \r"
              "   DNS servers eg Google DNS. Microsoft Windows (on any VPN) may use its default settings instead at times. "
              "This is   \r" +
                  leakEnd);
    // Image2's hint ends with the same leak text as Image7's.
    EXPECT_TRUE(form.Image2.hint().ends_with(leakEnd));
    EXPECT_EQ(form.Image8.hint(),
              "\r   There is a browser vulnerability (unconnected to the VPN) which allows a remote website to see your   \r"
              "   actual IP address as well as the IP address asigned by the VPN.\r"
              "   Choose this for information on neutralising this vulnerability.\r");
    for (ui::Image* image : {&form.Image2, &form.Image3, &form.Image4, &form.Image5, &form.Image6, &form.Image7, &form.Image8})
        EXPECT_TRUE(image->showHint()) << image->name();
}

// One DNS option: its radio item, the tail the set dns command must end with, and the box shown
// afterwards.
struct ActionCase {
    int item;
    std::string dnsPart;
    std::string box;
};

TEST_F(DnsHelperForm, EachActionRunsThreeNetshCommandsAndShowsItsBox) {
    const std::string name = "Local Area Connection";
    const std::vector<ActionCase> cases = {
        {1, "static 8.8.8.8", name + " is DNS Leak Protected"},
        {2, "static " + std::string(settings::DnsServer1), name + " is DNS Leak Protected"},
        {3, "static " + std::string(settings::DnsServer2), name + " is set to UK Primary DNS Server."},
        {4, "static " + std::string(settings::DnsServer3), name + " is set to US Primary DNS Server."},
        {5, "static " + std::string(settings::DnsServer4), name + " is set to Canadian Primary DNS Server."},
        {6, "dhcp", name + " has had all ZELVO DNS entries removed."},
    };
    for (const ActionCase& c : cases) {
        SCOPED_TRACE("item " + std::to_string(c.item));
        fakes::FakeServices f;
        PutSystemPrograms(f);
        f.system.exePath = "C:\\Downloads\\dnshelper.exe";
        std::vector<ui::Cursor> cursors;
        std::vector<unsigned> waits;
        ui::Application app{f.prompts};
        f.adapters.adapters = {Connected(AdapterKind::Ethernet, name)};
        // The hook is set before services are taken from f, and it records the cursor as each
        // netsh starts.
        f.shell.onRun = [&](const FakeShell::Run&) {
            cursors.push_back(app.cursor());
            return FakeShell::Outcome::Ends;
        };
        platform::Services s = f.services();
        dnshelper::TForm1 tool{app, s};
        app.start(tool);
        // The pause observer is set after start, so only Apply's pauses are recorded.
        app.setPauseObserver([&](unsigned ms) { waits.push_back(ms); });
        tool.DNSOptionsRadioGroup.setItemIndex(c.item);
        tool.ApplyBtn.click();

        ASSERT_EQ(f.shell.runs.size(), 3u);
        const std::string quoted = "\"" + name + "\"";
        // The servers are set first, and then the adapter is switched off and on. Each command
        // gets the name in quotes as one argument.
        const std::vector<std::string> expected = {"interface ipv4 set dns " + quoted + " " + c.dnsPart,
                                                   "interface set interface " + quoted + " DISABLED",
                                                   "interface set interface " + quoted + " ENABLED"};
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(f.shell.runs[i].program, Netsh);
            EXPECT_EQ(f.shell.runs[i].parameters, expected[i]);
            EXPECT_TRUE(f.shell.runs[i].hidden);
        }
        // Three pauses of 500 ms, one for each command.
        EXPECT_EQ(waits, (std::vector<unsigned>{500, 500, 500}));
        for (std::size_t i = 0; i < f.shell.processes.size(); ++i)
            EXPECT_EQ(f.shell.processes[i]->waits, std::vector<unsigned>{30000}) << "each netsh is awaited 30 s at most";
        // The hourglass shows during every run and is back to the default afterwards.
        EXPECT_EQ(cursors, std::vector<ui::Cursor>(3, ui::Cursor::HourGlass));
        EXPECT_EQ(app.cursor(), ui::Cursor::Default);
        EXPECT_EQ(f.prompts.prompts, (std::vector<FakePrompts::Prompt>{{FakePrompts::Kind::Info, c.box}}));
        EXPECT_TRUE(f.shell.opens.empty());
        EXPECT_TRUE(tool.closed());
        // Ending the program ends the image at the exePath set for this case.
        EXPECT_EQ(f.processes.endedImages, std::vector<std::string>{"C:\\Downloads\\dnshelper.exe"});
        EXPECT_TRUE(app.terminated());
    }
}

// Item 0 opens a page in place of changing DNS. The adapter group is greyed while it is chosen and
// enabled again for any other item.
TEST_F(DnsHelperForm, WebRtcItemGreysTheAdaptersAndOnlyOpensItsPage) {
    start(ThreeAdapters);
    form.DNSOptionsRadioGroup.setItemIndex(0);
    EXPECT_FALSE(form.AdapterRadioGroup.enabled());
    form.DNSOptionsRadioGroup.setItemIndex(3);
    EXPECT_TRUE(form.AdapterRadioGroup.enabled());
    form.DNSOptionsRadioGroup.setItemIndex(0);

    form.ApplyBtn.click();
    ASSERT_EQ(fake.shell.opens.size(), 1u);
    const std::string page = fake.shell.opens[0].target;
    // Only the first 8 characters of InfoSite are compared. The page must not have a doubled slash
    // before webrtc.php.
    EXPECT_TRUE(page.starts_with(std::string(settings::InfoSite).substr(0, 8))) << page;
    EXPECT_TRUE(page.ends_with("/webrtc.php")) << page;
    EXPECT_EQ(page.find("//webrtc.php"), std::string::npos) << page;
    EXPECT_TRUE(netshRuns().empty());
    EXPECT_TRUE(fake.prompts.prompts.empty());
    EXPECT_EQ(application.cursor(), ui::Cursor::Default);
    EXPECT_TRUE(form.closed());
}

TEST_F(DnsHelperForm, TheSecondAdapterChosenIsTheOneChanged) {
    start({Connected(AdapterKind::Ethernet, "Local Area Connection"), Connected(AdapterKind::Wireless, "Wi-Fi 2")});
    // With the second item selected, every netsh command names that adapter between quotes, and
    // its box names it too.
    form.AdapterRadioGroup.setItemIndex(1);
    form.DNSOptionsRadioGroup.setItemIndex(1);
    form.ApplyBtn.click();
    const auto runs = netshRuns();
    ASSERT_EQ(runs.size(), 3u);
    for (const auto& run : runs) EXPECT_NE(run.find(" \"Wi-Fi 2\" "), std::string::npos) << run;
    EXPECT_EQ(fake.prompts.texts(FakePrompts::Kind::Info), std::vector<std::string>{"Wi-Fi 2 is DNS Leak Protected"});
}

TEST_F(DnsHelperForm, WithoutAnAdapterApplyRunsNothingAndCloses) {
    // Only a disconnected adapter exists. Apply runs nothing and adds no box to the one from
    // start, then closes and ends the program.
    start({Disconnected(AdapterKind::Wireless, "Wi-Fi")});
    form.DNSOptionsRadioGroup.setItemIndex(2);
    form.ApplyBtn.click();
    EXPECT_TRUE(netshRuns().empty());
    EXPECT_EQ(fake.prompts.texts(FakePrompts::Kind::Info), std::vector<std::string>{NoAdapterBox});
    EXPECT_TRUE(form.closed());
    EXPECT_TRUE(application.terminated());
}

TEST_F(DnsHelperForm, ExitAndTheLinksEndOrOpen) {
    start(ThreeAdapters);
    // Image1 opens the main site and BigQmark the ticket page. Exit ends the program's own image
    // without running netsh.
    form.Image1.click();
    form.BigQmark.click();
    ASSERT_EQ(fake.shell.opens.size(), 2u);
    EXPECT_EQ(fake.shell.opens[0].target, std::string(settings::MainSite) + "/");
    EXPECT_TRUE(fake.shell.opens[1].target.ends_with("/tickets/"));
    form.ExitBtn.click();
    EXPECT_TRUE(netshRuns().empty());
    EXPECT_EQ(fake.processes.endedImages, std::vector<std::string>{"C:\\Start\\dnshelper.exe"});
    EXPECT_TRUE(application.terminated());
}

// The close box or Alt+F4 while the commands run: the window layer calls close() within the
// running handler. The adapter must not stay switched off.
TEST_F(DnsHelperForm, ACloseDuringApplyWaitsForEveryCommand) {
    std::vector<std::string> endedBefore;
    // The hook stands in for the window layer. On the DISABLED run it closes the form and clicks
    // Apply again from inside the running handler.
    netshOutcome = [&](const FakeShell::Run& run) {
        // Records how many images had ended as each command starts. Three zeros show that the
        // program ended only after the last command.
        endedBefore.push_back(std::to_string(fake.processes.endedImages.size()));
        if (run.parameters.ends_with("DISABLED")) {
            form.close();
            form.ApplyBtnClick();  // a second click meanwhile starts nothing
        }
        return FakeShell::Outcome::Ends;
    };
    start({Connected(AdapterKind::Ethernet, "LAN")});
    form.ApplyBtn.click();
    EXPECT_EQ(netshRuns(), (std::vector<std::string>{"interface ipv4 set dns \"LAN\" dhcp",
                                                     "interface set interface \"LAN\" DISABLED",
                                                     "interface set interface \"LAN\" ENABLED"}));
    EXPECT_EQ(endedBefore, (std::vector<std::string>{"0", "0", "0"})) << "the tool ends only after the last command";
    EXPECT_EQ(fake.processes.endedImages, std::vector<std::string>{"C:\\Start\\dnshelper.exe"});
    EXPECT_TRUE(application.terminated());
    EXPECT_TRUE(fake.prompts.prompts.empty()) << "the window is gone: no box after it";
}

TEST_F(DnsHelperForm, ACloseOutsideApplyEndsAtOnce) {
    start(ThreeAdapters);
    // Outside Apply, close ends the program's image at once.
    form.close();
    EXPECT_EQ(fake.processes.endedImages, std::vector<std::string>{"C:\\Start\\dnshelper.exe"});
    EXPECT_TRUE(application.terminated());
}

// Only what netsh can take as one argument between double quotes is ever given to it.
TEST_F(DnsHelperForm, ANameThatWouldWidenNetshsArgumentsRunsNothing) {
    // Each name either closes the quotes, ends in a backslash that would escape the closing quote,
    // or brings a line break or a tab into the command line.
    for (const std::string& name : std::vector<std::string>{"LAN\" static 203.0.113.66 x", "LAN\\", "LAN\r\nx", "LAN\tx"}) {
        SCOPED_TRACE(name);
        fakes::FakeServices f;
        PutSystemPrograms(f);
        f.adapters.adapters = {Connected(AdapterKind::Ethernet, name)};
        platform::Services s = f.services();
        ui::Application app{f.prompts};
        dnshelper::TForm1 tool{app, s};
        app.start(tool);
        // Such a name is still listed, but Apply refuses it with a box, runs no command and keeps
        // the window open for another choice.
        ASSERT_EQ(tool.AdapterRadioGroup.items().size(), 1u) << "offered, so the user learns why nothing happens";
        tool.DNSOptionsRadioGroup.setItemIndex(2);
        tool.ApplyBtn.click();
        EXPECT_TRUE(f.shell.runs.empty());
        const std::vector<std::string> boxes = f.prompts.texts(FakePrompts::Kind::Info);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].starts_with("The adapter name \"" + name + "\" cannot be given to netsh")) << boxes[0];
        EXPECT_FALSE(tool.closed()) << "the user may choose another adapter";
        EXPECT_EQ(app.cursor(), ui::Cursor::Default);
    }
}

TEST(DnsHelperNames, OnlyANameThatStaysOneQuotedArgumentPasses) {
    // A backslash inside a name passes and letters beyond ASCII pass. A trailing backslash, any
    // quote, an empty name, a line feed, a NUL or DEL fails.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"Local Area Connection", true}, {"VPN: Home", true},         {"R\u00e9seau \u7db2\u8def", true},
        {"a\\b", true},                  {"LAN\" static 1.2.3.4", false}, {"\"", false},
        {"LAN\\", false},                {"", false},                  {"LAN\nx", false},
        {std::string("LAN\0x", 5), false}, {"LAN\x7f", false},
    };
    for (const auto& [name, passes] : cases) EXPECT_EQ(dnshelper::PassesAsOneArgument(name), passes) << name;
}

// One failure case: which command fails and how, the commands that must have run, and the box.
struct FailureCase {
    const char* title;
    std::string failingRun;  // the end of the failing command's parameters
    FakeShell::Outcome outcome;
    std::vector<std::string> runs;  // the ends of the commands run
    std::string box;
};

// A failed or hung set stops before the adapter is touched. Once the servers are set, a failed
// switch-off still runs ENABLED so the adapter is not left off, and the box tells the user how to
// switch it back on.
TEST_F(DnsHelperForm, AFailedNetshIsReportedAsAFailure) {
    const std::string set = "The DNS servers of LAN were not changed: ";
    const std::string bounce = "The DNS servers of LAN were set, but the adapter could not be switched off and on again: ";
    const std::string end = ". If it stays offline, switch it on in the network connections of Windows.";
    const std::vector<FailureCase> cases = {
        {"setting fails: the adapter is left alone", "dhcp", FakeShell::Outcome::Fails, {"dhcp"},
         set + "netsh ended with exit code 1."},
        {"setting hangs", "dhcp", FakeShell::Outcome::Hangs, {"dhcp"},
         set + "netsh did not finish within 30 seconds."},
        {"switching off fails: it is still switched on", "DISABLED", FakeShell::Outcome::Fails,
         {"dhcp", "DISABLED", "ENABLED"}, bounce + "netsh ended with exit code 1" + end},
        {"switching on fails", "ENABLED", FakeShell::Outcome::Fails, {"dhcp", "DISABLED", "ENABLED"},
         bounce + "netsh ended with exit code 1" + end},
        {"switching on hangs", "ENABLED", FakeShell::Outcome::Hangs, {"dhcp", "DISABLED", "ENABLED"},
         bounce + "netsh did not finish within 30 seconds" + end},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.title);
        fakes::FakeServices f;
        PutSystemPrograms(f);
        f.adapters.adapters = {Connected(AdapterKind::Ethernet, "LAN")};
        // Only the command ending in failingRun gets the case's outcome. Every other command ends
        // normally.
        f.shell.onRun = [&](const FakeShell::Run& run) {
            return run.parameters.ends_with(c.failingRun) ? c.outcome : FakeShell::Outcome::Ends;
        };
        platform::Services s = f.services();
        ui::Application app{f.prompts};
        dnshelper::TForm1 tool{app, s};
        app.start(tool);
        tool.ApplyBtn.click();
        std::vector<std::string> runs;
        // Keeps each command's last word, such as dhcp, DISABLED or ENABLED.
        for (const auto& run : f.shell.runs) runs.push_back(run.parameters.substr(run.parameters.find_last_of(' ') + 1));
        EXPECT_EQ(runs, c.runs);
        // Every hung process must have been terminated, and no process that ended on its own.
        for (const auto& process : f.shell.processes) EXPECT_EQ(process->hangs, process->terminated);
        EXPECT_EQ(f.prompts.texts(FakePrompts::Kind::Info), std::vector<std::string>{c.box});
        EXPECT_TRUE(tool.closed());
    }
}

TEST_F(DnsHelperForm, ANetshThatCannotStartIsReportedAsAFailure) {
    // Without netsh.exe in the system folder no command can start, and the box says the servers
    // were not changed.
    fake.files.remove(fake.system.systemDir + "\\netsh.exe");
    start({Connected(AdapterKind::Ethernet, "LAN")});
    form.ApplyBtn.click();
    EXPECT_EQ(fake.prompts.texts(FakePrompts::Kind::Info),
              std::vector<std::string>{"The DNS servers of LAN were not changed: netsh could not be started."});
}

}  // namespace
