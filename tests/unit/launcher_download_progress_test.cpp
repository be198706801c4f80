// Cancelling a download in the progress window refuses the update.
#include <gtest/gtest.h>

#include "launcher/form.h"
#include "tests/fakes/fake_services.h"
#include "tests/fakes/sha256.h"

namespace {

const std::string Start = "C:\\Users\\me\\Downloads";
// Tool addresses sit beside the manifest in the third mirror's serverlist folder; url() builds
// them, and local() gives the matching path in the start folder.
const std::string Manifest = std::string(settings::ThirdMirror) + "serverlist/updater.txt";
const std::string Question = "Vantigo needs to download some updated files to work properly. Allow Download?";
const std::string Refused = "Unable to run Vantigo without the updated files";
const std::string ToolA = "MZ genuine tool A";
const std::string ToolB = "MZ genuine tool B";

std::string url(const std::string& name) { return std::string(settings::ThirdMirror) + "serverlist/" + name; }
std::string local(const std::string& name) { return Start + "\\" + name; }

TEST(LauncherDownloadProgress, CancelDuringAnyDownloadEndsWithTheRefusalAndNoPartialFile) {
    struct Case {
        std::string cancelAt;  // the address whose download the user cancels
        std::vector<std::string> boxes;
        std::vector<std::string> opened;
        std::string partial;  // the file that download was writing
    };
    // In the first case the manifest download itself is cancelled, so no entry is read, no
    // question is asked and only the refusal box shows. In the second case the user has already
    // said yes and a.exe is being fetched; b.exe is never opened, because the refusal ends the
    // run.
    const Case cases[] = {
        {Manifest, {Refused}, {Manifest}, "updater1.txt"},
        {url("a.exe"), {Question, Refused}, {Manifest, url("a.exe")}, "a.exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cancelAt);
        fakes::FakeServices fake;
        platform::Services services = fake.services();
        fake.setCurrentDirectory(Start);
        fake.internet.serve(Manifest, "Title\r\na.exe\r\nTool A\r\nb.exe\r\nTool B\r\n");
        fake.internet.serve(url("a.exe"), ToolA);
        fake.internet.serve(url("b.exe"), ToolB);
        // One yes is queued. Only the second case reaches the question and uses it.
        fake.prompts.answers = {true};
        const std::vector<settings::Digest> digests = {{"a.exe", fakes::Sha256Hex(ToolA)}, {"b.exe", fakes::Sha256Hex(ToolB)}};
        ui::Application application(fake.prompts);
        launcher::TForm1 form(application, services, digests);
        // The hook runs as each address is opened, so the click lands while that download's
        // progress window is up.
        fake.internet.onOpenUrl = [&](const std::string& opened) {
            if (opened == c.cancelAt) form.DownloadProgress.CancelBtn.click();
        };
        application.start(form);

        std::vector<std::string> boxes;
        for (const auto& p : fake.prompts.prompts) boxes.push_back(p.text);
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(fake.internet.openedUrls, c.opened);
        // The file the cancelled download was writing must be gone, whether it was updater1.txt or
        // a.exe.
        EXPECT_FALSE(fake.files.has(local(c.partial)));
        EXPECT_TRUE(application.terminated());
        EXPECT_FALSE(form.shown());
    }
}

}  // namespace
