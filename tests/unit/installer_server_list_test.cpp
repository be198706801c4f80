// The installer's server list is read from memory: a servers.txt of the user's stays as it was, a
// list beyond 1 MiB is no list, and Cancel in the progress window is no list (manual entry).
#include <gtest/gtest.h>

#include <algorithm>

#include "common/mirror_paths.h"
#include "common/nocturo.h"
#include "common/suite_files.h"
#include "common/server_list.h"
#include "installer/form.h"
#include "tests/fakes/fake_services.h"
#include "tests/fakes/sha256.h"

namespace {

// Fake current folder: local() builds every installer file path under it.
const std::string Start = "C:\\Start";
// Both entries are expected back as the text before each '=', trailing space kept, as "London 1 "
// and "Paris 2 ".
const std::string List = "London 1 = 192.0.2.10\r\nParis 2 = 192.0.2.20\r\n";

std::string mirror(std::size_t index, const std::string& path) { return std::string(common::DownloadMirrors[index]) + path; }
// Each mirror's URL is its base from DownloadMirrors with the server list path appended, so
// listUrl(0) and listUrl(1) differ only in the mirror.
std::string listUrl(std::size_t index) { return mirror(index, common::MirrorPath(common::ServerListFile)); }

// Every file of the 64-bit set present and vouched for, so that the installer only fetches the list.
class InstallerServerList : public ::testing::Test {
protected:
    InstallerServerList() {
        fake.system.wow64 = true;
        fake.setCurrentDirectory(Start);
        std::vector<std::pair<std::string, std::string>> programs = {
            {"sample.ovpn", "client\r\nremote 192.0.2.1 1194\r\n"},
            {"ta.key", "tls key\r\n"},
            {"zelvo-ca.crt", "certificate\r\n"},
        };
        // Each Nocturo file gets the 64-bit prefix, and its content begins with "MZ" followed by
        // its own prefixed name.
        for (std::string_view name : common::NocturoFileNames) {
            const std::string prefixed = std::string(common::NocturoPrefix(true)) + std::string(name);
            programs.push_back({prefixed, "MZ " + prefixed});
        }
        programs.push_back({"OpenVPN64.exe", std::string(1811264, 'i')});
        for (const auto& [name, bytes] : programs) {
            fake.files.put(local(name), bytes);
            names.push_back(name);
            // Hashes are taken from the exact bytes written, so each digest matches the file on
            // disk and nothing needs downloading.
            hashes.push_back(fakes::Sha256Hex(bytes));
        }
        for (std::size_t i = 0; i < names.size(); ++i) digests.push_back({names[i], hashes[i]});
        digests.push_back({"", ""});
        // Mirrors 0 to 2 all serve the same good list, so a test that spoils one mirror can see
        // the installer fall through to the next.
        for (std::size_t m = 0; m < 3; ++m) fake.internet.serve(listUrl(m), List);
    }
    std::string local(const std::string& name) const { return Start + "\\" + name; }
    // Tests set up their fakes first and only then call start(), because the form's work runs
    // here, including the list fetch.
    void start() {
        form = std::make_unique<installer::TForm1>(application, services, digests);
        application.start(*form);
    }
    std::vector<std::string> listsOpened() const {
        std::vector<std::string> urls;
        // Only server list fetches count; other URLs the installer opens are ignored.
        for (const auto& url : fake.internet.openedUrls)
            if (url.ends_with("zelvoservers.txt")) urls.push_back(url);
        return urls;
    }

    fakes::FakeServices fake;
    platform::Services services = fake.services();
    ui::Application application{fake.prompts};
    std::vector<std::string> names, hashes;
    std::vector<settings::Digest> digests;
    std::unique_ptr<installer::TForm1> form;
};

TEST_F(InstallerServerList, AServersTxtInTheStartFolderIsTheUsersAndStaysUntouched) {
    fake.files.put(local("servers.txt"), "my own notes\r\n");
    // Any read of this file fails, so a correct server list shows that the list came from the
    // download in memory.
    fake.files.refuseRead(local("servers.txt"));
    start();
    EXPECT_TRUE(fake.prompts.prompts.empty());
    EXPECT_EQ(listsOpened(), std::vector<std::string>{listUrl(0)});
    EXPECT_EQ(form->ServerList.items(), (std::vector<std::string>{"London 1 ", "Paris 2 "}));
    EXPECT_EQ(fake.files.bytes(local("servers.txt")), "my own notes\r\n");
    // An empty log means the installer did no file operations at all.
    EXPECT_TRUE(fake.files.log.empty());
}

TEST_F(InstallerServerList, AListBeyondOneMebibyteIsNoListAndTheNextMirrorIsTried) {
    std::string huge;
    while (huge.size() <= common::ServerListLimit) huge += "Rome " + std::to_string(huge.size()) + " = 192.0.2.9\r\n";
    fake.internet.serve(listUrl(0), huge);
    start();
    // Mirror 0's oversized list is dropped, and mirror 1 supplies the list shown.
    EXPECT_EQ(listsOpened(), (std::vector<std::string>{listUrl(0), listUrl(1)}));
    EXPECT_EQ(form->ServerList.items(), (std::vector<std::string>{"London 1 ", "Paris 2 "}));
    EXPECT_FALSE(form->ManualText.visible());
}

TEST_F(InstallerServerList, CancelInTheProgressWindowIsNoListAnywhere) {
    fake.internet.onOpenUrl = [&](const std::string& url) {
        // Cancel is clicked while mirror 0's list is being fetched.
        if (url == listUrl(0)) form->DownloadProgress.CancelBtn.click();
    };
    start();
    EXPECT_TRUE(fake.prompts.prompts.empty());
    // After the cancel, the form stays open and switches to manual IP entry.
    EXPECT_TRUE(form->shown());
    EXPECT_TRUE(form->ServerLines.empty());
    EXPECT_TRUE(form->ManualText.visible());
    EXPECT_EQ(form->Label1.caption(), "Please enter the IP of your required server");
}

}  // namespace
