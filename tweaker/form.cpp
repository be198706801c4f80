/*
 * Builds the Protocol Tweak window and runs its two pages: a list of configurations when OpenVPN's
 * folder holds several, then the settings page for the one chosen. FormCreate finds the
 * configuration folder and loads the names, and ends the application with a box when there is
 * none. ChooseConfigs fills and grows the list, RadioGroupClick and NextBtnClick work on
 * ConfigChosen, and ShowProtoRadios reads the chosen file and fills the transport, DNS, MTU and
 * Nocturo controls from it. Both pages occupy the same area: each step hides one set of controls
 * and shows the other. When the file carries the Nocturo line, the transport is read from a
 * ShadowConfig kept in the start folder instead.
 */
#include "tweaker/form.h"

#include <algorithm>
#include <initializer_list>

#include "common/config_files.h"
#include "common/config_layout.h"
#include "common/config_lines.h"
#include "common/openvpn.h"
#include "common/paths.h"
#include "common/suite_files.h"
#include "common/text.h"
#include "common/web.h"
#include "tweaker/config_rewrite.h"
#include "platform/errors.h"

namespace tweaker {

namespace {

// Client size of the settings page; ShowProtoRadios returns the window to it after the choice page
// has grown.
constexpr int DesignedClientWidth = 434;
constexpr int DesignedClientHeight = 365;
// Each configuration row adds this much to the list, the window and the panel.
constexpr int ConfigRowHeight = 35;
// RadioGroup's height with one row; ChooseConfigs sets it to 107 + 35·(k−1) before adding the k-th
// row.
constexpr int FirstRadioGroupHeight = 107;
// The height the choice fills before the window must grow: three configurations.
constexpr int ChoiceHeightBeforeGrowing = 214;
// From this many configurations on the window stops growing and scrolls instead.
constexpr int ConfigsBeforeScrolling = 16;

constexpr std::string_view NoConfigMessage =
    "No OpenVPN configuration was found on your PC. Please set one up with the ZELVO OpenVPN Installer first.";

// A hint as the window shows it: each line after a carriage return, text lines indented by three
// blanks, a last carriage return; an empty entry is an empty line.
std::string HintText(std::initializer_list<std::string_view> lines) {
    // For {"a", "", "b"} this yields "\r   a\r\r   b\r": the leading carriage return, then each
    // entry followed by its own.
    std::string hint = "\r";
    for (std::string_view line : lines) {
        if (!line.empty()) hint += "   " + std::string(line);
        hint += "\r";
    }
    return hint;
}

// Shared setup of the four question-mark pictures beside the settings; each one shows its hint.
void DesignHintPicture(ui::Image& image, int left, int top, int width, int height) {
    image.setBounds(left, top, width, height);
    image.setPicture("HELP");
    image.setStretch(true);
    image.setShowHint(true);
}

}  // namespace

// onCreate is only stored here; Application::start runs it through dispatch before the window is
// first shown, so FormCreate can end the program without a window ever appearing.
TForm1::TForm1(ui::Application& application, platform::Services& services, NocturoFacts facts)
    : ui::Form(application), services_(services), facts_(facts) {
    setCaption("Protocol Tweak");
    setClientSize(DesignedClientWidth, DesignedClientHeight);
    setPosition(ui::FormPosition::ScreenCenter);
    setColor(ui::clWhite);
    setFont(ui::Font{.height = -11});
    designControls();
    onCreate = [this] { FormCreate(); };
}

// Lays out both pages at once. The choice page (Panel1, RadioGroup, NextBtn) and the settings page
// (ConfigRadio, DNSRadio, MTUChoice, NocturoRadio, ApplyBtn) overlap, and FormCreate and
// ShowProtoRadios decide which set is visible.
void TForm1::designControls() {
    Image1.setBounds(8, 8, 89, 89);
    Image1.setPicture("LOGO");
    Image1.setStretch(true);
    Image1.onClick = [this] { Image1Click(); };

    ConfigListLabel.setBounds(40, 112, 347, 16);
    ConfigListLabel.setFont(ui::Font{.height = -13});
    ConfigListLabel.setCaption("Which configurations would you like this change  to apply to?");

    BigQmark.setBounds(377, 8, 33, 33);
    BigQmark.setPicture("HELP");
    BigQmark.setShowHint(true);
    BigQmark.onClick = [this] { BigQmarkClick(); };

    DesignHintPicture(ConfigHint, 18, 142, 26, 23);
    DesignHintPicture(DNSHint, 16, 216, 26, 25);
    DesignHintPicture(MTUHint, 18, 299, 24, 24);
    DesignHintPicture(NocturoHint, 295, 299, 24, 24);

    Label1.setBounds(96, 47, 302, 25);
    Label1.setCaption("Tweak my OpenVPN settings");
    Label1.setFont(ui::Font{.name = "Tahoma", .height = -21, .bold = true, .color = ui::clGray});
    Label1.setColor(ui::clGrayText);
    Label1.setTransparent(true);

    Label2.setBounds(48, 280, 58, 13);
    Label2.setCaption("MTU Setting");

    // NextBtn and ApplyBtn sit almost on the same spot: FormCreate hides ApplyBtn, and
    // ShowProtoRadios hides NextBtn and shows ApplyBtn.
    NextBtn.setBounds(335, 301, 75, 25);
    NextBtn.setCaption("Next");
    NextBtn.onClick = [this] { NextBtnClick(); };
    ExitBtn.setBounds(335, 332, 75, 25);
    ExitBtn.setCaption("Exit");
    ExitBtn.onClick = [this] { ExitBtnClick(); };

    Panel1.setBounds(40, 103, 273, 170);

    DNSRadio.setBounds(40, 183, 260, 95);
    DNSRadio.setColumns(2);
    DNSRadio.setCaption("Choose DNS to use");
    // Rows follow the order of common::DnsChoices; ShowProtoRadios selects one by settings.dnsRow.
    for (const common::DnsChoice& choice : common::DnsChoices) DNSRadio.addItem(std::string(choice.caption));

    ApplyBtn.setBounds(336, 301, 74, 25);
    ApplyBtn.setCaption("Apply");
    ApplyBtn.onClick = [this] { ApplyBtnClick(); };

    MTUChoice.setBounds(48, 299, 145, 21);
    MTUChoice.setStyle(ui::ComboStyle::DropDown);
    MTUChoice.setDropDownCount(12);
    // The listed values run from 1500 down to 1100 in steps of 50, within the bounds CheckedMtu in
    // mtu.cpp accepts.
    MTUChoice.setItems({"1500", "1450", "1400", "1350", "1300", "1250", "1200", "1150", "1100"});
    // ShowProtoRadios replaces this text with the MTU read from the configuration.
    MTUChoice.setText("MTUChoice");

    NocturoRadio.setBounds(199, 284, 89, 39);
    NocturoRadio.setColumns(2);
    NocturoRadio.setCaption("ZELVO Nocturo");
    NocturoRadio.setItems({"On", "Off"});
    // Row 1 is Off; NocturoRadioClick treats every row but 0 as off and enables ConfigRadio again.
    NocturoRadio.setItemIndex(1);
    NocturoRadio.onClick = [this] { NocturoRadioClick(); };

    ConfigRadio.setBounds(40, 95, 260, 85);
    ConfigRadio.setColumns(2);
    ConfigRadio.setCaption("Choose Protocol/Port");
    // Rows follow common::TransportChoices; ShowProtoRadios selects one through
    // common::TransportRow.
    for (const common::TransportChoice& choice : common::TransportChoices)
        ConfigRadio.addItem(std::string(choice.caption));

    // Starts empty; ChooseConfigs adds one row per configuration.
    RadioGroup.setBounds(80, 134, 185, 144);
    RadioGroup.onClick = [this] { RadioGroupClick(); };

    NextBtn.setTabOrder(0);
    ExitBtn.setTabOrder(1);
    Panel1.setTabOrder(2);
    ConfigRadio.setTabOrder(3);
    DNSRadio.setTabOrder(4);
    ApplyBtn.setTabOrder(5);
    MTUChoice.setTabOrder(6);
    // A screen reader names the box by its label.
    Label2.setFocusControl(&MTUChoice);
    NocturoRadio.setTabOrder(7);
    RadioGroup.setTabOrder(8);
}

void TForm1::setHints() {
    BigQmark.setHint(common::SupportTicketHint());
    ConfigHint.setHint(HintText({
        "OpenVPN offers connections over two protocols, UDP and TCP.",
        "",
        "Governments, ISPs, university firewalls etc can block one of these protocols at times.   ",
        "They can also block some ports.   ",
        "",
        "This is to help you get around such blockages.   ",
    }));
    DNSHint.setHint(HintText({
        "DNS is the means that your browser uses to access your requested internet page.    ",
        "",
        "Some ISPs have slow DNS servers and this can affect the performance of your VPN.   ",
        "One of the free DNS providers may be an improvement on your ISP.   ",
    }));
    MTUHint.setHint(HintText({
        "Maximum Transfer Unit (MTU)   ",
        "",
        "MTU is the rate at which data packets are sent (in bytes).   ",
        "",
        "Some ZELVO clients find that lowering the MTU produces better speeds on their VPNs.   ",
    }));
    NocturoHint.setHint(HintText({
        "ZELVO Nocturo obscures the metadata of your internet traffic.    ",
        "",
        "Metadata is \"data about data\". This is not the actual data passing  ",
        "over the VPN but may be used, for example, by \"interested\" parties  ",
        "to determine that you are using OpenVPN. ",
    }));
}

void TForm1::FormCreate() {
    // Hints stay up for 20 seconds instead of the application's default 2500 ms, so the longer
    // texts can be read.
    application().setHintHidePause(20000);
    // Only the choice page remains visible; ShowProtoRadios shows these controls again.
    for (ui::Control* control : std::initializer_list<ui::Control*>{&ConfigRadio, &DNSRadio, &ApplyBtn, &ConfigHint,
                                                                    &DNSHint, &MTUHint, &Label2, &MTUChoice,
                                                                    &NocturoRadio, &NocturoHint})
        control->hide();
    setHints();
    // The folder the tool was started from; it is where the ShadowConfig, the Nocturo marker and
    // the OpenVPN packages are looked for.
    StartFolder = services_.system.currentDirectory();

    // On 64-bit Windows only the 64-bit view counts: a 32-bit OpenVPN there cannot take the
    // obfuscation files of this PC's width.
    if (!common::ReadOwnConfigDir(services_, ConfigDir)) {
        // Ending before the window has been shown means Application::start never shows it.
        services_.prompts.info(common::OpenVpnMissingMessage);
        application().terminate();
        return;
    }
    LoadConfigArray();
    // Nothing to show or change: the settings page would read no file.
    if (ConfigNames.empty()) {
        services_.prompts.info(NoConfigMessage);
        application().terminate();
        return;
    }
    ConfigChosen[0] = 1;
    // With a single configuration the choice page is skipped. When its file cannot be read,
    // readConfig has already shown a box and the program ends, since no other configuration could
    // be picked.
    if (ConfigNames.size() < 2) {
        // The one configuration is all the tool could show.
        if (!ShowProtoRadios()) application().terminate();
    } else {
        ChooseConfigs();
    }
}

void TForm1::LoadConfigArray() {
    // Both lists are replaced by what common::LoadConfigArray found in ConfigDir; ConfigChosen
    // marks a name by its position.
    common::ConfigList list = common::LoadConfigArray(services_.files, ConfigDir);
    ConfigNames = std::move(list.ConfigNames);
    ConfigChosen = std::move(list.ConfigChosen);
}

void TForm1::ChooseConfigs() {
    ConfigListLabel.setCaption("Which configuration would you like this change to apply to?");
    // Rows 1 to 3 set the height to 107, 142 and 177 and leave h at 212. Row 4 sets 212 and pushes
    // h to 247, above 214, so from then on every row moves the buttons and panel down by 35. Rows
    // 4 to 15 also grow the window; from the 16th row it scrolls instead.
    int h = FirstRadioGroupHeight;
    for (const std::string& name : ConfigNames) {
        RadioGroup.setHeight(h);
        RadioGroup.addItem(common::ConfigDisplayName(name));
        h += ConfigRowHeight;
        if (h > ChoiceHeightBeforeGrowing) {
            if (static_cast<int>(RadioGroup.items().size()) < ConfigsBeforeScrolling) {
                setClientSize(clientWidth(), clientHeight() + ConfigRowHeight);
            } else {
                setAutoScroll(true);
            }
            // With four rows the list is 212 high, so NextBtn moves to 282 and ExitBtn to 313.
            NextBtn.setTop(RadioGroup.height() + 70);
            ExitBtn.setTop(RadioGroup.height() + 101);
            Panel1.setHeight(Panel1.height() + ConfigRowHeight);
        }
    }
    // The first row starts selected, matching ConfigChosen[0].
    RadioGroup.setItemIndex(0);
    ConfigChosen[0] = 1;
}

void TForm1::RadioGroupClick() {
    const int chosen = RadioGroup.itemIndex();
    // Leaves at most one 1, at the selected row's position; an index matching no position leaves
    // all zeros, which NextBtnClick then refuses.
    for (std::size_t i = 0; i < ConfigChosen.size(); ++i) ConfigChosen[i] = static_cast<int>(i) == chosen ? 1 : 0;
}

void TForm1::NextBtnClick() {
    if (std::find(ConfigChosen.begin(), ConfigChosen.end(), 1) != ConfigChosen.end()) {
        ShowProtoRadios();
    } else {
        services_.prompts.info("You have not chosen a configuration to change");
    }
}

bool TForm1::ShowProtoRadios() {
    // The first 1 in ConfigChosen picks the name by position; without one, or without names, the
    // method returns false and the page stays as it is.
    const auto chosen = std::find(ConfigChosen.begin(), ConfigChosen.end(), 1);
    if (chosen == ConfigChosen.end() || ConfigNames.empty()) return false;
    const std::string name = ConfigNames[static_cast<std::size_t>(chosen - ConfigChosen.begin())];
    // Read before the page changes, so a file that cannot be read leaves no page half-built.
    const std::optional<common::ConfigText> text = readConfig(name);
    if (!text) return false;

    // Undoes ChooseConfigs' growth: window, panel and list go back to their designed sizes and
    // scrolling stops before the choice page is hidden.
    setClientSize(DesignedClientWidth, DesignedClientHeight);
    Panel1.setHeight(170);
    RadioGroup.setHeight(144);
    RadioGroup.hide();
    setAutoScroll(false);
    NextBtn.hide();
    ApplyBtn.setTop(301);
    ApplyBtn.show();
    Panel1.hide();
    ConfigListLabel.hide();
    DNSRadio.bringToFront();
    DNSHint.bringToFront();
    MTUHint.bringToFront();
    DNSHint.show();
    MTUHint.show();
    DNSRadio.show();
    Label2.show();
    MTUChoice.show();
    ExitBtn.setTop(332);

    ScrambleFound = false;
    // Set before readTransportFromShadowConfig, whose ShadowConfig path and conflict check are
    // both built from ChosenConfig.
    ChosenConfig = name;
    const common::ConfigSettings settings = common::ReadSettings(text->lines);
    std::string protocol = settings.protocol;
    std::string port = settings.port;
    ServerAddress = settings.address;
    if (settings.nocturo) {
        // Runs NocturoRadioClick while ScrambleFound is still false.
        NocturoRadio.setItemIndex(0);
        ScrambleFound = true;
        // While Nocturo is on the configuration says udp 443; the user's own transport is kept in
        // the ShadowConfig.
        readTransportFromShadowConfig(protocol, port);
    }
    MTUChoice.setText(settings.mtu);

    DNSRadio.setItemIndex(0);
    DNSRadio.setItemIndex(settings.dnsRow);
    // When the protocol and port match no row, ConfigRadio keeps the row it had.
    if (const std::optional<int> row = common::TransportRow(protocol, port)) ConfigRadio.setItemIndex(*row);

    ConfigRadio.bringToFront();
    ConfigHint.bringToFront();
    ConfigHint.show();
    ConfigRadio.show();
    ConfigRadio.repaint();
    DNSRadio.bringToFront();
    NocturoRadio.show();
    NocturoHint.show();
    return true;
}

// Three cases give a box and an empty result: an IoError, whose text is shown; a file ReadConfig
// gave no text for; and text with carriage returns standing alone. Any other exception passes to
// the caller and, through dispatch, to the error box.
std::optional<common::ConfigText> TForm1::readConfig(const std::string& fileName) {
    try {
        const std::optional<common::ConfigText> text =
            common::ReadConfig(services_.files, common::ConfigPath(ConfigDir, fileName));
        if (text && !common::HasLoneCarriageReturn(*text)) return text;
        services_.prompts.info(text ? common::LineEndsMessage(fileName) : common::NotTextMessage(fileName));
    } catch (const platform::IoError& error) {
        // The file error names the file, the system's reason and what to do about it.
        services_.prompts.info(error.what());
    }
    return std::nullopt;
}

// The ShadowConfig carries the chosen configuration's file name, inside the start folder.
std::string TForm1::shadowConfigPath() const { return common::JoinPath(StartFolder, ChosenConfig); }

std::string TForm1::shadowConflict() const {
    // When the start folder is the configuration folder itself, the ShadowConfig path would be the
    // configuration's own path.
    if (services_.files.sameEntry(StartFolder, ConfigDir))
        return "The Protocol Tweak was started from OpenVPN's configuration folder, where the copy of your settings "
               "it keeps would take the place of the configuration " +
               ChosenConfig + " itself. Nothing was changed. Please start the Protocol Tweak from another folder.";
    // A configuration named like the installer's template, ignoring ASCII case, would share its
    // ShadowConfig path with the template in the start folder.
    if (common::EqualsIgnoringAsciiCase(ChosenConfig, common::TemplateFile.name))
        return "The configuration " + ChosenConfig +
               " has the name of the ZELVO installer's template, which the copy of your settings kept in " +
               StartFolder + " would take the place of. Nothing was changed. Please give the configuration another name.";
    // Empty means neither clash applies.
    return {};
}

// The start folder may hold the user's own file of the configuration's name (a download folder
// often keeps a copy of one): only a ShadowConfig the tweaker wrote is replaced or deleted.
std::string TForm1::shadowInTheWay(const std::string& shadow) {
    // With no file there is nothing in the way. A file the tweaker wrote passes as well; one that
    // is not text or lacks the tweaker's mark gets the box. Read errors propagate as
    // platform::IoError.
    if (!services_.files.exists(shadow)) return {};
    const std::optional<common::ConfigText> text = common::ReadConfig(services_.files, shadow);
    if (text && IsOwnShadowConfig(text->lines)) return {};
    return "The Protocol Tweak keeps a copy of your settings as " + shadow +
           ", but the file there is not one it made. Nothing was changed. Please move or rename that file, or start "
           "the Protocol Tweak from another folder.";
}

// Every proto and remote line of the ShadowConfig sets the transport, a later one over an earlier
// one; without a ShadowConfig of its own, or one that cannot be read, the transport reads as UDP
// port 1194.
void TForm1::readTransportFromShadowConfig(std::string& protocol, std::string& port) {
    protocol = "udp";
    port = "1194";
    const std::string shadow = shadowConfigPath();
    // With a clashing path the file there is not the tweaker's copy, so it is not read.
    if (!shadowConflict().empty() || !services_.files.exists(shadow)) return;
    std::optional<common::ConfigText> text;
    try {
        text = common::ReadConfig(services_.files, shadow);
    } catch (const platform::IoError&) {
        return;
    }
    if (!text) return;
    for (const std::string& line : text->lines) {
        if (common::IsLineOfKind(line, common::ProtoKind)) protocol = common::ProtocolOf(line);
        // The protocol comes from proto lines and the port from remote lines; the host on a remote
        // line is not used here.
        if (common::IsRemoteLine(line)) port = common::PortOf(line);
    }
}

void TForm1::Image1Click() { common::OpenWebPage(services_, std::string(settings::InfoSite), handle()); }

void TForm1::BigQmarkClick() { common::OpenWebPage(services_, common::SupportTicketPage(), handle()); }

void TForm1::ExitBtnClick() { close(); }

}  // namespace tweaker
