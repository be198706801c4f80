#include "installer/form.h"

#include "common/account_names.h"
#include "common/address.h"
#include "common/ansi_text.h"
#include "common/nocturo.h"
#include "common/openvpn.h"
#include "common/paths.h"
#include "common/server_list.h"
#include "common/suite_files.h"
#include "common/text.h"
#include "common/web.h"

namespace installer {

namespace {

const std::string DownloadProblem =
    "Unable to download required files. Please re-install Vantigo from our website then try again.";

constexpr std::string_view ConfigExtension = ".ovpn";

const std::string NotAFileName =
    "The configuration name cannot be used as a file name. Please leave out \\ / : * ? \" < > | "
    "and do not use a name Windows reserves, such as CON or NUL.";
const std::string NameTooLong =
    "The configuration name is too long to be used as a file name in OpenVPN's configuration folder. "
    "Please enter a shorter name.";
const std::string NotAnAddress =
    "The server address is not an IP address or a host name. Please enter only the address, such as "
    "198.51.100.7 or vpn.example.com, without a port or http://.";

// The folder a standard installation of OpenVPN keeps its configurations in, in its longest form
// (the 32-bit program folder of 64-bit Windows).
const std::string StandardConfigFolder = "C:\\Program Files (x86)\\OpenVPN\\config";

// A name typed with the extension gets it once, not twice.
std::string WithoutConfigExtension(const std::string& name) {
    if (name.size() < ConfigExtension.size()) return name;
    const std::size_t at = name.size() - ConfigExtension.size();
    return common::EqualsIgnoringAsciiCase(std::string_view(name).substr(at), ConfigExtension) ? name.substr(0, at) : name;
}

ui::Font Italic(int height) { return ui::Font{.name = "Tahoma", .height = height, .italic = true}; }

void DesignLabel(ui::Label& label, const std::string& caption, int left, int top, int width, int height, const ui::Font& font) {
    label.setCaption(caption);
    label.setBounds(left, top, width, height);
    label.setFont(font);
}

void DesignEdit(ui::Edit& edit, int left, int top) {
    edit.setBounds(left, top, 155, 24);
    edit.setFont(ui::Font{.height = -13});
}

}  // namespace

TForm1::TForm1(ui::Application& application, platform::Services& services, std::span<const settings::Digest> digests,
               unsigned pacePercent)
    : ui::Form(application),
      services_(services),
      digests_(digests),
      pacePercent_(pacePercent),
      provisioning_(services, digests, common::ObserverOf(DownloadProgress)) {
    designWindow();
    designProgressPage();
    onCreate = [this] { FormCreate(); };
}

void TForm1::designWindow() {
    setCaption("ZELVO OpenVPN Installer");
    setClientSize(522, 389);
    setColor(ui::clWhite);
    setFont(ui::Font{.height = -11});
    setBorderIcons({.systemMenu = true, .minimize = false, .maximize = false});
    setBorderStyle(ui::BorderStyle::Sizeable);
    setPosition(ui::FormPosition::Default);

    Image1.setBounds(24, 20, 89, 89);
    Image1.setPicture("LOGO");
    Image1.onClick = [this] { Image1Click(); };
    DesignLabel(Label8, "OpenVPN setup", 138, 20, 274, 42,
                ui::Font{.name = "Tahoma", .height = -35, .bold = true, .color = ui::clGray});
    Image2.setBounds(481, 8, 33, 33);
    Image2.setPicture("HELP");
    Image2.setShowHint(true);
    Image2.onClick = [this] { Image2Click(); };

    Panel1.setBounds(24, 115, 297, 145);
    AccountRadio.setBounds(0, 16, 265, 41);
    AccountRadio.setCaption("Account Type");
    AccountRadio.setItems({"Shared Dynamic IP", "Dedicated Unique IP"});
    AccountRadio.setColumns(2);
    AccountRadio.setItemIndex(0);
    AccountRadio.onClick = [this] { AccountRadioClick(); };
    DesignLabel(Label1, "Please choose your required server", 0, 72, 170, 13, ui::Font{.height = -11});
    ManualText.setBounds(0, 88, 153, 24);
    ManualText.setFont(ui::Font{.height = -13});
    ManualText.hide();

    // A child of the form lying where ManualText sits, so manual entry swaps one for the other.
    ServerList.setBounds(24, 206, 225, 24);
    ServerList.setStyle(ui::ComboStyle::DropDownList);
    ServerList.setFont(ui::Font{.height = -13});
    ServerList.setDropDownCount(20);
    DesignLabel(ServerListName, Label1.caption(), 24, 206, 170, 13, Label1.font());
    ServerListName.hide();

    DesignLabel(Label3, "Please enter configuration name", 323, 84, 185, 16, ui::Font{.height = -13});
    DesignLabel(Label2, "Whatever you like (eg ZELVO-1)", 323, 101, 155, 13, Italic(-11));
    DesignEdit(ConfigNameText, 323, 120);
    ConfigNameText.setText("ZELVO-1");
    DesignLabel(Label4, "ZELVO Username", 323, 158, 100, 16, ui::Font{.height = -13});
    DesignLabel(Label5, "(Case sensitive)", 323, 175, 77, 13, Italic(-11));
    DesignEdit(UserNameText, 323, 194);
    DesignLabel(Label6, "ZELVO Password", 323, 240, 97, 16, ui::Font{.height = -13});
    DesignLabel(Label7, "(Case sensitive)", 323, 257, 77, 13, Italic(-11));
    DesignEdit(PasswordTxt, 323, 276);
    PasswordTxt.setPasswordChar('*');

    NextBtn.setBounds(427, 325, 75, 25);
    NextBtn.setCaption("Next");
    NextBtn.onClick = [this] { NextBtnClick(); };
    CancelBtn.setBounds(427, 356, 75, 25);
    CancelBtn.setCaption("Cancel");
    CancelBtn.onClick = [this] { CancelBtnClick(); };

    // A screen reader names each box by its label.
    Label1.setFocusControl(&ManualText);
    ServerListName.setFocusControl(&ServerList);
    Label3.setFocusControl(&ConfigNameText);
    Label4.setFocusControl(&UserNameText);
    Label6.setFocusControl(&PasswordTxt);

    AccountRadio.setTabOrder(0);
    ManualText.setTabOrder(1);
    Panel1.setTabOrder(0);
    ConfigNameText.setTabOrder(1);
    UserNameText.setTabOrder(2);
    PasswordTxt.setTabOrder(3);
    CancelBtn.setTabOrder(4);
    NextBtn.setTabOrder(5);
    Panel2.setTabOrder(6);
    ServerList.setTabOrder(7);
}

void TForm1::designProgressPage() {
    // Deep enough for FinishBtn (225 + 25): a pixel less would cut its bottom edge.
    Panel2.setBounds(31, 120, 471, 250);
    Panel2.hide();
    // The slides lie on top of each other, in the order the installation shows them.
    struct Slide {
        ui::Image& image;
        const char* picture;
        int left, top, width;
    };
    const Slide slides[] = {
        {TunnelImg, "SLIDE7", 1, 8, 472},   {ShhImg, "SLIDE1", 0, 7, 473},      {FreedomImg, "SLIDE3", 0, 8, 473},
        {ShoppingImg, "SLIDE2", 0, 8, 473}, {SecurityImg, "SLIDE4", 0, 8, 473}, {CensorImg, "SLIDE5", 0, 8, 473},
        {SkyImg, "SLIDE6", 0, 8, 473},
    };
    for (const Slide& slide : slides) {
        slide.image.setBounds(slide.left, slide.top, slide.width, 161);
        slide.image.setPicture(slide.picture);
        slide.image.hide();
    }
    ProgressBar1.setBounds(0, 186, 465, 17);
    ProgressBar1.setStep(1);
    FinishBtn.setBounds(396, 225, 75, 25);
    FinishBtn.setCaption("Finish");
    FinishBtn.hide();
    FinishBtn.onClick = [this] { FinishBtnClick(); };
}

// ---------------------------------------------------------------------------------------------
// Start-up: every file the installation needs lies in StartFolder, then the server list.

void TForm1::FormCreate() {
    StartFolder = services_.system.currentDirectory();
    application().setHintHidePause(20000);
    Image2.setHint(common::SupportTicketHint());

    provisioning_.survey(StartFolder);
    if (provisioning_.updatesNeeded()) {
        if (!provisioning_.probeMirrors()) {
            services_.prompts.info(DownloadProblem);
            application().terminate();
            return;
        }
        if (!services_.prompts.confirm("We need to download some updated files. Continue?")) {
            application().terminate();
            return;
        }
        if (!provisioning_.downloadUpdates()) {
            // Cancelling a download ends the installer as declining the question does.
            if (!DownloadProgress.cancelled()) services_.prompts.info(DownloadProblem);
            application().terminate();
            return;
        }
    }
    fetchServerList();
}

std::string TForm1::installerName() const { return std::string(common::OpenVpnPackageName(services_.system.isWow64())); }

std::string TForm1::localPath(const std::string& name) const { return common::JoinPath(StartFolder, name); }

// The list is taken from the first mirror whose list gives the server box a first entry that is
// not blank. A list that did not arrive whole, or was cancelled, counts as no list; once
// cancelled, every later mirror's is too.
void TForm1::fetchServerList() {
    for (std::size_t mirror : provisioning_.serverListMirrors()) {
        LoadServerArray(provisioning_.serverList(mirror));
        PopulateServerList();
        if (!ServerList.items().empty() && !common::Trim(ServerList.items().front()).empty()) return;
    }
    enterManualEntryMode();
}

void TForm1::enterManualEntryMode() {
    manualEntry_ = true;
    Label1.setCaption("Please enter the IP of your required server");
    AccountRadio.hide();
    ManualText.show();
    ServerList.hide();
    ManualText.setTabOrder(0);
}

void TForm1::LoadServerArray(const std::optional<std::string>& list) {
    ServerLines = common::LoadServerArray(services_, list);
}

void TForm1::PopulateServerList() { ServerList.setItems(common::ServerEntries(ServerLines, AccountRadio.itemIndex() != 0)); }

// ---------------------------------------------------------------------------------------------
// The details page.

void TForm1::AccountRadioClick() { PopulateServerList(); }

void TForm1::NextBtnClick() {
    platform::Prompts& prompts = services_.prompts;

    if (!serverChosen() || !detailsPresent()) return;

    const common::AccountHint hint = common::AccountTypeHint(UserNameText.text(), ServerList.text());
    if (hint != common::AccountHint::None && prompts.confirm(common::AccountHintQuestion(hint))) return;

    ConfigNameText.setText(WithoutConfigExtension(common::RemoveBlanks(ConfigNameText.text())));
    UserNameText.setText(common::RemoveBlanks(UserNameText.text()));
    PasswordTxt.setText(common::RemoveBlanks(PasswordTxt.text()));

    if (!configNameUsable()) return;

    if (common::Contains(UserNameText.text(), "@") && prompts.confirm(common::EmailAddressQuestion)) {
        UserNameText.setFocus();
        return;
    }
    if (!common::IsStandardUserName(services_.system, UserNameText.text()) &&
        prompts.confirm(common::NonStandardNameQuestion)) {
        UserNameText.setFocus();
        return;
    }
    UserNameText.setText(common::NormaliseUserNameCase(services_.system, UserNameText.text()));

    if (!fitsAnsiFile(UserNameText, "ZELVO username") || !fitsAnsiFile(PasswordTxt, "ZELVO password")) return;
    if (manualEntry_ && (!fitsAnsiFile(ManualText, "server address") || !manualAddressUsable())) return;

    // Anyone can write to the start folder: the template may have changed since start-up.
    if (!provisioning_.templateStillUsable()) {
        prompts.info(DownloadProblem);
        close();
        return;
    }

    runInstallation();
}

// The name becomes a file in OpenVPN's configuration folder, written with administrator rights:
// never one Windows would take for something else, never the template's own (the template is
// written over, then deleted), and never one too long to be made there. The folder is known only
// once the new OpenVPN is installed, so the name must fit the standard folder and the one the
// present installation uses.
bool TForm1::configNameUsable() {
    const std::string name = ConfigNameText.text();
    const std::string fileName = name + std::string(ConfigExtension);
    std::string message;
    if (!common::IsPlainFileName(name) || common::EqualsIgnoringAsciiCase(fileName, common::TemplateFile.name)) {
        message = NotAFileName;
    } else {
        for (const std::string& folder : likelyConfigFolders()) {
            if (!common::FitsInFolder(folder, fileName)) message = NameTooLong;
        }
    }
    if (message.empty()) return true;
    services_.prompts.info(message);
    ConfigNameText.setFocus();
    return false;
}

std::vector<std::string> TForm1::likelyConfigFolders() {
    std::vector<std::string> folders = {StandardConfigFolder};
    std::vector<platform::RegistryView> views = {platform::RegistryView::Default};
    if (services_.system.isWow64()) views.push_back(platform::RegistryView::Wide64);
    for (platform::RegistryView view : views) {
        std::string folder;
        if (common::ReadConfigDirIn(services_.registry, view, platform::RegistryAccess::Read, folder)) {
            folders.push_back(folder);
        }
    }
    return folders;
}

// The address goes into the configuration's remote line as one word, followed by the port.
bool TForm1::manualAddressUsable() {
    if (common::IsServerAddress(common::Trim(ManualText.text()))) return true;
    services_.prompts.info(NotAnAddress);
    ManualText.setFocus();
    return false;
}

// In manual entry mode the typed address, otherwise a chosen server.
bool TForm1::serverChosen() {
    if (manualEntry_) {
        if (!common::Trim(ManualText.text()).empty()) return true;
        services_.prompts.info("Please enter the IP address of the server to connect to.");
        ManualText.setFocus();
        return false;
    }
    if (!common::Trim(ServerList.text()).empty()) return true;
    services_.prompts.info("Please choose a server to connect to.");
    ServerList.setFocus();
    return false;
}

// The first empty box, if any, is named and gets the focus.
bool TForm1::detailsPresent() {
    struct Required {
        ui::Edit& box;
        const char* message;
    };
    const Required required[] = {
        {ConfigNameText, "Please enter a name for this configuration."},
        {UserNameText, "Please enter your ZELVO username."},
        {PasswordTxt, "Please enter your ZELVO password."},
    };
    for (const Required& r : required) {
        if (!common::Trim(r.box.text()).empty()) continue;
        services_.prompts.info(r.message);
        r.box.setFocus();
        return false;
    }
    return true;
}

// The credentials file and the configuration are in the ANSI code page: a character it cannot
// hold would be saved as another one, and the login or the connection would fail with no word why.
bool TForm1::fitsAnsiFile(ui::Edit& field, std::string_view fieldName) {
    if (common::FitsAnsiFile(services_, field.text(), fieldName)) return true;
    field.setFocus();
    return false;
}

void TForm1::CancelBtnClick() { close(); }

void TForm1::Image1Click() { common::OpenWebPage(services_, std::string(settings::HomePage), handle()); }

void TForm1::Image2Click() { common::OpenWebPage(services_, common::SupportTicketPage(), handle()); }

}  // namespace installer
