/*
 * Tests the credentials form against fake services on a 64-bit machine whose registry names the
 * VPN client's configuration folder. Each test builds the form, starts it through the application,
 * and then checks the prompts shown, the two text boxes, the focus and the bytes left in the
 * credentials file. Some tables cover reading the stored login in different line-end and encoding
 * shapes. Others cover failing reads and writes, and how Apply trims, checks, changes the case of
 * and saves the username before closing.
 */
#include <gtest/gtest.h>

#include "credentials/form.h"
#include "tests/fakes/fake_services.h"
#include "zelvo_settings.h"

namespace {

using fakes::FakePrompts;
using platform::RegistryView;

// The folder the fake registry gives as config_dir. The credentials file is expected directly
// inside it.
const std::string ConfigDir = "C:\\Program Files\\OpenVPN\\config";
const std::string CredentialsFile = ConfigDir + "\\zelvo-password.txt";

// The credentials form on a 64-bit PC with fakes; OpenVPN registered unless a test says otherwise.
class CredentialsForm : public ::testing::Test {
protected:
    // Sets wow64 and registers the folder in the 64-bit view, then stores a two-line login, so
    // each test starts from a readable file.
    CredentialsForm() {
        fake.system.wow64 = true;
        fake.registry.setValue(RegistryView::Wide64, "\\SOFTWARE\\OpenVPN\\", "config_dir", ConfigDir);
        fake.files.putLines(CredentialsFile, {"zelvo1", "old pass"});
    }
    // Tests change fake before calling this, because the form reads the registry and the file as
    // the application starts it.
    void start() { application.start(form); }
    // Fills both boxes and clicks Apply, the path every save test goes through.
    void apply(const std::string& user, const std::string& password) {
        form.UsernameText.setText(user);
        form.PasswordText.setText(password);
        form.ApplyBtn.click();
    }

    // Members are built in declaration order, so services, application and form are all made from
    // fake after fake itself exists.
    fakes::FakeServices fake;
    platform::Services services = fake.services();
    ui::Application application{fake.prompts};
    credentials::TForm1 form{application, services};
};

TEST_F(CredentialsForm, ShowsTheStoredLoginWithTheFocusInThePassword) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* user;
        const char* password;
    };
    // In each case the first line is the username and the second the password. CR LF, LF and a
    // lone CR each end a line, and anything after the second line is ignored.
    const Case cases[] = {
        {"both lines and more", "zelvo5\r\npw5\r\na third line\r\n", "zelvo5", "pw5"},
        {"password without a line end", "zelvo5\r\npw5", "zelvo5", "pw5"},
        {"LF line ends", "zelvo5\npw5\n", "zelvo5", "pw5"},
        {"one line", "zelvo5\r\n", "zelvo5", ""},
        {"one line without a line end", "zelvo5", "zelvo5", ""},
        {"empty file", "", "", ""},
        {"behind a UTF-8 mark, which is no part of the name", "\xEF\xBB\xBFzelvo5\r\npw5\r\n", "zelvo5", "pw5"},
        {"lone CR line ends", "zelvo5\rpw5\r", "zelvo5", "pw5"},
        {"an empty name before a lone CR", "\rpw5", "", "pw5"},
        {"a lone CR among CR LF", "zelvo5\rpw5\r\nthird\r\n", "zelvo5", "pw5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case uses fresh fakes and a fresh form, so no case sees the file or the prompts of
        // the case before it.
        fakes::FakeServices fake;
        fake.registry.setValue(RegistryView::Wide64, "\\SOFTWARE\\OpenVPN\\", "config_dir", ConfigDir);
        fake.system.wow64 = true;
        fake.files.put(CredentialsFile, c.bytes);
        platform::Services services = fake.services();
        ui::Application application{fake.prompts};
        credentials::TForm1 form{application, services};
        application.start(form);

        EXPECT_FALSE(application.terminated());
        // A readable file raises no prompt at all, even when it is empty.
        EXPECT_EQ(fake.prompts.prompts, std::vector<FakePrompts::Prompt>{});
        EXPECT_EQ(form.UsernameText.text(), c.user);
        EXPECT_EQ(form.PasswordText.text(), c.password);
        EXPECT_TRUE(form.PasswordText.focused());
        EXPECT_EQ(form.PasswordText.passwordChar(), '*');
        EXPECT_EQ(form.caption(), "ZELVO OpenVPN username/password");
    }
}

TEST_F(CredentialsForm, WithoutOpenVpnTellsTheUserAndEnds) {
    // An empty registry has no config_dir, and the form takes that as no installed client.
    fake.registry = fakes::FakeRegistry{};
    start();
    EXPECT_EQ(fake.prompts.texts(FakePrompts::Kind::Info),
              std::vector<std::string>{"No version of OpenVPN found on your device. Please install OpenVPN from ZELVO."});
    EXPECT_TRUE(application.terminated());
    // The application ends before the form is ever shown.
    EXPECT_FALSE(form.shown());
}

TEST_F(CredentialsForm, MissingFileShowsTheErrorAndApplyCreatesIt) {
    // The folder exists but the file does not. Reading fails with one error, and Apply then writes
    // a new file with CR LF after each line.
    fake.files = fakes::FakeFiles{};
    fake.files.addFolder(ConfigDir);
    start();
    ASSERT_EQ(fake.prompts.texts(FakePrompts::Kind::Error).size(), 1u);
    EXPECT_FALSE(application.terminated());
    EXPECT_EQ(form.UsernameText.text(), "");
    apply("zelvo77", "pw");
    EXPECT_EQ(fake.files.bytes(CredentialsFile), "zelvo77\r\npw\r\n");
    EXPECT_TRUE(form.closed());
}

// OpenVPN's registered configuration folder was deleted: nothing can be saved, and the user is told.
TEST_F(CredentialsForm, MissingConfigFolderShowsTheErrorAndKeepsTheWindow) {
    // The registry still names the folder, but the empty files fake has no such folder.
    fake.files = fakes::FakeFiles{};
    start();
    apply("zelvo77", "pw");
    // Both errors share this reason. Only the verb differs: read at start and written at Apply.
    const std::string why =
        " the folder " + ConfigDir + " does not exist. Please create that folder, then try again. (I/O error 3: Path not found.)";
    EXPECT_EQ(fake.prompts.texts(FakePrompts::Kind::Error),
              (std::vector<std::string>{CredentialsFile + " could not be read:" + why,
                                        CredentialsFile + " could not be written:" + why}))
        << "reading, then saving";
    EXPECT_FALSE(form.closed());
    // An empty files() list shows that nothing was created.
    EXPECT_EQ(fake.files.files(), std::vector<std::string>{});
}

// A folder holds the credentials file's name: both boxes say so, and the folder stays.
TEST_F(CredentialsForm, AFolderInPlaceOfTheFileIsNamedAtStartAndApply) {
    fake.files = fakes::FakeFiles{};
    // A folder sits at the file's path, so both the read and the write fail with access denied,
    // and the folder is kept.
    fake.files.addFolder(CredentialsFile);
    start();
    apply("zelvo77", "pw");
    const std::string why = " it is a folder, not a file. Please rename or move that folder, then try again. (I/O error 5: "
                            "Access is denied.)";
    EXPECT_EQ(fake.prompts.texts(FakePrompts::Kind::Error),
              (std::vector<std::string>{CredentialsFile + " could not be read:" + why,
                                        CredentialsFile + " could not be written:" + why}));
    EXPECT_FALSE(form.closed());
    EXPECT_EQ(fake.files.files(), std::vector<std::string>{});
}

// A file that is not text (saved as Unicode) is neither shown nor written over; once it is text
// again, or gone, Apply writes.
TEST_F(CredentialsForm, AFileThatIsNotTextIsNeitherShownNorWrittenOver) {
    // The literal is split before the 1 so that \0 and 1 are not read as one octal escape. The
    // length is given explicitly because the bytes contain NULs.
    const std::string unicode("\xFF\xFEz\0e\0l\0v\0o\0" "1\0\r\0\n\0p\0w\0\r\0\n\0", 26);
    // Runs once with the file deleted and once with it rewritten as ANSI. Each run starts from
    // fresh fakes assigned to the fixture's fake.
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "then deleted" : "then saved as ANSI");
        fake = fakes::FakeServices{};
        fake.system.wow64 = true;
        fake.registry.setValue(RegistryView::Wide64, "\\SOFTWARE\\OpenVPN\\", "config_dir", ConfigDir);
        fake.files.put(CredentialsFile, unicode);
        platform::Services services = fake.services();
        ui::Application application{fake.prompts};
        credentials::TForm1 form{application, services};
        application.start(form);
        EXPECT_EQ(form.UsernameText.text(), "");
        EXPECT_EQ(form.PasswordText.text(), "");

        form.UsernameText.setText("zelvo77");
        form.PasswordText.setText("new");
        form.ApplyBtn.click();
        const FakePrompts::Prompt box{FakePrompts::Kind::Info, credentials::NotTextMessage(CredentialsFile)};
        // Two identical boxes appear: one at start for the read, one at Apply for refusing to
        // write. The file keeps every original byte.
        EXPECT_EQ(fake.prompts.prompts, (std::vector<FakePrompts::Prompt>{box, box}));
        EXPECT_EQ(fake.files.bytes(CredentialsFile), unicode);
        EXPECT_FALSE(form.closed());

        if (deleted) {
            fake.files.remove(CredentialsFile);
        } else {
            fake.files.put(CredentialsFile, "zelvo1\r\npw\r\n");
        }
        // The same form, clicked again after the file is replaced or removed, now writes and
        // closes.
        form.ApplyBtn.click();
        EXPECT_EQ(fake.files.bytes(CredentialsFile), "zelvo77\r\nnew\r\n");
        EXPECT_TRUE(form.closed());
    }
    EXPECT_EQ(credentials::NotTextMessage(CredentialsFile),
              "The credentials file " + CredentialsFile +
                  " is not a plain text file (it may have been saved as Unicode), so it was neither shown nor changed. "
                  "Please save it as ANSI text, or delete it so that Apply writes it anew, then try again.");
}

// A file that exists but cannot be read at Apply is not written over.
TEST_F(CredentialsForm, AFileThatCannotBeReadAtApplyIsNotWrittenOver) {
    start();
    // The read at start succeeds, and only later reads fail, so it is Apply's own read of the file
    // that blocks the write.
    fake.files.refuseRead(CredentialsFile);
    apply("zelvo2", "pw");
    EXPECT_EQ(fake.prompts.texts(FakePrompts::Kind::Error),
              std::vector<std::string>{CredentialsFile +
                                       " could not be read: another program is using it. Please close that program, "
                                       "then try again. (I/O error 32: Sharing violation.)"});
    EXPECT_FALSE(form.closed());
    EXPECT_EQ(fake.files.bytes(CredentialsFile), "zelvo1\r\nold pass\r\n");
}

// Which box must hold the focus after Apply refuses. None is used for cases that save.
enum class Field { None, Username, Password };

// One row of the Apply table: the typed text, the yes/no answers queued for confirm boxes, the
// boxes expected in order, the saved bytes, the username box afterwards and the focus.
struct ApplyCase {
    const char* title;
    const char* user;
    const char* password;
    std::vector<bool> answers;
    std::vector<FakePrompts::Prompt> boxes;
    const char* written;  // nullptr: nothing written, the window stays
    const char* userAfter;
    Field focus;  // where the user must type after a refusal
};

// Lets gtest print a case by its title in failure messages and test names.
void PrintTo(const ApplyCase& c, std::ostream* os) { *os << c.title; }

const std::string Email = "You may have entered your email address instead of your ZELVO username. Go back and change?";
const std::string NotStandard = "This is not a standard ZELVO username, are you sure you want to save it?";
const std::string PasswordNotAnsi =
    "The ZELVO password contains characters that OpenVPN cannot read, so it was not saved. Please use other characters.";
const std::string UserNotAnsi =
    "The ZELVO username contains characters that OpenVPN cannot read, so it was not saved. Please use other characters.";
constexpr auto Info = FakePrompts::Kind::Info;
constexpr auto Confirm = FakePrompts::Kind::Confirm;

// Each ApplyCase runs on its own fresh CredentialsForm fixture.
class CredentialsApply : public CredentialsForm, public ::testing::WithParamInterface<ApplyCase> {};

TEST_P(CredentialsApply, ChecksCleansAndSaves) {
    const ApplyCase& c = GetParam();
    start();
    // The answers are queued before Apply, and each confirm box takes the next one in order.
    fake.prompts.answers.assign(c.answers.begin(), c.answers.end());
    // The focus starts in the other field, so that only the refusal can have moved it.
    (c.focus == Field::Password ? form.UsernameText : form.PasswordText).setFocus();
    apply(c.user, c.password);
    EXPECT_EQ(fake.prompts.prompts, c.boxes);
    EXPECT_EQ(form.UsernameText.text(), c.userAfter);
    // A save ends the application. A refusal keeps the old file and the window, and puts the focus
    // where the case says.
    if (c.written) {
        EXPECT_EQ(fake.files.bytes(CredentialsFile), c.written);
        EXPECT_TRUE(application.terminated());
    } else {
        EXPECT_EQ(fake.files.bytes(CredentialsFile), "zelvo1\r\nold pass\r\n");
        EXPECT_FALSE(form.closed());
        EXPECT_EQ(form.UsernameText.focused(), c.focus == Field::Username);
        EXPECT_EQ(form.PasswordText.focused(), c.focus == Field::Password);
    }
}

// From the rows: a saved username loses every blank ("zelvo12"), but when the password is missing
// it is only trimmed ("zelvo 1"). The password loses blanks but keeps tabs. An @ asks whether to
// go back, and yes keeps the window. A name without a known prefix asks for confirmation. Names
// starting zelvo or ded are lowered, while shuk and ukus names are raised whole. A prefix only
// counts at the start, so xshuk1 is not standard.
INSTANTIATE_TEST_SUITE_P(
    Cases, CredentialsApply,
    ::testing::Values(
        ApplyCase{"BothEmpty", " \t", "  ", {}, {{Info, "Please enter your ZELVO username."}, {Info, "Please enter your ZELVO password."}}, nullptr, "", Field::Password},
        ApplyCase{"PasswordEmpty", " zelvo 1 ", "", {}, {{Info, "Please enter your ZELVO password."}}, nullptr, "zelvo 1", Field::Password},
        ApplyCase{"BlanksRemovedFromBoth", "  zelvo 12 ", " pa ss\tword ", {}, {}, "zelvo12\r\npass\tword\r\n", "zelvo12", Field::None},
        ApplyCase{"EmailGoBack", "me@zelvo1", "pw", {true}, {{Confirm, Email}}, nullptr, "me@zelvo1", Field::Username},
        ApplyCase{"EmailNoThenStandardSaves", "zelvo@1", "pw", {false}, {{Confirm, Email}}, "zelvo@1\r\npw\r\n", "zelvo@1", Field::None},
        ApplyCase{"EmailNoThenPrefixNo", "Me@Example", "pw", {false, false}, {{Confirm, Email}, {Confirm, NotStandard}}, nullptr, "Me@Example", Field::Username},
        ApplyCase{"PrefixYesKeepsCase", "MyName", "pw", {true}, {{Confirm, NotStandard}}, "MyName\r\npw\r\n", "MyName", Field::None},
        ApplyCase{"NotAPrefixInside", "xshuk1", "pw", {false}, {{Confirm, NotStandard}}, nullptr, "xshuk1", Field::Username},
        ApplyCase{"SharedLowered", "ZelVo12", "pw", {}, {}, "zelvo12\r\npw\r\n", "zelvo12", Field::None},
        ApplyCase{"ShukRaised", "shuk1", "pw", {}, {}, "SHUK1\r\npw\r\n", "SHUK1", Field::None},
        ApplyCase{"UkusRaised", "ukusDed", "pw", {}, {}, "UKUSDED\r\npw\r\n", "UKUSDED", Field::None},
        ApplyCase{"DedicatedLowered", "DED9", "Pw", {}, {}, "ded9\r\nPw\r\n", "ded9", Field::None},
        // Text the file's code page (Windows-1252 in the fake) cannot hold is refused, never changed.
        ApplyCase{"PasswordBeyondTheCodePage", "zelvo1", "\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C\xE2\x82\xAC\xC3\xA4\xF0\x9F\x98\x80", {},
                  {{Info, PasswordNotAnsi}}, nullptr, "zelvo1", Field::Password},
        ApplyCase{"UserNameBeyondTheCodePage", "zelvo\xC5\x82", "\xF0\x9F\x98\x80", {}, {{Info, UserNotAnsi}}, nullptr, "zelvo\xC5\x82", Field::Username},
        ApplyCase{"EuroAndUmlautsFit", "zelvo1", "\xE2\x82\xAC\xC3\xA4\xC3\x9F", {}, {}, "zelvo1\r\n\xE2\x82\xAC\xC3\xA4\xC3\x9F\r\n", "zelvo1", Field::None}),
    [](const auto& info) { return std::string(info.param.title); });

TEST_F(CredentialsForm, FailedWriteShowsTheErrorAndKeepsWindowAndFile) {
    start();
    // The read at start succeeds and only the write is refused, so the old bytes and the window
    // stay.
    fake.files.refuseWrite(CredentialsFile);
    apply("zelvo2", "pw");
    EXPECT_EQ(fake.prompts.texts(FakePrompts::Kind::Error).size(), 1u);
    EXPECT_FALSE(form.closed());
    EXPECT_EQ(fake.files.bytes(CredentialsFile), "zelvo1\r\nold pass\r\n");
}

TEST_F(CredentialsForm, CancelWritesNothing) {
    start();
    form.UsernameText.setText("changed");
    // Cancel ends the application without writing the edited username.
    form.CancelBtn.click();
    EXPECT_TRUE(application.terminated());
    EXPECT_EQ(fake.files.bytes(CredentialsFile), "zelvo1\r\nold pass\r\n");
}

TEST_F(CredentialsForm, ClickHereOpensTheClientPanel) {
    start();
    // Label6 opens the client-panel page. The sites must differ so the test can tell this page
    // from one on the main site.
    form.Label6.click();
    ASSERT_EQ(fake.shell.opens.size(), 1u);
    EXPECT_EQ(fake.shell.opens[0].target, std::string(settings::ClientPanelSite) + "/zelvo/clients/index.php");
    EXPECT_NE(std::string(settings::ClientPanelSite), std::string(settings::MainSite)) << "the sites must differ here";
}

}  // namespace
