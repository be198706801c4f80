/*
 * Drives the tweaker's form end to end against fake services. Each test arranges a simulated PC
 * (registry, files, prompts, shell) through the TweakerForm fixture, starts the tool with
 * startTool, then clicks or selects controls. It then checks the prompts shown, the state of the
 * controls and the files written. The form reads the registry and folders as it starts, so the PC
 * must be arranged before startTool; tests that try several PCs call arrangePc again for each
 * case. Prompt answers are queued in fake.prompts.answers before the action that asks, and
 * fake.files.log is checked empty to prove nothing changed on disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "common/nocturo.h"
#include "tests/fakes/fake_services.h"
#include "tests/fakes/sha256.h"
#include "tweaker/config_rewrite.h"
#include "tweaker/form.h"

namespace {

using fakes::FakePrompts;
using platform::RegistryView;
using Lines = std::vector<std::string>;

const std::string Start = "C:\\Users\\me\\Downloads";
const std::string Key = "\\SOFTWARE\\OpenVPN\\";
const std::string ConfigDir = "C:\\Program Files\\OpenVPN\\config";
const std::string BinDir = "C:\\Program Files\\OpenVPN\\bin";
const std::string InstalledExe = BinDir + "\\openvpn.exe";
// The file an activation leaves in the start folder. The tests below show its presence alone does
// not make the form trust that OpenVPN's bin folder holds the Nocturo files.
const std::string Marker = Start + "\\nocturo.rdy";
const std::string NotFound = "No version of OpenVPN found on your device. Please install OpenVPN from ZELVO.";
const std::string NocturoMissing =
    "The Nocturo files are not on your PC. Please re-install OpenVPN from ZELVO to use Nocturo.";
const std::string Question = "Nocturo has not been activated on this device. Activate now?";
const std::string MtuMessage = "The MTU setting must be a numeric whole number between 1100 and 1500";
// The line that follows each remote line while Nocturo is on; tests compare whole lines against
// it, so its exact text matters.
const std::string Nocturo = "scramble obfuscate " + std::string(settings::NocturoPassPhrase);
// Both the size given to the installed openvpn.exe and the size passed to the form as expected for
// 64 bits, so the size check passes unless a case changes one of the two.
constexpr std::int64_t Exe64Size = 4096;

std::string config(const std::string& name) { return ConfigDir + "\\" + name; }
std::string start(const std::string& name) { return Start + "\\" + name; }

// Builds the installer's layout: twenty fixed lines with proto at index 3, remote at index 6 and
// "verb 3" last, then tail. The default tail is the block written for the first DNS row at MTU
// 1500.
Lines Standard(const std::string& proto, const std::string& remote, const Lines& tail = {"", "tun-mtu 1500"}) {
    Lines lines = {"client", "fast-io", "dev tun", proto, "", "nobind", remote, "route-method exe", "route-delay 2",
                   "resolv-retry infinite", "", "persist-key", "persist-tun", "", "auth-user-pass zelvo-password.txt",
                   "ca zelvo-ca.crt", "tls-auth ta.key 1", "", "comp-lzo", "verb 3"};
    lines.insert(lines.end(), tail.begin(), tail.end());
    return lines;
}

// A ShadowConfig as the tweaker writes it: its mark, then the lines.
Lines Shadow(Lines lines) {
    lines.insert(lines.begin(), std::string(tweaker::ShadowConfigMark));
    return lines;
}

// Inserts the Nocturo line right after every line starting with "remote ". The ++i steps onto the
// inserted line so the loop's own ++i moves past it and never rechecks it. For example, Standard's
// remote at index 6 gets the line at 7, and scanning resumes at 8.
Lines WithNocturo(Lines lines) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind("remote ", 0) == 0) lines.insert(lines.begin() + static_cast<long>(++i), Nocturo);
    return lines;
}

// The tweaker on a 64-bit PC with OpenVPN registered in the 64-bit view, its stock openvpn.exe of
// the expected size installed, the package and the nine genuine obfuscation files downloaded.
class TweakerForm : public ::testing::Test {
public:
    TweakerForm() { arrangePc(); }
    // Also run again by tests that go through several PCs.
    void arrangePc() {
        fake.files = fakes::FakeFiles{};
        fake.registry = fakes::FakeRegistry{};
        fake.prompts = FakePrompts{};
        exe64Size = Exe64Size;
        fake.system.wow64 = true;
        fake.setCurrentDirectory(Start);
        fake.registry.setValue(RegistryView::Wide64, Key, "config_dir", ConfigDir);
        fake.registry.setValue(RegistryView::Wide64, Key, "exe_path", InstalledExe);
        fake.files.addFolder(ConfigDir);
        fake.files.put(InstalledExe, std::string(Exe64Size, 'x'));
        fake.files.put(start("OpenVPN64.exe"), "package");
        names.clear();
        digestTexts.clear();
        digests.clear();
        // Downloads one file per prefix and Nocturo file name, with content "new " plus its name,
        // and records the SHA-256 of that content as the digest the form expects for it.
        for (const char* prefix : {"ob64-", "ob32-"}) {
            for (std::string_view name : common::NocturoFileNames) {
                const std::string file = prefix + std::string(name);
                fake.files.put(start(file), "new " + file);
                digestTexts.push_back(fakes::Sha256Hex("new " + file));
                names.push_back(file);
            }
        }
        // names and digestTexts were filled in the same order, so index i pairs each file with its
        // own hash.
        for (std::size_t i = 0; i < names.size(); ++i) digests.push_back({names[i], digestTexts[i]});
        // openvpn.exe is skipped because the installed exe was already put with its expected size;
        // the others get "old" so the bin folder starts out stock.
        for (std::string_view name : common::NocturoFileNames)
            if (name != "openvpn.exe") fake.files.put(BinDir + "\\" + std::string(name), "old");
    }
    void startTool() {
        // The form holds a reference to the application, so the form is destroyed before the
        // application is replaced. Each call is a fresh run that reads the PC anew.
        form.reset();
        application = std::make_unique<ui::Application>(fake.prompts);
        // digests and exe64Size are copied as they stand at this moment, so a case that changes
        // exe64Size must do so before startTool.
        form = std::make_unique<tweaker::TForm1>(*application, services, tweaker::NocturoFacts{digests, exe64Size});
        application->start(*form);
    }
    void putConfig(const std::string& name, const Lines& lines) { fake.files.putLines(config(name), lines); }
    // What an activation leaves: the marker, and the obfuscation-capable files in OpenVPN's folder.
    void putNocturoInPlace() {
        // Writes the marker with the single line "0" and the 64-bit downloads' content into bin,
        // exactly as a successful activation leaves them.
        fake.files.putLines(Marker, {"0"});
        for (std::string_view name : common::NocturoFileNames)
            fake.files.put(BinDir + "\\" + std::string(name), "new ob64-" + std::string(name));
    }
    // Expects the file to exist, since the optional from bytes is dereferenced directly.
    Lines linesOf(const std::string& path) { return fakes::FakeFiles::SplitLines(*fake.files.bytes(path)); }
    std::vector<std::string> boxes() const {
        std::vector<std::string> texts;
        for (const auto& p : fake.prompts.prompts) texts.push_back(p.text);
        return texts;
    }
    // True only when every settings control is visible and the choice page's NextBtn, RadioGroup
    // and Panel1 are hidden.
    bool settingsPageShown() const {
        return form->ConfigRadio.visible() && form->DNSRadio.visible() && form->MTUChoice.visible() &&
               form->NocturoRadio.visible() && form->ApplyBtn.visible() && !form->NextBtn.visible() &&
               !form->RadioGroup.visible() && !form->Panel1.visible();
    }

    fakes::FakeServices fake;
    // Built from fake, which is declared first, so member order guarantees fake exists when
    // services is initialised.
    platform::Services services = fake.services();
    std::unique_ptr<ui::Application> application;
    std::vector<std::string> names, digestTexts;
    std::vector<settings::Digest> digests;
    std::int64_t exe64Size = Exe64Size;
    std::unique_ptr<tweaker::TForm1> form;
};


// Expected page state after reading one configuration: transportRow -1 means no row is chosen, and
// nocturoItem 0 is On and 1 is Off.
struct ReadCase {
    const char* title;
    Lines config;
    std::optional<Lines> shadow;
    int transportRow;
    int dnsRow;
    const char* mtu;
    int nocturoItem;
    const char* address;
};

TEST_F(TweakerForm, OneConfigurationOpensOnTheSettingsPageWithItsCurrentSettings) {
    // A remote on udp 443 matches no row, so it reads -1 unless a Nocturo line is present. With
    // the line, the row comes from the start-folder copy: tcp 8008 gives row 5, and no copy falls
    // back to row 0. In the copy the last proto and remote win: tcp with port 443 gives row 3.
    const ReadCase cases[] = {
        {"standard layout, TCP 80, OpenDNS, MTU 1400",
         Standard("proto tcp", "remote 10.1.2.3 80",
                  {"", "redirect-gateway def1", "dhcp-option DNS 208.67.222.222", "dhcp-option DNS 208.67.220.220", "",
                   "tun-mtu 1400"}),
         std::nullopt, 4, 2, "1400", 1, "10.1.2.3"},
        {"no tun- line reads 1500, no dhcp-option line My ISP's DNS",
         {"proto udp", "remote vpn.example 65194", "verb 3"}, std::nullopt, 1, 0, "1500", 1, "vpn.example"},
        {"udp with port 443 and no Nocturo line gives no transport",
         {"proto udp", "remote 10.1.2.3 443", "verb 3"}, std::nullopt, -1, 0, "1500", 1, "10.1.2.3"},
        {"only the first dhcp-option line counts",
         {"proto udp", "remote h 1194", "dhcp-option DNS 8.26.56.26", "dhcp-option DNS 8.8.8.8"}, std::nullopt, 0, 6,
         "1500", 1, "h"},
        {"the Nocturo line takes the transport from the ShadowConfig",
         WithNocturo(Standard("proto udp", "remote 10.1.2.3 443")),
         Standard("proto tcp", "remote 10.1.2.3 8008", {""}), 5, 0, "1500", 0, "10.1.2.3"},
        {"the Nocturo line without a ShadowConfig reads UDP 1194",
         WithNocturo(Standard("proto udp", "remote 10.1.2.3 443", {"", "tun-mtu 1350"})), std::nullopt, 0, 0, "1350",
         0, "10.1.2.3"},
        {"later proto and remote lines of the ShadowConfig win", {"proto udp", "remote h 443", Nocturo, "verb 3"},
         Lines{"proto udp", "remote h 1194", "proto tcp", "remote h 443"}, 3, 0, "1500", 0, "h"},
        {"an empty file still shows the MTU 1500", {}, std::nullopt, -1, 0, "1500", 1, ""},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.title);
        // Puts the files and marker in place so a Nocturo line in a case raises no activation
        // question and the prompt list stays empty.
        putNocturoInPlace();
        putConfig("ZELVO-1.ovpn", c.config);
        // Removes the previous case's copy so only this case's copy, if any, is read.
        fake.files.remove(start("ZELVO-1.ovpn"));
        if (c.shadow) fake.files.putLines(start("ZELVO-1.ovpn"), *c.shadow);
        startTool();
        EXPECT_TRUE(boxes().empty());
        EXPECT_TRUE(settingsPageShown());
        EXPECT_EQ(form->ChosenConfig, "ZELVO-1.ovpn");
        EXPECT_EQ(form->ConfigRadio.itemIndex(), c.transportRow);
        EXPECT_EQ(form->DNSRadio.itemIndex(), c.dnsRow);
        EXPECT_EQ(form->MTUChoice.text(), c.mtu);
        EXPECT_EQ(form->NocturoRadio.itemIndex(), c.nocturoItem);
        EXPECT_EQ(form->ScrambleFound, c.nocturoItem == 0);
        EXPECT_EQ(form->ServerAddress, c.address);
        EXPECT_TRUE(form->ConfigRadio.enabled()) << "with the marker present the first On leaves it free";
    }
}

// Checks the designed window size, option lists and hints, the two links, and Exit; none of this
// may touch the disk.
TEST_F(TweakerForm, WindowHintsAndFurniture) {
    putConfig("ZELVO-1.ovpn", Standard("proto udp", "remote h 1194"));
    startTool();
    EXPECT_EQ(form->caption(), "Protocol Tweak");
    EXPECT_EQ(form->clientWidth(), 434);
    EXPECT_EQ(form->clientHeight(), 365);
    EXPECT_EQ(application->hintHidePause(), 20000);
    // Row order matters throughout: rows 0–2 are UDP and 3–5 are TCP, and other tests select
    // transports and DNS servers by these indexes.
    EXPECT_EQ(form->ConfigRadio.items(), (Lines{"UDP Port 1194", "UDP Port 65194", "UDP Port 55194", "TCP Port 443",
                                                "TCP Port 80", "TCP Port 8008"}));
    EXPECT_EQ(form->DNSRadio.items(), (Lines{"My ISP's DNS", "Google DNS", "OpenDNS", "Norton DNS", "ScrubIT DNS",
                                             "DNS Advantage", "Comodo DNS"}));
    EXPECT_EQ(form->MTUChoice.items(),
              (Lines{"1500", "1450", "1400", "1350", "1300", "1250", "1200", "1150", "1100"}));
    EXPECT_EQ(form->BigQmark.hint(), "\r   Click here to open a Support Ticket with ZELVO   \r");
    EXPECT_EQ(form->ConfigHint.hint(),
              "\r   OpenVPN offers connections over two protocols, UDP and TCP.\r\r"
              "   Governments, ISPs, university firewalls etc can block one of these protocols at times.   \r"
              "   They can also block some ports.   \r\r   This is to help you get around such blockages.   \r");
    EXPECT_EQ(form->NocturoHint.hint(),
              "\r   ZELVO Nocturo obscures the metadata of your internet traffic.    \r\r"
              "   Metadata is \"data about data\". This is not the actual data passing  \r"
              "   over the VPN but may be used, for example, by \"interested\" parties  \r"
              "   to determine that you are using OpenVPN. \r");
    EXPECT_EQ(form->ExitBtn.top(), 332);
    EXPECT_EQ(form->ApplyBtn.top(), 301);
    // Each click opens one shell target, in this order: the info site, then the tickets page.
    form->Image1.click();
    form->BigQmark.click();
    ASSERT_EQ(fake.shell.opens.size(), 2u);
    EXPECT_EQ(fake.shell.opens[0].target, std::string(settings::InfoSite));
    EXPECT_EQ(fake.shell.opens[1].target, std::string(settings::MainSite) + "/tickets/");
    form->ExitBtn.click();
    EXPECT_TRUE(application->terminated());
    EXPECT_TRUE(fake.files.log.empty());
}

// A 64-bit PC is looked up only in the 64-bit view with read access and a 32-bit PC only in the
// default view with full access; no key is ever created. The second case proves the 64-bit PC does
// not fall back to the default view.
TEST_F(TweakerForm, OpenVpnIsLookedUpOnlyInTheViewOfThePcsWidth) {
    const struct {
        const char* title;
        bool wow64;
        RegistryView registered;
        bool found;
    } cases[] = {
        {"64-bit PC, 64-bit view", true, RegistryView::Wide64, true},
        {"64-bit PC, only the 32-bit view: no fallback", true, RegistryView::Default, false},
        {"32-bit PC", false, RegistryView::Default, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        fake.registry = fakes::FakeRegistry{};
        fake.prompts.prompts.clear();
        fake.system.wow64 = c.wow64;
        fake.registry.setValue(c.registered, Key, "config_dir", ConfigDir);
        putConfig("ZELVO-1.ovpn", Standard("proto udp", "remote h 1194"));
        // Uses the two-argument constructor on stack objects instead of startTool, since only the
        // registry lookup is under test.
        ui::Application app{fake.prompts};
        tweaker::TForm1 tool{app, services};
        app.start(tool);
        EXPECT_EQ(app.terminated(), !c.found);
        EXPECT_EQ(boxes(), c.found ? Lines{} : Lines{NotFound});
        for (const auto& open : fake.registry.opens) {
            EXPECT_FALSE(open.create);
            EXPECT_EQ(open.view, c.wow64 ? RegistryView::Wide64 : RegistryView::Default);
            EXPECT_EQ(open.access, c.wow64 ? platform::RegistryAccess::Read : platform::RegistryAccess::All);
        }
    }
}

// The default fixture leaves the config folder empty, so the tool shows one message, ends before
// showing the form, and writes nothing.
TEST_F(TweakerForm, NoConfigurationSaysHowToGetOneAndEnds) {
    startTool();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0], "No OpenVPN configuration was found on your PC. Please set one up with the ZELVO OpenVPN "
                          "Installer first.");
    EXPECT_TRUE(application->terminated());
    EXPECT_FALSE(form->shown());
    EXPECT_TRUE(fake.files.log.empty());
}

// From the fourth configuration each one adds 35 pixels: clientHeight is 365+35*(n-3) until it
// reaches 785 at 15, and from 16 it stays at 785 with auto-scroll on. RadioGroup height is
// 72+35*n, so 2 gives 142 and 20 gives 772. NextBtn sits at 301 for up to three configurations,
// otherwise 70 below the group's height (4 gives 282), and ExitBtn sits 31 below NextBtn.
TEST_F(TweakerForm, TheChoicePageGrowsFromTheFourthConfigurationAndScrollsFromTheSixteenth) {
    const struct {
        int configs;
        int clientHeight;
        int radioGroupHeight;
        int nextTop;
        int exitTop;
        bool autoScroll;
    } cases[] = {
        {2, 365, 142, 301, 332, false},   {3, 365, 177, 301, 332, false},  {4, 400, 212, 282, 313, false},
        {5, 435, 247, 317, 348, false},   {15, 785, 597, 667, 698, false}, {16, 785, 632, 702, 733, true},
        {20, 785, 772, 842, 873, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.configs);
        // Only the files are reset, so the registry stays; currentFolder is set directly because
        // the new FakeFiles has none.
        fake.files = fakes::FakeFiles{};
        fake.files.currentFolder = Start;
        for (int i = 0; i < c.configs; ++i)
            putConfig("ZELVO-" + std::to_string(i) + ".ovpn", Standard("proto udp", "remote h" + std::to_string(i) + " 1194"));
        startTool();
        EXPECT_EQ(form->ConfigListLabel.caption(), "Which configuration would you like this change to apply to?");
        ASSERT_EQ(form->RadioGroup.items().size(), static_cast<std::size_t>(c.configs));
        EXPECT_EQ(form->RadioGroup.items().front(), "ZELVO-0");
        EXPECT_EQ(form->clientHeight(), c.clientHeight);
        EXPECT_EQ(form->RadioGroup.height(), c.radioGroupHeight);
        EXPECT_EQ(form->NextBtn.top(), c.nextTop);
        EXPECT_EQ(form->ExitBtn.top(), c.exitTop);
        EXPECT_EQ(form->autoScroll(), c.autoScroll);
        // For example, 5 configurations give 170+35*2 = 240, while up to three keep 170.
        EXPECT_EQ(form->Panel1.height(), 170 + 35 * std::max(0, c.configs - 3));
        EXPECT_EQ(form->RadioGroup.itemIndex(), 0);
        EXPECT_TRUE(form->NextBtn.visible());
        EXPECT_FALSE(form->ConfigRadio.visible());
    }
}

TEST_F(TweakerForm, NextShowsTheChosenConfigurationOnTheDesignedWindow) {
    // Seventeen configurations put the choice page in scrolling mode; ZELVO-7 is then rewritten to
    // tcp 8008 so that its row 5 identifies it.
    for (int i = 0; i < 17; ++i)
        putConfig("ZELVO-" + std::to_string(i) + ".ovpn",
                  Standard(i == 7 ? "proto tcp" : "proto udp", "remote host" + std::to_string(i) + " 1194"));
    putConfig("ZELVO-7.ovpn", Standard("proto tcp", "remote host7 8008"));
    startTool();
    // The pick is kept as a single 1 in ConfigChosen at the chosen index.
    form->RadioGroup.peerSelected(7);
    EXPECT_EQ(std::count(form->ConfigChosen.begin(), form->ConfigChosen.end(), 1), 1);
    EXPECT_EQ(form->ConfigChosen[7], 1);
    form->NextBtn.click();
    EXPECT_TRUE(settingsPageShown());
    EXPECT_EQ(form->ChosenConfig, "ZELVO-7.ovpn");
    EXPECT_EQ(form->ServerAddress, "host7");
    EXPECT_EQ(form->ConfigRadio.itemIndex(), 5);
    // Leaving the choice page restores the designed 365-pixel window and turns scrolling off.
    EXPECT_EQ(form->clientHeight(), 365);
    EXPECT_FALSE(form->autoScroll());
    EXPECT_EQ(form->ExitBtn.top(), 332);
}

TEST_F(TweakerForm, NextWithNoConfigurationChosenAsksForOne) {
    putConfig("A.ovpn", {"verb 3"});
    putConfig("B.ovpn", {"verb 3"});
    startTool();
    // Clearing ConfigChosen directly leaves Next with no pick, even though the page starts with
    // row 0 selected.
    form->ConfigChosen = {0, 0};
    form->NextBtn.click();
    EXPECT_EQ(boxes(), Lines{"You have not chosen a configuration to change"});
    EXPECT_TRUE(form->NextBtn.visible());
}

// A bad MTU or a missing transport shows a message, writes nothing, keeps the form open and
// focuses the offending control. " 1400 " is trimmed and applied: row 3 turns "proto udp" into
// "proto tcp", keeps port 443, and adds "" and "tun-mtu 1400" after the verb line.
TEST_F(TweakerForm, ApplyRefusesAnMtuOutsideTheRangeOrNoTransport) {
    const struct {
        const char* mtu;
        int transport;
        const char* box;  // nullptr: applied
    } cases[] = {
        {"1099", 0, MtuMessage.c_str()}, {"1501", 0, MtuMessage.c_str()}, {"14x0", 0, MtuMessage.c_str()},
        {"", 0, MtuMessage.c_str()},     {"1100", -1, "Please choose a protocol and port for this configuration before you apply the settings."},
        {" 1400 ", 3, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mtu);
        fake.prompts.prompts.clear();
        fake.files.log.clear();
        // This configuration reads no transport (udp 443 without a Nocturo line), so the -1 case
        // really applies with none chosen.
        putConfig("ZELVO-1.ovpn", {"proto udp", "remote 10.1.2.3 443", "verb 3"});
        startTool();
        if (c.transport >= 0) form->ConfigRadio.peerSelected(c.transport);
        form->MTUChoice.setText(c.mtu);
        form->ApplyBtn.click();
        if (c.box) {
            EXPECT_EQ(boxes(), Lines{c.box});
            EXPECT_TRUE(fake.files.log.empty());
            EXPECT_FALSE(form->closed());
            EXPECT_TRUE(c.transport >= 0 ? form->MTUChoice.focused() : form->ConfigRadio.focused());
        } else {
            EXPECT_TRUE(boxes().empty());
            EXPECT_EQ(linesOf(config("ZELVO-1.ovpn")),
                      (Lines{"proto tcp", "remote 10.1.2.3 443", "verb 3", "", "tun-mtu 1400"}));
            EXPECT_TRUE(form->closed());
        }
    }
}

// Choosing TCP 8008, DNS row 1 and MTU 1400 with Nocturo on needs no question, because the marker
// and files are in place.
TEST_F(TweakerForm, ApplyWithNocturoOnThenOff) {
    putNocturoInPlace();
    putConfig("ZELVO-1.ovpn", Standard("proto udp", "remote 10.1.2.3 1194"));
    startTool();
    form->ConfigRadio.peerSelected(5);
    form->DNSRadio.peerSelected(1);
    form->MTUChoice.setText("1400");
    form->NocturoRadio.peerSelected(0);
    EXPECT_TRUE(boxes().empty()) << "the marker says the files are in place";
    form->ApplyBtn.click();
    const Lines google = {"", "redirect-gateway def1", "dhcp-option DNS 8.8.8.8", "dhcp-option DNS 8.8.4.4", "",
                          "tun-mtu 1400"};
    // The configuration gets udp 443 with the Nocturo line plus the DNS and MTU block. The
    // start-folder copy keeps the chosen tcp 8008 under the mark, which is how the next run
    // recovers row 5.
    EXPECT_EQ(linesOf(config("ZELVO-1.ovpn")), WithNocturo(Standard("proto udp", "remote 10.1.2.3 443", google)));
    EXPECT_EQ(linesOf(start("ZELVO-1.ovpn")), Shadow(Standard("proto tcp", "remote 10.1.2.3 8008", google)));
    EXPECT_TRUE(form->closed());

    // The next run shows the user's transport and Nocturo on; Off brings it back.
    startTool();
    EXPECT_EQ(form->ConfigRadio.itemIndex(), 5);
    EXPECT_EQ(form->NocturoRadio.itemIndex(), 0);
    form->NocturoRadio.peerSelected(1);
    EXPECT_TRUE(form->ConfigRadio.enabled());
    form->ApplyBtn.click();
    // With Off, the chosen transport goes back into the configuration and the copy is deleted.
    EXPECT_EQ(linesOf(config("ZELVO-1.ovpn")), Standard("proto tcp", "remote 10.1.2.3 8008", google));
    EXPECT_FALSE(fake.files.has(start("ZELVO-1.ovpn")));
}

// The copy is written before the configuration: when it cannot be written, one error is shown, the
// configuration keeps its lines and the form stays open.
TEST_F(TweakerForm, AShadowConfigThatCannotBeWrittenLeavesTheConfigurationUntouched) {
    putNocturoInPlace();
    const Lines before = Standard("proto udp", "remote 10.1.2.3 1194");
    putConfig("ZELVO-1.ovpn", before);
    fake.files.refuseWrite(start("ZELVO-1.ovpn"));
    startTool();
    form->NocturoRadio.peerSelected(0);
    form->ApplyBtn.click();
    EXPECT_EQ(fake.prompts.texts(FakePrompts::Kind::Error).size(), 1u);
    EXPECT_EQ(linesOf(config("ZELVO-1.ovpn")), before);
    EXPECT_FALSE(form->closed());
}

// The start folder may hold the user's own copy of a configuration under the ShadowConfig's name:
// Apply neither replaces nor deletes it. A ShadowConfig the tweaker wrote, with its mark or from
// before the mark, is its own to replace or delete.
TEST_F(TweakerForm, ApplyTouchesOnlyAShadowConfigOfItsOwn) {
    const Lines before = Standard("proto udp", "remote 10.1.2.3 1194");
    const Lines users = {"client", "proto udp", "remote 10.1.2.3 1194", "<ca>", "CERT", "</ca>"};
    const Lines older = Standard("proto tcp", "remote 10.1.2.3 80", {""});
    const std::string box = "The Protocol Tweak keeps a copy of your settings as " + start("ZELVO-1.ovpn") +
                            ", but the file there is not one it made. Nothing was changed. Please move or rename that "
                            "file, or start the Protocol Tweak from another folder.";
    // applied is true only for copies the tweaker recognises as its own. The rest must produce the
    // box and leave both files byte for byte as they were.
    const struct {
        const char* title;
        std::optional<Lines> inStart;
        bool nocturo;
        bool applied;
    } cases[] = {
        {"the user's file, Nocturo on", users, true, false},
        {"the user's file, Nocturo off", users, false, false},
        {"the user's file that is not text, Nocturo off", std::nullopt, false, false},
        {"one written before the mark, Nocturo on", older, true, true},
        {"one written before the mark, Nocturo off", older, false, true},
        {"one with the mark, Nocturo off", Shadow(older), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        arrangePc();
        putNocturoInPlace();
        putConfig("ZELVO-1.ovpn", before);
        if (c.inStart) fake.files.putLines(start("ZELVO-1.ovpn"), *c.inStart);
        else fake.files.put(start("ZELVO-1.ovpn"), std::string("PK\0\3binary", 11));
        // Snapshot of the start-folder file, compared afterwards to prove a refused Apply did not
        // touch it.
        const std::optional<std::string> inStart = fake.files.bytes(start("ZELVO-1.ovpn"));
        startTool();
        form->ConfigRadio.peerSelected(5);
        form->NocturoRadio.peerSelected(c.nocturo ? 0 : 1);
        form->ApplyBtn.click();
        if (c.applied) {
            EXPECT_TRUE(boxes().empty());
            EXPECT_TRUE(form->closed());
            EXPECT_NE(linesOf(config("ZELVO-1.ovpn")), before);
            // A replaced copy carries the mark and the standard layout for TCP 8008 on the first
            // DNS row, which ends in a single empty line.
            if (c.nocturo)
                EXPECT_EQ(linesOf(start("ZELVO-1.ovpn")), Shadow(Standard("proto tcp", "remote 10.1.2.3 8008", {""})));
            else
                EXPECT_FALSE(fake.files.has(start("ZELVO-1.ovpn")));
        } else {
            EXPECT_EQ(boxes(), Lines{box});
            EXPECT_FALSE(form->closed());
            EXPECT_EQ(linesOf(config("ZELVO-1.ovpn")), before);
            EXPECT_EQ(fake.files.bytes(start("ZELVO-1.ovpn")), inStart);
        }
    }
}

// A marker from an earlier PC state says nothing of the OpenVPN installed now: before Apply writes
// the Nocturo line, OpenVPN's folder must hold the obfuscation-capable files, or activation is
// offered again.
TEST_F(TweakerForm, ApplyWithNocturoOnChecksTheFilesInOpenVpnsFolder) {
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        arrangePc();
        // Only the marker is present; bin still holds the "old" files and the stock exe, so the
        // files are not in place.
        fake.files.putLines(Marker, {"0"});
        const Lines before = WithNocturo(Standard("proto udp", "remote 10.1.2.3 443"));
        putConfig("ZELVO-1.ovpn", before);
        // The configuration carries the Nocturo line, so the question comes while the page fills;
        // answering No shows Off.
        fake.prompts.answers = {false};
        startTool();
        EXPECT_EQ(boxes(), Lines{Question}) << "asked while the page fills";
        EXPECT_EQ(form->NocturoRadio.itemIndex(), 1);
        // Selecting On again asks nothing, because the configuration already has the line.
        form->NocturoRadio.peerSelected(0);  // the line is there: locked, no question
        // The answer for the second question, asked by Apply because the files are still not in
        // bin.
        fake.prompts.answers = {yes};
        form->ApplyBtn.click();
        EXPECT_EQ(boxes(), (Lines{Question, Question}));
        if (yes) {
            EXPECT_TRUE(form->closed());
            EXPECT_EQ(fake.files.bytes(BinDir + "\\openvpn.exe"), "new ob64-openvpn.exe");
            const Lines after = linesOf(config("ZELVO-1.ovpn"));
            // The line was already there, so Apply must leave exactly one, not add a second.
            EXPECT_EQ(std::count(after.begin(), after.end(), Nocturo), 1);
        } else {
            EXPECT_FALSE(form->closed());
            EXPECT_EQ(form->NocturoRadio.itemIndex(), 1);
            EXPECT_EQ(linesOf(config("ZELVO-1.ovpn")), before);
            EXPECT_EQ(fake.files.bytes(InstalledExe), std::string(Exe64Size, 'x'));
            EXPECT_FALSE(fake.files.has(start("ZELVO-1.ovpn"))) << "nothing written";
        }
    }
}

// Every way through the Nocturo switch, picked by the user on a configuration without the line.
TEST_F(TweakerForm, NocturoSwitch) {
    // itemAfter is the switch position after the pick. configRadioEnabled turns false when an
    // activation locks the transport, and activated means the files were copied into bin.
    struct Case {
        const char* title;
        std::function<void(TweakerForm&)> arrange;
        std::vector<bool> answers;
        Lines boxes;
        int itemAfter;
        bool configRadioEnabled;
        bool activated;
    };
    const Lines ask = {Question};
    const Lines refused = {NocturoMissing};
    const Lines askThenRefused = {Question, NocturoMissing};
    // Missing or mismatched package, exe size, downloads or digests refuse before any question.
    // exe_path problems show only after Yes, since that is when the bin folder is resolved.
    const Case cases[] = {
        {"ready: Yes puts the nine files in place", [](TweakerForm&) {}, {true}, ask, 0, false, true},
        {"ready: No changes nothing", [](TweakerForm&) {}, {false}, ask, 1, true, false},
        {"files in place: nothing more", [](TweakerForm& t) { t.putNocturoInPlace(); }, {}, {}, 0, true, false},
        {"a marker left over with OpenVPN's stock files: Yes puts the nine files in place",
         [](TweakerForm& t) { t.fake.files.putLines(Marker, {"0"}); }, {true}, ask, 0, false, true},
        {"a marker left over with OpenVPN's stock files: No changes nothing",
         [](TweakerForm& t) { t.fake.files.putLines(Marker, {"0"}); }, {false}, ask, 1, true, false},
        {"a marker left over with OpenVPN's own openvpn.exe among the other eight",
         [](TweakerForm& t) {
             // The marker and the other files are in place, but the stock exe is put back, so the
             // form asks again.
             t.putNocturoInPlace();
             t.fake.files.put(InstalledExe, std::string(Exe64Size, 'x'));
         },
         {false}, ask, 1, true, false},
        {"package missing", [](TweakerForm& t) { t.fake.files.remove(start("OpenVPN64.exe")); }, {}, refused, 1,
         true, false},
        {"installed openvpn.exe of another size",
         [](TweakerForm& t) { t.fake.files.put(InstalledExe, std::string(Exe64Size + 1, 'x')); }, {}, refused, 1,
         true, false},
        {"no installed openvpn.exe", [](TweakerForm& t) { t.fake.files.remove(InstalledExe); }, {}, refused, 1, true,
         false},
        {"size of the 64-bit openvpn.exe not known", [](TweakerForm& t) { t.exe64Size = 0; }, {}, refused, 1, true,
         false},
        {"one prefixed file missing", [](TweakerForm& t) { t.fake.files.remove(start("ob64-liblzo2-2.dll")); }, {},
         refused, 1, true, false},
        {"one prefixed file changed since the download",
         [](TweakerForm& t) { t.fake.files.put(start("ob64-openvpnserv.exe"), "planted"); }, {}, refused, 1, true,
         false},
        {"only the set of the other width", [](TweakerForm& t) { t.fake.files.remove(start("ob64-openvpn.exe")); },
         {}, refused, 1, true, false},
        {"exe_path missing",
         [](TweakerForm& t) {
             t.fake.registry = fakes::FakeRegistry{};
             t.fake.registry.setValue(RegistryView::Wide64, Key, "config_dir", ConfigDir);
         },
         {true}, askThenRefused, 1, true, false},
        {"exe_path without bin",
         [](TweakerForm& t) {
             t.fake.registry.setValue(RegistryView::Wide64, Key, "exe_path", "C:\\Program Files\\OpenVPN\\openvpn.exe");
         },
         {true}, askThenRefused, 1, true, false},
        {"exe_path not a string",
         [](TweakerForm& t) { t.fake.registry.setNonStringValue(RegistryView::Wide64, Key, "exe_path"); }, {true},
         askThenRefused, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        arrangePc();
        putConfig("ZELVO-1.ovpn", Standard("proto udp", "remote 10.1.2.3 1194"));
        c.arrange(*this);
        startTool();
        // Clears the log after startup so only writes caused by the switch are counted.
        fake.files.log.clear();
        // Answers are queued before the pick so the question raised by peerSelected consumes them.
        fake.prompts.answers.assign(c.answers.begin(), c.answers.end());
        form->NocturoRadio.peerSelected(0);
        EXPECT_EQ(boxes(), c.boxes);
        EXPECT_EQ(form->NocturoRadio.itemIndex(), c.itemAfter);
        EXPECT_EQ(form->ConfigRadio.enabled(), c.configRadioEnabled);
        EXPECT_TRUE(form->ConfigRadio.visible());
        if (c.activated) {
            for (std::string_view name : common::NocturoFileNames)
                EXPECT_EQ(fake.files.bytes(BinDir + "\\" + std::string(name)), "new ob64-" + std::string(name));
            // The marker is written as the line "0" ending in CR LF.
            EXPECT_EQ(fake.files.bytes(Marker), "0\r\n");
        } else {
            EXPECT_TRUE(fake.files.log.empty()) << "nothing changes on disk";
        }
    }
}

// On a 32-bit PC the default view is read and the 32-bit downloads go into bin. Activation
// succeeds with an installed exe of 670208 bytes while exe64Size is left unchanged, and the 64-bit
// view is never opened.
TEST_F(TweakerForm, NocturoOnA32BitPcReadsTheDefaultViewAndTheStockSize) {
    fake.registry = fakes::FakeRegistry{};
    fake.system.wow64 = false;
    fake.registry.setValue(RegistryView::Default, Key, "config_dir", ConfigDir);
    fake.registry.setValue(RegistryView::Default, Key, "exe_path", InstalledExe);
    fake.files.put(start("OpenVPN32.exe"), "package");
    fake.files.put(InstalledExe, std::string(670208, 'x'));
    putConfig("ZELVO-1.ovpn", Standard("proto udp", "remote 10.1.2.3 1194"));
    startTool();
    fake.prompts.answers = {true};
    form->NocturoRadio.peerSelected(0);
    EXPECT_EQ(boxes(), Lines{Question});
    EXPECT_EQ(fake.files.bytes(InstalledExe), "new ob32-openvpn.exe");
    EXPECT_FALSE(form->ConfigRadio.enabled());
    EXPECT_FALSE(fake.registry.viewOpened(RegistryView::Wide64));
}

// A Nocturo line with no marker raises the question while the page fills. No shows Off, yet
// ScrambleFound stays true.
TEST_F(TweakerForm, NocturoLineOnOpeningWithoutTheMarkerAsksWhileThePageFills) {
    putConfig("ZELVO-1.ovpn", WithNocturo(Standard("proto udp", "remote 10.1.2.3 443")));
    fake.prompts.answers = {false};
    startTool();
    EXPECT_EQ(boxes(), Lines{Question});
    EXPECT_EQ(form->NocturoRadio.itemIndex(), 1);
    EXPECT_TRUE(form->ScrambleFound);
    EXPECT_TRUE(form->ConfigRadio.enabled());
    // Off then On by the user: the configuration carries the line, so the choice is locked.
    form->NocturoRadio.peerSelected(0);
    EXPECT_EQ(boxes(), Lines{Question});
    EXPECT_FALSE(form->ConfigRadio.enabled());
}

}  // namespace
