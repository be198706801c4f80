/*
 * End-to-end tests start the launcher in a temporary folder against one loopback mirror. They
 * check how it reads the manifest it downloads, fetches and checks the tool files the manifest
 * names, builds one button per tool, and reports problems in message boxes. The Launcher fixture
 * serves the genuine credentials tool and a notes file in SetUp. Each test serves a manifest, lays
 * out files, calls start(), answers the boxes in order, and then inspects the mirror's request
 * log, the folder and the window. Cases that need a different mirror recreate it on the same port.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "harness.h"
#include "tests/support/http_server.h"

namespace e2e {
namespace {

// Box texts the tests compare exactly: the download question, the refusal, and the manifest and
// update problems.
const std::string Question = "Vantigo needs to download some updated files to work properly. Allow Download?";
const std::string Refused = "Unable to run Vantigo without the updated files";
const std::string ManifestProblem = "Problem with updater.txt. Please contact ZELVO";
const std::string UpdateProblem = "Problem with function update. Please contact ZELVO";
constexpr std::uint16_t ThirdMirrorPort = 47803;
const std::string AppTitle = "Vantigo";
// The tool the launcher fetches and opens in these tests, and the title its boxes carry.
const std::string CredentialsTitle = "ZELVO username/password";

// Joins lines with CRLF, ending the last one too: {"A", "b"} gives "A\r\nb\r\n", and no lines give
// an empty text. In the tests, the first line is the title, and each following pair is a file name
// and its button caption.
std::string manifest(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

// The launcher started in an empty folder against the third mirror on loopback.
class Launcher : public ::testing::Test {
protected:
    // credentials.exe holds the genuine built tool's bytes. Those bytes and the notes fixture are
    // served under /serverlist/, while updater.txt is served only once a test calls serveManifest.
    void SetUp() override {
        mirror = std::make_unique<testsupport::HttpServer>(ThirdMirrorPort);
        credentialsExe = readBytes(programPath("credentials.exe"));
        notes = readBytes(fixture("notes.txt"));
        mirror->serve("/serverlist/credentials.exe", credentialsExe);
        mirror->serve("/serverlist/notes.txt", notes);
    }
    void TearDown() override { program.reset(); }

    void serveManifest(const std::vector<std::string>& lines) { mirror->serve("/serverlist/updater.txt", manifest(lines)); }
    void start() { program = std::make_unique<Program>(programPath("launcher.exe"), folder.path(), AppTitle); }
    HWND mainWindow(const std::string& caption) {
        HWND window = program->waitForWindow(caption);
        EXPECT_NE(window, nullptr) << "no window " << caption;
        return window;
    }
    // True when any request of any method asked for that name under /serverlist/.
    bool fetched(const std::string& name) const {
        for (const auto& request : mirror->requests())
            if (request.path == "/serverlist/" + name) return true;
        return false;
    }
    std::filesystem::path local(const std::string& name) const { return folder.path() / name; }

    TempFolder folder;
    std::unique_ptr<testsupport::HttpServer> mirror;
    std::unique_ptr<Program> program;
    std::string credentialsExe, notes;
};

// With both tools present and genuine, no question appears and neither file is requested.
TEST_F(Launcher, ToolsPresentShowButtonsWithoutAsking) {
    serveManifest({"ZELVO Tools", "credentials.exe", "Change username/password", "notes.txt", "Notes"});
    writeBytes(local("credentials.exe"), credentialsExe);
    writeBytes(local("notes.txt"), notes);
    start();
    HWND window = mainWindow("ZELVO Tools");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(program->noMessageBoxFor(500ms));
    EXPECT_EQ(windowText(findControl(window, "Label1")), "ZELVO Tools");
    const RECT outer = windowRectOf(window);
    EXPECT_EQ(outer.right - outer.left, 434);
    EXPECT_EQ(outer.bottom - outer.top, 393);
    const char* captions[] = {"Change username/password", "Notes"};
    for (int i = 0; i < 2; ++i) {
        HWND button = findControl(window, "ToolButton" + std::to_string(i));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(windowText(button), captions[i]);
        const RECT place = placeOf(button);
        EXPECT_EQ(place.left, 35);
        // The buttons stack 40 pixels apart from top 120, so ToolButton1 sits at 160. Each is 250
        // wide, and Exit sits at 320 in a 434 by 393 window.
        EXPECT_EQ(place.top, 120 + 40 * i);
        EXPECT_EQ(place.right - place.left, 250);
    }
    EXPECT_EQ(placeOf(findControl(window, "ExitBtn")).top, 320);
    EXPECT_FALSE(fetched("credentials.exe"));
    EXPECT_FALSE(fetched("notes.txt"));
    if (const char* shots = std::getenv("ZELVO_SCREENSHOTS")) saveScreenshot(window, std::filesystem::path(shots) / "launcher.png");
    click(findControl(window, "ExitBtn"));
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
}

TEST_F(Launcher, MissingToolsAreFetchedAfterOneQuestion) {
    // The spaces around notes.txt are expected to be trimmed, because the file is saved as
    // notes.txt. One question covers both missing tools.
    serveManifest({"ZELVO Tools", "credentials.exe", "Change username/password", " notes.txt ", "Notes"});
    start();
    HWND question = program->waitForMessageBox();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(messageBoxHasButton(question, IDYES) && messageBoxHasButton(question, IDNO)) << "a confirmation box has Yes and No";
    EXPECT_EQ(messageBoxText(question), Question);
    answer(question, IDYES);
    HWND window = mainWindow("ZELVO Tools");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(program->noMessageBoxFor(500ms));
    // Both downloads match the served bytes, and no box follows the question.
    EXPECT_EQ(readBytes(local("credentials.exe")), credentialsExe);
    EXPECT_EQ(readBytes(local("notes.txt")), notes);
    EXPECT_NE(findControl(window, "ToolButton1"), nullptr);
}

// Start-ups that end after their boxes: what the mirror serves, the boxes with the answers given,
// and what is left in the launcher's folder.
TEST_F(Launcher, StartUpsThatEndAfterTheirBoxes) {
    // Left tells whether notes.txt remains after the run.
    enum class Left { Missing, Notes };
    const std::vector<std::string> both = {"ZELVO Tools", "credentials.exe", "Change username/password", "notes.txt", "Notes"};
    struct Case {
        const char* title;
        std::function<void(testsupport::HttpServer&)> serve;
        std::vector<std::pair<std::string, int>> boxes;
        std::vector<std::string> fetched;  // of credentials.exe and notes.txt
        Left notesLeft;  // credentials.exe is never left
    };
    // The 24-byte cut keeps the 13-byte title line and only the first 11 characters of
    // credentials.exe. A 404 or a forged tool still lets notes.txt be fetched and kept. The two
    // broken-off cases use a manifest with credentials.exe as its only entry.
    const Case cases[] = {
        {"refusing the download ends before the second tool",
         [&](auto& m) { m.serve("/serverlist/updater.txt", manifest(both)); },
         {{Question, IDNO}, {Refused, IDOK}}, {}, Left::Missing},
        {"a mirror that is down is a manifest problem", [](auto& m) { m.stop(); }, {{ManifestProblem, IDOK}}, {}, Left::Missing},
        {"a truncated manifest is a manifest problem",
         [&](auto& m) { m.serveTruncated("/serverlist/updater.txt", manifest(both), 24); },
         {{ManifestProblem, IDOK}}, {}, Left::Missing},
        {"a tool answered with 404 is an update problem; the other entries are still fetched",
         [&](auto& m) {
             m.serve("/serverlist/credentials.exe", "<html>Not Found</html>", 404);
             m.serve("/serverlist/updater.txt", manifest(both));
         },
         {{Question, IDYES}, {UpdateProblem, IDOK}}, {"credentials.exe", "notes.txt"}, Left::Notes},
        {"a forged tool is an update problem and not kept",
         [&](auto& m) {
             m.serve("/serverlist/credentials.exe", "MZ not the genuine tool");
             m.serve("/serverlist/updater.txt", manifest(both));
         },
         {{Question, IDYES}, {UpdateProblem, IDOK}}, {"credentials.exe", "notes.txt"}, Left::Notes},
        // The mirror closes the connection partway through the program it announced.
        {"a tool whose download breaks off is an update problem and not kept",
         [&](auto& m) {
             m.serveTruncated("/serverlist/credentials.exe", credentialsExe, credentialsExe.size() / 2);
             m.serve("/serverlist/updater.txt", manifest({"ZELVO Tools", "credentials.exe", "Change username/password"}));
         },
         {{Question, IDYES}, {UpdateProblem, IDOK}}, {"credentials.exe"}, Left::Missing},
        // Every byte of the genuine tool arrives, but the mirror announced more before it closed
        // the connection: the digest would pass, only the announced length tells it broke off.
        {"a download that breaks off after the genuine tool's bytes is still an update problem",
         [&](auto& m) {
             m.serveTruncated("/serverlist/credentials.exe", credentialsExe + std::string(4096, 'x'), credentialsExe.size());
             m.serve("/serverlist/updater.txt", manifest({"ZELVO Tools", "credentials.exe", "Change username/password"}));
         },
         {{Question, IDYES}, {UpdateProblem, IDOK}}, {"credentials.exe"}, Left::Missing},
    };
    // Each round deletes both files and rebuilds the mirror on the same port, so the request log
    // and any overrides start fresh. The old server is reset first to free the port. The defaults
    // are served before c.serve, which may override them or stop the mirror.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        std::filesystem::remove(local("credentials.exe"));
        std::filesystem::remove(local("notes.txt"));
        mirror.reset();
        mirror = std::make_unique<testsupport::HttpServer>(ThirdMirrorPort);
        mirror->serve("/serverlist/credentials.exe", credentialsExe);
        mirror->serve("/serverlist/notes.txt", notes);
        c.serve(*mirror);
        start();
        // Boxes must arrive in the listed order with the listed texts; each is answered with its
        // button.
        for (const auto& [text, id] : c.boxes) EXPECT_EQ(answerNextBox(*program, id), text);
        EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
        for (const char* name : {"credentials.exe", "notes.txt"}) {
            // A name counts as fetched exactly when the case lists it.
            const bool expected = std::find(c.fetched.begin(), c.fetched.end(), name) != c.fetched.end();
            EXPECT_EQ(fetched(name), expected) << name;
        }
        // No case leaves credentials.exe, so a refused, failed or forged download keeps no copy.
        EXPECT_FALSE(std::filesystem::exists(local("credentials.exe")));
        if (c.notesLeft == Left::Notes) {
            EXPECT_EQ(readBytes(local("notes.txt")), notes);
        } else {
            EXPECT_FALSE(std::filesystem::exists(local("notes.txt")));
        }
    }
}

// The launcher runs in a subfolder, so joining ..\evil.exe to it would reach the file one level
// up. The question still appears, and Yes leads straight to the update problem.
TEST_F(Launcher, NameThatIsNotAPlainFileNameIsNeverFetchedOrJoined) {
    writeBytes(folder.path() / "evil.exe", "sits where ..\\ would lead");
    const std::filesystem::path inner = folder.path() / "start";
    std::filesystem::create_directories(inner);
    serveManifest({"ZELVO Tools", "..\\evil.exe", "Evil"});
    program = std::make_unique<Program>(programPath("launcher.exe"), inner, AppTitle);
    EXPECT_EQ(answerNextBox(*program, IDYES), Question);
    EXPECT_EQ(answerNextBox(*program, IDOK), UpdateProblem);
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
    // Only the manifest is ever requested.
    EXPECT_EQ(mirror->requests().size(), 1u) << "only the manifest was fetched";
}

// Seven entries put ToolButton6 at 120 + 40 × 6 = 360 and Exit 40 lower at 400. The window is 80
// pixels taller than with two entries (473 against 393).
TEST_F(Launcher, SevenEntriesGrowTheWindow) {
    std::vector<std::string> lines{"Seven"};
    for (int i = 0; i < 7; ++i) {
        const std::string name = "tool" + std::to_string(i) + ".exe";
        writeBytes(local(name), notes);  // the test settings vouch for these names with the digest of notes.txt
        lines.push_back(name);
        lines.push_back("Tool " + std::to_string(i));
    }
    serveManifest(lines);
    start();
    HWND window = mainWindow("Seven");
    ASSERT_NE(window, nullptr);
    const RECT outer = windowRectOf(window);
    EXPECT_EQ(outer.bottom - outer.top, 473);
    EXPECT_EQ(placeOf(findControl(window, "ExitBtn")).top, 400);
    EXPECT_EQ(placeOf(findControl(window, "ToolButton6")).top, 360);
}

TEST_F(Launcher, ManifestsWithoutEntries) {
    struct Case {
        const char* title;
        std::string manifest;
        const char* caption;
    };
    // A title keeps its leading spaces in both the caption and Label1. An empty manifest leaves no
    // buttons: the caption falls back to AppTitle, and Label1 falls back to a fixed text. With no
    // entries, the height stays at 393.
    const Case cases[] = {
        {"title with leading spaces only", "  Spaced Title\r\n", "  Spaced Title"},
        {"empty manifest", "", "Vantigo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // The mirror is reused; serve replaces the manifest body for the second round.
        mirror->serve("/serverlist/updater.txt", c.manifest);
        start();
        HWND window = mainWindow(c.caption);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(program->noMessageBoxFor(300ms));
        EXPECT_EQ(findControl(window, "ToolButton0"), nullptr);
        const RECT outer = windowRectOf(window);
        EXPECT_EQ(outer.bottom - outer.top, 393);
        EXPECT_EQ(windowText(findControl(window, "Label1")), c.manifest.empty() ? "ZELVO Vantigo" : c.caption);
        PostMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
    }
}

TEST_F(Launcher, ButtonOpensTheToolInTheLaunchersFolder) {
    // Both registry trees are deleted so that the started tool's first act is its box.
    deleteRegistryTree(true, "SOFTWARE\\OpenVPN");
    deleteRegistryTree(false, "SOFTWARE\\OpenVPN");
    writeBytes(local("credentials.exe"), credentialsExe);
    serveManifest({"ZELVO Tools", "credentials.exe", "Change username/password"});
    start();
    HWND window = mainWindow("ZELVO Tools");
    ASSERT_NE(window, nullptr);
    click(findControl(window, "ToolButton0"));
    // Without OpenVPN the started tool's first act is its message.
    HWND box = nullptr;
    ASSERT_TRUE(eventually([&] { return (box = findMessageBox("No version of OpenVPN found on your device. Please install OpenVPN from ZELVO.")) != nullptr; }, 20s));
    // The box belongs to the program file in the launcher's folder, not to any other copy.
    DWORD processId = 0;
    GetWindowThreadProcessId(box, &processId);
    // The process handle is closed before the assertions. length goes in as the buffer size in
    // characters and comes back as the name's length.
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    ASSERT_NE(process, nullptr);
    wchar_t image[MAX_PATH] = {};
    DWORD length = MAX_PATH;
    const BOOL named = QueryFullProcessImageNameW(process, 0, image, &length);
    CloseHandle(process);
    ASSERT_TRUE(named);
    // equivalent compares the files themselves, so differences in how the path is spelt do not
    // matter.
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::path(image), local("credentials.exe")))
        << std::filesystem::path(image).string();
    // Answered under the tool's title, since the box belongs to the tool and not to the launcher.
    answer(box, IDOK, CredentialsTitle);
    EXPECT_TRUE(program->running()) << "the launcher neither waits for nor ends with the tool";
}

// The file is genuine at start-up, so the window comes without a question. Changing it afterwards
// makes the button refuse to open it and name it in a box.
TEST_F(Launcher, ToolChangedAfterTheFetchIsNotOpened) {
    writeBytes(local("notes.txt"), notes);
    serveManifest({"ZELVO Tools", "notes.txt", "Notes"});
    start();
    HWND window = mainWindow("ZELVO Tools");
    ASSERT_NE(window, nullptr);
    writeBytes(local("notes.txt"), "changed since it was fetched");
    click(findControl(window, "ToolButton0"));
    EXPECT_EQ(answerNextBox(*program, IDOK), "This tool file could not be verified and was not opened: notes.txt");
}

// A folder of that name stands where the manifest is written.
TEST_F(Launcher, AManifestThatCannotBeWrittenShowsTheErrorAndTheDesignedWindow) {
    serveManifest({"ZELVO Tools", "notes.txt", "Notes"});
    writeBytes(local("notes.txt"), notes);
    // The test expects the downloaded manifest to be written as updater1.txt; a folder of that
    // name makes the write fail.
    std::filesystem::create_directory(local("updater1.txt"));
    start();
    HWND box = program->waitForMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_NE(messageBoxText(box).find("\\updater1.txt could not be written: it is a folder, not a file. Please "
                                       "rename or move that folder, then try again. (I/O error "),
              std::string::npos)
        << messageBoxText(box);
    answer(box, IDOK);
    // The caption falls back to AppTitle and there are no tool buttons, so the manifest that could
    // not be written is not used.
    HWND window = mainWindow("Vantigo");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(program->noMessageBoxFor(500ms));
    EXPECT_EQ(findControl(window, "ToolButton0"), nullptr);
    EXPECT_TRUE(program->running()) << "an error box does not end the launcher";
    click(findControl(window, "ExitBtn"));
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
}

// A tool deleted since start-up is never opened unchecked: its button fetches and checks it, and
// opens it only when it passed.
TEST_F(Launcher, AToolDeletedAfterTheFetchIsFetchedAndCheckedAtItsButton) {
    // Phase one: the present genuine tool is not fetched at start. Phase two: the file is deleted
    // and the mirror serves a forged one, so the click fetches it, rejects it and deletes it.
    // Phase three: the genuine bytes are served again, and the click fetches the tool and starts
    // it.
    deleteRegistryTree(true, "SOFTWARE\\OpenVPN");
    deleteRegistryTree(false, "SOFTWARE\\OpenVPN");
    writeBytes(local("credentials.exe"), credentialsExe);
    serveManifest({"ZELVO Tools", "credentials.exe", "Change username/password"});
    start();
    HWND window = mainWindow("ZELVO Tools");
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(fetched("credentials.exe"));

    std::filesystem::remove(local("credentials.exe"));
    mirror->serve("/serverlist/credentials.exe", "MZ not the genuine tool");
    click(findControl(window, "ToolButton0"));
    EXPECT_EQ(answerNextBox(*program, IDOK), UpdateProblem);
    EXPECT_TRUE(fetched("credentials.exe"));
    EXPECT_FALSE(std::filesystem::exists(local("credentials.exe"))) << "the forged copy was kept";

    mirror->serve("/serverlist/credentials.exe", credentialsExe);
    click(findControl(window, "ToolButton0"));
    HWND box = nullptr;
    ASSERT_TRUE(eventually([&] { return (box = findMessageBox("No version of OpenVPN found on your device. Please install OpenVPN from ZELVO.")) != nullptr; }, 20s))
        << "the fetched tool was not started";
    answer(box, IDOK, CredentialsTitle);
    EXPECT_TRUE(readBytes(local("credentials.exe")) == credentialsExe);
    EXPECT_TRUE(program->running());
}

// A mirror whose manifest redirects to itself: a bounded number of requests, then the manifest's
// problem box, instead of a progress window for ever.
TEST_F(Launcher, AManifestThatRedirectsToItselfIsAManifestProblem) {
    // The manifest path redirects to itself.
    mirror->redirect("/serverlist/updater.txt", "/serverlist/updater.txt");
    start();
    HWND box = program->waitForMessageBox(30s);
    ASSERT_NE(box, nullptr) << "the launcher still follows the redirects";
    EXPECT_EQ(messageBoxText(box), ManifestProblem);
    EXPECT_EQ(mirror->requests().size(), 11u) << "the request and its ten redirects";
    answer(box, IDOK);
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
}

// A present file with other bytes fails its check. The question comes, credentials.exe is replaced
// and its button starts it, while the genuine notes.txt is not requested.
TEST_F(Launcher, APresentToolThatFailsItsCheckIsFetchedAgainAndOpens) {
    deleteRegistryTree(true, "SOFTWARE\\OpenVPN");
    deleteRegistryTree(false, "SOFTWARE\\OpenVPN");
    writeBytes(local("credentials.exe"), "MZ the previous release");
    writeBytes(local("notes.txt"), notes);
    serveManifest({"ZELVO Tools", "credentials.exe", "Change username/password", "notes.txt", "Notes"});
    start();
    EXPECT_EQ(answerNextBox(*program, IDYES), Question);
    HWND window = mainWindow("ZELVO Tools");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(program->noMessageBoxFor(500ms));
    EXPECT_TRUE(readBytes(local("credentials.exe")) == credentialsExe) << "the genuine tool was not fetched";
    EXPECT_FALSE(fetched("notes.txt")) << "a genuine tool is never fetched again";
    click(findControl(window, "ToolButton0"));
    HWND box = nullptr;
    ASSERT_TRUE(eventually([&] { return (box = findMessageBox("No version of OpenVPN found on your device. Please install OpenVPN from ZELVO.")) != nullptr; }, 20s))
        << "the fetched tool was not started";
    answer(box, IDOK, CredentialsTitle);
}

// A tool file that cannot be written (a folder of its name, a file another program holds, an
// older copy still running) is named; the window stays, with a working button for every other tool,
// and a tool that runs from the folder is still there.
TEST_F(Launcher, AToolFileThatCannotBeWrittenIsNamedAndTheOtherToolsKeepTheirButtons) {
    deleteRegistryTree(true, "SOFTWARE\\OpenVPN");
    deleteRegistryTree(false, "SOFTWARE\\OpenVPN");
    // Another built program's bytes, written under the tool's name as the older release.
    const std::string olderRelease = readBytes(programPath("tweaker.exe"));
    struct Case {
        const char* title;
        std::function<std::function<void()>()> block;  // gives what ends the block
        bool disabled;  // credentials.exe's button
    };
    // Starts credentials.exe from the folder and waits for its box, so the process is running from
    // that image file. The returned function captures the shared Program, keeping it alive for as
    // long as the caller holds that function.
    const auto runningCopy = [this]() -> std::function<void()> {
        auto running = std::make_shared<Program>(local("credentials.exe"), folder.path(), CredentialsTitle);
        // Without OpenVPN its first act is its box: it is running by then.
        EXPECT_NE(running->waitForMessageBox(), nullptr);
        return [running] {};
    };
    const Case cases[] = {
        {"a folder of its name",
         [this]() -> std::function<void()> {
             std::filesystem::create_directory(local("credentials.exe"));
             return [] {};
         },
         true},
        {"held by another program",
         [this]() -> std::function<void()> {
             writeBytes(local("credentials.exe"), credentialsExe);
             // held() is checked, so the case starts with the file really held; release() in the
             // returned function lets it go.
             auto held = std::make_shared<HeldFile>(local("credentials.exe"), 0);
             EXPECT_TRUE(held->held());
             return [held] { held->release(); };
         },
         true},
        {"an older copy still running",
         [&] {
             writeBytes(local("credentials.exe"), olderRelease);
             return runningCopy();
         },
         true},
        {"the genuine tool running",
         [&] {
             writeBytes(local("credentials.exe"), credentialsExe);
             return runningCopy();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // remove_all also clears the folder that the first case leaves behind.
        std::filesystem::remove_all(local("credentials.exe"));
        std::filesystem::remove(local("notes.txt"));
        serveManifest({"ZELVO Tools", "credentials.exe", "Change username/password", "notes.txt", "Notes"});
        // The block is in place before the launcher starts, so the launcher's attempt to write
        // credentials.exe meets it.
        const std::function<void()> unblock = c.block();
        start();
        EXPECT_EQ(answerNextBox(*program, IDYES), Question);
        if (c.disabled) {
            const std::string problem = answerNextBox(*program, IDOK);
            const std::string tool = local("credentials.exe").string();
            // rfind at position 0 checks that the text starts with the prefix. The next line
            // searches again past the first match to check that the path occurs only once.
            EXPECT_EQ(problem.rfind("Vantigo could not update one of its tools. " + tool + " could not be ", 0), 0u)
                << problem;
            EXPECT_EQ(problem.find(tool, problem.find(tool) + 1), std::string::npos) << "the file is named once: " << problem;
        }
        HWND window = mainWindow("ZELVO Tools");
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(program->noMessageBoxFor(500ms));
        // The genuine running tool needs no rewrite, so only that case keeps credentials.exe's
        // button enabled.
        EXPECT_EQ(isEnabled(findControl(window, "ToolButton0")), !c.disabled);
        HWND notesButton = findControl(window, "ToolButton1");
        ASSERT_NE(notesButton, nullptr);
        EXPECT_TRUE(isEnabled(notesButton));
        // notes.txt is fetched and its button enabled even when credentials.exe could not be
        // written.
        EXPECT_EQ(readBytes(local("notes.txt")), notes) << "the next tool is still fetched";
        click(findControl(window, "ExitBtn"));
        EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
        // The launcher has exited before the block is lifted. The running copy's Program is
        // released when unblock goes out of scope with the iteration.
        unblock();
        program.reset();
    }
}

// Manifests as editors save them: a UTF-8 byte-order mark and lone CR line ends are read as text;
// UTF-16 is a manifest problem.
TEST_F(Launcher, ManifestsWithAByteOrderMarkOrLoneCrsAreReadAndUtf16IsAManifestProblem) {
    writeBytes(local("credentials.exe"), credentialsExe);
    writeBytes(local("notes.txt"), notes);
    // EF BB BF is the UTF-8 byte-order mark, and each line ends in a bare CR.
    mirror->serve("/serverlist/updater.txt", "\xEF\xBB\xBFZELVO Tools\rcredentials.exe\rChange username/password\rnotes.txt\rNotes\r");
    start();
    HWND window = mainWindow("ZELVO Tools");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(program->noMessageBoxFor(500ms));
    EXPECT_EQ(windowText(findControl(window, "Label1")), "ZELVO Tools");
    EXPECT_EQ(windowText(findControl(window, "ToolButton0")), "Change username/password");
    EXPECT_EQ(windowText(findControl(window, "ToolButton1")), "Notes");
    click(findControl(window, "ExitBtn"));
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));

    // FF FE is the UTF-16 little-endian byte-order mark. Each ASCII character followed by a zero
    // byte makes its little-endian code unit.
    std::string utf16 = "\xFF\xFE";
    for (const char c : manifest({"ZELVO Tools", "credentials.exe", "Change username/password"})) utf16 += std::string{c, '\0'};
    mirror->serve("/serverlist/updater.txt", utf16);
    start();
    // The manifest problem is the only box, with no question before it.
    EXPECT_EQ(answerNextBox(*program, IDOK), ManifestProblem);
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
}

// Windows controls usually treat & as a mnemonic prefix. The test expects the title and captions
// to draw the ampersand as written.
TEST_F(Launcher, TitleAndCaptionsWithAnAmpersandShowAsWritten) {
    writeBytes(local("credentials.exe"), credentialsExe);
    writeBytes(local("notes.txt"), notes);
    serveManifest({"R&D Tools", "credentials.exe", "R&D", "notes.txt", "Tom & Jerry"});
    start();
    HWND window = mainWindow("R&D Tools");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(shownText(findControl(window, "Label1")), "R&D Tools");
    EXPECT_EQ(shownText(findControl(window, "ToolButton0")), "R&D");
    EXPECT_EQ(shownText(findControl(window, "ToolButton1")), "Tom & Jerry");
    click(findControl(window, "ExitBtn"));
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
}

// The mirror accepts the connection but never answers. The box must arrive between 25 and 40 s
// after start, bracketing a 30 s time-out, and within the 90 s wait.
TEST_F(Launcher, AMirrorThatAcceptsAndStaysSilentIsAManifestProblemAfterTheTimeOut) {
    mirror->staySilent();
    const auto started = std::chrono::steady_clock::now();
    start();
    HWND box = program->waitForMessageBox(90s);
    ASSERT_NE(box, nullptr) << "the launcher still waits for the silent mirror";
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(messageBoxText(box), ManifestProblem);
    EXPECT_GE(waited, 25s) << "gave up before the 30 s time-out";
    EXPECT_LE(waited, 40s) << "waited well beyond the 30 s time-out";
    answer(box, IDOK);
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
}

}  // namespace
}  // namespace e2e
