/*
 * Runs the installer from the details page to Finish and checks everything it leaves on the
 * machine: older installations removed by running their uninstallers, registry values in both
 * views, the files in the configuration folder, the desktop shortcut, and the bin files that the
 * answer to NocturoQuestion selects. Each parameterised case builds its start folder and mirrors
 * in SetUp, plants older installations and earlier files in the test body, then fills the page and
 * answers Install64 and then NocturoQuestion. A separate test runs installer_at_product_pace.exe
 * and samples the window once a second, checking the progress bar's pace and that the window keeps
 * answering messages.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "installer_fixture.h"
#include "tests/support/http_server.h"

namespace e2e::installing {
namespace {

namespace fs = std::filesystem;

const std::string ServerListText = "London 1 = 192.0.2.10\r\nUK Dedicated 7 = 192.0.2.70\r\nParis 2 = 192.0.2.20\r\n";
const std::string Template = "client\r\nproto udp\r\nremote 192.0.2.1 1194\r\nremote-cert-tls server\r\nverb 3\r\n";
// Each older uninstaller appends its own path followed by CRLF here; the test reads the log to
// learn which uninstallers ran and in what order.
const fs::path UninstallLog = "C:\\users\\Public\\standin-uninstall.log";

fs::path config(const std::string& name) { return NewInstall / "config" / name; }

// An older OpenVPN as the prefix holds it: its folder, registered in one view, with the stand-in
// as its uninstaller.
struct Old {
    // The registry view that the older installation is registered in.
    bool wide64;
    fs::path folder;
};

struct Case {
    const char* title = "";
    std::vector<Old> old = {};
    bool manual = false;  // no server list on any mirror: the typed address
    std::string manualAddress = {};
    std::string templateText = Template;
    bool nocturo = false;  // the answer to the Nocturo question
    std::string expectedConfiguration = {};
    bool earlierFiles = false;  // a ZELVO-1.ovpn and a ta.key in the configuration folder before
};

// Lets gtest print a case by its title instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.title; }

// The installer with every file in its start folder, three loopback mirrors, a clean registry and
// no OpenVPN: the whole installation from Next to Finish, with the stand-ins.
class Installation : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        // The template differs from case to case, so the provided files are built from the
        // parameter.
        for (const ProvidedFile& f : ProvidedFiles64(GetParam().templateText)) writeBytes(local(f.name), f.bytes);
        for (std::uint16_t port : MirrorPorts) {
            auto mirror = std::make_unique<testsupport::HttpServer>(port);
            if (!GetParam().manual) mirror->serve(ServerListPath, ServerListText);
            mirrors.push_back(std::move(mirror));
        }
        // Cleans before the test as well as after, so keys or folders left by an aborted earlier
        // run cannot satisfy the checks.
        cleanMachine();
    }
    void TearDown() override {
        program.reset();
        cleanMachine();
    }
    void cleanMachine() { CleanMachine({"C:\\OldVpn64", "C:\\OldVpn32", UninstallLog}); }
    // Registers config_dir plus one subkey under each of the two keys, all in the old
    // installation's own view; the checks afterwards expect all of them to be gone.
    void addOld(const Old& old) {
        fs::create_directories(old.folder / "config");
        fs::create_directories(old.folder / "bin");
        writeBytes(old.folder / "bin" / "openvpn.exe", "old");
        writeBytes(old.folder / "Uninstall.exe", readBytes(fixture("installer/OpenVPN64.exe")));
        setRegistryString(old.wide64, OpenVpnKey, "config_dir", (old.folder / "config").string());
        setRegistryString(old.wide64, OpenVpnKey + "\\old", "x", "1");
        setRegistryString(old.wide64, GuiKey + "\\old", "x", "1");
    }
    fs::path local(const std::string& name) const { return folder.path() / name; }

    TempFolder folder;
    std::vector<std::unique_ptr<testsupport::HttpServer>> mirrors;
    std::unique_ptr<Program> program;
};

TEST_P(Installation, FromNextToFinish) {
    const Case& c = GetParam();
    for (const Old& old : c.old) addOld(old);
    // Planted before every case; afterwards it must exist only if NocturoQuestion was answered
    // Yes.
    writeBytes(local("nocturo.rdy"), "0\r\n");
    // A stale shortcut that the installation must overwrite.
    writeBytes(Desktop / "Start ZELVO.lnk", "stale");
    if (c.earlierFiles) {
        fs::create_directories(NewInstall / "config");
        writeBytes(config("ZELVO-1.ovpn"), "earlier\r\n");
        writeBytes(config("ta.key"), "kept key\r\n");
    }

    program = std::make_unique<Program>(programPath("installer.exe"), folder.path(), AppTitle);
    HWND window = program->waitForWindow(Caption, 60s);
    ASSERT_NE(window, nullptr);
    if (c.manual) {
        setText(findControl(window, "ManualText"), c.manualAddress);
    } else {
        chooseComboItem(findControl(window, "ServerList"), 0);
    }
    setText(findControl(window, "UserNameText"), "zelvo12345");
    setText(findControl(window, "PasswordTxt"), "secret");
    click(findControl(window, "NextBtn"));
    EXPECT_EQ(answerNextBox(*program, IDYES), Install64);
    const char* shots = std::getenv("ZELVO_SCREENSHOTS");
    // Screenshots are taken only when ZELVO_SCREENSHOTS names a folder and the case has two older
    // installations.
    const bool screenshots = shots != nullptr && c.old.size() == 2;
    if (screenshots) {
        HWND bar = findControl(window, "ProgressBar1");
        EXPECT_TRUE(eventually([&] { return progressPosition(bar) >= 40; }, 30s));
        saveScreenshot(window, fs::path(shots) / "installer-progress.png");
    }
    EXPECT_EQ(answerNextBox(*program, c.nocturo ? IDYES : IDNO), NocturoQuestion);
    HWND finish = findControl(window, "FinishBtn");
    ASSERT_TRUE(eventually([&] { return isVisible(finish); }, 30s));
    EXPECT_TRUE(eventually([&] { return focusedControl(window) == finish; }, 5s)) << "the end of the page leaves the focus on Finish";
    EXPECT_FALSE(isVisible(findControl(window, "ProgressBar1")));
    EXPECT_FALSE(isVisible(findControl(window, "NextBtn")));

    // The old installations are gone, both uninstallers having run.
    std::string expectedLog;
    // For the first case the log must read the 64-bit Uninstall.exe path and then the 32-bit one,
    // each followed by CRLF, in the order of c.old.
    for (const Old& old : c.old) {
        EXPECT_FALSE(fs::exists(old.folder)) << old.folder;
        expectedLog += (old.folder / "Uninstall.exe").string() + "\r\n";
    }
    // A missing log counts as empty, which matches the cases with no older installation.
    EXPECT_EQ(fs::exists(UninstallLog) ? readBytes(UninstallLog) : "", expectedLog);
    // The values left in the 32-bit view are removed, and the "old" subkeys are gone from the
    // 64-bit view.
    EXPECT_EQ(registryString(false, OpenVpnKey, "config_dir"), std::nullopt);
    EXPECT_EQ(registryString(false, GuiKey, "allow_password"), std::nullopt);
    EXPECT_EQ(registryString(true, OpenVpnKey + "\\old", "x"), std::nullopt);
    EXPECT_EQ(registryString(true, GuiKey + "\\old", "x"), std::nullopt);

    // The new one in place and configured.
    EXPECT_EQ(registryString(true, OpenVpnKey, "config_dir"), (NewInstall / "config").string());
    // The new installation writes its values to the 64-bit view.
    EXPECT_EQ(registryString(true, GuiKey, "allow_password"), "0");
    EXPECT_EQ(registryString(true, GuiKey, "allow_proxy"), "0");
    // The user name and password typed on the page, each followed by CRLF.
    EXPECT_EQ(readBytes(config("zelvo-password.txt")), "zelvo12345\r\nsecret\r\n");
    EXPECT_EQ(readBytes(config("zelvo-ca.crt")), "certificate\r\n");
    // A ta.key that was already there is kept, while ZELVO-1.ovpn is always rewritten from the
    // template.
    EXPECT_EQ(readBytes(config("ta.key")), c.earlierFiles ? "kept key\r\n" : "tls key\r\n");
    EXPECT_EQ(readBytes(config("ZELVO-1.ovpn")), c.expectedConfiguration);
    EXPECT_FALSE(fs::exists(config("sample.ovpn")));
    EXPECT_FALSE(fs::exists(Desktop / "OpenVPN GUI.lnk"));
    EXPECT_EQ(readBytes(Desktop / "Start ZELVO.lnk"), "stand-in shortcut\r\n");
    for (const char* name : ObfuscationNames) {
        // Yes installs the ob64- copies; No leaves the fixed stock text in each bin file.
        EXPECT_EQ(readBytes(NewInstall / "bin" / name),
                  c.nocturo ? readBytes(local(std::string("ob64-") + name)) : "stock OpenVPN file\r\n")
            << name;
    }
    EXPECT_EQ(fs::exists(local("nocturo.rdy")), c.nocturo);
    if (c.nocturo) {
        EXPECT_EQ(readBytes(local("nocturo.rdy")), "0\r\n");
    }

    if (screenshots) saveScreenshot(window, fs::path(shots) / "installer-finished.png");
    click(finish);
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
}

// At the product's own pace, a machine without OpenVPN: the bar takes 64 one-second steps and 37
// steps of the final fill, and the window answers messages all along (never "Not Responding").
TEST(InstallationAtProductPace, TakesItsTimeAndTheWindowKeepsAnswering) {
    TempFolder folder;
    for (const char* name : ObfuscationNames) {
        const std::string prefixed = std::string("ob64-") + name;
        writeBytes(folder.path() / prefixed, readBytes(fixture("nocturo/" + prefixed)));
    }
    writeBytes(folder.path() / "OpenVPN64.exe", readBytes(fixture("installer/OpenVPN64.exe")));
    writeBytes(folder.path() / "sample.ovpn", Template);
    writeBytes(folder.path() / "ta.key", "tls key\r\n");
    writeBytes(folder.path() / "zelvo-ca.crt", "certificate\r\n");
    testsupport::HttpServer mirror(MirrorPorts[0]);
    mirror.serve(ServerListPath, ServerListText);
    for (bool wide : {true, false}) {
        deleteRegistryTree(wide, OpenVpnKey);
        deleteRegistryTree(wide, GuiKey);
    }
    std::error_code ignored;
    fs::remove_all(NewInstall, ignored);

    Program program(programPath("installer_at_product_pace.exe"), folder.path(), AppTitle);
    HWND window = program.waitForWindow(Caption, 60s);
    ASSERT_NE(window, nullptr);
    chooseComboItem(findControl(window, "ServerList"), 0);
    setText(findControl(window, "UserNameText"), "zelvo12345");
    setText(findControl(window, "PasswordTxt"), "secret");
    click(findControl(window, "NextBtn"));
    EXPECT_EQ(answerNextBox(program, IDYES), Install64);
    const auto started = std::chrono::steady_clock::now();
    HWND bar = findControl(window, "ProgressBar1");
    int answered = 0;
    int lastPosition = -1;
    bool moving = true;
    // Polls once a second until a box appears; the 150 s limit keeps a stuck installer from
    // hanging the test.
    while (!program.waitForMessageBox(0ms)) {
        DWORD_PTR result = 0;
        // SendMessageTimeoutW returns nonzero only when the window handles WM_NULL within 500 ms,
        // so each success counts one poll answered.
        answered += SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 500, &result) != 0;
        const int position = progressPosition(bar);
        // Stays true only while no sample is lower than the one before.
        moving = moving && position >= lastPosition;
        lastPosition = position;
        if (std::chrono::steady_clock::now() - started > 150s) break;
        Sleep(1000);
    }
    const auto untilQuestion = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(answerNextBox(program, IDNO), NocturoQuestion);
    HWND finish = findControl(window, "FinishBtn");
    ASSERT_TRUE(eventually([&] { return isVisible(finish); }, 30s));
    const auto total = std::chrono::steady_clock::now() - started;
    // 64 one-second steps give a floor near 64 s; 62 s leaves room for sampling slack, and 100 s
    // caps the wait.
    EXPECT_GE(untilQuestion, 62s) << "64 steps of a second before the question";
    EXPECT_LE(untilQuestion, 100s);
    // 37 steps of 300 ms take 11.1 s, so at least 10 s must pass between the question and Finish.
    EXPECT_GE(total - untilQuestion, 10s) << "37 steps of 300 ms in the final fill";
    EXPECT_TRUE(moving);
    // Polling once a second for at least 62 s gives some 62 polls; 55 allows a few of them to time
    // out.
    EXPECT_GE(answered, 55) << "the window answered while it waited";
    EXPECT_EQ(readBytes(config("ZELVO-1.ovpn")).substr(0, 6), "client");
    click(finish);
    EXPECT_EQ(program.waitForExit(), std::optional<DWORD>(0));
    // This test has no fixture, so it removes the installation, the shortcut and the keys itself.
    fs::remove_all(NewInstall, ignored);
    fs::remove(Desktop / "Start ZELVO.lnk", ignored);
    for (bool wide : {true, false}) {
        deleteRegistryTree(wide, OpenVpnKey);
        deleteRegistryTree(wide, GuiKey);
    }
}

const std::string Configured = "client\r\nproto udp\r\nremote 192.0.2.10 1194\r\nremote-cert-tls server\r\nverb 3\r\n";

INSTANTIATE_TEST_SUITE_P(
    Paths, Installation,
    ::testing::Values(Case{.title = "OldSixtyFourAndThirtyTwoBitInstallations",
                           .old = {{true, "C:\\OldVpn64\\OpenVPN"}, {false, "C:\\OldVpn32\\OpenVPN"}},
                           .expectedConfiguration = Configured},
                      Case{.title = "NoOldInstallationNocturoYes", .nocturo = true, .expectedConfiguration = Configured},
                      Case{.title = "ManualAddressWithATrailingBlankTemplateWithoutRemoteEarlierFiles",
                           .manual = true,
                           .manualAddress = "198.51.100.7 ",
                           .templateText = "client\r\nremote-cert-tls server\r\n",
                           .expectedConfiguration = "client\r\nremote-cert-tls server\r\n",
                           .earlierFiles = true},
                      Case{.title = "ManualAddressWithATrailingBlank",
                           .manual = true,
                           .manualAddress = "198.51.100.7 ",
                           .expectedConfiguration =
                               "client\r\nproto udp\r\nremote 198.51.100.7  1194\r\nremote-cert-tls server\r\nverb 3\r\n"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.title); });

}  // namespace
}  // namespace e2e::installing
