#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/authenticity.h"
#include "common/config_files.h"
#include "common/config_layout.h"
#include "common/config_lines.h"
#include "common/nocturo.h"
#include "common/openvpn.h"
#include "common/paths.h"
#include "common/server_list.h"
#include "common/suite_files.h"
#include "common/template_safety.h"
#include "common/text.h"
#include "installer/form.h"
#include "platform/errors.h"

namespace installer {

namespace {

const std::string GuiKey = "\\SOFTWARE\\OpenVPN-GUI\\";
const std::string OldGuiKey = "\\SOFTWARE\\OpenVPN-GUI";
const std::string OldOpenVpnKey = "\\SOFTWARE\\OpenVPN";
const std::string StartShortcut = "C:\\Users\\Public\\Desktop\\Start ZELVO.lnk";
const std::string GuiShortcut = "C:\\Users\\Public\\Desktop\\OpenVPN GUI.lnk";

// The product's pace: one step of the bar a second, the final fill three steps a second.
constexpr unsigned StepPause = 1000;
constexpr unsigned FillPause = 300;

const std::string NotInstalledMessage =
    "OpenVPN could not be installed, so the installation cannot go on. Nothing has been configured. "
    "Please close this window, start the installer again, or open a Support Ticket with ZELVO.";
const std::string NocturoNotCheckedMessage =
    "The files required for ZELVO Nocturo could not be verified, so they were not installed. "
    "OpenVPN is installed and ready without them.";
const std::string CloseAndRetry = "Please close this window, start the installer again, or open a Support Ticket with ZELVO.";

// What the sequence has done, in its order: the report of a stop names those before the stop as
// done and the rest as not done.
enum Stage { OldRemoved = 1, OpenVpnInstalled, GuiOptionsSet, ConfigFilesWritten, ConfigurationWritten, ShortcutRenamed };

std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
    return text.empty() ? "nothing" : text;
}

std::string WithoutClosingBackslash(std::string folder) {
    while (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
    return folder;
}

// The last part of a folder's path.
std::string LastName(const std::string& folder) {
    const auto at = folder.find_last_of('\\');
    return at == std::string::npos ? folder : folder.substr(at + 1);
}

// Windows' ERROR_INVALID_DATA and ERROR_FILE_EXISTS.
constexpr unsigned long InvalidData = 13;
constexpr unsigned long FileExists = 80;

// The files copied into OpenVPN's configuration folder, in copy order.
constexpr const common::SuiteFile* ConfigFiles[] = {&common::CaCertificateFile, &common::TlsKeyFile, &common::TemplateFile};

bool IsDriveRoot(const std::string& folder) { return folder.size() <= 3 && (folder.size() < 2 || folder[1] == ':'); }

}  // namespace

// The installation sequence: the second stage of a Next click whose details passed every check.
// Nothing on the machine has been changed before it starts. The window keeps painting through
// every pause and wait; closing it ends them early, and the remaining steps still run unless
// OpenVPN's installer was still running. Every stop ends in a box saying what was and was not
// done, and a Close button.
void TForm1::runInstallation() {
    if (!confirmInstallation()) {
        close();
        return;
    }
    showProgressPage();
    stage_ = 0;
    try {
        runSequence();
    } catch (const platform::SystemError& error) {
        stopInstallation("The installation stopped: " + std::string(error.what()) + "\n\n" + progressReport() +
                         "\n\n" + CloseAndRetry);
    }
}

void TForm1::runSequence() {
    // Anyone can write to the start folder: OpenVPN's installer and the files that become part of
    // OpenVPN's configuration are checked before anything changes and held, so that nobody can
    // replace them, until the installer has been started and the files copied.
    const std::string name = installerName();
    std::unique_ptr<platform::CheckedFile> openVpnInstaller =
        common::HoldAuthentic(services_, localPath(name), name, digests_);
    if (!openVpnInstaller) {
        stopInstallation("OpenVPN's installer " + name + " in the installer's folder failed its check, so nothing has "
                         "been changed. Please close this window and start the installer again: it fetches the file "
                         "anew.");
        return;
    }
    std::vector<std::unique_ptr<platform::CheckedFile>> configFiles;
    for (const common::SuiteFile* configFile : ConfigFiles) {
        const std::string fileName(configFile->name);
        configFiles.push_back(common::HoldAuthentic(services_, localPath(fileName), fileName, digests_));
        if (!configFiles.back()) {
            stopInstallation("The file " + fileName + " in the installer's folder failed its check, so "
                             "nothing has been changed. Please close this window and start the installer again: it "
                             "fetches the file anew.");
            return;
        }
    }
    if (services_.files.exists(StartShortcut)) services_.files.remove(StartShortcut);
    advance(2);
    if (services_.system.isWow64()) removeOldInstallation(true);
    removeOldInstallation(false);
    stage_ = OldRemoved;
    const RunOutcome installed = runAndWait(openVpnInstaller->path());
    openVpnInstaller.reset();
    if (installed == RunOutcome::StillRunning) {
        stopInstallation("The window was closed while OpenVPN's installer was still running: it may still install "
                         "OpenVPN, but nothing has been configured for ZELVO. Please start the installer again once "
                         "it has finished, or open a Support Ticket with ZELVO.");
        return;
    }
    showSlide(CensorImg);
    advance(9);
    // Without config_dir OpenVPN did not install: no file is written at a path made of the key's text.
    if (!common::ReadOwnConfigDir(services_, ConfigDir)) {
        stopInstallation(NotInstalledMessage);
        return;
    }
    stage_ = OpenVpnInstalled;
    writeGuiOptions();
    stage_ = GuiOptionsSet;
    advance(4);
    writeConfigurationFiles(configFiles);
    configFiles.clear();
    advance(4);
    renameShortcut();
    stage_ = ShortcutRenamed;
    offerNocturo();
    if (!keptFolder_.empty()) services_.prompts.info(keptFolderNote());
    fillProgressBar();
}

// A stop: the box, then the bar gives way to a button that closes the tool.
void TForm1::stopInstallation(const std::string& message) {
    services_.prompts.info(message);
    ProgressBar1.hide();
    FinishBtn.setCaption("Close");
    FinishBtn.show();
}

std::string TForm1::progressReport() const {
    const std::vector<std::string> stages = {
        "older versions of OpenVPN removed",
        "OpenVPN installed",
        "OpenVPN GUI options set",
        // Before the new OpenVPN names its folder, the report names none.
        "certificate, key and credentials file put into " + (ConfigDir.empty() ? std::string("OpenVPN's configuration folder") : ConfigDir),
        "configuration " + ConfigNameText.text() + ".ovpn written",
        "desktop shortcut renamed",
    };
    const auto done = stages.begin() + stage_;
    const std::string report = "Done: " + Joined({stages.begin(), done}) + ".\nNot done: " + Joined({done, stages.end()}) + ".";
    return keptFolder_.empty() ? report : report + "\n" + keptFolderNote();
}

bool TForm1::confirmInstallation() {
    const std::string width = services_.system.isWow64() ? "64-bit" : "32-bit";
    return services_.prompts.confirm(width + " versions of OpenVPN will be uninstalled. Continue with installation?");
}

void TForm1::showProgressPage() {
    for (ui::Control* control : std::initializer_list<ui::Control*>{&AccountRadio, &Label1, &ServerList, &Label2, &Label3,
                                                                    &ConfigNameText, &Label4, &Label5, &UserNameText, &Label6,
                                                                    &Label7, &PasswordTxt, &NextBtn, &CancelBtn, &ManualText}) {
        control->hide();
    }
    Panel2.show();
    showSlide(ShhImg);
    ProgressBar1.setRange(0, 100);
    ProgressBar1.setPosition(0);
}

void TForm1::showSlide(ui::Image& slide) {
    if (shownSlide_ != nullptr) shownSlide_->hide();
    slide.show();
    slide.bringToFront();
    slide.repaint();
    shownSlide_ = &slide;
}

void TForm1::advance(int steps) {
    Steps = steps;
    MoveProgressBar();
}

void TForm1::MoveProgressBar() {
    for (int round = 0; round <= Steps; ++round) {
        pauseAtPace(StepPause);
        ProgressBar1.stepIt();
    }
}

void TForm1::pauseAtPace(unsigned milliseconds) { application().pause(milliseconds * pacePercent_ / 100); }

// ---------------------------------------------------------------------------------------------
// Older installations: the 64-bit view's, then the default view's.

// The 64-bit view's installation is cleared away only when its uninstaller is there; the default
// view's folder and GUI key go whether or not.
void TForm1::removeOldInstallation(bool wide64) {
    const common::OpenVpnKeyPlace place = common::OpenVpnKeyPlaceFor(wide64);
    std::string configDir;
    common::ReadOpenVpnValue(services_.registry, place.view, place.readAccess, false, common::ConfigDirValue, configDir);
    const std::string installDir = common::InstallDir(configDir);
    const bool uninstaller = !installDir.empty() && services_.files.exists(installDir + "Uninstall.exe");
    const bool clearAway = uninstaller || !wide64;
    // Looked at before the uninstaller runs: it may take the telling files with it.
    const bool openVpnFolder = !installDir.empty() && clearAway && isOpenVpnFolder(installDir);
    if (uninstaller) {
        if (openVpnFolder) runAndWait(installDir + "Uninstall.exe");
        showSlide(ShoppingImg);
        advance(7);
    }
    if (clearAway) {
        if (openVpnFolder && holdsStartFolder(installDir)) {
            keptFolder_ = WithoutClosingBackslash(installDir);
        } else if (openVpnFolder) {
            services_.files.removeTree(WithoutClosingBackslash(installDir));
        }
        showSlide(FreedomImg);
        advance(7);
        deleteKeyIfPresent(place, OldGuiKey);
        advance(4);
    }
    deleteKeyIfPresent(place, OldOpenVpnKey);
    showSlide(SecurityImg);
    advance(4);
}

// A key that is not there (or cannot be opened to read) is left alone.
void TForm1::deleteKeyIfPresent(const common::OpenVpnKeyPlace& place, const std::string& key) {
    if (services_.registry.openKey(place.view, key, place.readAccess, false)) services_.registry.deleteKey(place.view, key);
}

// The folder comes from a registry value and is deleted with administrator rights and no recycle
// bin: only an OpenVPN installation goes, never a drive, the Windows folder, a Program Files
// folder, a profile or another shell folder itself.
bool TForm1::isOpenVpnFolder(const std::string& folder) {
    const std::string path = WithoutClosingBackslash(folder);
    if (IsDriveRoot(path)) return false;
    for (const std::string& kept : services_.system.protectedFolders()) {
        if (common::EqualsIgnoringAsciiCase(path, WithoutClosingBackslash(kept))) return false;
    }
    return services_.files.exists(common::JoinPath(path, "bin\\openvpn.exe")) ||
           services_.files.exists(common::JoinPath(path, "Uninstall.exe")) ||
           common::Contains(services_.system.upper(LastName(path)), "OPENVPN");
}

// The start folder holds the user's files and the installer's own (the Nocturo files among them):
// the folder it lies in, at any depth and under any spelling, is never deleted.
bool TForm1::holdsStartFolder(const std::string& folder) {
    const std::string target = WithoutClosingBackslash(folder);
    std::string inner = WithoutClosingBackslash(StartFolder);
    for (;;) {
        if (common::EqualsIgnoringAsciiCase(inner, target) || services_.files.sameEntry(inner, target)) return true;
        const auto cut = inner.find_last_of('\\');
        if (cut == std::string::npos || inner.size() <= 3) return false;
        inner = WithoutClosingBackslash(inner.substr(0, cut + 1));
    }
}

std::string TForm1::keptFolderNote() const {
    return "The folder of the older OpenVPN, " + keptFolder_ +
           ", was not deleted: the installer was started from a folder inside it, and your files there were kept.";
}

// A program that cannot be started is passed over, and its outcome is not looked at.
TForm1::RunOutcome TForm1::runAndWait(const std::string& program) {
    std::unique_ptr<platform::Process> process = services_.shell.start(program, " /S", platform::ShowMode::Normal);
    if (!process) {
        services_.system.trace("Could not start " + program);
        return RunOutcome::NotStarted;
    }
    // A wait ended by closing the window leaves the program running.
    return application().waitFor(*process) || process->wait(0) ? RunOutcome::Ended : RunOutcome::StillRunning;
}

// ---------------------------------------------------------------------------------------------
// The new installation.

void TForm1::writeGuiOptions() {
    writeGuiOption("allow_password");
    advance(8);
    writeGuiOption("allow_proxy");
    showSlide(SkyImg);
    advance(8);
}

void TForm1::writeGuiOption(const std::string& name) {
    const common::OpenVpnKeyPlace place = common::OpenVpnKeyPlaceFor(services_.system.isWow64());
    auto key = services_.registry.openKey(place.view, GuiKey, place.writeAccess, true);
    if (!key) throw platform::RegistryError("Could not open or create HKEY_LOCAL_MACHINE" + GuiKey, 5);
    key->writeString(name, "0");
}

// The copies are made from the held files: the bytes checked are the bytes OpenVPN reads. A copy
// never replaces a file already there: an earlier certificate or key in OpenVPN's own folder stays.
// The template's copy is built from and then deleted, so a file already under its name (the
// user's own configuration called "sample", say) stops the installation instead of becoming the
// configuration and being lost. A folder that cannot be written is reported, with the system's
// reason, by the writes that follow.
void TForm1::writeConfigurationFiles(const std::vector<std::unique_ptr<platform::CheckedFile>>& held) {
    for (std::size_t i = 0; i < held.size(); ++i) {
        const std::string name(ConfigFiles[i]->name);
        const std::string target = common::ConfigPath(ConfigDir, name);
        if (!held[i]->copyTo(target) && ConfigFiles[i] == &common::TemplateFile && services_.files.exists(target)) {
            throw platform::IoError(target + " was already there, so the checked " + name +
                                        " was not copied over it, and that file was left as it is. Please move it "
                                        "elsewhere, then start the installer again.",
                                    FileExists);
        }
    }
    common::WriteCredentialsFile(services_.files, ConfigDir, UserNameText.text(), PasswordTxt.text());
    stage_ = ConfigFilesWritten;
    ServerAddr = manualEntry_ ? ManualText.text() : common::LookupAddress(ServerLines, ServerList.text());
    buildConfiguration();
    stage_ = ConfigurationWritten;
}

// The template with every remote line pointing at the chosen server, under the configuration's
// name. The configuration is written whole in place of an earlier one of that name before the
// template goes, so a failure never leaves neither.
void TForm1::buildConfiguration() {
    const std::string templatePath = common::ConfigPath(ConfigDir, std::string(common::TemplateFile.name));
    std::optional<std::vector<std::string>> read = common::ReadConfigLines(services_, templatePath);
    if (!read) {
        services_.files.remove(templatePath);
        throw platform::IoError("the configuration template is not a plain text file (it may have been saved as "
                                "Unicode), so it was not used.",
                                InvalidData);
    }
    std::vector<std::string>& lines = *read;
    // These are the lines the configuration is made of, in a folder only administrators can
    // change: whatever replaced the template in the start folder since its check is caught here.
    if (const std::optional<std::string> directive = common::CodeDirective(lines)) {
        services_.files.remove(templatePath);
        throw platform::IoError("the configuration template holds \"" + *directive +
                                    "\", which OpenVPN's service would act on with system rights, so it was not used.",
                                InvalidData);
    }
    for (std::string& line : lines) {
        if (common::IsRemoteLine(line)) line = common::RemoteLine(ServerAddr, std::string(common::InstalledPort));
    }
    services_.files.writeLines(common::ConfigPath(ConfigDir, ConfigNameText.text() + ".ovpn"), lines);
    services_.files.remove(templatePath);
}

void TForm1::renameShortcut() {
    showSlide(TunnelImg);
    if (services_.files.exists(GuiShortcut)) services_.files.rename(GuiShortcut, StartShortcut);
}

void TForm1::offerNocturo() {
    if (services_.prompts.confirm("Do you wish to install the files required for ZELVO Nocturo?")) {
        const std::string binDir = common::BinDir(ConfigDir);
        switch (common::PutNocturoInPlace(services_, StartFolder, binDir, digests_)) {
            case common::NocturoActivation::Activated:
                return;
            case common::NocturoActivation::NotGenuine:
                services_.prompts.info(NocturoNotCheckedMessage);
                break;
            case common::NocturoActivation::NotReplaced:
                services_.prompts.info("The files required for ZELVO Nocturo could not be installed: a file in " +
                                       binDir + " is in use. OpenVPN's own files were left as they were, and "
                                       "OpenVPN is installed and ready without them.");
                break;
            case common::NocturoActivation::LeftMixed:
                services_.prompts.info("The files required for ZELVO Nocturo could not be installed, and some of "
                                       "OpenVPN's own files in " + binDir + " could not be put back, so OpenVPN may "
                                       "not work. " + CloseAndRetry);
                break;
        }
    }
    // Declined, or the files are not in place: the new OpenVPN runs without them, and a marker
    // from an earlier run must not say otherwise.
    const std::string marker = localPath(std::string(common::NocturoMarkerFile.name));
    if (services_.files.exists(marker)) services_.files.remove(marker);
}

// The rest of the bar at a faster pace, then the Finish button in its place.
void TForm1::fillProgressBar() {
    for (int value = ProgressBar1.position(); value <= ProgressBar1.max(); ++value) {
        pauseAtPace(FillPause);
        ProgressBar1.stepIt();
    }
    ProgressBar1.hide();
    FinishBtn.show();
}

void TForm1::FinishBtnClick() { close(); }

}  // namespace installer
