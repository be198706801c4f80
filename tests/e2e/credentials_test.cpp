/*
 * Drives the credentials tool end to end, as a user would. Each test registers a configuration
 * folder in one or both registry views and writes the credentials file. It then starts the tool's
 * executable in a temporary folder, reads its window, answers its message boxes and checks the
 * bytes left on disk. The Credentials fixture clears both views of OpenVpnKey before and after
 * every test, and tests that loop over cases clear the registry or folder again at the top of each
 * case. CredentialsApply reuses the fixture to run one Apply scenario per ApplyCase.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "credentials_fixture.h"
#include "harness.h"

namespace e2e::credentials {
namespace {

// A configuration folder registered for OpenVPN in one registry view, and the credentials tool
// started in a folder of its own.
class Credentials : public ::testing::Test {
protected:
    // Both views are cleared because the tool looks in either one; a key left in the other view
    // could lead the tool to a folder the test did not set up.
    void SetUp() override {
        deleteRegistryTree(true, OpenVpnKey);
        deleteRegistryTree(false, OpenVpnKey);
        // The folder is made but not the file, so each test decides whether a credentials file
        // exists.
        std::filesystem::create_directories(configDir());
    }
    void TearDown() override {
        program.reset();
        deleteRegistryTree(true, OpenVpnKey);
        deleteRegistryTree(false, OpenVpnKey);
    }

    std::filesystem::path configDir() const { return folder.path() / "OpenVPN" / "config"; }
    std::filesystem::path credentialsFile() const { return configDir() / "zelvo-password.txt"; }
    // Registers the folder's full path in the 64-bit view when wide64 is true, and in the default
    // view otherwise.
    void registerOpenVpn(bool wide64) { setRegistryString(wide64, OpenVpnKey, "config_dir", configDir().string()); }

    // Returns null when no window with Caption appears, for instance when the tool shows a box
    // instead; callers then read the box to learn why.
    HWND start() {
        program = std::make_unique<Program>(programPath("credentials.exe"), folder.path(), AppTitle);
        return program->waitForWindow(Caption);
    }
    // Starts the tool over a stored file and checks that the window opened.
    HWND startWith(const std::string& fileBytes) {
        // Always the 64-bit view; tests that need the default view call registerOpenVpn
        // themselves.
        registerOpenVpn(true);
        writeBytes(credentialsFile(), fileBytes);
        HWND window = start();
        EXPECT_NE(window, nullptr);
        return window;
    }

    TempFolder folder;
    std::unique_ptr<Program> program;
};

// A screen reader names each box by the label above it, not by the first label of the window.
TEST_F(Credentials, AScreenReaderNamesEachBoxByItsLabel) {
    HWND window = startWith("zelvo12345\r\nsecret\r\n");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(labelName(findControl(window, "UsernameText")), "ZELVO Username");
    EXPECT_EQ(labelName(findControl(window, "PasswordText")), "ZELVO Password");
}

// No key is registered, so the tool stops at the NotFound box, and answering OK must end it with
// exit code 0.
TEST_F(Credentials, WithoutOpenVpnTellsTheUserAndEnds) {
    program = std::make_unique<Program>(programPath("credentials.exe"), folder.path(), AppTitle);
    EXPECT_EQ(answerNextBox(*program, IDOK), NotFound);
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
}

TEST_F(Credentials, FindsConfigDirInEitherViewAndShowsTheStoredLogin) {
    // Each pass clears both views first, so the second pass registers in the default view only and
    // shows that the 64-bit view is not required.
    for (bool wide64 : {true, false}) {
        SCOPED_TRACE(wide64 ? "64-bit view" : "default view only");
        deleteRegistryTree(true, OpenVpnKey);
        deleteRegistryTree(false, OpenVpnKey);
        registerOpenVpn(wide64);
        writeBytes(credentialsFile(), "zelvo123\r\nsecret\r\n");
        HWND window = start();
        ASSERT_NE(window, nullptr) << "no window; a box said: " << messageBoxText(program->waitForMessageBox(1s));
        EXPECT_EQ(windowText(findControl(window, "UsernameText")), "zelvo123");
        EXPECT_EQ(windowText(findControl(window, "PasswordText")), "secret");
        // The focus may settle only after the window appears, so the check is given up to 5s; the
        // password box, not the name box, must hold it.
        EXPECT_TRUE(eventually([&] { return focusedControl(window) == findControl(window, "PasswordText"); }, 5s));
        click(findControl(window, "CancelBtn"));
        EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
        EXPECT_EQ(registryString(!wide64, OpenVpnKey, "config_dir"), std::nullopt) << "the lookup never creates the key";
    }
}

TEST_F(Credentials, WindowShowsTheDesignedLayout) {
    HWND window = startWith("zelvo123\r\nsecret\r\n");
    ASSERT_NE(window, nullptr);
    // clientRectOf gives the client area, so these sizes leave out the frame and the caption bar.
    const RECT client = clientRectOf(window);
    // The designed width, unless the first label, fitted to its text, needs more in this system's
    // font: then the window widens to it and a margin.
    EXPECT_EQ(client.right - client.left, std::max(351L, placeOf(findControl(window, "Label1")).right + 8));
    EXPECT_EQ(client.bottom - client.top, 245);
    // The window has a sizable frame and a system menu, but neither a minimize box nor a maximize
    // box.
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_THICKFRAME);
    EXPECT_FALSE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);

    struct Expected {
        const char* name;
        const char* text;
        RECT place;
    };
    // place holds left and top, plus right and bottom for the edits and buttons. A zero right
    // marks a label sized to its text, for which only the corner is checked.
    const Expected controls[] = {
        {"Label1", "Please note: The OpenVPN username/password", {8, 15, 0, 0}},
        {"Label2", " must be identical to your official ZELVO", {2, 40, 0, 0}},
        {"Label7", "username/password. You can change your ", {8, 65, 0, 0}},
        {"Label3", "ZELVO password in the Client CP:", {8, 90, 0, 0}},
        {"Label6", "Click here.", {256, 93, 0, 0}},
        {"Label5", "ZELVO Username", {8, 132, 0, 0}},
        {"Label4", "ZELVO Password", {8, 184, 0, 0}},
        {"UsernameText", "zelvo123", {8, 151, 137, 178}},
        {"PasswordText", "secret", {8, 200, 169, 227}},
        {"ApplyBtn", "Apply", {268, 179, 343, 204}},
        {"CancelBtn", "Cancel", {268, 210, 343, 235}},
    };
    for (const auto& expected : controls) {
        SCOPED_TRACE(expected.name);
        HWND control = findControl(window, expected.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(windowText(control), expected.text);
        const RECT place = placeOf(control);
        EXPECT_EQ(place.left, expected.place.left);
        EXPECT_EQ(place.top, expected.place.top);
        if (expected.place.right) {
            EXPECT_EQ(place.right, expected.place.right);
            EXPECT_EQ(place.bottom, expected.place.bottom);
        }
    }
    EXPECT_NE(findControl(window, "Image1"), nullptr);
    // The password box masks what is typed with '*'.
    EXPECT_EQ(SendMessageW(findControl(window, "PasswordText"), EM_GETPASSWORDCHAR, 0, 0), '*');
    // The names are global atoms, whose letter case is that of the first program of the Windows
    // session to register them: the installer's "UserNameText" and this tool's "UsernameText" are
    // one atom.
    const auto folded = [](std::vector<std::string> names) {
        for (std::string& name : names)
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return names;
    };
    // Tab order is compared after folding case, for the reason given above; the password box comes
    // first.
    EXPECT_EQ(folded(tabOrder(window)), folded({"PasswordText", "ApplyBtn", "UsernameText", "CancelBtn"}));
    // A screenshot is saved only when that environment variable names a folder.
    if (const char* shots = std::getenv("ZELVO_SCREENSHOTS"))
        saveScreenshot(window, std::filesystem::path(shots) / "credentials.png");
}

// Describes one Apply scenario: the text typed into the two boxes, the message boxes answered in
// order, and either the bytes written or, when written is null, the control that must then hold
// the focus.
struct ApplyCase {
    const char* title;
    const char* user;
    const char* password;
    // The boxes expected in turn, each with the answer given.
    std::vector<std::pair<std::string, int>> boxes;
    // The file afterwards; nullptr: left byte for byte as it was, and the window still open.
    const char* written;
    // Where the user must type after a refusal.
    const char* focus;
};

// Gives gtest a readable name for each parameter in failure messages, instead of a dump of its
// bytes.
void PrintTo(const ApplyCase& c, std::ostream* os) { *os << c.title; }

// Every Apply case starts from this file, and a case that is refused must leave exactly these
// bytes.
const std::string Stored = "zelvo1\r\nold pass\r\n";
const std::string Email = "You may have entered your email address instead of your ZELVO username. Go back and change?";
const std::string NotStandard = "This is not a standard ZELVO username, are you sure you want to save it?";

// ChecksCleansAndSaves runs once for each ApplyCase, on the Credentials fixture.
class CredentialsApply : public Credentials, public ::testing::WithParamInterface<ApplyCase> {};

TEST_P(CredentialsApply, ChecksCleansAndSaves) {
    const ApplyCase& c = GetParam();
    HWND window = startWith(Stored);
    ASSERT_NE(window, nullptr);
    setText(findControl(window, "UsernameText"), c.user);
    setText(findControl(window, "PasswordText"), c.password);
    click(findControl(window, "ApplyBtn"));
    // Each box's title and buttons are checked as it is answered.
    for (const auto& [text, id] : c.boxes) ASSERT_EQ(answerNextBox(*program, id), text);
    if (c.written) {
        EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
        EXPECT_EQ(readBytes(credentialsFile()), c.written);
    } else {
        // After a refusal, 500ms pass with no further box, the tool still runs, and the file is
        // unchanged.
        EXPECT_TRUE(program->noMessageBoxFor(500ms));
        EXPECT_TRUE(program->running());
        EXPECT_EQ(readBytes(credentialsFile()), Stored);
        EXPECT_TRUE(eventually([&] { return focusedControl(window) == findControl(window, c.focus); }, 5s)) << c.focus;
    }
}

// As traced by the cases: "  zelvo 12 " loses every blank and becomes "zelvo12"; "ZelVo12" and
// "DED9" are lowered, while "shuk1" is raised to "SHUK1". The password keeps its case but loses
// its blanks. Yes to the email box goes back to the name box, and No then Yes saves "Me@Example"
// as typed.
INSTANTIATE_TEST_SUITE_P(
    Cases, CredentialsApply,
    ::testing::Values(
        ApplyCase{"BothEmpty", "  ", "\t", {{"Please enter your ZELVO username.", IDOK}, {"Please enter your ZELVO password.", IDOK}}, nullptr, "PasswordText"},
        ApplyCase{"BlanksRemoved", "  zelvo 12 ", " pa ss  word ", {}, "zelvo12\r\npassword\r\n", nullptr},
        ApplyCase{"EmailGoBack", "me@zelvo1", "pw", {{Email, IDYES}}, nullptr, "UsernameText"},
        ApplyCase{"EmailThenPrefixNo", "Me@Example", "pw", {{Email, IDNO}, {NotStandard, IDNO}}, nullptr, "UsernameText"},
        ApplyCase{"EmailThenPrefixYesSavedAsTyped", "Me@Example", "pw", {{Email, IDNO}, {NotStandard, IDYES}}, "Me@Example\r\npw\r\n", nullptr},
        ApplyCase{"SharedPrefixLowered", "ZelVo12", "pw", {}, "zelvo12\r\npw\r\n", nullptr},
        ApplyCase{"ShukPrefixRaised", "shuk1", "pw", {}, "SHUK1\r\npw\r\n", nullptr},
        ApplyCase{"DedicatedPrefixLowered", "DED9", "Pw", {}, "ded9\r\nPw\r\n", nullptr}),
    [](const auto& info) { return std::string(info.param.title); });

TEST_F(Credentials, MissingFileShowsTheErrorThenApplyCreatesIt) {
    // OpenVpnKey is registered in the default view only, and no credentials file is written, so
    // the read at start fails.
    registerOpenVpn(false);
    program = std::make_unique<Program>(programPath("credentials.exe"), folder.path(), AppTitle);
    HWND box = program->waitForMessageBox();
    ASSERT_NE(box, nullptr);
    // Only a middle part of the text is matched: the path before it depends on the temporary
    // folder, and what follows the error number is not fixed here.
    EXPECT_NE(messageBoxText(box).find("\\zelvo-password.txt could not be read: it does not exist. Please check that "
                                       "it is there, then try again. (I/O error 2"),
              std::string::npos)
        << messageBoxText(box);
    answer(box, IDOK);
    HWND window = program->waitForWindow(Caption);
    ASSERT_NE(window, nullptr);
    // After the error the boxes start empty, and Apply then writes a new file.
    EXPECT_EQ(windowText(findControl(window, "UsernameText")), "");
    EXPECT_EQ(windowText(findControl(window, "PasswordText")), "");
    setText(findControl(window, "UsernameText"), "zelvo77");
    setText(findControl(window, "PasswordText"), "pw");
    click(findControl(window, "ApplyBtn"));
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
    EXPECT_EQ(readBytes(credentialsFile()), "zelvo77\r\npw\r\n");
}

// What stands in the way of the file is named, at start and at Apply, with what to do; the window
// stays open and nothing else is written.
TEST_F(Credentials, AFolderOrAMissingFolderIsNamedAtStartAndApply) {
    const struct {
        const char* name;
        bool folderAsFile;  // else the configuration folder is missing
        std::string why;
    } cases[] = {
        {"a folder in place of the file", true,
         " it is a folder, not a file. Please rename or move that folder, then try again. (I/O error 5: "},
        {"the configuration folder missing", false,
         " the folder " + configDir().string() + " does not exist. Please create that folder, then try again. (I/O "
         "error 3: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all clears whatever an earlier case left, so each case starts with the
        // configuration folder gone.
        std::filesystem::remove_all(configDir());
        if (c.folderAsFile) std::filesystem::create_directories(credentialsFile());
        registerOpenVpn(true);
        program = std::make_unique<Program>(programPath("credentials.exe"), folder.path(), AppTitle);
        const std::string file = credentialsFile().string();
        // rfind(..., 0) == 0 checks that the box text begins with the file path and the reason;
        // what follows the error number is not checked.
        EXPECT_EQ(answerNextBox(*program, IDOK).rfind(file + " could not be read:" + c.why, 0), 0u);
        HWND window = program->waitForWindow(Caption);
        ASSERT_NE(window, nullptr);
        setText(findControl(window, "UsernameText"), "zelvo77");
        setText(findControl(window, "PasswordText"), "pw");
        click(findControl(window, "ApplyBtn"));
        EXPECT_EQ(answerNextBox(*program, IDOK).rfind(file + " could not be written:" + c.why, 0), 0u);
        EXPECT_TRUE(program->running());
        // The failed Apply must neither create the missing folder nor replace the folder with a
        // file.
        EXPECT_EQ(std::filesystem::is_directory(credentialsFile()), c.folderAsFile);
        EXPECT_EQ(std::filesystem::exists(configDir()), c.folderAsFile);
        if (c.folderAsFile) {
            // Counting the entries shows that the folder standing in the file's place is the only
            // thing left in the configuration folder after Apply.
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(configDir()), std::filesystem::directory_iterator()),
                      1)
                << "no temporary file left beside the folder";
        }
        click(findControl(window, "CancelBtn"));
        EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
    }
}

// Notepad's "Unicode" is not read as text: the fields stay empty, and Apply does not write over
// what the user never saw.
TEST_F(Credentials, AUnicodeFileIsNamedAndNeverWrittenOver) {
    // The length is given explicitly because the bytes contain zeros; built from the literal
    // alone, the string would end at the first zero.
    const std::string unicode("\xFF\xFEz\0e\0l\0v\0o\0" "1\0\r\0\n\0p\0w\0\r\0\n\0", 26);
    const std::string box = "The credentials file " + credentialsFile().string() +
                            " is not a plain text file (it may have been saved as Unicode), so it was neither shown "
                            "nor changed. Please save it as ANSI text, or delete it so that Apply writes it anew, then "
                            "try again.";
    registerOpenVpn(true);
    writeBytes(credentialsFile(), unicode);
    program = std::make_unique<Program>(programPath("credentials.exe"), folder.path(), AppTitle);
    // The same box appears at start and again at Apply, and the file keeps its original bytes
    // throughout.
    EXPECT_EQ(answerNextBox(*program, IDOK), box);
    HWND window = program->waitForWindow(Caption);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(windowText(findControl(window, "UsernameText")), "");
    EXPECT_EQ(windowText(findControl(window, "PasswordText")), "");
    setText(findControl(window, "UsernameText"), "zelvo77");
    setText(findControl(window, "PasswordText"), "pw");
    click(findControl(window, "ApplyBtn"));
    EXPECT_EQ(answerNextBox(*program, IDOK), box);
    EXPECT_TRUE(program->running());
    EXPECT_EQ(readBytes(credentialsFile()), unicode);
    click(findControl(window, "CancelBtn"));
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
}

// A third line is no part of the file; lone CR line ends, as old editors save them, part the name
// from the password. Apply writes the two back with Windows line ends, which OpenVPN reads.
TEST_F(Credentials, TheNameAndPasswordAreReadAsEditorsSaveThemAndWrittenBackAsTwoLines) {
    // Both stored forms must read as the same two fields and be written back as the same bytes.
    for (const char* stored : {"zelvo5\r\npw5\r\nextra\r\n", "zelvo5\rpw5\r"}) {
        SCOPED_TRACE(stored);
        HWND window = startWith(stored);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(windowText(findControl(window, "UsernameText")), "zelvo5");
        EXPECT_EQ(windowText(findControl(window, "PasswordText")), "pw5");
        click(findControl(window, "ApplyBtn"));
        EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
        EXPECT_EQ(readBytes(credentialsFile()), "zelvo5\r\npw5\r\n");
    }
}

TEST_F(Credentials, CancelAndTheCloseBoxLeaveTheFileAsItWas) {
    // The content has a lone LF and no final line end, and even this must survive Cancel or the
    // close box byte for byte.
    const std::string odd = "Zelvo 1\nno line end";
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        HWND window = startWith(odd);
        ASSERT_NE(window, nullptr);
        setText(findControl(window, "UsernameText"), "changed");
        // WM_CLOSE is posted, as a click on the close box would send it, rather than pressing a
        // button.
        if (closeBox) PostMessageW(window, WM_CLOSE, 0, 0);
        else click(findControl(window, "CancelBtn"));
        EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
        EXPECT_EQ(readBytes(credentialsFile()), odd);
    }
}

// A 64-bit key whose config_dir is missing or empty names no folder: the tool goes on to the
// default view, and never reads or writes a credentials file at the root of the drive.
TEST_F(Credentials, AnEmptyOrMissingConfigDirIsNoFolder) {
    // A credentials file is planted at the drive root for each case, and the tool must never read
    // it or change it.
    const std::filesystem::path atRoot = "C:\\zelvo-password.txt";
    struct Case {
        const char* title;
        bool emptyValue;      // else the 64-bit key holds exe_path only
        bool defaultView;     // the default view names the real folder
    };
    const Case cases[] = {
        {"value missing, folder in the default view", false, true},
        {"value empty, folder in the default view", true, true},
        {"no view names a folder", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Any file from an earlier run is removed before the root file is written anew.
        std::filesystem::remove(atRoot);
        writeBytes(atRoot, "rootuser\r\nrootpass\r\n");
        deleteRegistryTree(true, OpenVpnKey);
        deleteRegistryTree(false, OpenVpnKey);
        // The 64-bit key exists, holding either an empty config_dir or only exe_path, so the key
        // is present but names no folder.
        if (c.emptyValue) {
            setRegistryString(true, OpenVpnKey, "config_dir", "");
        } else {
            setRegistryString(true, OpenVpnKey, "exe_path", "C:\\Program Files\\OpenVPN\\bin\\openvpn.exe");
        }
        if (c.defaultView) {
            registerOpenVpn(false);
        } else {
            // In the last case the default view also holds only exe_path, so no view names a
            // folder and the tool reports NotFound.
            setRegistryString(false, OpenVpnKey, "exe_path", "C:\\Program Files\\OpenVPN\\bin\\openvpn.exe");
        }
        writeBytes(credentialsFile(), Stored);

        program = std::make_unique<Program>(programPath("credentials.exe"), folder.path(), AppTitle);
        if (!c.defaultView) {
            EXPECT_EQ(answerNextBox(*program, IDOK), NotFound);
            EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
        } else {
            HWND window = program->waitForWindow(Caption);
            ASSERT_NE(window, nullptr) << "a box said: " << messageBoxText(program->waitForMessageBox(1s));
            // The name comes from the file in the default view's folder, which shows that this
            // folder was used and not the root.
            EXPECT_EQ(windowText(findControl(window, "UsernameText")), "zelvo1");
            setText(findControl(window, "PasswordText"), "newpass");
            click(findControl(window, "ApplyBtn"));
            EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
            EXPECT_EQ(readBytes(credentialsFile()), "zelvo1\r\nnewpass\r\n");
        }
        EXPECT_EQ(readBytes(atRoot), "rootuser\r\nrootpass\r\n") << "the file at the root was touched";
        std::filesystem::remove(atRoot);
    }
}

TEST_F(Credentials, APasswordTheAnsiCodePageCannotHoldIsRefusedAndNothingIsWritten) {
    // The test depends on which characters the code page can hold, so it runs only under 1252.
    if (GetACP() != 1252) GTEST_SKIP() << "written for Windows-1252; this system's ANSI code page is " << GetACP();
    HWND window = startWith(Stored);
    ASSERT_NE(window, nullptr);
    // "пароль€ä😀": the euro sign and the umlaut fit, the rest would be saved as question marks.
    setText(findControl(window, "PasswordText"),
            "\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C\xE2\x82\xAC\xC3\xA4\xF0\x9F\x98\x80");
    // Apply refuses the password, puts the focus back on the password box and leaves the file as
    // Stored.
    click(findControl(window, "ApplyBtn"));
    EXPECT_EQ(answerNextBox(*program, IDOK),
              "The ZELVO password contains characters that OpenVPN cannot read, so it was not saved. "
              "Please use other characters.");
    EXPECT_TRUE(eventually([&] { return focusedControl(window) == findControl(window, "PasswordText"); }, 5s));
    EXPECT_TRUE(program->running());
    EXPECT_EQ(readBytes(credentialsFile()), Stored);

    // A password made only of characters that fit, plus ASCII, is saved.
    setText(findControl(window, "PasswordText"), "\xE2\x82\xAC\xC3\xA4pass");
    click(findControl(window, "ApplyBtn"));
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
    // The two non-ASCII characters take one byte each on disk.
    EXPECT_EQ(readBytes(credentialsFile()), "zelvo1\r\n\x80\xE4pass\r\n") << "Windows-1252 on disk";
}

}  // namespace
}  // namespace e2e::credentials
