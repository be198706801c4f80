#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services.h"
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace credentials {

// The box for a credentials file that is not text in the file's code page (saved as Unicode).
std::string NotTextMessage(const std::string& path);

// The window that shows and rewrites the user name and password OpenVPN logs in with. Every
// handler is in form.cpp.
class TForm1 : public ui::Form {
public:
    TForm1(ui::Application& application, platform::Services& services);

    // A name from the original design that says nothing carries a note of what the control is.
    ui::Label Label1{*this, "Label1"};  // the note at the top, line 1
    ui::Label Label2{*this, "Label2"};  // line 2
    ui::Label Label7{*this, "Label7"};  // line 3
    ui::Label Label3{*this, "Label3"};  // line 4
    ui::Label Label6{*this, "Label6"};  // the link to the client panel
    ui::Label Label5{*this, "Label5"};  // the caption over UsernameText
    ui::Label Label4{*this, "Label4"};  // the caption over PasswordText
    ui::Image Image1{*this, "Image1"};  // the logo
    ui::Edit UsernameText{*this, "UsernameText"};
    ui::Edit PasswordText{*this, "PasswordText"};
    ui::Button ApplyBtn{*this, "ApplyBtn"};
    ui::Button CancelBtn{*this, "CancelBtn"};

    void FormCreate();
    void ApplyBtnClick();
    void CancelBtnClick();
    void Label6Click();

    // OpenVPN's configuration folder, which holds the credentials file.
    std::string ConfigDir;

private:
    // The credentials file's lines when it reads as text; otherwise NotTextMessage shows. Throws
    // platform::IoError when it cannot be read.
    std::optional<std::vector<std::string>> readCredentials();
    bool fitsAnsiFile(ui::Edit& field, std::string_view fieldName);
    platform::Services& services_;
};

}  // namespace credentials
