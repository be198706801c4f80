/*
 * These tests exercise the launcher window against fake internet, files, prompts, shell and system
 * services. Each test serves a manifest at the third mirror and places or omits tool files in the
 * start folder. It then queues yes/no answers, calls start(), and inspects the boxes shown, the
 * addresses opened, the bytes left on disk, the buttons built and whether the application ended.
 * The manifest is a title line followed by name and caption pairs. Each name is checked against
 * the SHA-256 digests handed to the form. Missing or failing tools are fetched only after one
 * question, and a button click checks its tool again before the shell opens it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "launcher/form.h"
#include "platform/errors.h"
#include "tests/fakes/fake_services.h"
#include "tests/fakes/sha256.h"

namespace {

using fakes::FakePrompts;
using fakes::FakeShell;

const std::string Start = "C:\\Users\\me\\Downloads";
const std::string Manifest = std::string(settings::ThirdMirror) + "serverlist/updater.txt";
const std::string Question = "Vantigo needs to download some updated files to work properly. Allow Download?";
const std::string UpdateProblem = "Problem with function update. Please contact ZELVO";
const std::string ToolA = "MZ genuine tool A";
const std::string ToolB = "MZ genuine tool B";

// Each manifest name maps to a download address next to updater.txt and to a path in the start
// folder; the expectations below compare against these two.
std::string url(const std::string& name) { return std::string(settings::ThirdMirror) + "serverlist/" + name; }
std::string local(const std::string& name) { return Start + "\\" + name; }

// The launcher with fakes, trusting the two tools a.exe and b.exe.
class LauncherForm : public ::testing::Test {
protected:
    // Only the exact ToolA and ToolB bytes match these digests. Both tools are served, but no
    // manifest is. A test that never calls serveManifest therefore meets a missing manifest, which
    // ManifestProblemEndsWithoutReadingAnything relies on.
    LauncherForm() {
        fake.setCurrentDirectory(Start);
        digestA = fakes::Sha256Hex(ToolA);
        digestB = fakes::Sha256Hex(ToolB);
        digests = {{"a.exe", digestA}, {"b.exe", digestB}};
        fake.internet.serve(url("a.exe"), ToolA);
        fake.internet.serve(url("b.exe"), ToolB);
    }
    void serveManifest(const std::string& text) { fake.internet.serve(Manifest, text); }
    // A fresh application and window for each start.
    void start() {
        // The old window is destroyed before its application is replaced, so it never outlives the
        // application it was built with. Each call then builds a new pair that uses the same
        // digests and services.
        form.reset();
        application = std::make_unique<ui::Application>(fake.prompts);
        form = std::make_unique<launcher::TForm1>(*application, services, digests);
        application->start(*form);
    }
    // Collects the text of every prompt so far, in the order shown. Tests that start twice clear
    // fake.prompts between runs so that only the second run's boxes count.
    std::vector<std::string> boxes() const {
        std::vector<std::string> texts;
        for (const auto& p : fake.prompts.prompts) texts.push_back(p.text);
        return texts;
    }

    fakes::FakeServices fake;
    // Members are initialised in declaration order, so fake exists before services is taken from
    // it.
    platform::Services services = fake.services();
    std::unique_ptr<ui::Application> application;
    std::string digestA, digestB;
    std::vector<settings::Digest> digests;
    // Declared after application, so it is destroyed first when the fixture ends.
    std::unique_ptr<launcher::TForm1> form;
};

TEST_F(LauncherForm, ReadsTheManifestIntoTitleAndEntries) {
    // Leading spaces of the title survive into the captions below, while names and tool captions
    // are trimmed: " a.exe " becomes a.exe and "  Tool A  " becomes Tool A.
    serveManifest("  Spaced Title\r\n a.exe \r\n  Tool A  \r\nb.exe\r\nTool B\r\n");
    fake.files.put(local("a.exe"), ToolA);
    fake.files.put(local("b.exe"), ToolB);
    start();
    EXPECT_EQ(form->caption(), "  Spaced Title");
    EXPECT_EQ(form->Label1.caption(), "  Spaced Title");
    EXPECT_EQ(form->progPaths, (std::vector<std::string>{local("a.exe"), local("b.exe")}));
    EXPECT_EQ(form->progUrls, (std::vector<std::string>{url("a.exe"), url("b.exe")}));
    EXPECT_EQ(form->progCaptions, (std::vector<std::string>{"Tool A", "Tool B"}));
    EXPECT_TRUE(fake.prompts.prompts.empty());
    // Exactly one sleep, of 600, is recorded during a successful start.
    EXPECT_EQ(fake.system.sleeps, std::vector<unsigned>{600});
    // The downloaded manifest is kept as updater1.txt in the start folder, byte for byte.
    EXPECT_EQ(fake.files.bytes(local("updater1.txt")), "  Spaced Title\r\n a.exe \r\n  Tool A  \r\nb.exe\r\nTool B\r\n");
    EXPECT_EQ(fake.internet.openedUrls, std::vector<std::string>{Manifest}) << "genuine tools are never fetched again";
    EXPECT_FALSE(application->terminated());
}

TEST_F(LauncherForm, OddAndTrailingLinesMakeEntriesWithEmptyParts) {
    fake.files.put(local("a.exe"), ToolA);
    fake.files.put(local("b.exe"), ToolB);
    // The final name line has no caption line after it and still makes an entry, whose caption is
    // empty.
    serveManifest("T\r\na.exe\r\nA\r\nb.exe");
    start();
    EXPECT_EQ(form->progCaptions, (std::vector<std::string>{"A", ""}));

    // The second start reuses the same fake. Its old boxes are cleared and one yes is queued,
    // because the empty second name leads to the question.
    fake.prompts.prompts.clear();
    fake.prompts.answers = {true};
    // Here the empty line after the caption becomes a second entry with an empty name and an empty
    // caption.
    serveManifest("T\r\na.exe\r\nA\r\n\r\n");
    start();
    EXPECT_EQ(form->progCaptions, (std::vector<std::string>{"A", ""}));
    // An empty file name is no file: it counts as a failed update, never a folder to write into.
    EXPECT_EQ(boxes(), (std::vector<std::string>{Question, UpdateProblem}));
}

TEST_F(LauncherForm, EmptyManifestKeepsTheDesignedWindow) {
    serveManifest("");
    start();
    // With an empty manifest nothing overrides the designed caption, label text or height of 393.
    EXPECT_EQ(form->caption(), "Vantigo");
    EXPECT_EQ(form->Label1.caption(), "ZELVO Vantigo");
    EXPECT_TRUE(form->buttons().empty());
    EXPECT_EQ(form->height(), 393);
    EXPECT_FALSE(application->terminated());
}

// Button i sits at top 120 + 40*i, left 35 and width 250, with tag i. Only from the sixth button
// on do the window and Exit grow, by 40 for each button beyond five. For example, 7 buttons give
// extra 2: height 473, Exit at top 400 and the last button at top 360.
TEST_F(LauncherForm, ButtonLayoutGrowsFromTheSixthOn) {
    const std::string digestX = fakes::Sha256Hex("x");
    const std::vector<std::string> names = {"t0.exe", "t1.exe", "t2.exe", "t3.exe", "t4.exe", "t5.exe", "t6.exe"};
    // Every t*.exe holds "x" and trusts the digest of "x", so no count ever triggers a question or
    // a fetch.
    for (const std::string& name : names) digests.push_back({name, digestX});
    for (int count : {2, 5, 6, 7}) {
        SCOPED_TRACE(count);
        std::string text = "T\r\n";
        for (int i = 0; i < count; ++i) {
            text += "t" + std::to_string(i) + ".exe\r\nTool " + std::to_string(i) + "\r\n";
            fake.files.put(local("t" + std::to_string(i) + ".exe"), "x");
        }
        serveManifest(text);
        start();
        ASSERT_EQ(form->buttons().size(), static_cast<size_t>(count));
        // Counts 2 and 5 give extra 0, leaving the designed layout; 6 gives 1 and 7 gives 2.
        const int extra = std::max(0, count - 5);
        EXPECT_EQ(form->height(), 393 + 40 * extra);
        EXPECT_EQ(form->ExitBtn.top(), 320 + 40 * extra);
        for (int i = 0; i < count; ++i) {
            const ui::Button& b = *form->buttons()[i];
            EXPECT_EQ(b.top(), 120 + 40 * i);
            EXPECT_EQ(b.left(), 35);
            EXPECT_EQ(b.width(), 250);
            EXPECT_EQ(b.tag(), i);
            EXPECT_EQ(b.caption(), "Tool " + std::to_string(i));
            // Every tool button is placed after Exit in the tab order.
            EXPECT_GT(b.tabOrder(), form->ExitBtn.tabOrder());
        }
    }
}

TEST_F(LauncherForm, MissingToolsAreFetchedAfterOneQuestion) {
    serveManifest("T\r\na.exe\r\nA\r\nb.exe\r\nB\r\n");
    // A single yes covers both missing tools: one question is asked, not one per tool.
    fake.prompts.answers = {true};
    start();
    EXPECT_EQ(boxes(), std::vector<std::string>{Question});
    EXPECT_EQ(fake.files.bytes(local("a.exe")), ToolA);
    EXPECT_EQ(fake.files.bytes(local("b.exe")), ToolB);
    EXPECT_EQ(form->buttons().size(), 2u);
    EXPECT_FALSE(application->terminated());
}

TEST_F(LauncherForm, RefusalStopsAtOnce) {
    serveManifest("T\r\na.exe\r\nA\r\nb.exe\r\nB\r\n");
    fake.prompts.answers = {false};
    start();
    EXPECT_EQ(boxes(), (std::vector<std::string>{Question, "Unable to run Vantigo without the updated files"}));
    // A refusal stops before any tool address is opened.
    EXPECT_EQ(fake.internet.openedUrls, std::vector<std::string>{Manifest});
    EXPECT_TRUE(application->terminated());
    EXPECT_EQ(form->UpdateStatus, launcher::UpdateOutcome::Refused);
}

// The fixture serves no manifest, so reading it fails. That ends the run before any entry,
// question or sleep.
TEST_F(LauncherForm, ManifestProblemEndsWithoutReadingAnything) {
    start();
    EXPECT_EQ(boxes(), std::vector<std::string>{"Problem with updater.txt. Please contact ZELVO"});
    EXPECT_TRUE(application->terminated());
    EXPECT_TRUE(form->progPaths.empty());
    EXPECT_TRUE(fake.system.sleeps.empty());
}

// Each case breaks a.exe in its own way: an error status with an HTML body, an unreachable
// address, a failing read, or bytes that miss the digest. c.exe is served but has no digest, so it
// fails in every case. Each failure gets its own UpdateProblem box, b.exe is still fetched and
// kept, all three buttons are built, and the run ends.
TEST_F(LauncherForm, FailedFetchesAreEachReportedAndTheRestStillFetched) {
    struct Case {
        const char* title;
        std::function<void(fakes::FakeInternet&)> breakToolA;
    };
    const Case cases[] = {
        {"404", [](auto& net) { net.serve(url("a.exe"), "<html>404</html>", 404); }},
        {"unreachable", [](auto& net) { net.unreachable(url("a.exe")); }},
        {"read fails", [](auto& net) { net.failRead(url("a.exe"), 1); }},
        {"forged bytes", [](auto& net) { net.serve(url("a.exe"), "MZ forged"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // A fresh fake drops the files, addresses and answers of the previous case. The tools
        // served by the fixture constructor go with it, which is why b.exe is served again here.
        fake = fakes::FakeServices{};
        fake.setCurrentDirectory(Start);
        fake.internet.serve(url("b.exe"), ToolB);
        c.breakToolA(fake.internet);
        serveManifest("T\r\na.exe\r\nA\r\nb.exe\r\nB\r\nc.exe\r\nC\r\n");
        fake.internet.serve(url("c.exe"), "MZ untrusted name");
        fake.prompts.answers = {true};
        start();
        EXPECT_EQ(boxes(), (std::vector<std::string>{Question, UpdateProblem, UpdateProblem}));
        EXPECT_FALSE(fake.files.has(local("a.exe"))) << "a failed or forged tool never stays";
        EXPECT_FALSE(fake.files.has(local("c.exe"))) << "a name without a digest is never trusted";
        EXPECT_EQ(fake.files.bytes(local("b.exe")), ToolB);
        EXPECT_EQ(form->buttons().size(), 3u);
        EXPECT_TRUE(application->terminated());
    }
}

// Each name is more than a plain file name: a parent step, a separator, a drive prefix, a lone
// parent step, or a wildcard. A real file sits where "..\a.exe" would lead from the start folder.
// Each name gets UpdateProblem after the question, is never fetched, and its button opens nothing.
TEST_F(LauncherForm, NamesThatAreNotPlainFileNamesAreNeverJoinedOrFetched) {
    for (const char* name : {"..\\a.exe", "sub/a.exe", "C:a.exe", "..", "a?.exe"}) {
        SCOPED_TRACE(name);
        fake = fakes::FakeServices{};
        fake.setCurrentDirectory(Start);
        fake.files.put("C:\\Users\\me\\a.exe", "exists where the name leads");
        serveManifest(std::string("T\r\n") + name + "\r\nEvil\r\n");
        fake.prompts.answers = {true};
        start();
        EXPECT_EQ(boxes(), (std::vector<std::string>{Question, UpdateProblem}));
        EXPECT_EQ(fake.internet.openedUrls, std::vector<std::string>{Manifest});
        form->buttons()[0]->click();
        EXPECT_TRUE(fake.shell.opens.empty());
    }
}

// A pointer to a member function selects whether updater1.txt refuses writing or refuses reading
// back. Files and prompts are reset on their own, and the manifest served before the loop stays
// served.
TEST_F(LauncherForm, AManifestFileThatFailsLeavesTheDesignedWindowOpen) {
    struct Case {
        const char* title;
        void (fakes::FakeFiles::*refuse)(const std::string&);
    };
    const Case cases[] = {
        {"cannot be written", &fakes::FakeFiles::refuseWrite},
        {"cannot be read back", &fakes::FakeFiles::refuseRead},
    };
    serveManifest("T\r\na.exe\r\nA\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        fake.files = fakes::FakeFiles{};
        fake.setCurrentDirectory(Start);
        fake.prompts = fakes::FakePrompts{};
        (fake.files.*c.refuse)(local("updater1.txt"));
        start();
        // One error box and nothing else: no question and no refusal. The window stays up as
        // designed, with no buttons.
        EXPECT_EQ(fake.prompts.texts(FakePrompts::Kind::Error).size(), 1u);
        EXPECT_EQ(fake.prompts.prompts.size(), 1u) << "the error box alone";
        EXPECT_FALSE(application->terminated());
        EXPECT_TRUE(form->shown());
        EXPECT_TRUE(form->buttons().empty());
        EXPECT_EQ(form->caption(), "Vantigo");
    }
}

// b.exe is present but holds other bytes. It fails its digest check, a trace naming the path and
// its actual hash is recorded first, and it is treated as missing. Yes fetches a good copy; no
// keeps the old one and shows the refusal; yes with forged bytes served leaves no b.exe and shows
// UpdateProblem.
TEST_F(LauncherForm, APresentToolThatFailsItsCheckIsFetchedAgain) {
    struct Case {
        const char* title;
        bool answer;
        bool servedWell;
        std::vector<std::string> boxes;
        std::optional<std::string> bLeft;  // b.exe afterwards
    };
    const Case cases[] = {
        {"allowed: fetched and checked", true, true, {Question}, ToolB},
        {"refused", false, true, {Question, "Unable to run Vantigo without the updated files"}, "MZ older release"},
        {"the new copy fails its check too", true, false, {Question, UpdateProblem}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        fake = fakes::FakeServices{};
        fake.setCurrentDirectory(Start);
        serveManifest("T\r\na.exe\r\nA\r\nb.exe\r\nB\r\n");
        fake.internet.serve(url("b.exe"), c.servedWell ? ToolB : "MZ forged");
        fake.files.put(local("a.exe"), ToolA);
        fake.files.put(local("b.exe"), "MZ older release");
        fake.prompts.answers = {c.answer};
        start();
        EXPECT_EQ(boxes(), c.boxes);
        // bytes() yields an optional, so nullopt here asserts that b.exe no longer exists at all.
        EXPECT_EQ(fake.files.bytes(local("b.exe")), c.bLeft);
        const std::vector<std::string> opened =
            c.answer ? std::vector<std::string>{Manifest, url("b.exe")} : std::vector<std::string>{Manifest};
        EXPECT_EQ(fake.internet.openedUrls, opened) << "a genuine tool is never fetched again";
        ASSERT_FALSE(fake.system.traces.empty());
        EXPECT_EQ(fake.system.traces.front(), "Digest check failed: " + local("b.exe") + ": its SHA-256 is " +
                                                  fakes::Sha256Hex("MZ older release"));
    }
}

// The digest is checked again at each click, not only at start-up. Replacing b.exe after start
// makes its button refuse to open it and show a box naming the file.
TEST_F(LauncherForm, ButtonsOpenOnlyGenuineTools) {
    serveManifest("T\r\na.exe\r\nA\r\nb.exe\r\nB\r\n");
    fake.files.put(local("a.exe"), ToolA);
    fake.files.put(local("b.exe"), ToolB);
    start();
    fake.files.put(local("b.exe"), "MZ changed since");
    form->buttons()[0]->click();
    ASSERT_EQ(fake.shell.opens.size(), 1u);
    EXPECT_EQ(fake.shell.opens[0].target, local("a.exe"));

    form->buttons()[1]->click();
    EXPECT_EQ(fake.shell.opens.size(), 1u);
    EXPECT_EQ(boxes(), std::vector<std::string>{"This tool file could not be verified and was not opened: b.exe"});

}

// A tool gone since start-up is fetched and checked at its button, or not opened: never opened
// unchecked, whatever another program put there meanwhile.
TEST_F(LauncherForm, AButtonWhoseToolHasGoneFetchesItOrOpensNothing) {
    struct Case {
        const char* title;
        std::string served;
        bool opened;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {"fetched genuine", ToolA, true, {}},
        {"fetched forged", "MZ forged", false, {UpdateProblem}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        fake = fakes::FakeServices{};
        fake.setCurrentDirectory(Start);
        serveManifest("T\r\na.exe\r\nA\r\n");
        fake.files.put(local("a.exe"), ToolA);
        start();
        // Removing a.exe after start makes the click fetch it again, so the second opened address
        // is a.exe. Only bytes that match the digest are opened and left on disk.
        fake.files.remove(local("a.exe"));
        fake.internet.serve(url("a.exe"), c.served);
        ASSERT_EQ(form->buttons().size(), 1u);
        form->buttons()[0]->click();
        EXPECT_EQ(fake.internet.openedUrls, (std::vector<std::string>{Manifest, url("a.exe")}));
        EXPECT_EQ(boxes(), c.boxes);
        EXPECT_EQ(fake.shell.opens.size(), c.opened ? 1u : 0u);
        EXPECT_EQ(fake.files.bytes(local("a.exe")), c.opened ? std::optional<std::string>(ToolA) : std::nullopt);
    }
}

// What the shell opens is what was checked: the tool is held from its check until the shell has
// been asked to open it, and another program's attempt to change or move it meanwhile is refused.
TEST_F(LauncherForm, AToolIsHeldFromItsCheckUntilTheShellHasOpenedIt) {
    serveManifest("T\r\na.exe\r\nA\r\n");
    fake.files.put(local("a.exe"), ToolA);
    start();
    ASSERT_EQ(form->buttons().size(), 1u);
    std::vector<std::string> swaps;
    // Runs right after the form hashes the file. It tries to rename the file away and then to
    // write planted bytes over it; if either succeeds the attempt is recorded as swapped. The
    // expectation is that both are refused while the form holds the file.
    fake.files.afterHash = [this, &swaps](const std::string& path) {
        bool swapped = fake.files.rename(path, local("moved.exe"));
        try {
            fake.files.writeBytes(path, "MZ planted");
            swapped = true;
        } catch (const platform::IoError&) {
        }
        swaps.push_back(swapped ? "swapped" : "refused");
    };
    std::vector<bool> heldWhileOpening;
    // Records whether the target is still held at the very moment the shell is asked to open it.
    fake.shell.onOpen = [this, &heldWhileOpening](const FakeShell::Open& open) {
        heldWhileOpening.push_back(fake.files.isHeld(open.target));
    };
    form->buttons()[0]->click();
    EXPECT_EQ(swaps, std::vector<std::string>{"refused"});
    EXPECT_EQ(heldWhileOpening, std::vector<bool>{true});
    ASSERT_EQ(fake.shell.opens.size(), 1u);
    EXPECT_EQ(fake.shell.opens[0].target, local("a.exe"));
    EXPECT_FALSE(fake.files.isHeld(local("a.exe"))) << "released once the shell has it";
    EXPECT_EQ(fake.files.bytes(local("a.exe")), ToolA);
}

// Manifests as editors save them: the mark and the line ends are no part of any line; what is no
// 8-bit text is a manifest problem, with no question and no fetch.
TEST_F(LauncherForm, ManifestTextAsEditorsSaveIt) {
    struct Case {
        const char* title;
        std::string manifest;
        std::string caption;  // of the window; "Vantigo" when no title was read
        std::vector<std::string> captions;
        std::vector<std::string> boxes;
    };
    const std::string ManifestProblem = "Problem with updater.txt. Please contact ZELVO";
    const Case cases[] = {
        {"UTF-8 byte-order mark", "\xEF\xBB\xBFT\r\na.exe\r\nA\r\n", "T", {"A"}, {}},
        {"lone CR line ends", "T\ra.exe\rA\rb.exe\rB\r", "T", {"A", "B"}, {}},
        {"mark and lone CRs", "\xEF\xBB\xBFT\ra.exe\rA", "T", {"A"}, {}},
        {"UTF-16", std::string("\xFF\xFET\0\r\0\n\0a\0.\0e\0x\0e\0\r\0\n\0", 20), "Vantigo", {}, {ManifestProblem}},
        {"UTF-16 without its mark", std::string("T\0\r\0\n\0a\0", 8), "Vantigo", {}, {ManifestProblem}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        fake = fakes::FakeServices{};
        fake.setCurrentDirectory(Start);
        fake.files.put(local("a.exe"), ToolA);
        fake.files.put(local("b.exe"), ToolB);
        serveManifest(c.manifest);
        start();
        EXPECT_EQ(form->caption(), c.caption);
        EXPECT_EQ(form->progCaptions, c.captions);
        EXPECT_EQ(form->buttons().size(), c.captions.size());
        EXPECT_EQ(boxes(), c.boxes);
        // The run ends exactly when some box was shown, since in these cases the only box is the
        // manifest problem.
        EXPECT_EQ(application->terminated(), !c.boxes.empty());
        EXPECT_EQ(fake.internet.openedUrls, std::vector<std::string>{Manifest});
    }
}

// A tool file that cannot be written is named; the window stays with every other tool's button.
TEST_F(LauncherForm, AToolFileThatCannotBeWrittenIsNamedAndTheOthersKeepTheirButtons) {
    // Three ways a.exe cannot be written: a folder already has its name, an older copy cannot be
    // deleted, or a copy refuses both reading and writing. Each leaves a.exe as in aLeft and shows
    // one named box after the question. b.exe is still fetched, the run goes on with status None,
    // and only a.exe's button is disabled.
    struct Case {
        const char* title;
        std::function<void(fakes::FakeFiles&)> block;
        std::optional<std::string> aLeft;
    };
    const Case cases[] = {
        {"a folder of its name", [](auto& files) { files.addFolder(local("a.exe")); }, std::nullopt},
        {"an older copy still running",
         [](auto& files) {
             files.put(local("a.exe"), "MZ older release");
             files.refuseDelete(local("a.exe"));
         },
         "MZ older release"},
        {"held by another program",
         [](auto& files) {
             files.put(local("a.exe"), ToolA);
             files.refuseRead(local("a.exe"));
             files.refuseWrite(local("a.exe"));
         },
         ToolA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        fake = fakes::FakeServices{};
        fake.setCurrentDirectory(Start);
        fake.internet.serve(url("a.exe"), ToolA);
        fake.internet.serve(url("b.exe"), ToolB);
        c.block(fake.files);
        serveManifest("T\r\na.exe\r\nA\r\nb.exe\r\nB\r\n");
        fake.prompts.answers = {true};
        start();
        const std::vector<std::string> texts = boxes();
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0], Question);
        // The file error names the file and the way on: the box says them once.
        EXPECT_TRUE(texts[1].starts_with("Vantigo could not update one of its tools. " + local("a.exe") + " could not be "))
            << texts[1];
        // The search restarts just past the first occurrence of the path; npos means the path
        // appears only once in the box.
        EXPECT_EQ(texts[1].find(local("a.exe"), texts[1].find(local("a.exe")) + 1), std::string::npos) << texts[1];
        EXPECT_EQ(fake.files.bytes(local("a.exe")), c.aLeft);
        EXPECT_EQ(fake.files.bytes(local("b.exe")), ToolB) << "the next entry is still fetched";
        EXPECT_FALSE(application->terminated());
        // A file that cannot be written does not count as the user refusing the update.
        EXPECT_EQ(form->UpdateStatus, launcher::UpdateOutcome::None);
        ASSERT_EQ(form->buttons().size(), 2u);
        EXPECT_FALSE(form->buttons()[0]->enabled());
        EXPECT_TRUE(form->buttons()[1]->enabled());
        form->buttons()[1]->click();
        ASSERT_EQ(fake.shell.opens.size(), 1u);
        EXPECT_EQ(fake.shell.opens[0].target, local("b.exe"));
    }
}

// The hint pause is 20000. Image1 opens HomePage, Image2 opens the ticket page under MainSite, and
// Exit ends the application.
TEST_F(LauncherForm, FurnitureAndExit) {
    // A title alone makes no entries, so there is nothing to check or fetch.
    serveManifest("T\r\n");
    start();
    EXPECT_EQ(application->hintHidePause(), 20000);
    EXPECT_EQ(form->Image2.hint(), "\r   Click here to open a Support Ticket with ZELVO   \r");
    form->Image1.click();
    form->Image2.click();
    ASSERT_EQ(fake.shell.opens.size(), 2u);
    EXPECT_EQ(fake.shell.opens[0].target, std::string(settings::HomePage));
    EXPECT_EQ(fake.shell.opens[1].target, std::string(settings::MainSite) + "/tickets/");
    form->ExitBtn.click();
    EXPECT_TRUE(application->terminated());
}

}  // namespace
