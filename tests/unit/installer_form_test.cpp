/*
 * Tests the installer form's start-up and its Next-button checks against fakes. Each test picks a
 * PC width with setWidth, which serves the matching files and list on three mirrors and builds a
 * digest table from those bytes. It then places, removes or alters files in the start folder and
 * calls start(). Results are read back from the fake's recorded prompts, opened and probed URLs
 * and file writes, and from the form's controls. The expected start-up order is: compare the local
 * files with the table, probe the mirrors, ask one question, fetch in table order, then fetch the
 * list, falling back to manual entry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "common/mirror_paths.h"
#include "common/nocturo.h"
#include "installer/form.h"
#include "tests/fakes/fake_services.h"
#include "tests/fakes/sha256.h"
#include "tests/support/installer_texts.h"

namespace {

using namespace installer_texts;
using fakes::FakePrompts;
// Prompt kinds the fake records; Error is written out in full where it is used.
constexpr auto Info = FakePrompts::Kind::Info;
constexpr auto Confirm = FakePrompts::Kind::Confirm;

const std::string Start = "C:\\Start";
// Lines as the mirror's list holds them. The tests expect the list box to show the part before '='
// with its trailing blank, and the dedicated line only for the second account type.
const std::vector<std::string> ServerLinesOnMirror = {"London 1 = 192.0.2.10", "UK Dedicated 7 = 192.0.2.70",
                                                      "Paris 2 = 192.0.2.20"};

std::string mirror(std::size_t index, const std::string& path) { return std::string(common::DownloadMirrors[index]) + path; }

// Puts CRLF after each line, the last one included, which is the form in which the mirrors serve
// the list.
std::string lines(const std::vector<std::string>& text) {
    std::string bytes;
    for (const auto& line : text) bytes += line + "\r\n";
    return bytes;
}

// The files of one PC width as the mirrors hold them: name, path below a mirror, bytes.
struct MirrorFile {
    std::string name;
    std::string path;
    std::string bytes;
};

// Builds the files in table order: the three support files, then each prefixed file, then the
// installer for that width. The 32-bit test expects 14 fetches; with three support files, the
// installer and the list, that leaves nine prefixed files. Index 3 is the first prefixed file and
// index 12 the installer.
std::vector<MirrorFile> mirrorFiles(bool wow64) {
    std::vector<MirrorFile> files = {
        {"sample.ovpn", "files/sample.ovpn", "client\r\nremote 192.0.2.1 1194\r\n"},
        {"ta.key", "files1/ta.key", "tls key\r\n"},
        {"zelvo-ca.crt", "files1/zelvo-ca.crt", "certificate\r\n"},
    };
    const std::string prefix(common::NocturoPrefix(wow64));
    for (std::string_view name : common::NocturoFileNames) {
        files.push_back({prefix + std::string(name), "files1/" + prefix + std::string(name), "MZ " + prefix + std::string(name)});
    }
    const std::string installer = wow64 ? "OpenVPN64.exe" : "OpenVPN32.exe";
    files.push_back({installer, "files1/" + installer, std::string(wow64 ? 1811264 : 1712392, 'i')});
    return files;
}

// The installer on a PC with fakes; every mirror serves every file and the server list, and the
// digest table vouches for each file as the mirrors hold it.
class InstallerForm : public ::testing::Test {
protected:
    // Every test starts on a 64-bit PC unless it calls setWidth(false) itself.
    InstallerForm() { setWidth(true); }

    // Can be called again: it clears and rebuilds the digest lists and re-serves every file. Tests
    // that replace fake with a new FakeServices call it afterwards to put the mirrors back.
    void setWidth(bool wow64) {
        fake.system.wow64 = wow64;
        files = mirrorFiles(wow64);
        for (std::size_t m = 0; m < 3; ++m) {
            for (const auto& f : files) fake.internet.serve(mirror(m, f.path), f.bytes);
            fake.internet.serve(mirror(m, "serverlist/zelvoservers.txt"), lines(ServerLinesOnMirror));
            // The 32-bit probe file is served on every width; on a 32-bit PC, mirrorFiles gives
            // the same bytes for that path.
            fake.internet.serve(mirror(m, "files1/ob32-c_rehash"), "MZ ob32-c_rehash");
        }
        digestNames.clear();
        digestValues.clear();
        for (const auto& f : files) {
            digestNames.push_back(f.name);
            digestValues.push_back(fakes::Sha256Hex(f.bytes));
        }
        digests.clear();
        for (std::size_t i = 0; i < digestNames.size(); ++i) digests.push_back({digestNames[i], digestValues[i]});
        digests.push_back({"", ""});
    }
    // Dereferences the search result, so the name must be one of the files for the current width.
    const MirrorFile& file(const std::string& name) const {
        return *std::find_if(files.begin(), files.end(), [&](const MirrorFile& f) { return f.name == name; });
    }
    std::string local(const std::string& name) const { return Start + "\\" + name; }
    // Writes every file with the mirror's bytes, so start-up finds nothing to fetch until a test
    // removes or changes one.
    void putAllFiles() {
        for (const auto& f : files) fake.files.put(local(f.name), f.bytes);
    }
    // Builds a new form with the current digest table and starts it; the form is kept so tests can
    // read its controls afterwards.
    void start() {
        form = std::make_unique<installer::TForm1>(application, services, digests);
        application.start(*form);
    }
    // The downloads made (the server list included), as paths below the mirrors that served them.
    std::vector<std::string> fetched() const {
        // Full URLs in the order the fake opened them; probe requests are recorded apart in
        // headUrls and are not included.
        std::vector<std::string> urls;
        for (const auto& url : fake.internet.openedUrls) urls.push_back(url);
        return urls;
    }

    // fake must be declared first, since services and application are initialised from it in
    // declaration order.
    fakes::FakeServices fake;
    platform::Services services = fake.services();
    ui::Application application{fake.prompts};
    std::vector<MirrorFile> files;
    std::vector<std::string> digestNames, digestValues;
    std::vector<settings::Digest> digests;
    std::unique_ptr<installer::TForm1> form;
};

// With every file matching its digest, the form asks nothing and skips the probe. Its only
// download is the list from mirror 0, which it keeps in memory as ServerLines and never writes as
// servers.txt.
TEST_F(InstallerForm, EverythingPresentFetchesOnlyTheServerList) {
    putAllFiles();
    start();
    EXPECT_TRUE(fake.prompts.prompts.empty());
    EXPECT_TRUE(fake.internet.headUrls.empty()) << "no probe";
    EXPECT_EQ(fetched(), std::vector<std::string>{mirror(0, "serverlist/zelvoservers.txt")});
    // Account type 0 shows London 1 and Paris 2 without their addresses, each keeping the blank
    // before '='; nothing is chosen yet.
    EXPECT_EQ(form->ServerList.items(), (std::vector<std::string>{"London 1 ", "Paris 2 "}));
    EXPECT_EQ(form->ServerList.itemIndex(), -1);
    EXPECT_EQ(form->ServerLines, ServerLinesOnMirror);
    EXPECT_FALSE(fake.files.has(local("servers.txt")));
    EXPECT_TRUE(form->shown());
    EXPECT_TRUE(form->ServerList.visible());
    EXPECT_FALSE(form->ManualText.visible());
    EXPECT_EQ(form->StartFolder, Start);
    EXPECT_EQ(application.hintHidePause(), 20000);
    EXPECT_EQ(form->Image2.hint(), "\r   Click here to open a Support Ticket with ZELVO   \r");
}

// A length one byte off either way, or the same length with other bytes, counts as not matching.
// So the question is asked and the installer is fetched again from mirror 0 before the list.
TEST_F(InstallerForm, OutdatedOrForgedInstallerIsReplacedAfterTheQuestion) {
    struct Case {
        const char* title;
        std::string bytes;
    };
    const std::string genuine = file("OpenVPN64.exe").bytes;
    const Case cases[] = {
        {"one byte longer", genuine + "i"},
        {"one byte shorter", genuine.substr(1)},
        {"exact size, other bytes", std::string(genuine.size(), 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The fixture is not rebuilt between cases, so the URL and prompt logs are cleared and all
        // files are written again before the case's installer bytes go in.
        fake.internet.openedUrls.clear();
        fake.prompts.prompts.clear();
        putAllFiles();
        fake.files.put(local("OpenVPN64.exe"), c.bytes);
        fake.prompts.answers = {true};
        start();
        EXPECT_EQ(fake.prompts.prompts, (std::vector<FakePrompts::Prompt>{{Confirm, Question}}));
        EXPECT_EQ(fetched(),
                  (std::vector<std::string>{mirror(0, "files1/OpenVPN64.exe"), mirror(0, "serverlist/zelvoservers.txt")}));
        EXPECT_EQ(fake.files.bytes(local("OpenVPN64.exe")), genuine);
        EXPECT_TRUE(form->shown());
    }
}

// Missing and changed files are fetched and matching ones left alone; the probe and the question
// come once, and only when at least one file is fetched.
TEST_F(InstallerForm, OnlyTheMissingOrForgedSupportFilesAreFetched) {
    struct Case {
        const char* title;
        std::vector<std::string> absent;
        std::vector<std::pair<std::string, std::string>> forged;
        std::vector<std::string> expectFetched;  // paths below the first mirror, before the list
    };
    // Each planted or forged copy differs from its digest, so it is fetched again. The loop then
    // checks that every local file holds the mirror's bytes.
    const Case cases[] = {
        {"ta.key missing", {"ta.key"}, {}, {"files1/ta.key"}},
        {"ta.key and an obfuscation file missing",
         {"ta.key", "ob64-openssl.exe"},
         {},
         {"files1/ta.key", "files1/ob64-openssl.exe"}},
        {"obfuscation file forged", {}, {{"ob64-openvpn.exe", "MZ planted"}}, {"files1/ob64-openvpn.exe"}},
        // Planted by another program: each would become part of OpenVPN's configuration.
        {"template planted",
         {},
         {{"sample.ovpn", "client\r\ndhcp-option DNS 203.0.113.66\r\nmanagement 0.0.0.0 7505\r\n"}},
         {"files/sample.ovpn"}},
        {"certificate and key planted",
         {},
         {{"ta.key", "planted key\r\n"}, {"zelvo-ca.crt", "planted authority\r\n"}},
         {"files1/ta.key", "files1/zelvo-ca.crt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // A new FakeServices for each case drops the served URLs and files, hence setWidth before
        // putAllFiles.
        fake = fakes::FakeServices{};
        setWidth(true);
        putAllFiles();
        for (const auto& name : c.absent) fake.files.remove(local(name));
        for (const auto& [name, bytes] : c.forged) fake.files.put(local(name), bytes);
        fake.files.log.clear();
        fake.prompts.answers = {true};
        start();
        std::vector<std::string> expected;
        for (const auto& path : c.expectFetched) expected.push_back(mirror(0, path));
        expected.push_back(mirror(0, "serverlist/zelvoservers.txt"));
        EXPECT_EQ(fetched(), expected);
        EXPECT_EQ(fake.prompts.texts(Confirm),
                  c.expectFetched.empty() ? std::vector<std::string>{} : std::vector<std::string>{Question});
        // One HEAD request, to mirror 0, which answers; none when nothing is to be fetched.
        EXPECT_EQ(fake.internet.headUrls.size(), c.expectFetched.empty() ? 0u : 1u);
        for (const auto& f : files) {
            EXPECT_EQ(fake.files.bytes(local(f.name)), f.bytes) << f.name;
        }
    }
}

// The files are removed in a different order from the one expected for fetching: downloads follow
// the table, with sample.ovpn first, then ob64-c_rehash, then the installer.
TEST_F(InstallerForm, FetchesInTableOrderAndProbesThe32BitFile) {
    putAllFiles();
    fake.files.remove(local("ob64-c_rehash"));
    fake.files.remove(local("OpenVPN64.exe"));
    fake.files.remove(local("sample.ovpn"));
    fake.prompts.answers = {true};
    start();
    EXPECT_EQ(fetched(), (std::vector<std::string>{mirror(0, "files/sample.ovpn"), mirror(0, "files1/ob64-c_rehash"),
                                                   mirror(0, "files1/OpenVPN64.exe"), mirror(0, "serverlist/zelvoservers.txt")}));
    EXPECT_EQ(fake.internet.headUrls, std::vector<std::string>{mirror(0, "files1/ob32-c_rehash")})
        << "the 32-bit file is probed on every PC";
}

// A new fake set to 32-bit with nothing in the start folder: all thirteen table files are fetched
// and then the list, making 14.
TEST_F(InstallerForm, ThirtyTwoBitPcFetchesItsOwnSet) {
    fake = fakes::FakeServices{};
    setWidth(false);
    fake.prompts.answers = {true};
    start();
    ASSERT_EQ(fetched().size(), 14u);
    EXPECT_EQ(fetched()[3], mirror(0, "files1/ob32-c_rehash"));
    EXPECT_EQ(fetched()[12], mirror(0, "files1/OpenVPN32.exe"));
    // The 32-bit installer has its own length, and no ob64- file is written.
    EXPECT_EQ(fake.files.sizeOf(local("OpenVPN32.exe")), 1712392);
    EXPECT_FALSE(fake.files.has(local("ob64-c_rehash")));
    EXPECT_TRUE(form->shown());
}

// The HEAD request to mirror 0 fails, so mirror 1 is probed next. It then serves both the missing
// key and the first list request.
TEST_F(InstallerForm, TheMirrorThatAnswersTheProbeServesTheDownloadsAndTheFirstListAttempt) {
    fake.internet.unreachable(mirror(0, "files1/ob32-c_rehash"));
    putAllFiles();
    fake.files.remove(local("ta.key"));
    fake.prompts.answers = {true};
    start();
    EXPECT_EQ(fake.internet.headUrls,
              (std::vector<std::string>{mirror(0, "files1/ob32-c_rehash"), mirror(1, "files1/ob32-c_rehash")}));
    EXPECT_EQ(fetched(), (std::vector<std::string>{mirror(1, "files1/ta.key"), mirror(1, "serverlist/zelvoservers.txt")}));
}

// No files are put, so there is something to fetch. With all three probes failing, the box comes
// with no question before it and nothing is downloaded, so the probe runs before the question.
TEST_F(InstallerForm, NoMirrorAnsweringTheProbeEndsWithTheBox) {
    for (std::size_t m = 0; m < 3; ++m) fake.internet.unreachable(mirror(m, "files1/ob32-c_rehash"));
    start();
    EXPECT_EQ(fake.internet.headUrls.size(), 3u);
    EXPECT_EQ(fake.prompts.prompts, (std::vector<FakePrompts::Prompt>{{Info, DownloadProblem}}));
    EXPECT_TRUE(application.terminated());
    EXPECT_FALSE(form->shown());
    EXPECT_TRUE(fetched().empty());
}

// The setup writes are cleared from the log, so an empty log after No means start-up wrote
// nothing, neither the missing key nor the replacement installer.
TEST_F(InstallerForm, NoToTheQuestionEndsWithNothingWritten) {
    putAllFiles();
    fake.files.remove(local("ta.key"));
    fake.files.put(local("OpenVPN64.exe"), "old");
    fake.files.log.clear();
    fake.prompts.answers = {false};
    start();
    EXPECT_EQ(fake.prompts.prompts, (std::vector<FakePrompts::Prompt>{{Confirm, Question}}));
    EXPECT_TRUE(application.terminated());
    EXPECT_FALSE(form->shown());
    EXPECT_TRUE(fake.files.log.empty());
    EXPECT_EQ(fake.files.bytes(local("OpenVPN64.exe")), "old");
}

// Only mirror 0's copy of one path is replaced, and the last fetched URL must be that copy, so no
// other mirror is tried and no later file is fetched. The local name is the part after the first
// '/', and that file must not remain.
TEST_F(InstallerForm, AFailedOrForgedDownloadIsDeletedAndEndsWithTheBox) {
    struct Case {
        const char* title;
        std::string path;  // below every mirror
        std::string body;
        int status;
        int failingRead;
    };
    // failingRead goes to failRead in every case; only the broken-connection case uses a nonzero
    // value, and its body matches the installer's table bytes, so its failure comes from the read
    // alone.
    const Case cases[] = {
        {"forged installer", "files1/OpenVPN64.exe", std::string(1811264, 'x'), 200, 0},
        {"forged obfuscation file", "files1/ob64-openvpn.exe", "MZ forged", 200, 0},
        {"support file not found", "files/sample.ovpn", "<html>404</html>", 404, 0},
        {"forged certificate", "files1/zelvo-ca.crt", "planted authority\r\n", 200, 0},
        {"connection broken during the installer", "files1/OpenVPN64.exe", std::string(1811264, 'i'), 200, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        fake = fakes::FakeServices{};
        setWidth(true);
        // Overrides the bytes and status that setWidth served on mirror 0 for this path.
        fake.internet.serve(mirror(0, c.path), c.body, c.status);
        fake.internet.failRead(mirror(0, c.path), c.failingRead);
        fake.prompts.answers = {true};
        start();
        EXPECT_EQ(fake.prompts.prompts, (std::vector<FakePrompts::Prompt>{{Confirm, Question}, {Info, DownloadProblem}}));
        EXPECT_TRUE(application.terminated());
        EXPECT_FALSE(form->shown());
        const std::string name = c.path.substr(c.path.find('/') + 1);
        EXPECT_FALSE(fake.files.has(local(name)));
        ASSERT_FALSE(fetched().empty());
        EXPECT_EQ(fetched().back(), mirror(0, c.path)) << "nothing is fetched after the failure";
    }
}

// Each case gives one token per mirror: real bytes are served as they are, "unreachable" makes the
// URL fail, and "broken" serves the full list with failRead(url, 2).
TEST_F(InstallerForm, ServerListFallsBackOverTheMirrorsThenToManualEntry) {
    struct Case {
        const char* title;
        bool probeFirstDown;
        std::vector<std::string> listOn;  // per mirror: the list's bytes; "unreachable" or "broken"
        std::vector<std::string> attempts;
        bool manual;
    };
    const std::string list = lines(ServerLinesOnMirror);
    // The expected attempts all fit one pattern: first the mirror the probe chose (mirror 0 when
    // there was no probe), then mirrors 1 and 2 in turn until one gives a usable list. The list
    // with a blank-named entry, one cut short, an empty body and an error page are all unusable.
    const Case cases[] = {
        {"first mirror serves", false, {list, list, list}, {"0"}, false},
        {"blank first entry on the first",
         false,
         {lines({"Dedicated = 1.2.3.4", " = 1.2.3.5"}), "unreachable", list},
         {"0", "1", "2"},
         false},
        {"a list cut short counts as none", false, {"broken", list, list}, {"0", "1"}, false},
        {"after the probe settled on the second, it is tried twice",
         true,
         {"unreachable", "unreachable", "unreachable"},
         {"1", "1", "2"},
         true},
        {"no list anywhere", false, {"", "<html>error</html>", "unreachable"}, {"0", "1", "2"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        fake = fakes::FakeServices{};
        setWidth(true);
        putAllFiles();
        // A probe happens only when something is to be fetched, so the key is removed, mirror 0's
        // probe fails and Yes answers the question; the probe then settles on mirror 1.
        if (c.probeFirstDown) {
            fake.files.remove(local("ta.key"));
            fake.internet.unreachable(mirror(0, "files1/ob32-c_rehash"));
            fake.prompts.answers = {true};
        }
        for (std::size_t m = 0; m < 3; ++m) {
            const std::string url = mirror(m, "serverlist/zelvoservers.txt");
            if (c.listOn[m] == "unreachable") fake.internet.unreachable(url);
            else if (c.listOn[m] == "broken") {
                fake.internet.serve(url, list);
                fake.internet.failRead(url, 2);
            } else fake.internet.serve(url, c.listOn[m]);
        }
        start();
        std::vector<std::string> expected, seen;
        // Attempts are written as mirror indexes in text and turned into list URLs; only list URLs
        // are taken from the fetched log.
        for (const auto& m : c.attempts) expected.push_back(mirror(std::stoul(m), "serverlist/zelvoservers.txt"));
        for (const auto& url : fetched())
            if (url.ends_with("zelvoservers.txt")) seen.push_back(url);
        EXPECT_EQ(seen, expected);
        EXPECT_FALSE(fake.files.has(local("servers.txt")));
        EXPECT_TRUE(form->shown());
        EXPECT_EQ(form->ManualText.visible(), c.manual);
        EXPECT_EQ(form->ServerList.visible(), !c.manual);
        EXPECT_EQ(form->AccountRadio.visible(), !c.manual);
        // In manual mode the label asks for an address, and ManualText leads the tab order and has
        // the focus; otherwise the first shown entry is London 1.
        if (c.manual) {
            EXPECT_EQ(form->Label1.caption(), "Please enter the IP of your required server");
            EXPECT_EQ(form->ManualText.tabOrder(), 0);
            EXPECT_TRUE(form->ManualText.focused());
        } else {
            EXPECT_EQ(form->Label1.caption(), "Please choose your required server");
            ASSERT_FALSE(form->ServerList.items().empty());
            EXPECT_EQ(form->ServerList.items().front(), "London 1 ");
        }
    }
}

// A write the fake refuses gives one error box, yet start-up is not ended and the window still
// opens, unlike after a failed download.
TEST_F(InstallerForm, AnUnwritableFileStopsStartUpWithTheErrorBoxAndTheWindowOpens) {
    putAllFiles();
    fake.files.remove(local("ta.key"));
    fake.files.refuseWrite(local("ta.key"));
    fake.prompts.answers = {true};
    start();
    EXPECT_EQ(fake.prompts.texts(FakePrompts::Kind::Error).size(), 1u);
    EXPECT_FALSE(application.terminated());
    EXPECT_TRUE(form->shown());
}

// Fixed layout values. ServerList is a child of the form while ManualText sits in Panel1, and the
// expected tab lists fix the order in which the keyboard moves through both.
TEST_F(InstallerForm, TheWindowAsDesigned) {
    putAllFiles();
    start();
    EXPECT_EQ(form->caption(), "ZELVO OpenVPN Installer");
    EXPECT_EQ(form->clientWidth(), 522);
    EXPECT_EQ(form->clientHeight(), 389);
    EXPECT_EQ(form->position(), ui::FormPosition::Default);
    EXPECT_EQ(form->ServerList.parent(), form.get()) << "a child of the form, over ManualText's place";
    EXPECT_EQ(form->ManualText.parent(), &form->Panel1);
    EXPECT_EQ(form->AccountRadio.columns(), 2);
    EXPECT_EQ(form->AccountRadio.itemIndex(), 0);
    EXPECT_EQ(form->PasswordTxt.passwordChar(), '*');
    EXPECT_EQ(form->ConfigNameText.text(), "ZELVO-1");
    EXPECT_FALSE(form->Panel2.visible());
    EXPECT_FALSE(form->FinishBtn.visible());
    EXPECT_EQ(form->ServerList.style(), ui::ComboStyle::DropDownList);
    EXPECT_EQ(form->ServerList.dropDownCount(), 20);
    const std::vector<ui::Control*> formOrder = {&form->Panel1,    &form->ConfigNameText, &form->UserNameText, &form->PasswordTxt,
                                                 &form->CancelBtn, &form->NextBtn,        &form->Panel2,       &form->ServerList};
    EXPECT_EQ(form->tabList(), formOrder);
    EXPECT_EQ(form->Panel1.tabList(), (std::vector<ui::Control*>{&form->AccountRadio, &form->ManualText}));
    EXPECT_TRUE(form->Label2.font().italic);
}

// Type 1 lists only the dedicated server and clears the earlier choice to -1; going back to type 0
// fills in the shared list again.
TEST_F(InstallerForm, AccountSwitchRefillsTheListAndClearsTheChoice) {
    putAllFiles();
    start();
    form->ServerList.setItemIndex(1);
    form->AccountRadio.setItemIndex(1);
    EXPECT_EQ(form->ServerList.items(), std::vector<std::string>{"UK Dedicated 7 "});
    EXPECT_EQ(form->ServerList.itemIndex(), -1);
    form->AccountRadio.setItemIndex(0);
    EXPECT_EQ(form->ServerList.items(), (std::vector<std::string>{"London 1 ", "Paris 2 "}));
}

// The first picture opens the home page and the second the site's tickets page through the shell;
// Cancel then closes the form without any box.
TEST_F(InstallerForm, CancelClosesAtOnceAndThePicturesOpenThePages) {
    putAllFiles();
    start();
    form->Image1.click();
    form->Image2.click();
    ASSERT_EQ(fake.shell.opens.size(), 2u);
    EXPECT_EQ(fake.shell.opens[0].target, std::string(settings::HomePage));
    EXPECT_EQ(fake.shell.opens[1].target, std::string(settings::MainSite) + "/tickets/");
    form->CancelBtn.click();
    EXPECT_TRUE(form->closed());
    EXPECT_TRUE(fake.prompts.prompts.empty());
}

// ---------------------------------------------------------------------------------------------
// The checks of the Next click.

struct NextCase {
    const char* title;
    bool manual;
    int server;  // the chosen entry (shared list), -1 for none; or the account type 1 with entry 0 when 10
    const char* configName;
    const char* user;
    const char* password;
    std::vector<bool> answers;
    std::vector<FakePrompts::Prompt> boxes;
    const char* focus;  // the box with the focus afterwards; "" when the focus stays
    const char* configAfter;
    const char* userAfter;
    const char* passwordAfter;
};

// Lets gtest print a failing case by its title instead of its bytes.
void PrintTo(const NextCase& c, std::ostream* os) { *os << c.title; }

// Questions about the user name. Yes to Email or NotStandard is expected to move the focus to
// UserNameText, while Yes to Dedicated or Shared leaves it on NextBtn.
const std::string Dedicated =
    "The username that you entered is normally associated with a dedicated fixed IP. Go back and change it?";
const std::string Shared =
    "The username that you entered is normally associated with a Shared Dynamic IP. Go back and change it?";
const std::string Email = "You may have entered your email address instead of your ZELVO username. Go back and change?";
const std::string NotStandard = "This is not a standard ZELVO username. Go back and change?";
// Every check passed: the installation's own confirmation comes next, and No ends the program.

class InstallerNext : public InstallerForm, public ::testing::WithParamInterface<NextCase> {};

// In manual cases the list is unreachable, so ManualText appears; server 10 picks account type 1
// before choosing entry 0.
TEST_P(InstallerNext, ChecksAndCleansTheDetails) {
    const NextCase& c = GetParam();
    putAllFiles();
    if (c.manual) {
        for (std::size_t m = 0; m < 3; ++m) fake.internet.unreachable(mirror(m, "serverlist/zelvoservers.txt"));
    }
    start();
    ASSERT_EQ(form->ManualText.visible(), c.manual);
    if (c.server == 10) {
        form->AccountRadio.setItemIndex(1);
        form->ServerList.setItemIndex(0);
    } else {
        form->ServerList.setItemIndex(c.server);
    }
    // The address is typed with a trailing blank; server -1 stands for an address of blanks only.
    if (c.manual) form->ManualText.setText(c.server >= 0 ? "192.0.2.99 " : " ");
    form->ConfigNameText.setText(c.configName);
    form->UserNameText.setText(c.user);
    form->PasswordTxt.setText(c.password);
    form->NextBtn.setFocus();
    // The answers are used in the order the questions come.
    fake.prompts.answers.assign(c.answers.begin(), c.answers.end());
    form->NextBtn.click();
    EXPECT_EQ(fake.prompts.prompts, c.boxes);
    // An empty focus name means NextBtn, which had the focus before the click, keeps it; otherwise
    // the control is looked up by its name.
    const ui::Control* focus = std::string(c.focus).empty() ? &form->NextBtn : form->findChild(c.focus);
    EXPECT_EQ(form->activeControl(), focus);
    EXPECT_EQ(form->ConfigNameText.text(), c.configAfter);
    EXPECT_EQ(form->UserNameText.text(), c.userAfter);
    EXPECT_EQ(form->PasswordTxt.text(), c.passwordAfter);
    // The installation's confirmation is the last box only when every check passed. No case gives
    // an answer for it, and the form is expected to be closed exactly then.
    const bool reachedInstallation = !c.boxes.empty() && c.boxes.back().text == Install64;
    EXPECT_EQ(form->closed(), reachedInstallation);
}

// The cases follow the order of the checks: server or address, name, user, password. The name is
// cleaned before any question, "my home vpn" becoming "myhomevpn". When all pass, " Shuk12 "
// becomes "SHUK12" and "pa ss word" becomes "password". After No to the e-mail question the user
// is still upper-cased, "ukus@X" becoming "UKUS@X". Reserved names, separators and wildcards are
// refused. The lambda names each case by its title.
INSTANTIATE_TEST_SUITE_P(
    Cases, InstallerNext,
    ::testing::Values(NextCase{"EveryBoxEmpty",
                               false,
                               -1,
                               "",
                               "",
                               "",
                               {},
                               {{Info, "Please choose a server to connect to."}},
                               "ServerList",
                               "",
                               "",
                               ""},
                      NextCase{"ManualAddressBlank",
                               true,
                               -1,
                               "",
                               "",
                               "",
                               {},
                               {{Info, "Please enter the IP address of the server to connect to."}},
                               "ManualText",
                               "",
                               "",
                               ""},
                      NextCase{"NameOfBlanksOnly",
                               false,
                               0,
                               "   ",
                               "zelvo1",
                               "pw",
                               {},
                               {{Info, "Please enter a name for this configuration."}},
                               "ConfigNameText",
                               "   ",
                               "zelvo1",
                               "pw"},
                      NextCase{"UserEmpty",
                               false,
                               0,
                               "ZELVO-1",
                               " \t",
                               "pw",
                               {},
                               {{Info, "Please enter your ZELVO username."}},
                               "UserNameText",
                               "ZELVO-1",
                               " \t",
                               "pw"},
                      NextCase{"PasswordEmpty",
                               false,
                               0,
                               "ZELVO-1",
                               "zelvo1",
                               " ",
                               {},
                               {{Info, "Please enter your ZELVO password."}},
                               "PasswordTxt",
                               "ZELVO-1",
                               "zelvo1",
                               " "},
                      NextCase{"AllPassNamePasswordLoseBlanks",
                               false,
                               0,
                               "my home vpn",
                               " Shuk12 ",
                               "pa ss word",
                               {},
                               {{Confirm, Install64}},
                               "",
                               "myhomevpn",
                               "SHUK12",
                               "password"},
                      NextCase{"NameCleanedBeforeTheFirstQuestion",
                               false,
                               0,
                               "my home vpn",
                               "me@zelvo",
                               "pw",
                               {true},
                               {{Confirm, Email}},
                               "UserNameText",
                               "myhomevpn",
                               "me@zelvo",
                               "pw"},
                      NextCase{"DedInManualModeAsksTheDedicatedQuestion",
                               true,
                               0,
                               "ZELVO-1",
                               "ded123",
                               "pw",
                               {true},
                               {{Confirm, Dedicated}},
                               "",
                               "ZELVO-1",
                               "ded123",
                               "pw"},
                      NextCase{"DedicatedQuestionNoCarriesOn",
                               true,
                               0,
                               "ZELVO-1",
                               "ded123",
                               "pw",
                               {false},
                               {{Confirm, Dedicated}, {Confirm, Install64}},
                               "",
                               "ZELVO-1",
                               "ded123",
                               "pw"},
                      NextCase{"SharedNameOnADedicatedServer",
                               false,
                               10,
                               "ZELVO-1",
                               "zelvo9",
                               "pw",
                               {true},
                               {{Confirm, Shared}},
                               "",
                               "ZELVO-1",
                               "zelvo9",
                               "pw"},
                      NextCase{"EmailNoThenNotStandardYes",
                               false,
                               0,
                               "ZELVO-1",
                               "Me@Example",
                               "pw",
                               {false, true},
                               {{Confirm, Email}, {Confirm, NotStandard}},
                               "UserNameText",
                               "ZELVO-1",
                               "Me@Example",
                               "pw"},
                      NextCase{"NoToEveryQuestionStillNormalises",
                               false,
                               0,
                               "ZELVO-1",
                               "ukus@X",
                               "pw",
                               {false},
                               {{Confirm, Email}, {Confirm, Install64}},
                               "",
                               "ZELVO-1",
                               "UKUS@X",
                               "pw"},
                      NextCase{"ReservedName",
                               false,
                               0,
                               "con.txt",
                               "zelvo1",
                               "pw",
                               {},
                               {{Info, NotAFileName}},
                               "ConfigNameText",
                               "con.txt",
                               "zelvo1",
                               "pw"},
                      NextCase{"NameWithASeparator",
                               false,
                               0,
                               "..\\evil",
                               "zelvo1",
                               "pw",
                               {},
                               {{Info, NotAFileName}},
                               "ConfigNameText",
                               "..\\evil",
                               "zelvo1",
                               "pw"},
                      NextCase{"NameWithAStar",
                               false,
                               0,
                               "a*b",
                               "zelvo1",
                               "pw",
                               {},
                               {{Info, NotAFileName}},
                               "ConfigNameText",
                               "a*b",
                               "zelvo1",
                               "pw"},
                      NextCase{"PasswordTheCodePageCannotHold",
                               false,
                               0,
                               "ZELVO-1",
                               "zelvo1",
                               "\xD0\xBF\xD0\xB0\xD1\x80",
                               {},
                               {{Info,
                                 "The ZELVO password contains characters that OpenVPN cannot read, so it was not saved. "
                                 "Please use other characters."}},
                               "PasswordTxt",
                               "ZELVO-1",
                               "zelvo1",
                               "\xD0\xBF\xD0\xB0\xD1\x80"}),
    [](const ::testing::TestParamInfo<NextCase>& info) { return std::string(info.param.title); });

}  // namespace
