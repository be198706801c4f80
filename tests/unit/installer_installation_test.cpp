/*
 * Tests the installer's install step by driving TForm1 against fake services and checking what it
 * leaves behind. The Installation fixture fills a start folder with OpenVPN's installer, the
 * template, the key, the certificate and the Nocturo files, and builds a digest table that vouches
 * for their bytes. It also makes the fake shell register a new OpenVPN whenever that installer
 * runs. install() builds the application and form, runs start-up, fills in the details page,
 * queues the answers to the boxes and clicks Next. Each test then inspects the fakes' files,
 * registry, shell runs and boxes. The onRun, beforeNext, onPause and afterHash hooks let a test
 * act at a chosen moment.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/mirror_paths.h"
#include "common/nocturo.h"
#include "installer/form.h"
#include "platform/errors.h"
#include "tests/fakes/fake_services.h"
#include "tests/fakes/sha256.h"
#include "tests/support/installer_texts.h"

namespace {

using namespace installer_texts;
using fakes::FakePrompts;
using fakes::FakeShell;
using platform::RegistryView;
constexpr auto Info = FakePrompts::Kind::Info;
constexpr auto Confirm = FakePrompts::Kind::Confirm;
constexpr auto Error = FakePrompts::Kind::Error;

// Default start folder; local() joins file names onto it with a backslash, so "ta.key" becomes
// C:\Start\ta.key.
const std::string Start = "C:\\Start";
// Ends in a backslash so the tests append "bin\\..." or "Uninstall.exe" directly, while NewConfig
// has none and config() adds it.
const std::string NewInstall = "C:\\Program Files\\OpenVPN\\";
const std::string NewConfig = "C:\\Program Files\\OpenVPN\\config";
// After a successful install this path holds the bytes installNewOpenVpn gave GuiShortcut
// ("link"), replacing any stale file, and GuiShortcut itself is gone.
const std::string StartShortcut = "C:\\Users\\Public\\Desktop\\Start ZELVO.lnk";
const std::string GuiShortcut = "C:\\Users\\Public\\Desktop\\OpenVPN GUI.lnk";
// The only Info box when OpenVPN's installer ran or failed to start but no new installation was
// registered.
const std::string NotInstalled =
    "OpenVPN could not be installed, so the installation cannot go on. Nothing has been configured. "
    "Please close this window, start the installer again, or open a Support Ticket with ZELVO.";
// Info box expected when the Nocturo files were accepted but one of them no longer matches its
// digest at install time.
const std::string NocturoNotChecked =
    "The files required for ZELVO Nocturo could not be verified, so they were not installed. "
    "OpenVPN is installed and ready without them.";
// Served as CRLF lines. Item 0 is "London 1", but "North London 1" also contains that text and
// comes later, so the chosen address ends up as 192.0.2.11.
const std::vector<std::string> Servers = {"London 1 = 192.0.2.10", "North London 1 = 192.0.2.11", "Paris 2 = 192.0.2.20"};
// Written as the start folder's sample.ovpn; both remote lines get the chosen address with port
// 1194, and the other three lines are copied unchanged.
const std::vector<std::string> Template = {"client", "remote 192.0.2.1 1194", "remote-cert-tls server", "remote 192.0.2.2 443",
                                           "verb 3"};

// Text of the first Confirm box; only the width word changes with wow64.
std::string question(bool wow64) {
    return std::string(wow64 ? "64-bit" : "32-bit") + " versions of OpenVPN will be uninstalled. Continue with installation?";
}

// An older OpenVPN as the registry and the disk hold it.
struct OldInstallation {
    // The registry view where addOld puts the older installation's keys.
    RegistryView view;
    std::string installDir;  // with its closing backslash
    // addOld puts Uninstall.exe and bin\openvpn.exe into installDir only when these are set; the
    // folder test varies them to see which folders count as OpenVPN's.
    bool uninstaller = true;
    bool openVpnFiles = true;
};

// The installer on the details page of a PC with fakes, its files in place; the stand-in
// OpenVPN installer of the shell registers a new installation as the real one does.
class Installation : public ::testing::Test {
protected:
    // Every test starts 64-bit; a test that replaces `fake` must call setWidth again, because the
    // new fakes hold none of its files or its onRun.
    void SetUp() override { setWidth(true); }

    // Lays out the start folder for one width and rebuilds the digest table from scratch, so it
    // can be called again after the fakes are reset.
    void setWidth(bool wow64) {
        fake.system.wow64 = wow64;
        installer = wow64 ? "OpenVPN64.exe" : "OpenVPN32.exe";
        const std::string prefix(common::NocturoPrefix(wow64));
        digests.clear();
        names.clear();
        hashes.clear();
        // Of the exact size start-up expects, so it fetches nothing.
        fake.files.put(local(installer), std::string(wow64 ? 1811264 : 1712392, 'i'));
        // Every file named here is vouched for below; the Nocturo files are added with the width's
        // prefix, and on 64-bit the tests read them back as "ob64-...".
        std::vector<std::string> provided = {installer, "sample.ovpn", "ta.key", "zelvo-ca.crt"};
        for (std::string_view name : common::NocturoFileNames) {
            provided.push_back(prefix + std::string(name));
            fake.files.put(local(provided.back()), "MZ obfuscating " + std::string(name));
        }
        fake.files.putLines(local("sample.ovpn"), Template);
        fake.files.put(local("ta.key"), "tls key");
        fake.files.put(local("zelvo-ca.crt"), "certificate");
        // Must follow the puts: vouchFor hashes the bytes present now, so a later change to any of
        // these files breaks its check.
        for (const std::string& name : provided) vouchFor(name);
        // Closes the table with an entry of empty texts; vouchFor inserts later entries ahead of
        // it so it stays last.
        digests.push_back({"", ""});
        // Only a run of the start folder's installer registers a new OpenVPN; the uninstallers'
        // runs just end, leaving their folders to the form.
        fake.shell.onRun = [this](const FakeShell::Run& run) {
            if (run.program == local(installer)) installNewOpenVpn();
            return FakeShell::Outcome::Ends;
        };
    }

    // The digest table vouches for the file's present bytes too (a name may have several digests).
    void vouchFor(const std::string& name) {
        // emplace_back returns a reference to the new element in its deque, and the Digest is
        // built from those elements. The file must exist, since its bytes are dereferenced
        // unchecked.
        const settings::Digest digest{names.emplace_back(name), hashes.emplace_back(fakes::Sha256Hex(*fake.files.bytes(local(name))))};
        // With a table [a, b, {"",""}], a new entry c goes before the last element, giving [a, b,
        // c, {"",""}]. With an empty table, or one whose last entry has a name, c is appended.
        digests.insert(digests.empty() || !digests.back().fileName.empty() ? digests.end() : digests.end() - 1, digest);
    }

    void installNewOpenVpn() {
        // A 64-bit PC registers the new OpenVPN in the 64-bit view, a 32-bit one in the default
        // view; the 32-bit test checks the 64-bit view is never opened.
        const RegistryView view = fake.system.wow64 ? RegistryView::Wide64 : RegistryView::Default;
        // The value the form later reads as ConfigDir; the folder is made next, and the test of a
        // folder that was never made skips this step.
        fake.registry.setValue(view, "\\SOFTWARE\\OpenVPN", "config_dir", NewConfig);
        fake.files.addFolder(NewConfig);
        for (std::string_view name : common::NocturoFileNames) fake.files.put(NewInstall + "bin\\" + std::string(name), "stock");
        fake.files.put(NewInstall + "Uninstall.exe", "MZ");
        fake.files.put(GuiShortcut, "link");
    }

    // Gives an older OpenVPN its config_dir value, a subkey under both OpenVPN and OpenVPN-GUI, a
    // config folder holding old.ovpn, and optionally its uninstaller and program.
    void addOld(const OldInstallation& old) {
        fake.registry.setValue(old.view, "\\SOFTWARE\\OpenVPN", "config_dir", old.installDir + "config");
        fake.registry.setValue(old.view, "\\SOFTWARE\\OpenVPN\\sub", "x", "1");
        fake.registry.setValue(old.view, "\\SOFTWARE\\OpenVPN-GUI\\sub", "x", "1");
        fake.files.addFolder(old.installDir + "config");
        fake.files.put(old.installDir + "config\\old.ovpn", "old");
        if (old.uninstaller) fake.files.put(old.installDir + "Uninstall.exe", "MZ");
        if (old.openVpnFiles) fake.files.put(old.installDir + "bin\\openvpn.exe", "MZ");
    }

    std::string local(const std::string& name) const { return start + "\\" + name; }
    std::string config(const std::string& name) const { return NewConfig + "\\" + name; }

    // The details filled in and Next clicked; `answers` for the two questions of the installation.
    void install(std::vector<bool> answers = {true, false}, bool manual = false, const std::string& manualAddress = "") {
        // Start-up runs with the start folder as the fake's current directory; tests that move
        // `start` set it before setWidth so the files land there too.
        fake.setCurrentDirectory(start);
        if (manual) {
            // Manual entry: the server list is unreachable on the first three mirrors, so the
            // address comes only from ManualText.
            for (std::size_t m = 0; m < 3; ++m)
                fake.internet.unreachable(std::string(common::DownloadMirrors[m]) + "serverlist/zelvoservers.txt");
        } else {
            std::string list;
            for (const auto& line : Servers) list += line + "\r\n";
            // Served only on the first mirror; the other mirrors are left as the fakes have them.
            fake.internet.serve(std::string(common::DownloadMirrors[0]) + "serverlist/zelvoservers.txt", list);
        }
        // The old form goes first because it was built on the application that the next line
        // replaces.
        form.reset();
        application = std::make_unique<ui::Application>(fake.prompts);
        form = std::make_unique<installer::TForm1>(*application, services, digests);
        // Each pause the form asks for is recorded with its length, the bar's position at that
        // moment and the slide on show; onPause then runs, so a test can act mid-install.
        application->setPauseObserver([this](unsigned ms) {
            pauses.push_back({ms, form->ProgressBar1.position(), shownSlide()});
            if (onPause) onPause();
        });
        // Start-up checks the start folder's files against the digests before any detail is filled
        // in.
        application->start(*form);
        if (manual) {
            form->ManualText.setText(manualAddress);
        } else {
            form->ServerList.setItemIndex(0);
        }
        form->ConfigNameText.setText("ZELVO-1");
        form->UserNameText.setText("zelvo12345");
        form->PasswordTxt.setText("secret");
        // The first answer is for the uninstall question, the second for the Nocturo one; {false}
        // ends the install at the first box.
        fake.prompts.answers.assign(answers.begin(), answers.end());
        // Runs after start-up's checks and before Next, the moment another program could change
        // the start folder's files.
        if (beforeNext) beforeNext();
        form->NextBtn.click();
    }

    // Returns the name of the first visible image of the seven in this order, or an empty text
    // when none is visible.
    std::string shownSlide() const {
        for (const ui::Image* slide : {&form->ShhImg, &form->ShoppingImg, &form->FreedomImg, &form->SecurityImg, &form->CensorImg,
                                       &form->SkyImg, &form->TunnelImg}) {
            if (slide->visible()) return slide->name();
        }
        return "";
    }
    // The slides in the order they came up.
    std::vector<std::string> slideOrder() const {
        std::vector<std::string> order;
        for (const Pause& p : pauses) {
            // Only changes between consecutive pauses count, so Shh, Shh, Shopping gives Shh,
            // Shopping, while a slide that comes back later is listed again.
            if (order.empty() || order.back() != p.slide) order.push_back(p.slide);
        }
        return order;
    }
    // Number of recorded pauses of exactly `ms` milliseconds.
    int count(unsigned ms) const {
        int n = 0;
        for (const Pause& p : pauses) n += p.ms == ms;
        return n;
    }
    std::vector<std::string> started() const {
        std::vector<std::string> programs;
        for (const auto& run : fake.shell.runs) {
            // Every program the shell ran, uninstallers and OpenVPN's installer alike, must have
            // been given " /S".
            EXPECT_EQ(run.parameters, " /S");
            programs.push_back(run.program);
        }
        return programs;
    }

    // One recorded pause: its length, the bar position when it began, and the slide then on show.
    struct Pause {
        unsigned ms;
        int position;
        std::string slide;
    };

    fakes::FakeServices fake;
    // Taken from `fake` when the fixture is built and passed to every form install() makes.
    platform::Services services = fake.services();
    std::unique_ptr<ui::Application> application;
    // The installer's folder: its files are put there by setWidth.
    std::string start = Start;
    std::string installer;
    // Where the digest table's texts live: a deque keeps them in place as it grows.
    std::deque<std::string> names;
    std::deque<std::string> hashes;
    std::vector<settings::Digest> digests;
    std::unique_ptr<installer::TForm1> form;
    std::vector<Pause> pauses;
    // Called after each recorded pause, so a test can fail reads or close the window at a given
    // step.
    std::function<void()> onPause;
    // Another program's turn between start-up and the click on Next.
    std::function<void()> beforeNext;
};

// For each width and set of older installations, checks how many one-second steps the bar takes,
// the final fill, the slides in order, the end state of the controls and the two boxes.
TEST_F(Installation, TheBarAndTheSlidesFollowEachPath) {
    struct Case {
        const char* title;
        bool wow64;
        std::vector<OldInstallation> old;
        int position;  // before the final fill
        std::vector<std::string> slides;
    };
    // The 64-bit older installation lives in the 64-bit view under Program Files, the 32-bit one
    // in the default view under Program Files (x86); on a 32-bit PC the default view points to
    // Program Files.
    const OldInstallation old64{RegistryView::Wide64, "C:\\Program Files\\OpenVPN\\"};
    const OldInstallation old32{RegistryView::Default, "C:\\Program Files (x86)\\OpenVPN\\"};
    const OldInstallation oldOn32{RegistryView::Default, "C:\\Program Files\\OpenVPN\\"};
    const Case cases[] = {
        {"32-bit, no old OpenVPN", false, {}, 59, {"ShhImg", "FreedomImg", "SecurityImg", "CensorImg", "SkyImg", "TunnelImg"}},
        {"32-bit, old OpenVPN with uninstaller",
         false,
         {oldOn32},
         67,
         {"ShhImg", "ShoppingImg", "FreedomImg", "SecurityImg", "CensorImg", "SkyImg", "TunnelImg"}},
        {"64-bit, old 64-bit and old 32-bit",
         true,
         {old64, old32},
         93,
         {"ShhImg", "ShoppingImg", "FreedomImg", "SecurityImg", "ShoppingImg", "FreedomImg", "SecurityImg", "CensorImg", "SkyImg",
          "TunnelImg"}},
        {"64-bit, only an old 64-bit",
         true,
         {old64},
         85,
         {"ShhImg", "ShoppingImg", "FreedomImg", "SecurityImg", "FreedomImg", "SecurityImg", "CensorImg", "SkyImg", "TunnelImg"}},
        {"64-bit, no old OpenVPN",
         true,
         {},
         64,
         {"ShhImg", "SecurityImg", "FreedomImg", "SecurityImg", "CensorImg", "SkyImg", "TunnelImg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Fresh fakes per case; setWidth must follow so the start folder and the digest table
        // exist again.
        fake = fakes::FakeServices{};
        pauses.clear();
        setWidth(c.wow64);
        for (const auto& old : c.old) addOld(old);
        install();
        // The bar takes one 1000 ms pause per step up to c.position; for "32-bit, no old OpenVPN"
        // that is 59 pauses.
        EXPECT_EQ(count(1000), c.position) << "one second a step";
        // The final fill pauses 300 ms per step from c.position to 100 inclusive: for 59 that is
        // 100 - 59 + 1 = 42 pauses.
        EXPECT_EQ(count(300), 100 - c.position + 1) << "the final fill";
        ASSERT_FALSE(pauses.empty());
        // The pause at index count(1000), which is the first of the fill once the one-second steps
        // come first, still shows the bar at c.position.
        EXPECT_EQ(pauses[count(1000)].position, c.position);
        // No pause of any other length: 59 + 42 = 101 pauses in the first case.
        EXPECT_EQ(pauses.size(), static_cast<std::size_t>(count(1000) + count(300)));
        EXPECT_EQ(slideOrder(), c.slides);
        EXPECT_EQ(form->ProgressBar1.max(), 100);
        EXPECT_FALSE(form->ProgressBar1.visible());
        EXPECT_TRUE(form->FinishBtn.visible());
        EXPECT_TRUE(form->Panel2.visible());
        // The details page's controls are all hidden once the install has ended.
        for (const ui::Control* gone :
             std::initializer_list<const ui::Control*>{&form->ServerList, &form->NextBtn, &form->CancelBtn, &form->ConfigNameText,
                                                       &form->UserNameText, &form->PasswordTxt, &form->AccountRadio}) {
            EXPECT_FALSE(gone->visible()) << gone->name();
        }
        // Exactly two boxes: the uninstall question, then the Nocturo question; no Info box on a
        // clean install.
        EXPECT_EQ(fake.prompts.prompts,
                  (std::vector<FakePrompts::Prompt>{{Confirm, question(c.wow64)}, {Confirm, NocturoQuestion}}));
        form->FinishBtn.click();
        EXPECT_TRUE(form->closed());
    }
}

// Two older installations, one in each view, and a stale start shortcut left from before.
TEST_F(Installation, SixtyFourBitPathRemovesBothOldInstallationsAndLeavesAReadyConfiguration) {
    addOld({RegistryView::Wide64, "C:\\Program Files\\OpenVPN\\"});
    addOld({RegistryView::Default, "C:\\Program Files (x86)\\OpenVPN\\"});
    fake.files.put(StartShortcut, "stale");
    install();
    // Both uninstallers run, 64-bit first, and only then OpenVPN's installer.
    EXPECT_EQ(started(), (std::vector<std::string>{"C:\\Program Files\\OpenVPN\\Uninstall.exe",
                                                   "C:\\Program Files (x86)\\OpenVPN\\Uninstall.exe", local(installer)}));
    EXPECT_FALSE(fake.files.has("C:\\Program Files (x86)\\OpenVPN\\config\\old.ovpn"));
    EXPECT_FALSE(fake.files.has("C:\\Program Files\\OpenVPN\\config\\old.ovpn"));
    using Deleted = std::pair<RegistryView, std::string>;
    // The GUI key goes before the OpenVPN key in each view, and the 64-bit view is cleaned before
    // the default one.
    EXPECT_EQ(fake.registry.deleted, (std::vector<Deleted>{{RegistryView::Wide64, "\\SOFTWARE\\OpenVPN-GUI"},
                                                           {RegistryView::Wide64, "\\SOFTWARE\\OpenVPN"},
                                                           {RegistryView::Default, "\\SOFTWARE\\OpenVPN-GUI"},
                                                           {RegistryView::Default, "\\SOFTWARE\\OpenVPN"}}));
    EXPECT_FALSE(fake.registry.hasKey(RegistryView::Default, "\\SOFTWARE\\OpenVPN"));
    EXPECT_FALSE(fake.registry.hasKey(RegistryView::Wide64, "\\SOFTWARE\\OpenVPN\\sub"));
    // The new GUI key in the 64-bit view is given allow_password and allow_proxy of "0"; no GUI
    // key remains in the default view.
    EXPECT_EQ(fake.registry.value(RegistryView::Wide64, "\\SOFTWARE\\OpenVPN-GUI", "allow_password"), "0");
    EXPECT_EQ(fake.registry.value(RegistryView::Wide64, "\\SOFTWARE\\OpenVPN-GUI", "allow_proxy"), "0");
    EXPECT_FALSE(fake.registry.hasKey(RegistryView::Default, "\\SOFTWARE\\OpenVPN-GUI"));
    EXPECT_EQ(form->ConfigDir, NewConfig);
    EXPECT_EQ(fake.files.bytes(config("zelvo-ca.crt")), "certificate");
    EXPECT_EQ(fake.files.bytes(config("ta.key")), "tls key");
    // The credentials file holds the user name and the password, each ended by CRLF.
    EXPECT_EQ(fake.files.bytes(config("zelvo-password.txt")), "zelvo12345\r\nsecret\r\n");
    EXPECT_EQ(fake.files.bytes(config("ZELVO-1.ovpn")),
              "client\r\nremote 192.0.2.11 1194\r\nremote-cert-tls server\r\nremote 192.0.2.11 1194\r\nverb 3\r\n")
        << "the last line holding the entry wins";
    // The template copied into the configuration folder is gone once the configuration has been
    // written from it.
    EXPECT_FALSE(fake.files.has(config("sample.ovpn")));
    EXPECT_FALSE(fake.files.has(GuiShortcut));
    EXPECT_EQ(fake.files.bytes(StartShortcut), "link");
    EXPECT_EQ(form->ServerAddr, "192.0.2.11");
}

// On a 32-bit PC only the default view and OpenVPN32.exe are used.
TEST_F(Installation, ThirtyTwoBitPathWorksInTheDefaultViewOnly) {
    setWidth(false);
    addOld({RegistryView::Default, "C:\\Program Files\\OpenVPN\\"});
    install();
    EXPECT_FALSE(fake.registry.viewOpened(RegistryView::Wide64));
    EXPECT_EQ(started(), (std::vector<std::string>{"C:\\Program Files\\OpenVPN\\Uninstall.exe", local("OpenVPN32.exe")}));
    EXPECT_EQ(fake.registry.value(RegistryView::Default, "\\SOFTWARE\\OpenVPN-GUI", "allow_proxy"), "0");
    EXPECT_TRUE(fake.files.has(config("ZELVO-1.ovpn")));
    EXPECT_FALSE(fake.files.has("C:\\Program Files\\OpenVPN\\config\\old.ovpn"));
}

// Each case puts keep.txt into the older folder: it survives only if the folder is kept, and the
// folder's uninstaller runs only if the folder is deleted and has one.
TEST_F(Installation, OnlyAnOpenVpnFolderIsDeletedAndOnlyItsUninstallerRuns) {
    struct Case {
        const char* title;
        std::string installDir;
        bool uninstaller;
        bool openVpnFiles;
        bool deleted;
    };
    // A folder counts as OpenVPN's when it holds OpenVPN's program or an uninstaller, or its name
    // holds OpenVPN; system folders, user profiles, Program Files itself and drive roots are kept
    // whatever they hold, in any letter case.
    const Case cases[] = {
        {"standard OpenVPN folder", "C:\\Program Files (x86)\\OpenVPN\\", true, true, true},
        {"any folder holding OpenVPN's program", "D:\\Tools\\VPN\\", false, true, true},
        {"any folder holding an uninstaller", "D:\\Tools\\VPN\\", true, false, true},
        {"a folder named for OpenVPN", "D:\\My OpenVPN 2.3\\", false, false, true},
        {"a shared documents folder", "C:\\Users\\Public\\Documents\\", true, true, false},
        {"the Windows folder", "C:\\Windows\\", true, true, false},
        {"the Windows folder in other letters", "c:\\WINDOWS\\", true, true, false},
        {"a profile in other letters", "c:\\users\\ANN\\", true, true, false},
        {"a user profile", "C:\\Users\\ann\\", true, true, false},
        {"Program Files itself", "C:\\Program Files\\", true, true, false},
        {"a drive root", "D:\\", true, true, false},
        {"another program's folder", "D:\\Tools\\Editor\\", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        fake = fakes::FakeServices{};
        setWidth(true);
        addOld({RegistryView::Default, c.installDir, c.uninstaller, c.openVpnFiles});
        fake.files.put(c.installDir + "keep.txt", "data");
        install();
        EXPECT_EQ(fake.files.has(c.installDir + "keep.txt"), !c.deleted);
        // Only the first run can be the older folder's uninstaller, since OpenVPN's installer runs
        // after the removals.
        const bool ran = !started().empty() && started().front() == c.installDir + "Uninstall.exe";
        EXPECT_EQ(ran, c.deleted && c.uninstaller);
        // Whether or not its folder is deleted, the older installation's registry keys are
        // removed.
        EXPECT_FALSE(fake.registry.hasKey(RegistryView::Default, "\\SOFTWARE\\OpenVPN")) << "the keys go all the same";
        EXPECT_TRUE(form->FinishBtn.visible());
    }
}

// Started from a folder inside an older installation's folder: that folder is never deleted, so
// the user's files and the installer's own stay, and the box at the end says why it is still there.
TEST_F(Installation, AFolderThatHoldsTheStartFolderIsNeverDeleted) {
    // The older installation's folder; each case starts the installer from a different place
    // relative to it.
    const std::string old = "C:\\Program Files (x86)\\OpenVPN\\";
    const std::string kept = "The folder of the older OpenVPN, C:\\Program Files (x86)\\OpenVPN, was not deleted: the "
                             "installer was started from a folder inside it, and your files there were kept.";
    const struct {
        const char* title;
        std::string start;
        bool deleted;
    } cases[] = {
        {"two folders down", old + "downloads\\ZELVO", false},
        {"in other letters", "c:\\program files (x86)\\openvpn\\Downloads", false},
        {"the folder itself", "C:\\Program Files (x86)\\OpenVPN", false},
        {"a folder whose name only begins the same", "C:\\Program Files (x86)\\OpenVPN-downloads", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        fake = fakes::FakeServices{};
        // Set before setWidth so the start folder's files, and the user's notes, are put under
        // c.start.
        start = c.start;
        setWidth(true);
        addOld({RegistryView::Default, old});
        fake.files.put(local("my notes.txt"), "mine");
        // Yes to both boxes, so the Nocturo files are also installed from the start folder.
        install({true, true});
        EXPECT_TRUE(fake.files.has(local("my notes.txt")));
        EXPECT_EQ(fake.files.has(old + "config\\old.ovpn"), !c.deleted);
        ASSERT_FALSE(started().empty());
        EXPECT_EQ(started().front(), old + "Uninstall.exe") << "the uninstaller runs all the same";
        // The new bin\openvpn.exe holds the start folder's 64-bit Nocturo copy, so those files
        // stayed readable although their folder sat inside the kept one.
        EXPECT_EQ(fake.files.bytes(NewInstall + "bin\\openvpn.exe"), *fake.files.bytes(local("ob64-openvpn.exe")))
            << "the Nocturo files were there to install";
        std::vector<FakePrompts::Prompt> boxes = {{Confirm, question(true)}, {Confirm, NocturoQuestion}};
        // The note on the kept folder comes only when it was kept, as a third box after the two
        // questions.
        if (!c.deleted) boxes.push_back({Info, kept});
        EXPECT_EQ(fake.prompts.prompts, boxes);
        EXPECT_TRUE(form->FinishBtn.visible());
    }
}

// A stop after the older folder was kept says so in its box of what was done.
TEST_F(Installation, AStopAfterKeepingTheFolderSaysSo) {
    start = "C:\\Program Files (x86)\\OpenVPN\\downloads";
    fake = fakes::FakeServices{};
    setWidth(true);
    addOld({RegistryView::Default, "C:\\Program Files (x86)\\OpenVPN\\"});
    // Every registry write fails, so the install stops at the first registry write after OpenVPN
    // is installed; the box then lists what was done and adds the note on the kept folder.
    fake.registry.failWrites = true;
    install();
    const std::vector<std::string> infos = fake.prompts.texts(Info);
    ASSERT_EQ(infos.size(), 1u);
    // The done list names the removal and the install; the not-done list begins with the GUI
    // options and goes on with the files.
    EXPECT_NE(infos[0].find("Done: older versions of OpenVPN removed, OpenVPN installed.\nNot done: OpenVPN GUI options "
                            "set, certificate"),
              std::string::npos)
        << infos[0];
    EXPECT_NE(infos[0].find("\nThe folder of the older OpenVPN, C:\\Program Files (x86)\\OpenVPN, was not deleted"),
              std::string::npos)
        << infos[0];
}

// The older versions count as removed only once they are: a registry read that fails during the
// removal leaves them in the box's "Not done".
TEST_F(Installation, AFailedRemovalOfOlderVersionsIsNotDone) {
    addOld({RegistryView::Default, "C:\\Program Files (x86)\\OpenVPN\\"});
    // Start-up's reads already passed; every read from the first pause on fails, so the removal's
    // read of config_dir stops the install before anything was removed.
    onPause = [this] { fake.registry.failReads = true; };  // from the first pause of the installation
    install();
    const std::vector<std::string> infos = fake.prompts.texts(Info);
    ASSERT_EQ(infos.size(), 1u);
    // rfind(text, 0) == 0 tests that the box begins with `text`.
    EXPECT_EQ(infos[0].rfind("The installation stopped: Failed to read 'config_dir'\n\nDone: nothing.\nNot done: older "
                             "versions of OpenVPN removed, OpenVPN installed, ",
                             0),
              0u)
        << infos[0];
    // With no configuration folder read yet, the not-done list names the folder in words instead
    // of a path.
    EXPECT_NE(infos[0].find("credentials file put into OpenVPN's configuration folder, "), std::string::npos)
        << "a folder not yet known is named in words: " << infos[0];
    EXPECT_TRUE(fake.files.has("C:\\Program Files (x86)\\OpenVPN\\config\\old.ovpn"));
    // No uninstaller and no installer ran.
    EXPECT_TRUE(started().empty());
    EXPECT_TRUE(form->FinishBtn.visible());
}

TEST_F(Installation, TheConfigurationFromTheTemplate) {
    struct Case {
        const char* title;
        std::vector<std::string> templateLines;
        bool manual;
        std::string manualAddress;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"template without remote lines",
         {"client", "remote-random", "verb 3"},
         false,
         "",
         {"client", "remote-random", "verb 3"}},
        {"a bare remote word is a remote line", {"remote", "remotex 1"}, false, "", {"remote 192.0.2.11 1194", "remotex 1"}},
        {"manual address with a trailing blank",
         Template,
         true,
         "198.51.100.7 ",
         {"client", "remote 198.51.100.7  1194", "remote-cert-tls server", "remote 198.51.100.7  1194", "verb 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        fake = fakes::FakeServices{};
        setWidth(true);
        fake.files.putLines(local("sample.ovpn"), c.templateLines);
        // The new template needs its own digest; the table still vouches for the old bytes too, as
        // a name may have several.
        vouchFor("sample.ovpn");
        install({true, false}, c.manual, c.manualAddress);
        EXPECT_EQ(fake.files.readLines(config("ZELVO-1.ovpn")), c.expected);
    }
}

// OpenVPN's configuration folder already holds a key, a configuration and a credentials file when
// the form comes to it.
TEST_F(Installation, EarlierFilesOfTheConfigurationFolder) {
    fake.shell.onRun = [this](const FakeShell::Run& run) {
        if (run.program != local(installer)) return FakeShell::Outcome::Ends;
        installNewOpenVpn();
        fake.files.put(config("ta.key"), "kept key");
        fake.files.put(config("ZELVO-1.ovpn"), "earlier configuration");
        fake.files.put(config("zelvo-password.txt"), "old\r\nold\r\n");
        return FakeShell::Outcome::Ends;
    };
    install();
    // An existing ta.key is left as it is, while the configuration and the credentials file are
    // written over.
    EXPECT_EQ(fake.files.bytes(config("ta.key")), "kept key");
    const std::vector<std::string> written = fake.files.readLines(config("ZELVO-1.ovpn"));
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.front(), "client");
    EXPECT_EQ(fake.files.bytes(config("zelvo-password.txt")), "zelvo12345\r\nsecret\r\n");
}

TEST_F(Installation, Nocturo) {
    struct Case {
        const char* title;
        bool yes;
        bool forged;
        bool markerAfter;
        std::vector<FakePrompts::Prompt> extraBoxes;
    };
    // The marker nocturo.rdy exists after the install only when the Nocturo files were accepted
    // and all passed their check; No, or a file that fails, removes an earlier one.
    const Case cases[] = {
        {"yes", true, false, true, {}},
        {"no removes an earlier marker", false, false, false, {}},
        {"yes with a forged file: nothing replaced, no marker", true, true, false, {{Info, NocturoNotChecked}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        fake = fakes::FakeServices{};
        setWidth(true);
        fake.files.put(local("nocturo.rdy"), "0\r\n");
        // Changed in the start folder after start-up checked it.
        fake.shell.onRun = [this, forged = c.forged](const FakeShell::Run& run) {
            if (run.program == local(installer)) installNewOpenVpn();
            // Planted on every run, so by the time the Nocturo files are copied one of them no
            // longer matches its digest.
            if (forged) fake.files.put(local("ob64-openvpn.exe"), "MZ planted");
            return FakeShell::Outcome::Ends;
        };
        install({true, c.yes});
        EXPECT_EQ(fake.files.has(local("nocturo.rdy")), c.markerAfter);
        for (std::string_view name : common::NocturoFileNames) {
            // All Nocturo files are replaced or none are: with a forged one, each stays "stock".
            const bool replaced = c.yes && !c.forged;
            EXPECT_EQ(fake.files.bytes(NewInstall + "bin\\" + std::string(name)),
                      replaced ? *fake.files.bytes(local("ob64-" + std::string(name))) : "stock")
                << name;
        }
        std::vector<FakePrompts::Prompt> boxes = {{Confirm, question(true)}, {Confirm, NocturoQuestion}};
        boxes.insert(boxes.end(), c.extraBoxes.begin(), c.extraBoxes.end());
        EXPECT_EQ(fake.prompts.prompts, boxes);
        EXPECT_TRUE(form->FinishBtn.visible());
    }
}

TEST_F(Installation, WithoutANewInstallationNothingIsWritten) {
    struct Case {
        const char* title;
        std::function<void()> arrange;
        bool installerStarted;
    };
    // In both cases the shell counts a run, but no new OpenVPN is registered, so the form writes
    // no file and no GUI option.
    const Case cases[] = {
        {"the installer fails", [this] { fake.shell.onRun = [](const FakeShell::Run&) { return FakeShell::Outcome::Ends; }; },
         true},
        {"the installer cannot start",
         [this] { fake.shell.onRun = [](const FakeShell::Run&) { return FakeShell::Outcome::FailsToStart; }; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        fake = fakes::FakeServices{};
        setWidth(true);
        c.arrange();
        install();
        onPause = nullptr;
        EXPECT_EQ(started().size(), c.installerStarted ? 1u : 0u);
        // Only the uninstall question and the box saying OpenVPN was not installed.
        EXPECT_EQ(fake.prompts.prompts, (std::vector<FakePrompts::Prompt>{{Confirm, question(true)}, {Info, NotInstalled}}));
        EXPECT_FALSE(fake.files.has(config("zelvo-password.txt")));
        // No path in the fake's files contains "SOFTWARE".
        for (const std::string& file : fake.files.files()) EXPECT_EQ(file.find("SOFTWARE"), std::string::npos) << file;
        EXPECT_FALSE(fake.registry.hasKey(RegistryView::Wide64, "\\SOFTWARE\\OpenVPN-GUI")) << "nothing configured";
        EXPECT_TRUE(form->Panel2.visible());
        EXPECT_FALSE(form->ProgressBar1.visible());
        EXPECT_TRUE(form->FinishBtn.visible()) << "the way out";
        // The way out is the Finish button captioned Close, and the window stays open until it is
        // clicked.
        EXPECT_EQ(form->FinishBtn.caption(), "Close");
        EXPECT_FALSE(form->closed());
        form->FinishBtn.click();
        EXPECT_TRUE(form->closed());
    }
}

TEST_F(Installation, NoToTheConfirmationEndsWithNothingChanged) {
    addOld({RegistryView::Wide64, "C:\\Program Files\\OpenVPN\\"});
    // No to the first box: the window closes and the application ends before any uninstaller runs
    // or any key is deleted.
    install({false});
    EXPECT_TRUE(form->closed());
    EXPECT_TRUE(application->terminated());
    EXPECT_TRUE(fake.shell.runs.empty());
    EXPECT_TRUE(fake.registry.deleted.empty());
    EXPECT_TRUE(fake.files.has("C:\\Program Files\\OpenVPN\\config\\old.ovpn"));
    EXPECT_FALSE(form->Panel2.visible());
}

// Every failure after Next ends in one box saying what was and was not done, and a Close button.
TEST_F(Installation, AFailureEndsInABoxOfWhatWasDoneAndAWayOut) {
    // The not-done tail shared by the first two cases, naming the new configuration folder.
    const std::string notConfigured = "certificate, key and credentials file put into " + NewConfig +
                                      ", configuration ZELVO-1.ovpn written, desktop shortcut renamed.";
    struct Case {
        const char* title;
        std::function<void()> arrange;
        std::string box;
        bool oldRemoved;
    };
    // Failures before any change (files that fail their check after start-up) leave the older
    // installation and run nothing; failures after OpenVPN was installed report the removal and
    // the install as done.
    const Case cases[] = {
        {"a registry value cannot be written", [this] { fake.registry.failWrites = true; },
         "The installation stopped: Failed to set data for 'allow_password'\n\n"
         "Done: older versions of OpenVPN removed, OpenVPN installed.\nNot done: OpenVPN GUI options set, " +
             notConfigured + "\n\nPlease close this window, start the installer again, or open a Support Ticket with ZELVO.",
         true},
        {"OpenVPN registers a configuration folder it never made",
         [this] {
             // The installer registers NewConfig but never makes the folder, so the first file
             // written there, the credentials file, fails with path not found.
             fake.shell.onRun = [this](const FakeShell::Run& run) {
                 if (run.program == local(installer)) {
                     fake.registry.setValue(RegistryView::Wide64, "\\SOFTWARE\\OpenVPN", "config_dir", NewConfig);
                 }
                 return FakeShell::Outcome::Ends;
             };
         },
         "The installation stopped: " + NewConfig + "\\zelvo-password.txt could not be written: the folder " +
             NewConfig +
             " does not exist. Please create that folder, then try again. (I/O error 3: Path not found.)\n\nDone: older versions of OpenVPN removed, OpenVPN installed, OpenVPN GUI options "
             "set.\nNot done: " + notConfigured +
             "\n\nPlease close this window, start the installer again, or open a Support Ticket with ZELVO.",
         true},
        {"the window closed while OpenVPN's installer still runs",
         [this] {
             fake.shell.onRun = [this](const FakeShell::Run& run) {
                 if (run.program != local(installer)) return FakeShell::Outcome::Ends;
                 // Closing while the installer hangs gives its own box, with no done and not-done
                 // lists.
                 form->close();
                 return FakeShell::Outcome::Hangs;
             };
         },
         "The window was closed while OpenVPN's installer was still running: it may still install OpenVPN, but "
         "nothing has been configured for ZELVO. Please start the installer again once it has finished, or open a "
         "Support Ticket with ZELVO.",
         true},
        {"OpenVPN's installer changed after start-up",
         [this] { beforeNext = [this] { fake.files.put(local(installer), std::string(1811264, 'x')); }; },
         "OpenVPN's installer OpenVPN64.exe in the installer's folder failed its check, so nothing has been changed. "
         "Please close this window and start the installer again: it fetches the file anew.",
         false},
        {"another certificate authority planted after start-up",
         [this] { beforeNext = [this] { fake.files.put(local("zelvo-ca.crt"), "planted authority"); }; },
         "The file zelvo-ca.crt in the installer's folder failed its check, so nothing has been changed. "
         "Please close this window and start the installer again: it fetches the file anew.",
         false},
        {"the key gone after start-up",
         [this] { beforeNext = [this] { fake.files.remove(local("ta.key")); }; },
         "The file ta.key in the installer's folder failed its check, so nothing has been changed. "
         "Please close this window and start the installer again: it fetches the file anew.",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        fake = fakes::FakeServices{};
        beforeNext = nullptr;
        setWidth(true);
        addOld({RegistryView::Default, "C:\\Program Files (x86)\\OpenVPN\\"});
        c.arrange();
        install();
        // The Nocturo question is never reached: each failure happens before it, leaving the
        // uninstall question as the only Confirm.
        EXPECT_EQ(fake.prompts.texts(Confirm), std::vector<std::string>{question(true)});
        EXPECT_EQ(fake.prompts.texts(Info), std::vector<std::string>{c.box});
        EXPECT_EQ(fake.prompts.prompts.size(), 2u) << "no other box";
        EXPECT_EQ(fake.files.has("C:\\Program Files (x86)\\OpenVPN\\config\\old.ovpn"), !c.oldRemoved);
        // Two runs, the uninstaller and OpenVPN's installer, when the older version was removed;
        // none when the check failed at Next.
        EXPECT_EQ(started().size(), c.oldRemoved ? 2u : 0u);
        EXPECT_FALSE(fake.files.has(config("zelvo-password.txt")));
        EXPECT_FALSE(fake.files.has(config("ZELVO-1.ovpn")));
        EXPECT_TRUE(form->Panel2.visible());
        EXPECT_FALSE(form->ProgressBar1.visible());
        EXPECT_TRUE(form->FinishBtn.visible());
        EXPECT_EQ(form->FinishBtn.caption(), "Close");
        form->FinishBtn.click();
        EXPECT_TRUE(form->closed());
    }
}

// The configuration is written whole before the template goes: a failed write keeps the template.
TEST_F(Installation, AConfigurationThatCannotBeWrittenKeepsTheTemplate) {
    fake.shell.onRun = [this](const FakeShell::Run& run) {
        if (run.program == local(installer)) {
            installNewOpenVpn();
            // The configuration's own write fails, with a disk-full error in the box.
            fake.files.refuseWrite(config("ZELVO-1.ovpn"));
        }
        return FakeShell::Outcome::Ends;
    };
    install();
    ASSERT_EQ(fake.prompts.texts(Info).size(), 1u);
    EXPECT_EQ(fake.prompts.texts(Info)[0].rfind("The installation stopped: " + config("ZELVO-1.ovpn") +
                                                    " could not be written: the disk is full. Please free some space on "
                                                    "the disk, then try again. (I/O error 112: Disk full.)\n",
                                                0),
              0u)
        << fake.prompts.texts(Info)[0];
    // The template copied into the configuration folder stays, line for line, when the
    // configuration cannot be written.
    EXPECT_EQ(fake.files.readLines(config("sample.ovpn")), Template);
    EXPECT_FALSE(fake.files.has(config("ZELVO-1.ovpn")));
    EXPECT_EQ(form->FinishBtn.caption(), "Close");
}

// The template is checked again in the configuration folder, on the very lines the configuration
// is made of: one swapped in the start folder after the details page's check never becomes it.
TEST_F(Installation, ATemplateSwappedAfterItsCheckNeverBecomesTheConfiguration) {
    fake.shell.onRun = [this](const FakeShell::Run& run) {
        if (run.program == local(installer)) {
            installNewOpenVpn();
            // Rewritten in the start folder after its check at Next, with an "up" line added.
            fake.files.put(local("sample.ovpn"), "client\r\nremote 192.0.2.1 1194\r\nup C:\\planted.exe\r\n");
        }
        return FakeShell::Outcome::Ends;
    };
    install();
    ASSERT_EQ(fake.prompts.texts(Info).size(), 1u);
    // The install stops naming the "up" directive, and neither the configuration nor the template
    // copy is left in the configuration folder.
    EXPECT_EQ(fake.prompts.texts(Info)[0].rfind("The installation stopped: the configuration template holds \"up\"", 0), 0u)
        << fake.prompts.texts(Info)[0];
    EXPECT_FALSE(fake.files.has(config("ZELVO-1.ovpn")));
    EXPECT_FALSE(fake.files.has(config("sample.ovpn")));
    EXPECT_EQ(form->FinishBtn.caption(), "Close");
}

// OpenVPN's configuration folder already holds a file under the template's name (the user's own
// configuration called "sample", or one that is not even text): the checked template is not copied
// over it, and that file never becomes the configuration and is never deleted; the installation
// stops and names it.
TEST_F(Installation, AFileUnderTheTemplatesNameInTheConfigurationFolderIsNeitherUsedNorDeleted) {
    const struct {
        const char* title;
        std::string bytes;
    } cases[] = {
        {"the user's configuration", "client\r\nremote 198.51.100.9 1194\r\n"},
        {"a file that is not text", std::string("\xFF\xFEr\0e\0m\0o\0t\0e\0\r\0\n\0", 18)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        fake = fakes::FakeServices{};
        setWidth(true);
        // c is captured by reference; it is the loop's element and outlives this install.
        fake.shell.onRun = [this, &c](const FakeShell::Run& run) {
            if (run.program == local(installer)) {
                installNewOpenVpn();
                fake.files.put(config("sample.ovpn"), c.bytes);
            }
            return FakeShell::Outcome::Ends;
        };
        install();
        ASSERT_EQ(fake.prompts.texts(Info).size(), 1u);
        EXPECT_EQ(fake.prompts.texts(Info)[0].rfind(
                      "The installation stopped: " + config("sample.ovpn") +
                          " was already there, so the checked sample.ovpn was not copied over it, and that file was left "
                          "as it is. Please move it elsewhere, then start the installer again.\n\nDone: older versions "
                          "of OpenVPN removed, OpenVPN installed, OpenVPN GUI options set.\nNot done: certificate, key",
                      0),
                  0u)
            << fake.prompts.texts(Info)[0];
        // The file already under the template's name keeps its bytes exactly, text or not.
        EXPECT_EQ(fake.files.bytes(config("sample.ovpn")), c.bytes);
        EXPECT_FALSE(fake.files.has(config("ZELVO-1.ovpn")));
        EXPECT_EQ(form->FinishBtn.caption(), "Close");
    }
}

// What runs is what was checked: from its check until it has started, OpenVPN's installer is held,
// and another program's attempt to swap it is refused.
TEST_F(Installation, OpenVpnsInstallerIsHeldFromItsCheckUntilItRuns) {
    std::vector<std::string> swaps;
    // Set at Next, so only hashes taken from then on trigger the swap; start-up's hashes do not.
    beforeNext = [this, &swaps] { fake.files.afterHash = [this, &swaps](const std::string& path) {
        if (path != local(installer)) return;
        const bool renamed = fake.files.rename(path, local("moved.exe"));
        // A swap counts if either the rename or the write succeeds; "refused" means both failed.
        bool written = !renamed;
        try {
            fake.files.writeLines(path, {"MZ planted"});
        } catch (const platform::IoError&) {
            written = false;
        }
        swaps.push_back(renamed || written ? "swapped" : "refused");
    }; };
    std::optional<std::string> ran;
    bool heldWhileStarting = false;
    fake.shell.onRun = [this, &ran, &heldWhileStarting](const FakeShell::Run& run) {
        if (run.program == local(installer)) {
            // Records the bytes the shell starts and whether the file was held at that moment.
            ran = fake.files.bytes(run.program);
            heldWhileStarting = fake.files.isHeld(run.program);
            installNewOpenVpn();
        }
        return FakeShell::Outcome::Ends;
    };
    addOld({RegistryView::Default, "C:\\Program Files (x86)\\OpenVPN\\"});
    install();
    ASSERT_FALSE(swaps.empty());
    EXPECT_EQ(swaps.front(), "refused");
    // The bytes that ran are the ones setWidth put and vouched for.
    EXPECT_EQ(ran, std::string(1811264, 'i'));
    EXPECT_TRUE(heldWhileStarting);
    EXPECT_FALSE(fake.files.isHeld(local(installer))) << "released once it has run";
    EXPECT_TRUE(fake.files.has(config("ZELVO-1.ovpn")));
    EXPECT_TRUE(form->FinishBtn.visible());
}

// What OpenVPN reads is what was checked: the certificate, the key and the template are held from
// their check, before anything changes, until they have been copied into its configuration folder.
TEST_F(Installation, TheConfigurationFilesAreHeldFromTheirCheckUntilCopied) {
    const std::vector<std::string> configFiles = {"zelvo-ca.crt", "ta.key", "sample.ovpn"};
    std::vector<std::string> swaps;
    // Any hash of the certificate, the key or the template after Next tries to rename the file and
    // write over it.
    beforeNext = [this, &swaps, &configFiles] { fake.files.afterHash = [this, &swaps, &configFiles](const std::string& path) {
        if (std::find_if(configFiles.begin(), configFiles.end(), [&](const std::string& n) { return local(n) == path; }) ==
            configFiles.end()) {
            return;
        }
        bool swapped = fake.files.rename(path, local("moved"));
        try {
            fake.files.writeBytes(path, "planted\r\n");
            swapped = true;
        } catch (const platform::IoError&) {
        }
        swaps.push_back(swapped ? "swapped" : "refused");
    }; };
    std::vector<bool> heldWhileOpenVpnInstalls;
    fake.shell.onRun = [this, &heldWhileOpenVpnInstalls, &configFiles](const FakeShell::Run& run) {
        if (run.program == local(installer)) {
            for (const std::string& name : configFiles) heldWhileOpenVpnInstalls.push_back(fake.files.isHeld(local(name)));
            installNewOpenVpn();
        }
        return FakeShell::Outcome::Ends;
    };
    install();
    // Three files plus a second check of the template give four attempts, each refused.
    EXPECT_EQ(swaps, std::vector<std::string>(4, "refused")) << "the template is checked at Next and again when held";
    // All three files are still held while OpenVPN's installer runs, before any of them has been
    // copied.
    EXPECT_EQ(heldWhileOpenVpnInstalls, std::vector<bool>(3, true));
    for (const std::string& name : configFiles) EXPECT_FALSE(fake.files.isHeld(local(name))) << name << " released";
    EXPECT_EQ(fake.files.bytes(config("zelvo-ca.crt")), "certificate");
    EXPECT_EQ(fake.files.bytes(config("ta.key")), "tls key");
    EXPECT_TRUE(form->FinishBtn.visible());
    // The configuration comes from the vouched-for template lines, not from the planted ones.
    EXPECT_EQ(fake.files.readBytes(config("ZELVO-1.ovpn")),
              "client\r\nremote 192.0.2.11 1194\r\nremote-cert-tls server\r\nremote 192.0.2.11 1194\r\nverb 3\r\n");
}

TEST_F(Installation, ClosingTheWindowEndsThePausesAndTheStepsStillRun) {
    addOld({RegistryView::Default, "C:\\Program Files (x86)\\OpenVPN\\"});
    onPause = [this] {
        // The window is closed during the third pause of the install.
        if (pauses.size() == 3) form->close();
    };
    install();
    // After the close no further pause is recorded, yet the uninstaller and the installer still
    // run and the configuration and credentials are still written.
    EXPECT_EQ(pauses.size(), 3u) << "no pause after the close";
    EXPECT_TRUE(application->terminated());
    EXPECT_EQ(started().size(), 2u) << "the uninstaller and the installer";
    const std::vector<std::string> written = fake.files.readLines(config("ZELVO-1.ovpn"));
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.front(), "client");
    EXPECT_EQ(fake.files.bytes(config("zelvo-password.txt")), "zelvo12345\r\nsecret\r\n");
    EXPECT_TRUE(form->FinishBtn.visible());
}

}  // namespace
