#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/services.h"
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace switcher {

// Moves the chosen configurations to another server of the provider's list: a page to tick the
// configurations, then a page that shows their current servers and takes the new one.
class TForm1 : public ui::Form {
public:
    TForm1(ui::Application& application, platform::Services& services);

    ui::Image Image1{*this, "Image1"};
    ui::Label Label1{*this, "Label1"};
    ui::Label ConfigListLabel{*this, "ConfigListLabel"};
    ui::Image Image2{*this, "Image2"};
    ui::Button ExitBtn{*this, "ExitBtn"};
    ui::Button NextBtn{*this, "NextBtn"};
    ui::ComboBox ServerList{*this, "ServerList"};
    ui::Button ApplyBtn{*this, "ApplyBtn"};
    ui::Panel Panel1{*this, "Panel1"};
    ui::Label Label2{Panel1, "Label2"};
    ui::RadioGroup AccountRadio{Panel1, "AccountRadio"};

    // The configuration check boxes, entry i belonging to configuration i.
    std::vector<std::unique_ptr<ui::CheckBox>> CheckBoxArray;

    void FormCreate();
    void LoadConfigArray();
    void LoadServerArray();
    void PopulateServerList();
    void ChooseConfigs();
    void SaveChoice(ui::CheckBox& sender);
    void NextBtnClick();
    void ShowServerList();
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
    // What the label pairs added to the window, taken back should the page be built again.
    int serverLabelGrowth_ = 0;
};

}  // namespace switcher
