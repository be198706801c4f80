#pragma once
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/openvpn.h"
#include "installer/provisioning.h"
#include "platform/services.h"
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/progress_window.h"
#include "zelvo_settings.h"

namespace installer {

// The installation wizard: the details page, and the progress page that covers it once the
// installation runs. form.cpp holds the design, start-up (files and server list) and the details
// page with NextBtnClick's checks; installation.cpp runInstallation, the sequence it runs and the
// progress page's handlers.
class TForm1 : public ui::Form {
public:
    // `digests`: the SHA-256 of every file the installer fetches that the settings vouch for.
    // `pacePercent`: the pauses of the progress page as a percentage of the product's pace.
    TForm1(ui::Application& application, platform::Services& services,
           std::span<const settings::Digest> digests = settings::Digests,
           unsigned pacePercent = settings::InstallerPace);

    // A name from the original design that says nothing carries a note of what the control is.
    ui::Image Image1{*this, "Image1"};  // the logo
    ui::Label Label8{*this, "Label8"};  // the title
    ui::Image Image2{*this, "Image2"};  // the help mark
    ui::Panel Panel1{*this, "Panel1"};  // the frame of AccountRadio and ManualText
    ui::RadioGroup AccountRadio{Panel1, "AccountRadio"};
    ui::Label Label1{Panel1, "Label1"};  // their caption
    ui::Edit ManualText{Panel1, "ManualText"};
    ui::ComboBox ServerList{*this, "ServerList"};
    // Never shown: Label1 sits in Panel1 and ServerList on the form, so the box takes its name for
    // a screen reader from this label, which stands right above it.
    ui::Label ServerListName{*this, "ServerListName"};
    ui::Label Label3{*this, "Label3"};  // the caption over ConfigNameText
    ui::Label Label2{*this, "Label2"};  // the hint below it
    ui::Edit ConfigNameText{*this, "ConfigNameText"};
    ui::Label Label4{*this, "Label4"};  // the caption over UserNameText
    ui::Label Label5{*this, "Label5"};  // "(Case sensitive)" below it
    ui::Edit UserNameText{*this, "UserNameText"};
    ui::Label Label6{*this, "Label6"};  // the caption over PasswordTxt
    ui::Label Label7{*this, "Label7"};  // "(Case sensitive)" below it
    ui::Edit PasswordTxt{*this, "PasswordTxt"};
    ui::Button NextBtn{*this, "NextBtn"};
    ui::Button CancelBtn{*this, "CancelBtn"};

    // The progress page.
    ui::Panel Panel2{*this, "Panel2"};  // the frame of the slides, the bar and FinishBtn
    ui::Image TunnelImg{Panel2, "TunnelImg"};
    ui::Image ShhImg{Panel2, "ShhImg"};
    ui::Image FreedomImg{Panel2, "FreedomImg"};
    ui::Image ShoppingImg{Panel2, "ShoppingImg"};
    ui::Image SecurityImg{Panel2, "SecurityImg"};
    ui::Image CensorImg{Panel2, "CensorImg"};
    ui::Image SkyImg{Panel2, "SkyImg"};
    ui::ProgressBar ProgressBar1{Panel2, "ProgressBar1"};  // the installation's progress
    ui::Button FinishBtn{Panel2, "FinishBtn"};

    // Shown while a slow start-up download runs; its Cancel ends the installer (on the server list:
    // no list, so manual entry).
    ui::ProgressWindow DownloadProgress{application(), "Downloading updated files"};

    void FormCreate();
    void LoadServerArray(const std::optional<std::string>& list);
    void PopulateServerList();
    void NextBtnClick();
    void AccountRadioClick();
    void CancelBtnClick();
    void Image1Click();
    void Image2Click();

    // The second stage of the Next click, once the details have passed every check.
    void runInstallation();
    // Advances ProgressBar1 by Steps + 1 steps, one a second at the product's pace.
    void MoveProgressBar();
    void FinishBtnClick();

    std::string StartFolder;
    // The lines of the server list, as read.
    std::vector<std::string> ServerLines;
    // Set by the installation before each MoveProgressBar.
    int Steps = 0;
    // OpenVPN's configuration folder once the new OpenVPN is installed, and the address that goes
    // into the configuration.
    std::string ConfigDir;
    std::string ServerAddr;

private:
    void designWindow();
    void designProgressPage();

    std::string installerName() const;
    std::string localPath(const std::string& name) const;
    void fetchServerList();
    void enterManualEntryMode();

    bool serverChosen();
    bool detailsPresent();
    bool fitsAnsiFile(ui::Edit& field, std::string_view fieldName);
    bool configNameUsable();
    std::vector<std::string> likelyConfigFolders();
    bool manualAddressUsable();

    // The installation (installation.cpp).
    bool confirmInstallation();
    void showProgressPage();
    void showSlide(ui::Image& slide);
    void advance(int steps);
    void pauseAtPace(unsigned milliseconds);
    void removeOldInstallation(bool wide64);
    bool isOpenVpnFolder(const std::string& folder);
    bool holdsStartFolder(const std::string& folder);
    std::string keptFolderNote() const;
    void deleteKeyIfPresent(const common::OpenVpnKeyPlace& place, const std::string& key);
    enum class RunOutcome { Ended, NotStarted, StillRunning };
    RunOutcome runAndWait(const std::string& program);
    void runSequence();
    void stopInstallation(const std::string& message);
    std::string progressReport() const;
    void writeGuiOptions();
    void writeGuiOption(const std::string& name);
    void writeConfigurationFiles(const std::vector<std::unique_ptr<platform::CheckedFile>>& held);
    void buildConfiguration();
    void renameShortcut();
    void offerNocturo();
    void fillProgressBar();

    platform::Services& services_;
    std::span<const settings::Digest> digests_;
    unsigned pacePercent_;
    // The files start-up provides (provisioning.cpp).
    Provisioning provisioning_;
    // Set once no server list arrived: the details page takes a typed address instead.
    bool manualEntry_ = false;
    ui::Image* shownSlide_ = nullptr;
    // How far the installation sequence has come (installation.cpp).
    int stage_ = 0;
    // An older installation's folder left in place because the start folder lies inside it.
    std::string keptFolder_;
};

}  // namespace installer
