#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/download.h"
#include "platform/services.h"
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/progress_window.h"

namespace switcher {

// Moves the chosen configurations to another server of the provider's list: a page to tick the
// configurations, then a page that shows their current servers and takes the new one.
// Every handler is in form.cpp; the naming of a remote line's server and its move to another are
// in servers.cpp.
class TForm1 : public ui::Form {
public:
    TForm1(ui::Application& application, platform::Services& services);

    // A name from the original design that says nothing carries a note of what the control is.
    ui::Image Image1{*this, "Image1"};  // the logo
    ui::Label Label1{*this, "Label1"};  // the title
    ui::Label ConfigListLabel{*this, "ConfigListLabel"};
    ui::Image Image2{*this, "Image2"};  // the help mark
    ui::Button ExitBtn{*this, "ExitBtn"};
    ui::Button NextBtn{*this, "NextBtn"};
    ui::ComboBox ServerList{*this, "ServerList"};
    ui::Button ApplyBtn{*this, "ApplyBtn"};
    ui::Panel Panel1{*this, "Panel1"};  // the frame of the server page
    ui::Label Label2{Panel1, "Label2"};  // its caption over the current servers
    ui::RadioGroup AccountRadio{Panel1, "AccountRadio"};

    // Shown while a slow server list arrives; its Cancel leaves the switcher without a list.
    ui::ProgressWindow DownloadProgress{application(), "Downloading the server list"};

    // The configuration check boxes, entry i belonging to configuration i.
    std::vector<std::unique_ptr<ui::CheckBox>> CheckBoxArray;

    void FormCreate();
    void LoadConfigArray();
    void LoadServerArray(const std::optional<std::string>& list);
    void PopulateServerList();
    void ChooseConfigs();
    void SaveChoice(ui::CheckBox& sender);
    void NextBtnClick();
    // False, with the page as it was, when a chosen configuration cannot be read.
    bool ShowServerList();
    void AccountRadioClick();
    void FreeCheckArray(std::vector<std::unique_ptr<ui::CheckBox>>& boxes);
    void ExitBtnClick();
    void Image1Click();
    void Image2Click();
    void ApplyBtnClick();
    void UpdateConfig();

    std::string ConfigDir;
    std::string StartFolder;
    std::vector<std::string> ConfigNames;
    std::vector<int> ConfigChosen;
    std::vector<std::string> ServerLines;

    // The label pairs of the server page: a configuration's name, then its current server.
    const std::vector<std::unique_ptr<ui::Label>>& serverLabels() const { return serverLabels_; }

private:
    void growWindow(int by);
    void addServerLabel(const std::string& caption, int top);

    platform::Services& services_;
    std::vector<std::unique_ptr<ui::Label>> serverLabels_;
};

}  // namespace switcher
