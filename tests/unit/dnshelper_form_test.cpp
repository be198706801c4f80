#include <gtest/gtest.h>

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

const std::string NoAdapterBox = "You do not seem to have an active adapter. Please connect to the internet and try again.";
const std::string Netsh = "C:\\Windows\\system32\\netsh.exe";

// Windows' own commands in the system folder, where the tool starts them.
void PutSystemPrograms(fakes::FakeServices& f) {
    for (const char* name : {"ipconfig.exe", "netsh.exe"}) f.files.put(f.system.systemDir + "\\" + name, "MZ");
}

// An adapter's block as ipconfig /all writes it: the header, a blank line, its details, a blank line.
std::vector<std::string> block(const std::string& header, const std::vector<std::string>& details) {
    std::vector<std::string> lines{header, ""};
    for (const std::string& d : details) lines.push_back("   " + d);
    lines.push_back("");
    return lines;
}

std::vector<std::string> output(const std::vector<std::vector<std::string>>& blocks) {
    std::vector<std::string> lines{"", "Windows IP Configuration", ""};
    for (const auto& b : blocks) lines.insert(lines.end(), b.begin(), b.end());
    return lines;
}

std::string joined(const std::vector<std::string>& lines, const std::string& end) {
    std::string text;
    for (const std::string& line : lines) text += line + end;
    return text;
}

const auto Connected = [](const std::string& header) {
    return block(header, {"Connection-specific DNS Suffix  . : home", "Description . . . . . . . . . . . : Fast Ethernet",
                          "DHCP Enabled. . . . . . . . . . . : Yes", "IPv4 Address. . . . . . . . . . . : 192.168.1.20"});
};
const auto Disconnected = [](const std::string& header) {
    return block(header, {"Media State . . . . . . . . . . . : Media disconnected",
                          "Description . . . . . . . . . . . : Wireless Adapter"});
};
const auto Tap = [](const std::string& header) {
    return block(header,
                 {"Description . . . . . . . . . . . : TAP-Windows Adapter V9", "DHCP Enabled. . . . . . . . . . . : Yes"});
};

// The three blocks of the typical PC: a cable network, a disconnected wireless one and the tunnel adapter.
const std::vector<std::string> ThreeBlocks = output(
    {Connected("Ethernet adapter Ethernet:"), Disconnected("Wireless LAN adapter Wi-Fi:"), Tap("Ethernet adapter Ethernet 2:")});

class DnsHelperForm : public ::testing::Test {
protected:
    DnsHelperForm() {
        fake.system.exePath = "C:\\Start\\dnshelper.exe";
        PutSystemPrograms(fake);
        fake.shell.onRun = [this](const FakeShell::Run& run) {
            if (run.program.ends_with("ipconfig.exe")) {
                if (ipconfigOutcome != FakeShell::Outcome::FailsToStart)
                    fake.files.put("C:\\Start\\" + run.outputFile, ipconfigOutput);
                return ipconfigOutcome;
            }
            cursorsDuringNetsh.push_back(application.cursor());
            return FakeShell::Outcome::Ends;
        };
        application.setPauseObserver([this](unsigned ms) { pauses.push_back(ms); });
    }
    void start(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
        ipconfigOutput = joined(lines, end);
        application.start(form);
    }
    std::vector<FakeShell::Run> netshRuns() const {
        std::vector<FakeShell::Run> runs;
        for (const auto& run : fake.shell.runs)
            if (run.program == Netsh) runs.push_back(run);
        return runs;
    }

    fakes::FakeServices fake;
    platform::Services services = fake.services();
    ui::Application application{fake.prompts};
    dnshelper::TForm1 form{application, services};
    std::string ipconfigOutput;
    FakeShell::Outcome ipconfigOutcome = FakeShell::Outcome::Ends;
    std::vector<unsigned> pauses;
    std::vector<ui::Cursor> cursorsDuringNetsh;
};

struct ParseCase {
    const char* title;
    std::vector<std::string> lines;
    const char* lineEnd;
    std::vector<std::string> names;
    int groupHeight;
};

TEST_F(DnsHelperForm, ListsTheActiveAdaptersOfTheOutput) {
    const std::vector<ParseCase> cases = {
        {"three blocks: only the cable network", ThreeBlocks, "\r\n", {"Ethernet adapter Ethernet"}, 107},
        {"the same with LF only", ThreeBlocks, "\n", {"Ethernet adapter Ethernet"}, 107},
        {"two connected adapters in the command's order",
         output({Connected("Ethernet adapter Local Area Connection:"), Connected("Wireless LAN adapter Wi-Fi:")}),
         "\r\n",
         {"Ethernet adapter Local Area Connection", "Wireless LAN adapter Wi-Fi"},
         132},
        {"three connected adapters",
         output({Connected("Ethernet adapter A:"), Connected("Ethernet adapter B:"), Connected("Wireless LAN adapter C:")}),
         "\r\n",
         {"Ethernet adapter A", "Ethernet adapter B", "Wireless LAN adapter C"},
         157},
        {"a disconnected one before a connected one",
         output({Disconnected("Wireless LAN adapter Wi-Fi:"), Connected("Ethernet adapter Ethernet:")}),
         "\r\n",
         {"Ethernet adapter Ethernet"},
         107},
        {"a tunnel adapter is never listed",
         output({Connected("Tunnel adapter isatap.home:"), Connected("Ethernet adapter Ethernet:")}),
         "\r\n",
         {"Ethernet adapter Ethernet"},
         107},
        {"a header without a colon gives an empty name", output({Connected("Ethernet adapter Ethernet")}), "\r\n", {""}, 107},
        {"a name with letters beyond ASCII",
         output({Connected("Ethernet adapter R\u00e9seau \u00fcber:")}),
         "\r\n",
         {"Ethernet adapter R\u00e9seau \u00fcber"},
         107},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.title);
        fakes::FakeServices f;
        PutSystemPrograms(f);
        f.shell.onRun = [&](const FakeShell::Run& run) {
            f.files.put("C:\\Start\\" + run.outputFile, joined(c.lines, c.lineEnd));
            return FakeShell::Outcome::Ends;
        };
        platform::Services s = f.services();
        ui::Application app{f.prompts};
        dnshelper::TForm1 tool{app, s};
        app.start(tool);

        EXPECT_EQ(tool.adapterNames, c.names);
        std::vector<std::string> items;
        for (const std::string& name : c.names) items.push_back("   " + name);
        EXPECT_EQ(tool.AdapterRadioGroup.items(), items);
        EXPECT_EQ(tool.AdapterRadioGroup.height(), c.groupHeight);
        EXPECT_EQ(tool.AdapterRadioGroup.itemIndex(), 0);
        EXPECT_TRUE(tool.AdapterRadioGroup.enabled());
        EXPECT_EQ(tool.DNSOptionsRadioGroup.itemIndex(), 6);
        EXPECT_TRUE(f.prompts.prompts.empty());
        EXPECT_EQ(tool.ipconfigLines.size(), c.lines.size());
    }
}

TEST_F(DnsHelperForm, RunsIpconfigFromTheSystemFolderAndDeletesItsOutput) {
    start(ThreeBlocks);
    ASSERT_EQ(fake.shell.runs.size(), 1u);
    const FakeShell::Run& run = fake.shell.runs[0];
    EXPECT_EQ(run.program, "C:\\Windows\\system32\\ipconfig.exe");
    EXPECT_EQ(run.parameters, "/all");
    EXPECT_TRUE(run.hidden);
    EXPECT_EQ(run.outputFile, "ipconfig.txt");
    EXPECT_FALSE(fake.files.has("C:\\Start\\ipconfig.txt"));
    EXPECT_EQ(pauses, std::vector<unsigned>{800}) << "the output is read no sooner than 800 ms after the start";
    EXPECT_FALSE(form.closed());
}

TEST_F(DnsHelperForm, WithoutAnAdapterTellsTheUserOnce) {
    const std::vector<std::pair<const char*, std::vector<std::string>>> cases = {
        {"all disconnected or the tunnel",
         output({Disconnected("Wireless LAN adapter Wi-Fi:"), Tap("Ethernet adapter Ethernet 2:")})},
        {"another language", output({Connected("Ethernet-Adapter Ethernet:"), Connected("Drahtlos-LAN-Adapter WLAN:")})},
        {"no output at all", {}},
    };
    for (const auto& [title, lines] : cases) {
        SCOPED_TRACE(title);
        fakes::FakeServices f;
        PutSystemPrograms(f);
        f.shell.onRun = [&](const FakeShell::Run& run) {
            f.files.put("C:\\Start\\" + run.outputFile, joined(lines, "\r\n"));
            return FakeShell::Outcome::Ends;
        };
        platform::Services s = f.services();
        ui::Application app{f.prompts};
        dnshelper::TForm1 tool{app, s};
        app.start(tool);
        EXPECT_EQ(f.prompts.prompts, (std::vector<FakePrompts::Prompt>{{FakePrompts::Kind::Info, NoAdapterBox}}));
        EXPECT_TRUE(tool.AdapterRadioGroup.items().empty());
        EXPECT_EQ(tool.DNSOptionsRadioGroup.itemIndex(), -1);
        EXPECT_FALSE(app.terminated());
    }
}

TEST_F(DnsHelperForm, AnIpconfigThatNeverEndsIsEndedAndListsNothing) {
    ipconfigOutcome = FakeShell::Outcome::Hangs;
    start(ThreeBlocks);
    ASSERT_EQ(fake.shell.processes.size(), 1u);
    EXPECT_TRUE(fake.shell.processes[0]->terminated);
    EXPECT_EQ(fake.shell.processes[0]->waits, std::vector<unsigned>{29200}) << "30 s from the start at most";
    EXPECT_TRUE(form.adapterNames.empty());
    EXPECT_EQ(fake.prompts.texts(FakePrompts::Kind::Info), std::vector<std::string>{NoAdapterBox});
    EXPECT_FALSE(fake.files.has("C:\\Start\\ipconfig.txt"));
}

TEST_F(DnsHelperForm, NoOutputFileShowsTheErrorAndApplyOnlyCloses) {
    ipconfigOutcome = FakeShell::Outcome::FailsToStart;
    start(ThreeBlocks);
    EXPECT_EQ(fake.prompts.texts(FakePrompts::Kind::Error).size(), 1u);
    EXPECT_TRUE(fake.prompts.texts(FakePrompts::Kind::Info).empty());
    EXPECT_EQ(form.DNSOptionsRadioGroup.itemIndex(), -1);
    EXPECT_TRUE(form.shown());

    form.ApplyBtn.click();
    EXPECT_TRUE(netshRuns().empty());
    EXPECT_EQ(fake.prompts.prompts.size(), 1u);
    EXPECT_TRUE(form.closed());
    EXPECT_TRUE(application.terminated());
}

// Another program holds an ipconfig.txt open in the start folder, so ipconfig cannot write its
// list: the held file is not this PC's adapter list and must not be offered.
TEST_F(DnsHelperForm, AnOutputFileHeldByAnotherProgramIsNotReadAsTheList) {
    const std::string held = "C:\\Start\\ipconfig.txt";
    fake.files.put(held, joined(output({Connected("Ethernet adapter Planted:")}), "\r\n"));
    fake.files.refuseDelete(held);
    start(ThreeBlocks);
    EXPECT_EQ(fake.prompts.texts(FakePrompts::Kind::Error).size(), 1u);
    EXPECT_TRUE(form.AdapterRadioGroup.items().empty());
    EXPECT_TRUE(form.shown());
}

TEST_F(DnsHelperForm, HintsAreSetAtStartUp) {
    start(ThreeBlocks);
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
    EXPECT_TRUE(form.Image2.hint().ends_with(leakEnd));
    EXPECT_EQ(form.Image8.hint(),
              "\r   There is a browser vulnerability (unconnected to the VPN) which allows a remote website to see your   \r"
              "   actual IP address as well as the IP address asigned by the VPN.\r"
              "   Choose this for information on neutralising this vulnerability.\r");
    for (ui::Image* image : {&form.Image2, &form.Image3, &form.Image4, &form.Image5, &form.Image6, &form.Image7, &form.Image8})
        EXPECT_TRUE(image->showHint()) << image->name();
}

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
        f.shell.onRun = [&](const FakeShell::Run& run) {
            if (run.program.ends_with("ipconfig.exe"))
                f.files.put("C:\\Start\\" + run.outputFile,
                            joined(output({Connected("Ethernet adapter Local Area Connection:")}), "\r\n"));
            else cursors.push_back(app.cursor());
            return FakeShell::Outcome::Ends;
        };
        platform::Services s = f.services();
        dnshelper::TForm1 tool{app, s};
        app.start(tool);
        app.setPauseObserver([&](unsigned ms) { waits.push_back(ms); });
        tool.DNSOptionsRadioGroup.setItemIndex(c.item);
        tool.ApplyBtn.click();

        ASSERT_EQ(f.shell.runs.size(), 4u);
        const std::string quoted = "\"" + name + "\"";
        const std::vector<std::string> expected = {"interface ipv4 set dns " + quoted + " " + c.dnsPart,
                                                   "interface set interface " + quoted + " DISABLED",
                                                   "interface set interface " + quoted + " ENABLED"};
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(f.shell.runs[i + 1].program, Netsh);
            EXPECT_EQ(f.shell.runs[i + 1].parameters, expected[i]);
            EXPECT_TRUE(f.shell.runs[i + 1].hidden);
        }
        EXPECT_EQ(waits, (std::vector<unsigned>{500, 500, 500}));
        for (std::size_t i = 1; i < f.shell.processes.size(); ++i)
            EXPECT_EQ(f.shell.processes[i]->waits, std::vector<unsigned>{30000}) << "each netsh is awaited 30 s at most";
        EXPECT_EQ(cursors, std::vector<ui::Cursor>(3, ui::Cursor::HourGlass));
        EXPECT_EQ(app.cursor(), ui::Cursor::Default);
        EXPECT_EQ(f.prompts.prompts, (std::vector<FakePrompts::Prompt>{{FakePrompts::Kind::Info, c.box}}));
        EXPECT_TRUE(f.shell.opens.empty());
        EXPECT_TRUE(tool.closed());
        EXPECT_EQ(f.processes.ended, std::vector<std::string>{"dnshelper.exe"});
        EXPECT_TRUE(app.terminated());
    }
}

TEST_F(DnsHelperForm, WebRtcItemGreysTheAdaptersAndOnlyOpensItsPage) {
    start(ThreeBlocks);
    form.DNSOptionsRadioGroup.setItemIndex(0);
    EXPECT_FALSE(form.AdapterRadioGroup.enabled());
    form.DNSOptionsRadioGroup.setItemIndex(3);
    EXPECT_TRUE(form.AdapterRadioGroup.enabled());
    form.DNSOptionsRadioGroup.setItemIndex(0);

    form.ApplyBtn.click();
    ASSERT_EQ(fake.shell.opens.size(), 1u);
    const std::string page = fake.shell.opens[0].target;
    EXPECT_TRUE(page.starts_with(std::string(settings::InfoSite).substr(0, 8))) << page;
    EXPECT_TRUE(page.ends_with("/webrtc.php")) << page;
    EXPECT_EQ(page.find("//webrtc.php"), std::string::npos) << page;
    EXPECT_TRUE(netshRuns().empty());
    EXPECT_TRUE(fake.prompts.prompts.empty());
    EXPECT_EQ(application.cursor(), ui::Cursor::Default);
    EXPECT_TRUE(form.closed());
}

TEST_F(DnsHelperForm, TheSecondAdapterChosenIsTheOneChanged) {
    start(output({Connected("Ethernet adapter Local Area Connection:"), Connected("Wireless LAN adapter Wi-Fi 2:")}));
    form.AdapterRadioGroup.setItemIndex(1);
    form.DNSOptionsRadioGroup.setItemIndex(1);
    form.ApplyBtn.click();
    const auto runs = netshRuns();
    ASSERT_EQ(runs.size(), 3u);
    for (const auto& run : runs) EXPECT_NE(run.parameters.find(" \"Wi-Fi 2\" "), std::string::npos) << run.parameters;
    EXPECT_EQ(fake.prompts.texts(FakePrompts::Kind::Info), std::vector<std::string>{"Wi-Fi 2 is DNS Leak Protected"});
}

TEST_F(DnsHelperForm, WithoutAnAdapterApplyRunsNothingAndCloses) {
    start(output({Disconnected("Wireless LAN adapter Wi-Fi:")}));
    form.DNSOptionsRadioGroup.setItemIndex(2);
    form.ApplyBtn.click();
    EXPECT_TRUE(netshRuns().empty());
    EXPECT_EQ(fake.prompts.texts(FakePrompts::Kind::Info), std::vector<std::string>{NoAdapterBox});
    EXPECT_TRUE(form.closed());
    EXPECT_TRUE(application.terminated());
}

TEST_F(DnsHelperForm, ExitAndTheLinksEndOrOpen) {
    start(ThreeBlocks);
    form.Image1.click();
    form.BigQmark.click();
    ASSERT_EQ(fake.shell.opens.size(), 2u);
    EXPECT_EQ(fake.shell.opens[0].target, std::string(settings::MainSite) + "/");
    EXPECT_TRUE(fake.shell.opens[1].target.ends_with("/tickets/"));
    form.ExitBtn.click();
    EXPECT_TRUE(netshRuns().empty());
    EXPECT_EQ(fake.processes.ended, std::vector<std::string>{"dnshelper.exe"});
    EXPECT_TRUE(application.terminated());
}

TEST(DnsHelperNames, NetshNameIsTheConnectionName) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Ethernet adapter Local Area Connection", "Local Area Connection"},
        {"Wireless LAN adapter Wi-Fi", "Wi-Fi"},
        {"Ethernet adapter R\u00e9seau", "R\u00e9seau"},
        {"", ""},
        {"Ethernet adapter", ""},
        {"Connection", "Connection"},
    };
    for (const auto& [adapterName, netshName] : cases)
        EXPECT_EQ(dnshelper::NetshAdapterName(adapterName), netshName) << adapterName;
}

TEST(DnsHelperNames, AdapterNameIsTheHeaderBeforeItsFirstColon) {
    EXPECT_EQ(dnshelper::AdapterNameOf("Ethernet adapter Ethernet:"), "Ethernet adapter Ethernet");
    EXPECT_EQ(dnshelper::AdapterNameOf("Ethernet adapter A:B:"), "Ethernet adapter A");
    EXPECT_EQ(dnshelper::AdapterNameOf("Ethernet adapter Ethernet"), "");
}

}  // namespace
