// The installer's details page refuses what could not be installed safely, and start-up refuses
// a template that would run programs, before anything on the PC changes.
#include <gtest/gtest.h>

#include <memory>

#include "installer_fixture.h"
#include "tests/support/http_server.h"

namespace e2e::installing {
namespace {

// The template held in the start folder and served by every mirror; the names test checks at its
// end that the start-folder copy is still exactly these bytes.
const std::string Template = "client\r\nremote 192.0.2.1 1194\r\n";
// A template that raises script-security and names an up script, so a tunnel built from it would
// run a program; the last three tests expect the installer to refuse it wherever it comes from.
const std::string RunsCode = "client\r\nscript-security 2\r\nup C:\\\\Windows\\\\Temp\\\\x.bat\r\n";

// The 64-bit installer in a folder holding every file it needs, with three loopback mirrors that
// serve the same files and, unless told otherwise, the server list.
class InstallerDetailsSafety : public ::testing::Test {
protected:
    void SetUp() override {
        // Each file goes to the start folder and into `served` before any mirror exists, so that
        // every mirror built below can serve the same bytes.
        for (const ProvidedFile& f : ProvidedFiles64(Template)) provide(f.name, f.path, f.bytes);
        for (std::uint16_t port : MirrorPorts) {
            auto mirror = std::make_unique<testsupport::HttpServer>(port);
            for (const auto& [path, bytes] : served) mirror->serve(path, bytes);
            // This one 32-bit file is only ever served by the mirrors; it is never written to the
            // start folder.
            mirror->serve("/files1/ob32-c_rehash", readBytes(fixture("nocturo/ob32-c_rehash")));
            // Serving a list makes the page offer the combo; the typed-address test serves a 404
            // on this path before it starts the program, so the typed field appears instead.
            mirror->serve(ServerListPath, "London 1 = 192.0.2.10\r\n");
            mirrors.push_back(std::move(mirror));
        }
    }
    // Ends the installer while the folder and the mirrors it may still be using still exist.
    void TearDown() override { program.reset(); }

    void provide(const std::string& name, const std::string& path, const std::string& bytes) {
        writeBytes(local(name), bytes);
        served.emplace_back(path, bytes);
    }
    std::filesystem::path local(const std::string& name) const { return folder.path() / name; }
    HWND start() {
        program = std::make_unique<Program>(programPath("installer.exe"), folder.path(), AppTitle);
        HWND window = program->waitForWindow(Caption, 60s);
        // When no window comes within 60 s, the failure message carries the text of any box shown
        // within the next second, and nullptr is returned for the caller's ASSERT.
        EXPECT_NE(window, nullptr) << "no window; a box said: " << messageBoxText(program->waitForMessageBox(1s));
        return window;
    }
    // Every detail filled in with good values, then the given ones changed, then Next.
    void next(HWND window, const std::string& configName, const std::string& address = "192.0.2.99") {
        // Fills whichever address control the page shows: the typed field when no server list
        // could be loaded, otherwise the first entry of the list.
        if (isVisible(findControl(window, "ManualText"))) {
            setText(findControl(window, "ManualText"), address);
        } else {
            chooseComboItem(findControl(window, "ServerList"), 0);
        }
        setText(findControl(window, "ConfigNameText"), configName);
        setText(findControl(window, "UserNameText"), "zelvo1");
        setText(findControl(window, "PasswordTxt"), "pw");
        click(findControl(window, "NextBtn"));
    }
    // The box refused the detail: one box, the focus in the field, the page still there.
    void expectRefused(HWND window, const std::string& box, const std::string& field) {
        // answerNextBox answers OK and returns the box's text; if no second box appears within 300
        // ms, the refusal stopped before the installation question was asked.
        EXPECT_EQ(answerNextBox(*program, IDOK), box);
        EXPECT_TRUE(program->noMessageBoxFor(300ms)) << "one box, and no installation question";
        // Focus moves asynchronously, so it is polled for up to 5 s instead of being read once.
        EXPECT_TRUE(eventually([&] { return focusedControl(window) == findControl(window, field); }, 5s));
        EXPECT_TRUE(isVisible(findControl(window, "NextBtn")));
    }

    TempFolder folder;
    // Pairs of mirror path and bytes, filled by provide and read only when the mirrors are built.
    std::vector<std::pair<std::string, std::string>> served;
    // One server for each port in MirrorPorts, each serving the same files.
    std::vector<std::unique_ptr<testsupport::HttpServer>> mirrors;
    std::unique_ptr<Program> program;
};

TEST_F(InstallerDetailsSafety, NamesThatCannotBecomeAConfigurationOfTheirOwnAreRefused) {
    struct Case {
        const char* title;
        std::string typed;
        std::string box;
    };
    // "Sample" and "sample.OVPN" differ only in case from the template's file name, so the check
    // must ignore case and the extension; the 245-character name gets the NameTooLong box instead.
    const Case cases[] = {
        {"the template's name", "Sample", NotAFileName},
        {"the template's name with its extension", "sample.OVPN", NotAFileName},
        {"a name of about 245 characters", std::string(245, 'n'), NameTooLong},
    };
    HWND window = start();
    ASSERT_NE(window, nullptr);
    // One window serves every case, because each refusal leaves the page open for the next try.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        next(window, c.typed);
        expectRefused(window, c.box, "ConfigNameText");
    }
    // None of the refused names may overwrite the template.
    EXPECT_EQ(readBytes(local("sample.ovpn")), Template);
}

TEST_F(InstallerDetailsSafety, ANameTypedWithItsExtensionKeepsOneExtension) {
    HWND window = start();
    ASSERT_NE(window, nullptr);
    // The name is typed with the extension; once the Install64 box shows, the field must hold
    // "Home", so the extension is stripped and not doubled.
    next(window, "Home.ovpn");
    HWND box = program->waitForMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(messageBoxText(box), Install64);
    EXPECT_EQ(windowText(findControl(window, "ConfigNameText")), "Home") << "the name the configuration gets";
    // Declining the installation ends the program cleanly with exit code 0.
    answer(box, IDNO);
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
}

TEST_F(InstallerDetailsSafety, ATypedAddressMustBeOneAddress) {
    // A 404 for the list on every mirror leaves the page with only the typed field.
    for (auto& mirror : mirrors) mirror->serve(ServerListPath, "<html>Not Found</html>", 404);
    HWND window = start();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(isVisible(findControl(window, "ManualText")));
    // An address followed by a port, and a URL, are each refused, and the field keeps exactly what
    // was typed.
    for (const char* typed : {"198.51.100.7 443", "http://vpn.example.com/"}) {
        SCOPED_TRACE(typed);
        next(window, "ZELVO-1", typed);
        expectRefused(window, NotAnAddress, "ManualText");
        EXPECT_EQ(windowText(findControl(window, "ManualText")), typed);
    }
    const std::string cyrillic = "\xD0\xBF\xD0\xB0\xD1\x80.example.com";
    next(window, "ZELVO-1", cyrillic);
    expectRefused(window,
                  "The server address contains characters that OpenVPN cannot read, so it was not saved. Please use "
                  "other characters.",
                  "ManualText");
}

TEST_F(InstallerDetailsSafety, ATemplateThatRunsProgramsIsRefusedAsAFailedDownload) {
    // With no local template, the installer must download it, and every mirror returns the
    // template that runs code.
    std::filesystem::remove(local("sample.ovpn"));
    for (auto& mirror : mirrors) mirror->serve("/files/sample.ovpn", RunsCode);
    // Built directly instead of through start, because no details window is expected here.
    program = std::make_unique<Program>(programPath("installer.exe"), folder.path(), AppTitle);
    EXPECT_EQ(answerNextBox(*program, IDYES), Question);
    // The downloaded template is refused with the same box as a failed download, and no copy of it
    // is left in the start folder.
    EXPECT_EQ(answerNextBox(*program, IDOK), DownloadProblem);
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
    EXPECT_FALSE(std::filesystem::exists(local("sample.ovpn")));
}

TEST_F(InstallerDetailsSafety, APlantedTemplateThatRunsProgramsIsFetchedAgain) {
    // A template that runs code already sits in the start folder; after Question is answered Yes,
    // the window appears and the file holds the mirrors' Template.
    writeBytes(local("sample.ovpn"), RunsCode);
    program = std::make_unique<Program>(programPath("installer.exe"), folder.path(), AppTitle);
    EXPECT_EQ(answerNextBox(*program, IDYES), Question);
    ASSERT_NE(program->waitForWindow(Caption, 60s), nullptr);
    EXPECT_EQ(readBytes(local("sample.ovpn")), Template);
}

TEST_F(InstallerDetailsSafety, ATemplateChangedWhileThePageWaitsIsRefusedBeforeAnythingChanges) {
    HWND window = start();
    ASSERT_NE(window, nullptr);
    // The template is replaced after the page has loaded, so Next must read it again; the refusal
    // comes as DownloadProblem, and the file is removed.
    writeBytes(local("sample.ovpn"), RunsCode);
    next(window, "ZELVO-1");
    EXPECT_EQ(answerNextBox(*program, IDOK), DownloadProblem);
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
    EXPECT_FALSE(std::filesystem::exists(local("sample.ovpn")));
}

}  // namespace
}  // namespace e2e::installing
