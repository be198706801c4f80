#include "switcher/form.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "common/address.h"
#include "common/config_files.h"
#include "common/download.h"
#include "common/mirror_paths.h"
#include "common/openvpn.h"
#include "common/server_list.h"
#include "common/suite_files.h"
#include "common/text.h"
#include "common/web.h"
#include "platform/errors.h"
#include "switcher/servers.h"
#include "zelvo_settings.h"

namespace switcher {

namespace {

// Configuration boxes stand 20 apart from 155 on; six fit the designed window.
constexpr int FirstBoxTop = 155;
constexpr int BoxSpacing = 20;
constexpr int LastDesignedBoxBottom = 275;
// Label pairs stand 35 apart from 220 on; two fit the designed window.
constexpr int FirstPairTop = 220;
constexpr int PairSpacing = 35;
constexpr int PairsInDesignedWindow = 2;

}  // namespace

TForm1::TForm1(ui::Application& application, platform::Services& services) : ui::Form(application), services_(services) {
    setCaption("Server Change");
    setClientSize(418, 294);
    setPosition(ui::FormPosition::ScreenCenter);
    setColor(ui::clWhite);
    setBorderStyle(ui::BorderStyle::Sizeable);
    setBorderIcons({.systemMenu = true, .minimize = true, .maximize = true});
    setFont(ui::Font{.height = -11});
    // Many configurations or remote lines grow the window, and the user may shrink it: a scroll
    // bar keeps every control within reach.
    setAutoScroll(true);

    Image1.setBounds(8, 8, 89, 89);
    Image1.setPicture("LOGO");
    Image1.onClick = [this] { Image1Click(); };

    Label1.setBounds(120, 40, 223, 25);
    Label1.setCaption("Switch ZELVO server");
    Label1.setAlignment(ui::Alignment::Center);
    Label1.setWordWrap(true);
    Label1.setFont(ui::Font{.height = -21, .bold = true, .color = ui::clGray});

    ConfigListLabel.setBounds(40, 112, 72, 13);
    ConfigListLabel.setCaption("ConfigListLabel");

    Image2.setBounds(377, 8, 33, 33);
    Image2.setPicture("HELP");
    Image2.setShowHint(true);
    Image2.onClick = [this] { Image2Click(); };

    ExitBtn.setBounds(335, 261, 75, 25);
    ExitBtn.setCaption("Exit");
    ExitBtn.setTabOrder(0);
    ExitBtn.onClick = [this] { ExitBtnClick(); };

    NextBtn.setBounds(335, 230, 75, 25);
    NextBtn.setCaption("Next");
    NextBtn.setTabOrder(1);
    NextBtn.onClick = [this] { NextBtnClick(); };

    ServerList.setBounds(40, 178, 201, 21);
    ServerList.setStyle(ui::ComboStyle::DropDownList);
    ServerList.setDropDownCount(20);
    ServerList.setTabOrder(2);
    // A screen reader names the box by the label above it.
    ConfigListLabel.setFocusControl(&ServerList);

    ApplyBtn.setBounds(335, 230, 75, 25);
    ApplyBtn.setCaption("Apply");
    ApplyBtn.setTabOrder(3);
    ApplyBtn.onClick = [this] { ApplyBtnClick(); };

    Panel1.setBounds(8, 131, 281, 145);
    Panel1.setTabOrder(4);

    Label2.setBounds(20, 73, 78, 13);
    Label2.setCaption("Previous Setting");

    AccountRadio.setBounds(16, 11, 153, 41);
    AccountRadio.setCaption("Account type");
    AccountRadio.setItems({"Shared", "Dedicated"});
    AccountRadio.setColumns(2);
    AccountRadio.setItemIndex(0);
    AccountRadio.onClick = [this] { AccountRadioClick(); };

    onCreate = [this] { FormCreate(); };
}

void TForm1::FormCreate() {
    application().setHintHidePause(20000);
    Image2.setHint(common::SupportTicketHint());
    ServerList.hide();
    Panel1.hide();
    ApplyBtn.hide();
    if (!common::ReadConfigDir(services_, ConfigDir)) {
        application().terminate();
        return;
    }
    StartFolder = services_.system.currentDirectory();
    // Kept in memory: a file in the start folder would be the user's, or another program's to swap.
    const std::optional<std::string> list =
        common::DownloadToMemory(services_, common::MirrorUrl(common::ThirdMirrorIndex, common::MirrorPath(common::ServerListFile)),
                                 common::ServerListLimit, common::ObserverOf(DownloadProgress));
    services_.system.sleep(600);
    LoadConfigArray();
    LoadServerArray(list);
    ConfigChosen[0] = 1;
    // Should the one configuration not read, the configuration page offers Next to try again.
    if (ConfigNames.size() >= 2 || !ShowServerList()) ChooseConfigs();
}

void TForm1::LoadConfigArray() {
    common::ConfigList list = common::LoadConfigArray(services_.files, ConfigDir);
    ConfigNames = std::move(list.ConfigNames);
    ConfigChosen = std::move(list.ConfigChosen);
}

void TForm1::LoadServerArray(const std::optional<std::string>& list) {
    ServerLines = common::LoadServerArray(services_, list);
}

void TForm1::PopulateServerList() { ServerList.setItems(common::ServerEntries(ServerLines, AccountRadio.itemIndex() != 0)); }

void TForm1::ChooseConfigs() {
    ConfigListLabel.setCaption("Which configurations would you like this change to apply to?");
    FreeCheckArray(CheckBoxArray);
    for (std::size_t i = 0; i < ConfigNames.size(); ++i) {
        const int top = FirstBoxTop + BoxSpacing * static_cast<int>(i);
        auto box = std::make_unique<ui::CheckBox>(*this, "CheckBox" + std::to_string(i));
        ui::CheckBox& self = *box;
        CheckBoxArray.push_back(std::move(box));
        self.setBounds(100, top, 90, 17);
        self.setCaption(common::ConfigDisplayName(ConfigNames[i]));
        self.setTag(static_cast<int>(i) + 1);
        self.onClick = [this, &self] { SaveChoice(self); };
        if (i == 0) self.setChecked(true);
        if (top + BoxSpacing > LastDesignedBoxBottom) {
            growWindow(BoxSpacing);
        }
    }
}

void TForm1::SaveChoice(ui::CheckBox& sender) {
    ConfigChosen[static_cast<std::size_t>(sender.tag() - 1)] = sender.checked() ? 1 : 0;
}

void TForm1::NextBtnClick() {
    if (std::find(ConfigChosen.begin(), ConfigChosen.end(), 1) != ConfigChosen.end()) {
        ShowServerList();
    } else {
        services_.prompts.info("You have not chosen a configuration to change");
    }
}

bool TForm1::ShowServerList() {
    // Every chosen configuration is read before the page changes: one that cannot be read (another
    // program holds it) leaves the page as it was, never half built.
    std::vector<std::pair<std::size_t, std::vector<std::string>>> chosen;
    for (std::size_t i = 0; i < ConfigNames.size(); ++i) {
        if (ConfigChosen[i] != 1) continue;
        const std::string path = common::ConfigPath(ConfigDir, ConfigNames[i]);
        try {
            // One that is not text shows no server; Apply names it and leaves it as it is.
            std::optional<std::vector<std::string>> lines = common::ReadConfigLines(services_, path);
            chosen.emplace_back(i, lines ? std::move(*lines) : std::vector<std::string>());
        } catch (const platform::IoError& error) {
            // The file error names the file, the system's reason and what to do about it.
            services_.prompts.info(error.what());
            return false;
        }
    }
    PopulateServerList();
    int top = FirstPairTop;
    int pairs = 0;
    for (const auto& [i, lines] : chosen) {
        for (const std::string& line : lines) {
            if (!ReadsAsRemoteLine(line)) continue;
            const std::string server = ServerNameOf(ServerLines, RemoteAddressOf(line));
            addServerLabel(common::ConfigDisplayName(ConfigNames[i]), top);
            addServerLabel(server, top + 15);
            top += PairSpacing;
            ++pairs;
            if (pairs > PairsInDesignedWindow) growWindow(PairSpacing);
        }
    }
    ConfigListLabel.setCaption("Please choose the server that you wish to switch to");
    Panel1.show();
    Panel1.bringToFront();
    // Panels lie beneath the other windowed controls here, so the boxes it covers are hidden too.
    for (const auto& box : CheckBoxArray) box->hide();
    ServerList.show();
    ServerList.bringToFront();
    NextBtn.hide();
    ApplyBtn.show();
    ServerList.setTextHint("Please choose new server");
    ServerList.setItemIndex(-1);
    return true;
}

void TForm1::addServerLabel(const std::string& caption, int top) {
    auto label = std::make_unique<ui::Label>(*this, "ServerLabel" + std::to_string(serverLabels_.size()));
    label->setBounds(35, top, 250, 13);
    label->setCaption(caption);
    serverLabels_.push_back(std::move(label));
}

// Grows the window and moves the buttons down by as much; the frame stays as it is, so the client
// area takes the whole change.
void TForm1::growWindow(int by) {
    setClientSize(clientWidth(), clientHeight() + by);
    NextBtn.setTop(NextBtn.top() + by);
    ExitBtn.setTop(ExitBtn.top() + by);
    ApplyBtn.setTop(ApplyBtn.top() + by);
    Panel1.setHeight(Panel1.height() + by);
}

void TForm1::AccountRadioClick() { PopulateServerList(); }

void TForm1::FreeCheckArray(std::vector<std::unique_ptr<ui::CheckBox>>& boxes) { boxes.clear(); }

void TForm1::ExitBtnClick() {
    FreeCheckArray(CheckBoxArray);
    close();
}

void TForm1::Image1Click() { common::OpenWebPage(services_, std::string(settings::HomePage), handle()); }

void TForm1::Image2Click() { common::OpenWebPage(services_, common::SupportTicketPage(), handle()); }

void TForm1::ApplyBtnClick() {
    if (common::Trim(ServerList.text()).empty()) {
        services_.prompts.info("You have not chosen a server to switch to");
        return;
    }
    UpdateConfig();
}

void TForm1::UpdateConfig() {
    const std::string address = common::LookupAddress(ServerLines, ServerList.text());
    // Whatever is written here lands in the user's remote lines: only an address may.
    if (!common::IsServerAddress(address)) {
        services_.prompts.info("The server list gives no address for this server. Please choose another server.");
        return;
    }
    for (std::size_t i = 0; i < ConfigNames.size(); ++i) {
        if (ConfigChosen[i] != 1) continue;
        const std::string path = common::ConfigPath(ConfigDir, ConfigNames[i]);
        // Gone since it was listed: it is named, and the others are still moved. One that is there
        // but cannot be read or written stops the rewrite with the file error.
        if (!services_.files.exists(path)) {
            services_.prompts.info("The configuration " + path +
                                   " is no longer there (another program may have moved or deleted it), so it was "
                                   "skipped.");
            continue;
        }
        const common::RewriteResult result =
            common::RewriteConfig(services_.files, path, [&address](const std::string& line) {
                return std::vector<std::string>{ReadsAsRemoteLine(line) ? MovedRemoteLine(line, address) : line};
            });
        if (result == common::RewriteResult::NotText) services_.prompts.info(common::NotTextMessage(ConfigNames[i]));
        if (result == common::RewriteResult::LoneCarriageReturn)
            services_.prompts.info(common::LineEndsMessage(ConfigNames[i]));
    }
    FreeCheckArray(CheckBoxArray);
    close();
}

}  // namespace switcher
