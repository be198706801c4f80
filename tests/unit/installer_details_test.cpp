// The details page's checks of the configuration name and a typed address, and the template's
// check at start-up and before the installation takes it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/mirror_paths.h"
#include "common/nocturo.h"
#include "installer/form.h"
#include "tests/fakes/fake_services.h"
#include "tests/fakes/sha256.h"
#include "tests/support/installer_texts.h"

namespace {

using namespace installer_texts;
using fakes::FakePrompts;
using platform::RegistryView;
// Prompt kinds as the fake records them; each expected prompt pairs a kind with the exact text
// shown.
constexpr auto Info = FakePrompts::Kind::Info;
constexpr auto Confirm = FakePrompts::Kind::Confirm;

// Start folder for these tests; local() joins a file name onto it with a backslash.
const std::string Start = "C:\\Start";
// The template as the mirrors serve it and as the digest table vouches for it, so any other bytes
// in sample.ovpn no longer match the table.
const std::string Template = "client\r\nremote 192.0.2.1 1194\r\n";
// Text of the box expected when a typed address holds characters outside the code page; it has to
// match the form's text exactly.
const std::string AddressNotAnsi =
    "The server address contains characters that OpenVPN cannot read, so it was not saved. Please use other "
    "characters.";

// Joins the base of the mirror at index with a path below it; index must be below the size of
// common::DownloadMirrors, and these tests only use 0 to 2.
std::string mirror(std::size_t index, const std::string& path) { return std::string(common::DownloadMirrors[index]) + path; }

// A 64-bit PC whose start folder holds every file, with digests for each of them; the
// mirrors serve the same files and the server list.
class InstallerDetails : public ::testing::Test {
protected:
    // Sets up a 64-bit PC with every file already in the start folder, so start() asks nothing and
    // downloads only the server list. The digest table is built after all provide() calls, because
    // each call appends to names and hashes.
    InstallerDetails() {
        // With wow64 set, the form expects the ob64- files and the 64-bit installer, which are the
        // ones provided below.
        fake.system.wow64 = true;
        provide("sample.ovpn", "files/sample.ovpn", Template, true);
        provide("ta.key", "files1/ta.key", "tls key\r\n", true);
        provide("zelvo-ca.crt", "files1/zelvo-ca.crt", "certificate\r\n", true);
        for (std::string_view name : common::NocturoFileNames) {
            const std::string prefixed = "ob64-" + std::string(name);
            provide(prefixed, "files1/" + prefixed, "MZ " + prefixed, true);
        }
        provide("OpenVPN64.exe", "files1/OpenVPN64.exe", std::string(1811264, 'i'), true);
        // names and hashes grow together in provide(), so index i pairs each file with its own
        // digest; the row of two empty strings is appended after every real row.
        for (std::size_t i = 0; i < names.size(); ++i) digests.push_back({names[i], hashes[i]});
        digests.push_back({"", ""});
        // Every mirror serves a one-entry list and the 32-bit probe file; that file has no digest
        // row, since it is only probed on this 64-bit PC.
        for (std::size_t m = 0; m < 3; ++m) {
            fake.internet.serve(mirror(m, "serverlist/zelvoservers.txt"), "London 1 = 192.0.2.10\r\n");
            fake.internet.serve(mirror(m, "files1/ob32-c_rehash"), "MZ");
        }
    }
    // Puts the bytes in the start folder and serves them under the same path on all three mirrors.
    // With digest true, the SHA-256 of exactly these bytes goes into the table, so a later change
    // to either copy no longer matches.
    void provide(const std::string& name, const std::string& path, const std::string& bytes, bool digest) {
        fake.files.put(local(name), bytes);
        for (std::size_t m = 0; m < 3; ++m) fake.internet.serve(mirror(m, path), bytes);
        if (!digest) return;
        names.push_back(name);
        hashes.push_back(fakes::Sha256Hex(bytes));
    }
    std::string local(const std::string& name) const { return Start + "\\" + name; }
    // Builds a fresh form from the current fake state and digest table and starts it, replacing
    // any earlier form; the loops call it once per case so each case runs the start-up checks
    // again.
    void start() {
        form = std::make_unique<installer::TForm1>(application, services, digests);
        application.start(*form);
    }
    // Makes the list unreachable on all three mirrors, which the tests expect to leave ManualText
    // visible for a typed address.
    void serveNoList() {
        for (std::size_t m = 0; m < 3; ++m) fake.internet.unreachable(mirror(m, "serverlist/zelvoservers.txt"));
    }
    // Fills every detail with a value that passes, picking the typed address or the first list
    // entry by which control is visible. It then puts the focus on NextBtn so that a refused
    // detail shows up as a focus move.
    void fillDetails(const std::string& configName) {
        if (form->ManualText.visible()) {
            form->ManualText.setText("192.0.2.99");
        } else {
            form->ServerList.setItemIndex(0);
        }
        form->ConfigNameText.setText(configName);
        form->UserNameText.setText("zelvo1");
        form->PasswordTxt.setText("pw");
        form->NextBtn.setFocus();
    }

    // The order matters: services and application are initialised from fake, and members are built
    // in declaration order, so fake must come first.
    fakes::FakeServices fake;
    platform::Services services = fake.services();
    ui::Application application{fake.prompts};
    std::vector<std::string> names, hashes;
    std::vector<settings::Digest> digests;
    std::unique_ptr<installer::TForm1> form;
};

TEST_F(InstallerDetails, TheConfigurationNameMustMakeAFileOfItsOwnThatFits) {
    struct Case {
        const char* title;
        std::string typed;
        std::string registered;  // config_dir of the present OpenVPN, "" for none
        std::string box;         // "" when the name passes
        std::string after;
        RegistryView view = RegistryView::Default;  // where config_dir is registered
    };
    // 259 = the standard folder's 37 + 1 + name + 5 + 9 for the name of a rewrite's temporary file.
    const std::string longest(207, 'n');
    const std::string deepFolder = "D:\\" + std::string(96, 'f') + "\\config";  // 106 characters: 138 at most
    // The lengths follow the sum above. For the standard folder, 37 + 1 + 207 + 5 + 9 = 259, so
    // 207 characters pass and 208 fail. For the 106-character deep folder, 106 + 1 + 138 + 5 + 9 =
    // 259, so 138 passes and 139 fails, whichever registry view holds config_dir.
    const Case cases[] = {
        {"the template's own name", "sample", "", NotAFileName, "sample"},
        {"the template's name in other letters, with its extension", "SaMPLE.OVPN", "", NotAFileName, "SaMPLE"},
        {"the template's name once blanks are gone", "sam ple", "", NotAFileName, "sample"},
        {"reserved only once blanks are gone", "C ON", "", NotAFileName, "CON"},
        {"only the extension", ".ovpn", "", NotAFileName, ""},
        {"ending in a dot", "home.", "", NotAFileName, "home."},
        {"typed with the extension, which is not doubled", "Home.ovpn", "", "", "Home"},
        {"with the extension in capitals", "Home.OVPN", "", "", "Home"},
        {"the extension only once taken off", "Home.ovpn.ovpn", "", "", "Home.ovpn"},
        {"the longest name the standard folder takes", longest, "", "", longest},
        {"one character more", longest + "n", "", NameTooLong, longest + "n"},
        {"about 245 characters", std::string(245, 'n'), "", NameTooLong, std::string(245, 'n')},
        {"a present installation in a deeper folder", std::string(138, 'n'), deepFolder, "", std::string(138, 'n')},
        {"too long for that folder", std::string(139, 'n'), deepFolder, NameTooLong, std::string(139, 'n')},
        {"a deeper folder registered only in the 64-bit view", std::string(138, 'n'), deepFolder, "",
         std::string(138, 'n'), RegistryView::Wide64},
        {"too long for the folder registered only in the 64-bit view", std::string(139, 'n'), deepFolder, NameTooLong,
         std::string(139, 'n'), RegistryView::Wide64},
    };
    // Each case clears the recorded prompts and replaces the registry, so a config_dir set by an
    // earlier case cannot change the length limit of a later one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        fake.prompts.prompts.clear();
        fake.registry = fakes::FakeRegistry{};
        // Only cases with a folder register one, under the view the case names; the rest leave the
        // registry empty, so the standard folder's limit applies.
        if (!c.registered.empty()) fake.registry.setValue(c.view, "\\SOFTWARE\\OpenVPN\\", "config_dir", c.registered);
        start();
        fillDetails(c.typed);
        form->NextBtn.click();
        // Exactly one prompt is expected: the installation's confirmation when the name passes, or
        // the case's box when it is refused, so no later check runs after a refusal.
        const std::vector<FakePrompts::Prompt> expected = {c.box.empty() ? FakePrompts::Prompt{Confirm, Install64}
                                                                         : FakePrompts::Prompt{Info, c.box}};
        EXPECT_EQ(fake.prompts.prompts, expected);
        // The box holds the name as cleaned even when it is refused: blanks are removed and one
        // trailing .ovpn is taken off whatever its letter case. For example, "SaMPLE.OVPN" becomes
        // "SaMPLE" and "Home.ovpn.ovpn" becomes "Home.ovpn".
        EXPECT_EQ(form->ConfigNameText.text(), c.after);
        if (!c.box.empty()) {
            EXPECT_EQ(form->activeControl(), &form->ConfigNameText);
        }
        EXPECT_EQ(form->closed(), c.box.empty()) << "No to the installation's question ends the installer";
    }
}

TEST_F(InstallerDetails, ATypedServerAddressMustBeOneAddress) {
    struct Case {
        std::string typed;
        std::string box;  // "" when it passes
    };
    // An address with a blank inside, a port, a scheme or a trailing slash is refused with
    // NotAnAddress. Blanks only at the ends pass, and the escaped-bytes case expects the box for
    // characters the code page cannot hold.
    const Case cases[] = {
        {"198.51.100.7 443", NotAnAddress},
        {"198.51.100.7:443", NotAnAddress},
        {"http://vpn.example.com/", NotAnAddress},
        {"vpn.example.com/", NotAnAddress},
        {"\xD0\xBF\xD0\xB0\xD1\x80.example.com", AddressNotAnsi},
        {"vpn.example.com", ""},
        {" 198.51.100.7 ", ""},
    };
    // With no list on any mirror the form offers ManualText, which every case then types into.
    serveNoList();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        fake.prompts.prompts.clear();
        start();
        ASSERT_TRUE(form->ManualText.visible());
        // fillDetails sets passing values first, so the typed address is the only detail that can
        // be refused.
        fillDetails("ZELVO-1");
        form->ManualText.setText(c.typed);
        form->NextBtn.click();
        const std::vector<FakePrompts::Prompt> expected = {c.box.empty() ? FakePrompts::Prompt{Confirm, Install64}
                                                                         : FakePrompts::Prompt{Info, c.box}};
        EXPECT_EQ(fake.prompts.prompts, expected);
        if (!c.box.empty()) {
            EXPECT_EQ(form->activeControl(), &form->ManualText);
        }
        EXPECT_EQ(form->ManualText.text(), c.typed) << "the address is not changed in its box";
    }
}

// The user name is empty and the password blank, yet only the user name's box is expected: one
// click reports the first failing detail and moves the focus there. The configuration name keeps
// the form's default, which passes.
TEST_F(InstallerDetails, OneBoxPerClickWhenSeveralDetailsAreMissing) {
    start();
    form->ServerList.setItemIndex(0);
    form->UserNameText.setText("");
    form->PasswordTxt.setText(" ");
    form->NextBtn.click();
    EXPECT_EQ(fake.prompts.prompts, (std::vector<FakePrompts::Prompt>{{Info, "Please enter your ZELVO username."}}));
    EXPECT_EQ(form->activeControl(), &form->UserNameText);
}

TEST_F(InstallerDetails, ATemplateThatRunsCodeIsRefusedLikeAFailedDownload) {
    // These template lines would make the client run a program, and the tests expect such a
    // template to be handled like a download that failed its check.
    const std::string runsCode = "client\r\nscript-security 2\r\nup C:\\\\evil.bat\r\n";
    struct Case {
        const char* title;
        bool plantedLocally;
        bool servedByTheMirror;
        std::vector<FakePrompts::Prompt> boxes;
        bool ends;
    };
    // If the mirror's copy is bad, it is fetched after Yes, refused and deleted, and the installer
    // ends. If only the local copy is bad, it fails its digest, is fetched again after the one
    // question and replaced by Template, and start-up goes on.
    const Case cases[] = {
        {"served by the mirror", false, true, {{Confirm, Question}, {Info, DownloadProblem}}, true},
        {"planted in the start folder, fetched again", true, false, {{Confirm, Question}}, false},
        {"planted and served", true, true, {{Confirm, Question}, {Info, DownloadProblem}}, true},
    };
    // Each case sets the local copy and all three mirror copies afresh, and answers Yes to the
    // question.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        fake.prompts.prompts.clear();
        fake.prompts.answers = {true};
        if (c.plantedLocally) {
            fake.files.put(local("sample.ovpn"), runsCode);
        } else {
            fake.files.remove(local("sample.ovpn"));
        }
        for (std::size_t m = 0; m < 3; ++m) fake.internet.serve(mirror(m, "files/sample.ovpn"), c.servedByTheMirror ? runsCode : Template);
        // A separate application and form for each case, so terminated() reports only this case's
        // start-up.
        ui::Application app{fake.prompts};
        installer::TForm1 installer(app, services, digests);
        app.start(installer);
        EXPECT_EQ(fake.prompts.prompts, c.boxes);
        EXPECT_EQ(app.terminated(), c.ends);
        // When start-up ends, no sample.ovpn is left behind; otherwise the vouched-for Template is
        // what remains.
        if (c.ends) {
            EXPECT_FALSE(fake.files.has(local("sample.ovpn")));
        } else {
            EXPECT_EQ(fake.files.bytes(local("sample.ovpn")), Template);
        }
    }
}

// The file passes at start-up and is rewritten with a plugin line before Next. The expected box,
// the closed form, the deleted file and the empty shell.runs show the template is checked again
// after the details pass and before anything runs.
TEST_F(InstallerDetails, ATemplateChangedAfterStartUpIsRefusedBeforeTheInstallation) {
    start();
    ASSERT_TRUE(fake.prompts.prompts.empty());
    fake.files.put(local("sample.ovpn"), "client\r\n--plugin C:\\\\evil.dll\r\n");
    fillDetails("ZELVO-1");
    form->NextBtn.click();
    EXPECT_EQ(fake.prompts.prompts, (std::vector<FakePrompts::Prompt>{{Info, DownloadProblem}}));
    EXPECT_TRUE(form->closed());
    EXPECT_FALSE(fake.files.has(local("sample.ovpn")));
    EXPECT_TRUE(fake.shell.runs.empty()) << "nothing was run";
}

}  // namespace
