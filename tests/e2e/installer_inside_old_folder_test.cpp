// The installer started from a folder inside an older OpenVPN's folder: the older folder is never
// deleted with the user's files and the installer's own in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "installer_fixture.h"
#include "tests/support/http_server.h"

namespace e2e::installing {
namespace {

namespace fs = std::filesystem;

// The older installation's folder; the installer's start folder is made inside it.
const fs::path OldFolder = "C:\\OldVpnHome\\OpenVPN";

TEST(InstallerInsideTheOldFolder, KeepsTheFolderTheUsersFileAndTheNocturoFiles) {
    // Removes everything under the older home too, so that a failed earlier run cannot leave files
    // behind.
    CleanMachine({"C:\\OldVpnHome"});
    const fs::path start = OldFolder / "downloads";
    fs::create_directories(start);
    fs::create_directories(OldFolder / "config");
    fs::create_directories(OldFolder / "bin");
    writeBytes(OldFolder / "bin" / "openvpn.exe", "old");
    // The older uninstaller is a copy of the same fixture executable the new installation uses.
    writeBytes(OldFolder / "Uninstall.exe", readBytes(fixture("installer/OpenVPN64.exe")));
    // config_dir in the view chosen by false is what marks this folder as an older installation;
    // the test expects the value to be gone afterwards.
    setRegistryString(false, OpenVpnKey, "config_dir", (OldFolder / "config").string());
    for (const ProvidedFile& f : ProvidedFiles64("client\r\nremote 192.0.2.1 1194\r\nverb 3\r\n"))
        writeBytes(start / f.name, f.bytes);
    // A file of the user's in the start folder; it must survive the removal of the older
    // installation.
    writeBytes(start / "my notes.txt", "mine\r\n");
    // One mirror that serves only the server list; every other file is already in the start
    // folder.
    testsupport::HttpServer mirror(MirrorPorts[0]);
    mirror.serve(ServerListPath, "London 1 = 192.0.2.10\r\n");

    auto program = std::make_unique<Program>(programPath("installer.exe"), start, AppTitle);
    HWND window = program->waitForWindow(Caption, 60s);
    ASSERT_NE(window, nullptr);
    chooseComboItem(findControl(window, "ServerList"), 0);
    setText(findControl(window, "UserNameText"), "zelvo12345");
    setText(findControl(window, "PasswordTxt"), "secret");
    click(findControl(window, "NextBtn"));
    EXPECT_EQ(answerNextBox(*program, IDYES), Install64);
    EXPECT_EQ(answerNextBox(*program, IDYES), NocturoQuestion);
    // Because the start folder lies inside the older folder, the installer keeps that folder and
    // reports this in an OK box after NocturoQuestion.
    EXPECT_EQ(answerNextBox(*program, IDOK),
              "The folder of the older OpenVPN, " + OldFolder.string() +
                  ", was not deleted: the installer was started from a folder inside it, and your files there were "
                  "kept.");
    HWND finish = findControl(window, "FinishBtn");
    EXPECT_TRUE(eventually([&] { return isVisible(finish); }, 30s));

    EXPECT_EQ(readBytes(start / "my notes.txt"), "mine\r\n");
    // With NocturoQuestion answered Yes, each bin file must match its ob64- copy, and those copies
    // could only be read because the start folder was kept.
    for (const char* name : ObfuscationNames) {
        EXPECT_EQ(readBytes(NewInstall / "bin" / name), readBytes(start / (std::string("ob64-") + name)))
            << name << ": the Nocturo files were there to install";
    }
    EXPECT_EQ(readBytes(start / "nocturo.rdy"), "0\r\n");
    // The older registration is removed even though its folder stays.
    EXPECT_EQ(registryString(false, OpenVpnKey, "config_dir"), std::nullopt) << "the older registration goes";
    click(finish);
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
    program.reset();
    // Also deletes the log that the older uninstaller leaves.
    CleanMachine({"C:\\OldVpnHome", "C:\\users\\Public\\standin-uninstall.log"});
}

}  // namespace
}  // namespace e2e::installing
