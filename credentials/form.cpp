#include "credentials/form.h"

#include <vector>

#include "common/account_names.h"
#include "common/ansi_text.h"
#include "common/config_files.h"
#include "common/openvpn.h"
#include "common/text.h"
#include "common/web.h"

namespace credentials {

namespace {

void DesignLabel(ui::Label& label, const std::string& caption, int left, int top, int width, int height, int fontHeight) {
    label.setCaption(caption);
    label.setBounds(left, top, width, height);
    label.setFont(ui::Font{.height = fontHeight});
}

}  // namespace

std::string NotTextMessage(const std::string& path) {
    return "The credentials file " + path +
           " is not a plain text file (it may have been saved as Unicode), so it was neither shown nor changed. "
           "Please save it as ANSI text, or delete it so that Apply writes it anew, then try again.";
}

TForm1::TForm1(ui::Application& application, platform::Services& services)
    : ui::Form(application), services_(services) {
    setCaption("ZELVO OpenVPN username/password");
    setClientSize(351, 245);
    setPosition(ui::FormPosition::ScreenCenter);
    setColor(ui::clWhite);
    setBorderStyle(ui::BorderStyle::Sizeable);
    setBorderIcons({.systemMenu = true, .minimize = false, .maximize = false});
    setFont(ui::Font{.height = -11});

    DesignLabel(Label1, "Please note: The OpenVPN username/password", 8, 15, 338, 19, -16);
    DesignLabel(Label2, " must be identical to your official ZELVO", 2, 40, 287, 19, -16);
    DesignLabel(Label7, "username/password. You can change your ", 8, 65, 306, 19, -16);
    DesignLabel(Label3, "ZELVO password in the Client CP:", 8, 90, 242, 19, -16);
    DesignLabel(Label6, "Click here.", 256, 93, 60, 16, -13);
    Label6.setFont(ui::Font{.height = -13, .color = ui::clNavy});
    Label6.setColor(ui::clWhite);
    Label6.onClick = [this] { Label6Click(); };
    DesignLabel(Label5, "ZELVO Username", 8, 132, 100, 16, -13);
    DesignLabel(Label4, "ZELVO Password", 8, 184, 97, 16, -13);

    Image1.setPicture("LOGO");
    Image1.setBounds(158, 132, 84, 85);

    UsernameText.setBounds(8, 151, 129, 27);
    UsernameText.setFont(ui::Font{.height = -16});
    PasswordText.setBounds(8, 200, 161, 27);
    PasswordText.setFont(ui::Font{.height = -16});
    PasswordText.setPasswordChar('*');

    ApplyBtn.setCaption("Apply");
    ApplyBtn.setBounds(268, 179, 75, 25);
    ApplyBtn.setFont(ui::Font{.height = -16});
    ApplyBtn.onClick = [this] { ApplyBtnClick(); };
    CancelBtn.setCaption("Cancel");
    CancelBtn.setBounds(268, 210, 75, 25);
    CancelBtn.setFont(ui::Font{.height = -16});
    CancelBtn.onClick = [this] { CancelBtnClick(); };

    // A screen reader names each box by its label.
    Label5.setFocusControl(&UsernameText);
    Label4.setFocusControl(&PasswordText);

    PasswordText.setTabOrder(0);
    ApplyBtn.setTabOrder(1);
    UsernameText.setTabOrder(2);
    CancelBtn.setTabOrder(3);

    onCreate = [this] { FormCreate(); };
}

void TForm1::FormCreate() {
    if (!common::ReadConfigDir(services_, ConfigDir)) {
        application().terminate();
        return;
    }
    // A missing or unreadable file raises here: the error box shows, and the window opens empty.
    const std::optional<std::vector<std::string>> lines = readCredentials();
    if (!lines) return;
    UsernameText.setText(lines->size() > 0 ? (*lines)[0] : std::string());
    PasswordText.setText(lines->size() > 1 ? (*lines)[1] : std::string());
}

void TForm1::ApplyBtnClick() {
    platform::Prompts& prompts = services_.prompts;

    UsernameText.setText(common::Trim(UsernameText.text()));
    PasswordText.setText(common::Trim(PasswordText.text()));
    bool refused = false;
    if (UsernameText.text().empty()) {
        prompts.info("Please enter your ZELVO username.");
        UsernameText.setFocus();
        refused = true;
    }
    if (PasswordText.text().empty()) {
        prompts.info("Please enter your ZELVO password.");
        PasswordText.setFocus();
        refused = true;
    }
    if (refused) return;

    UsernameText.setText(common::RemoveBlanks(UsernameText.text()));
    PasswordText.setText(common::RemoveBlanks(PasswordText.text()));

    if (common::Contains(UsernameText.text(), "@") && prompts.confirm(common::EmailAddressQuestion)) {
        UsernameText.setFocus();
        return;
    }
    if (!common::IsStandardUserName(services_.system, UsernameText.text()) &&
        !prompts.confirm("This is not a standard ZELVO username, are you sure you want to save it?")) {
        UsernameText.setFocus();
        return;
    }
    UsernameText.setText(common::NormaliseUserNameCase(services_.system, UsernameText.text()));
    if (!fitsAnsiFile(UsernameText, "ZELVO username") || !fitsAnsiFile(PasswordText, "ZELVO password")) return;

    // Only a file that is not there yet, or that reads as text, is written over: the fields show
    // nothing of one that does not, and the user would lose what it holds unseen. One that cannot be
    // read raises here, and nothing is written.
    if (services_.files.exists(common::CredentialsPath(ConfigDir)) && !readCredentials()) return;
    common::WriteCredentialsFile(services_.files, ConfigDir, UsernameText.text(), PasswordText.text());
    close();
}

std::optional<std::vector<std::string>> TForm1::readCredentials() {
    const std::string path = common::CredentialsPath(ConfigDir);
    const std::optional<std::vector<std::string>> read = common::ReadConfigLines(services_, path);
    if (!read) {
        services_.prompts.info(NotTextMessage(path));
        return std::nullopt;
    }
    // A lone CR ends a line too (old editors save so): the fields show the name and the password
    // apart, and Apply writes them back with Windows line ends, instead of one field holding both.
    std::vector<std::string> lines;
    for (const std::string& line : *read) {
        if (line.empty()) lines.push_back(line);
        for (std::string& part : common::SplitLines(line)) lines.push_back(std::move(part));
    }
    return lines;
}

// A character the file's code page cannot hold would be saved as another one, and the login would
// fail with no word why.
bool TForm1::fitsAnsiFile(ui::Edit& field, std::string_view fieldName) {
    if (common::FitsAnsiFile(services_, field.text(), fieldName)) return true;
    field.setFocus();
    return false;
}

void TForm1::CancelBtnClick() { close(); }

void TForm1::Label6Click() { common::OpenWebPage(services_, common::ClientPanelPage(), handle()); }

}  // namespace credentials
