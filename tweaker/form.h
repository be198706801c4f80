#pragma once
#include <optional>
#include <string>
#include <vector>

#include "common/config_files.h"

#include "platform/services.h"
#include "tweaker/nocturo_switch.h"
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "zelvo_settings.h"

namespace tweaker {

// The window that changes the transport, DNS servers, MTU and Nocturo obfuscation of one of
// OpenVPN's configurations: a choice page when there are several, then the settings page.
// form.cpp holds the design, both pages and the reading of the chosen configuration; apply.cpp
// ApplyBtnClick (with the rewrite in config_rewrite.cpp and the MTU check in mtu.cpp);
// nocturo_radio.cpp NocturoRadioClick and its readiness check.
class TForm1 : public ui::Form {
public:
    TForm1(ui::Application& application, platform::Services& services, NocturoFacts facts = {});

    // A name from the original design that says nothing carries a note of what the control is.
    ui::Image Image1{*this, "Image1"};  // the logo
    ui::Label ConfigListLabel{*this, "ConfigListLabel"};
    ui::Image BigQmark{*this, "BigQmark"};
    ui::Image ConfigHint{*this, "ConfigHint"};
    ui::Image DNSHint{*this, "DNSHint"};
    ui::Image MTUHint{*this, "MTUHint"};
    ui::Label Label1{*this, "Label1"};  // the title
    ui::Label Label2{*this, "Label2"};  // the caption over MTUChoice
    ui::Image NocturoHint{*this, "NocturoHint"};
    ui::Button NextBtn{*this, "NextBtn"};
    ui::Button ExitBtn{*this, "ExitBtn"};
    ui::Panel Panel1{*this, "Panel1"};  // the frame of the choice page
    ui::RadioGroup DNSRadio{*this, "DNSRadio"};
    ui::Button ApplyBtn{*this, "ApplyBtn"};
    ui::ComboBox MTUChoice{*this, "MTUChoice"};
    ui::RadioGroup NocturoRadio{*this, "NocturoRadio"};
    ui::RadioGroup ConfigRadio{*this, "ConfigRadio"};
    ui::RadioGroup RadioGroup{*this, "RadioGroup"};  // the choice page's list of configurations

    void FormCreate();
    void LoadConfigArray();
    void ChooseConfigs();
    // False, with a box naming the file, when the chosen configuration cannot be read; the page is
    // then left as it was.
    bool ShowProtoRadios();
    void RadioGroupClick();
    void NextBtnClick();
    void ApplyBtnClick();
    void NocturoRadioClick();
    void Image1Click();
    void BigQmarkClick();
    void ExitBtnClick();

    std::string StartFolder;
    // OpenVPN's configuration folder; the key path while nothing has been found.
    std::string ConfigDir;
    std::vector<std::string> ConfigNames;
    std::vector<int> ConfigChosen;
    // The configuration whose settings the page shows, and the address of its first remote line.
    std::string ChosenConfig;
    std::string ServerAddress;
    // The chosen configuration carries the Nocturo line.
    bool ScrambleFound = false;

private:
    void designControls();
    void setHints();
    void readTransportFromShadowConfig(std::string& protocol, std::string& port);
    std::string shadowConfigPath() const;
    // Why the ShadowConfig has no place of its own, as a box; empty when it has one.
    std::string shadowConflict() const;
    // The box for a file at the ShadowConfig's path that the tweaker did not write; empty when
    // there is none, or it is the tweaker's own. Throws platform::IoError when it cannot be read.
    std::string shadowInTheWay(const std::string& shadow);
    // The chosen configuration's text; nothing, with a box naming the file, when it cannot be read,
    // is not text, or has line ends of a carriage return alone.
    std::optional<common::ConfigText> readConfig(const std::string& fileName);
    bool nocturoReady();
    // The marker is there and OpenVPN's program folder holds the obfuscation-capable files.
    bool nocturoInPlace();
    // The readiness check, the question and the activation; false, with the switch back on "Off",
    // unless the files are now in place.
    bool offerActivation();
    bool readBinDir(std::string& BinDir);
    void refuseNocturo();

    platform::Services& services_;
    NocturoFacts facts_;
};

}  // namespace tweaker
