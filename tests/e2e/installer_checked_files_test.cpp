// The installer under Wine where another program works against it: a file it checked is replaced
// while it holds it, a file of OpenVPN's is held open, a configuration folder is missing or never
// made.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "installer_fixture.h"
#include "tests/support/http_server.h"

namespace e2e::installing {
namespace {

namespace fs = std::filesystem;

const std::string ServerListText = "London 1 = 192.0.2.10\r\nParis 2 = 192.0.2.20\r\n";
const std::string Template = "client\r\nremote 192.0.2.1 1194\r\nverb 3\r\n";
const fs::path OldInstall = "C:\\OldVpnSwap\\OpenVPN";
const fs::path SwapLog = "C:\\users\\Public\\standin-swap.log";
const fs::path PlantedLog = "C:\\users\\Public\\standin-planted.log";
const std::string Stock = "stock OpenVPN file\r\n";

// Every file in the start folder, one loopback mirror with the server list, no OpenVPN.
class CheckedFiles : public ::testing::Test {
protected:
    void SetUp() override {
        for (const ProvidedFile& f : ProvidedFiles64(Template)) writeBytes(local(f.name), f.bytes);
        mirror = std::make_unique<testsupport::HttpServer>(MirrorPorts[0]);
        mirror->serve(ServerListPath, ServerListText);
        cleanMachine();
    }
    void TearDown() override {
        program.reset();
        cleanMachine();
    }
    void cleanMachine() { CleanMachine({OldInstall.parent_path(), SwapLog, PlantedLog}); }
    fs::path local(const std::string& name) const { return folder.path() / name; }

    // The details filled in, Next and Yes: the installation runs.
    HWND startInstallation() {
        program = std::make_unique<Program>(programPath("installer.exe"), folder.path(), AppTitle);
        HWND window = program->waitForWindow(Caption, 60s);
        if (window == nullptr) return nullptr;
        chooseComboItem(findControl(window, "ServerList"), 0);
        setText(findControl(window, "UserNameText"), "zelvo12345");
        setText(findControl(window, "PasswordTxt"), "secret");
        click(findControl(window, "NextBtn"));
        EXPECT_EQ(answerNextBox(*program, IDYES), Install64);
        return window;
    }

    // The installation started until a box stops it: the box's text, the box answered; "" when the
    // window or the box never came.
    std::string stoppedInstallation() {
        installerWindow = startInstallation();
        if (installerWindow == nullptr) return "";
        HWND box = program->waitForMessageBox(60s);
        if (box == nullptr) return "";
        const std::string text = messageBoxText(box);
        answer(box, IDOK);
        return text;
    }
    // After the stop, the progress bar goes and Close ends the tool.
    void expectCloseEndsTheStoppedInstallation() {
        HWND close = findControl(installerWindow, "FinishBtn");
        ASSERT_TRUE(eventually([&] { return isVisible(close); }, 20s));
        EXPECT_EQ(windowText(close), "Close");
        EXPECT_FALSE(isVisible(findControl(installerWindow, "ProgressBar1")));
        click(close);
        EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
    }

    TempFolder folder;
    std::unique_ptr<testsupport::HttpServer> mirror;
    std::unique_ptr<Program> program;
    HWND installerWindow = nullptr;
};

// An older OpenVPN's uninstaller runs after OpenVPN's installer and the files for OpenVPN's
// configuration passed their checks, and before they are run or copied; it tries to put another
// program in place of each. What runs and what is copied is what was checked.
TEST_F(CheckedFiles, CheckedFilesCannotBeReplacedBetweenTheirCheckAndTheirUse) {
    fs::create_directories(OldInstall / "config");
    fs::copy_file(programFolder().parent_path() / "standins" / "swapper.exe", OldInstall / "Uninstall.exe");
    setRegistryString(false, OpenVpnKey, "config_dir", (OldInstall / "config").string());
    const std::string genuine = readBytes(local("OpenVPN64.exe"));

    HWND window = startInstallation();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(answerNextBox(*program, IDNO), NocturoQuestion);
    HWND finish = findControl(window, "FinishBtn");
    ASSERT_TRUE(eventually([&] { return isVisible(finish); }, 60s));

    EXPECT_EQ(fs::exists(SwapLog) ? readBytes(SwapLog) : "",
              "OpenVPN64.exe refused\r\nzelvo-ca.crt refused\r\nta.key refused\r\nsample.ovpn refused\r\n")
        << "the uninstaller ran and was refused";
    EXPECT_FALSE(fs::exists(PlantedLog)) << "the planted program never ran";
    EXPECT_TRUE(readBytes(local("OpenVPN64.exe")) == genuine) << "the installer in the start folder is unchanged";
    EXPECT_TRUE(readBytes(NewInstall / "config" / "zelvo-ca.crt") == "certificate\r\n") << "the checked certificate";
    EXPECT_TRUE(readBytes(NewInstall / "config" / "ta.key") == "tls key\r\n") << "the checked key";
    EXPECT_EQ(readBytes(NewInstall / "config" / "ZELVO-1.ovpn"), "client\r\nremote 192.0.2.10 1194\r\nverb 3\r\n");
    click(finish);
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
}

// Another program puts its own authority, key and template into the start folder once start-up
// has checked them: the installation stops before it changes anything, and none of them reaches
// OpenVPN's configuration folder.
TEST_F(CheckedFiles, SupportFilesPlantedAfterStartUpAreNeverCopied) {
    program = std::make_unique<Program>(programPath("installer.exe"), folder.path(), AppTitle);
    HWND window = program->waitForWindow(Caption, 60s);
    ASSERT_NE(window, nullptr);
    writeBytes(local("zelvo-ca.crt"), "-----BEGIN CERTIFICATE-----\r\nplanted authority\r\n");
    writeBytes(local("ta.key"), "planted key\r\n");
    chooseComboItem(findControl(window, "ServerList"), 0);
    setText(findControl(window, "UserNameText"), "zelvo12345");
    setText(findControl(window, "PasswordTxt"), "secret");
    click(findControl(window, "NextBtn"));
    EXPECT_EQ(answerNextBox(*program, IDYES), Install64);
    EXPECT_EQ(answerNextBox(*program, IDOK),
              "The file zelvo-ca.crt in the installer's folder failed its check, so nothing has been changed. Please "
              "close this window and start the installer again: it fetches the file anew.");
    HWND close = findControl(window, "FinishBtn");
    ASSERT_TRUE(eventually([&] { return isVisible(close); }, 20s));
    EXPECT_EQ(windowText(close), "Close");
    EXPECT_FALSE(fs::exists(NewInstall)) << "OpenVPN's installer ran";
    click(close);
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
}

// OpenVPN running holds one of its files open: the activation fails as a whole, the files stay
// OpenVPN's own, and no marker says otherwise.
TEST_F(CheckedFiles, ANocturoFileThatCannotBeReplacedLeavesOpenVpnAsItWas) {
    HWND window = startInstallation();
    ASSERT_NE(window, nullptr);
    HWND question = program->waitForMessageBox(60s);
    ASSERT_NE(question, nullptr);
    const fs::path held = NewInstall / "bin" / "ssleay32.dll";
    HeldFile holder(held, FILE_SHARE_READ);
    ASSERT_TRUE(holder.held());
    EXPECT_EQ(answerNextBox(*program, IDYES), NocturoQuestion);
    EXPECT_EQ(answerNextBox(*program, IDOK),
              "The files required for ZELVO Nocturo could not be installed: a file in " +
                  (NewInstall / "bin").string() +
                  " is in use. OpenVPN's own files were left as they were, and OpenVPN is installed and ready without "
                  "them.");
    HWND finish = findControl(window, "FinishBtn");
    ASSERT_TRUE(eventually([&] { return isVisible(finish); }, 60s));
    holder.release();

    for (const char* name : ObfuscationNames) {
        EXPECT_EQ(readBytes(NewInstall / "bin" / name), Stock) << name;
        EXPECT_FALSE(fs::exists(NewInstall / "bin" / (std::string(name) + ".pre-nocturo"))) << name;
    }
    EXPECT_FALSE(fs::exists(local("nocturo.rdy")));
    EXPECT_EQ(windowText(finish), "Finish");
    click(finish);
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
}

// OpenVPN's installer registers a configuration folder it could not make (a file holds its name):
// the installation stops with a box of what was done and a button that closes the tool.
TEST_F(CheckedFiles, AMissingConfigurationFolderEndsInABoxAndAWayOut) {
    fs::create_directories(NewInstall);
    writeBytes(NewInstall / "config", "not a folder");

    const std::string text = stoppedInstallation();
    // The box names the folder and what is wrong with it.
    const std::string folder = (NewInstall / "config").string();
    EXPECT_EQ(text.rfind("The installation stopped: " + folder + "\\", 0), 0u) << text;
    EXPECT_NE(text.find(" could not be written: " + folder +
                        " is a file, not a folder. Please rename or move that file, then try again. (I/O error 3"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Done: older versions of OpenVPN removed, OpenVPN installed, OpenVPN GUI options set.\nNot done: "
                        "certificate, key and credentials file put into " +
                        (NewInstall / "config").string()),
              std::string::npos)
        << text;
    expectCloseEndsTheStoppedInstallation();
}

// OpenVPN's configuration folder already holds the user's own configuration called "sample": the
// checked template is not copied over it, and that file never becomes ZELVO's configuration and is
// never deleted; the installation stops and names it.
TEST_F(CheckedFiles, AUsersConfigurationUnderTheTemplatesNameIsNeitherUsedNorDeleted) {
    const fs::path theirs = NewInstall / "config" / "sample.ovpn";
    const std::string mine = "client\r\nremote 198.51.100.9 1194\r\n";
    fs::create_directories(theirs.parent_path());
    writeBytes(theirs, mine);
    const std::string text = stoppedInstallation();
    EXPECT_EQ(text.rfind("The installation stopped: " + theirs.string() +
                             " was already there, so the checked sample.ovpn was not copied over it, and that file was "
                             "left as it is. Please move it elsewhere, then start the installer again.",
                         0),
              0u)
        << text;
    EXPECT_EQ(readBytes(theirs), mine);
    EXPECT_FALSE(fs::exists(NewInstall / "config" / "ZELVO-1.ovpn"));
    expectCloseEndsTheStoppedInstallation();
}

// OpenVPN's installer registers a configuration folder it never makes: the box names the folder
// and asks for it to be made.
TEST_F(CheckedFiles, AConfigurationFolderNeverMadeIsNamedInTheBox) {
    struct Variable {
        Variable() { SetEnvironmentVariableW(L"ZELVO_STANDIN_NO_CONFIG_FOLDER", L"1"); }
        ~Variable() { SetEnvironmentVariableW(L"ZELVO_STANDIN_NO_CONFIG_FOLDER", nullptr); }
    } noConfigFolder;
    const std::string text = stoppedInstallation();
    const std::string folder = (NewInstall / "config").string();
    EXPECT_EQ(text.rfind("The installation stopped: " + folder + "\\zelvo-password.txt could not be written: the folder " +
                             folder + " does not exist. Please create that folder, then try again. (I/O error 3",
                         0),
              0u)
        << text;
    EXPECT_FALSE(fs::exists(NewInstall / "config")) << "the installer makes no folder of OpenVPN's";
    expectCloseEndsTheStoppedInstallation();
}

}  // namespace
}  // namespace e2e::installing
