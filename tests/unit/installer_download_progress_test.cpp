// Cancelling a start-up download in the progress window ends the installer without a word, as
// declining the question does.
#include <gtest/gtest.h>

#include "common/mirror_paths.h"
#include "installer/form.h"
#include "tests/fakes/fake_services.h"
#include "tests/fakes/sha256.h"
#include "tests/support/installer_texts.h"

namespace {

using namespace installer_texts;

// Folder made current before the form is built; the expected local files are joined onto it.
const std::string Start = "C:\\Start";

std::string mirror(const std::string& path) { return std::string(common::DownloadMirrors[0]) + path; }

// Only the template and the key are in the table and on mirror 0, and neither is in the folder, so
// start-up asks once and downloads them in that order.
TEST(InstallerDownloadProgress, CancelDuringADownloadEndsWithoutAMessageAndNoPartialFile) {
    fakes::FakeServices fake;
    platform::Services services = fake.services();
    fake.setCurrentDirectory(Start);
    fake.system.wow64 = true;
    // The probe path is served, so the first mirror answers and the downloads come from it.
    fake.internet.serve(mirror(std::string(common::ProbePath)), "");
    fake.internet.serve(mirror("files/sample.ovpn"), "client\r\nremote 192.0.2.1 1194\r\n");
    fake.internet.serve(mirror("files1/ta.key"), "tls key\r\n");
    fake.prompts.answers = {true};
    const std::string templateDigest = fakes::Sha256Hex("client\r\nremote 192.0.2.1 1194\r\n");
    const std::string keyDigest = fakes::Sha256Hex("tls key\r\n");
    const std::vector<settings::Digest> digests = {{"sample.ovpn", templateDigest}, {"ta.key", keyDigest}, {"", ""}};
    ui::Application application(fake.prompts);
    installer::TForm1 form(application, services, digests);
    // Clicks Cancel in the progress window as the key's download opens, after the template has
    // been written.
    fake.internet.onOpenUrl = [&](const std::string& opened) {
        if (opened == mirror("files1/ta.key")) form.DownloadProgress.CancelBtn.click();
    };
    application.start(form);

    EXPECT_EQ(fake.prompts.prompts, (std::vector<fakes::FakePrompts::Prompt>{{fakes::FakePrompts::Kind::Confirm, Question}}));
    EXPECT_EQ(fake.internet.openedUrls, (std::vector<std::string>{mirror("files/sample.ovpn"), mirror("files1/ta.key")}));
    // The template stays, the interrupted key is not left behind, and the application ends unshown
    // with no box after the question.
    EXPECT_TRUE(fake.files.has(Start + "\\sample.ovpn"));
    EXPECT_FALSE(fake.files.has(Start + "\\ta.key"));
    EXPECT_TRUE(application.terminated());
    EXPECT_FALSE(form.shown());
}

}  // namespace
