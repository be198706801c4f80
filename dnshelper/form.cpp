#include "dnshelper/form.h"

#include <initializer_list>
#include <memory>

#include "common/paths.h"
#include "common/text.h"
#include "common/web.h"
#include "dnshelper/adapters.h"
#include "dnshelper/dns_actions.h"
#include "zelvo_settings.h"

namespace dnshelper {

namespace {

// Each netsh run is awaited this long at most.
constexpr unsigned CommandTimeoutMs = 30000;
constexpr unsigned NetshPauseMs = 500;

constexpr int AdapterGroupHeight = 107;
constexpr int AdapterRowHeight = 25;
constexpr int DesignedClientWidth = 434;
constexpr int DesignedClientHeight = 454;

// A hint shows an empty line above and below its text; lines are joined by a lone carriage return.
std::string HintOf(std::initializer_list<const char*> lines) {
    std::string hint = "\r";
    for (const char* line : lines) hint += std::string(line) + "\r";
    return hint;
}

constexpr const char* LeakHintEnd[] = {
    "   a problem with the Windows operating system. It may send the request to your ISP\u2019s DNS server",
    "   rather than through the ZELVO tunnel. This is known as a DNS leak. Choose this if you believe",
    "   that you are experiencing such leaks.",
};

void PlaceHelpImage(ui::Image& image, int top, int height) {
    image.setPicture("HELP");
    image.setStretch(true);
    image.setBounds(49, top, 25, height);
}

// The hourglass for as long as an action runs, however it ends.
class HourGlass {
public:
    explicit HourGlass(ui::Application& application) : application_(application) {
        application_.setCursor(ui::Cursor::HourGlass);
    }
    ~HourGlass() { application_.setCursor(ui::Cursor::Default); }
    HourGlass(const HourGlass&) = delete;
    HourGlass& operator=(const HourGlass&) = delete;

private:
    ui::Application& application_;
};

}  // namespace

TForm1::TForm1(ui::Application& application, platform::Services& services) : ui::Form(application), services_(services) {
    setCaption("ZELVO DNS Helper");
    setClientSize(DesignedClientWidth, DesignedClientHeight);
    setPosition(ui::FormPosition::ScreenCenter);
    setBorderStyle(ui::BorderStyle::Sizeable);
    setBorderIcons({.systemMenu = true, .minimize = true, .maximize = true});
    setColor(ui::clWhite);
    setFont(ui::Font{.height = -11});
    setShowHint(true);
    // Beyond the screen's height, many adapters scroll: every control stays reachable.
    setAutoScroll(true);

    AdapterRadioGroup.setBounds(80, 344, 248, 33);
    AdapterRadioGroup.setWordWrap(true);
    AdapterRadioGroup.setTabOrder(0);

    ApplyBtn.setCaption("Apply");
    ApplyBtn.setBounds(351, 390, 75, 25);
    ApplyBtn.setTabOrder(1);
    ApplyBtn.onClick = [this] { ApplyBtnClick(); };
    ExitBtn.setCaption("Exit");
    ExitBtn.setBounds(351, 421, 75, 25);
    ExitBtn.setTabOrder(2);
    ExitBtn.onClick = [this] { ExitBtnClick(); };

    Image1.setPicture("LOGO");
    Image1.setBounds(8, 8, 89, 89);
    Image1.onClick = [this] { Image1Click(); };
    BigQmark.setPicture("HELP");
    BigQmark.setBounds(377, 8, 33, 33);
    BigQmark.setShowHint(true);
    BigQmark.onClick = [this] { BigQmarkClick(); };

    Label1.setCaption("ZELVO DNS Helper");
    Label1.setBounds(128, 47, 200, 25);
    Label1.setFont(ui::Font{.name = "Tahoma", .height = -21, .bold = true, .color = ui::clGray});
    Label1.setColor(ui::clGray);
    Label1.setTransparent(true);
    Label2.setCaption("Please choose the DNS action to take:");
    Label2.setBounds(80, 106, 217, 16);
    Label2.setFont(ui::Font{.height = -13});

    DNSOptionsRadioGroup.setBounds(80, 128, 248, 201);
    DNSOptionsRadioGroup.setItems({"   WebRTC Browser Vulnerability", "   Add Google DNS Leak Protection",
                                   "   Add ZELVO DNS Leak Protection", "   Add ZELVO SmartDNS  - UK Server",
                                   "   Add ZELVO SmartDNS  - USA Server", "   Add ZELVO SmartDNS  - Canadian Server",
                                   "   Remove ZELVO DNS Settings"});
    DNSOptionsRadioGroup.setTabOrder(3);
    DNSOptionsRadioGroup.onClick = [this] { DNSOptionsRadioGroupClick(); };

    PlaceHelpImage(Image2, 199, 21);
    Image2.setShowHint(true);
    PlaceHelpImage(Image3, 224, 25);
    Image3.setShowHint(true);
    PlaceHelpImage(Image4, 249, 25);
    PlaceHelpImage(Image5, 299, 21);
    PlaceHelpImage(Image6, 274, 21);
    PlaceHelpImage(Image7, 173, 20);
    PlaceHelpImage(Image8, 147, 20);

    onCreate = [this] { FormCreate(); };
    onClose = [this] { FormClose(); };
}

void TForm1::FormCreate() {
    application().setHintHidePause(20000);
    BigQmark.setHint(common::SupportTicketHint());
    Image8.setHint(HintOf({
        "   There is a browser vulnerability (unconnected to the VPN) which allows a remote website to see your   ",
        "   actual IP address as well as the IP address asigned by the VPN.",
        "   Choose this for information on neutralising this vulnerability.",
    }));
    Image7.setHint(HintOf({
        "   When you use our VPN service, the DNS request should be routed through your VPN tunnel to safe   ",
        "   DNS servers eg Google DNS. Microsoft Windows (on any VPN) may use its default settings instead at times. This is   ",
        LeakHintEnd[0],
        LeakHintEnd[1],
        LeakHintEnd[2],
    }));
    Image2.setHint(HintOf({
        "   When you use our VPN service, the DNS request should be routed through your VPN tunnel to our   ",
        "   DNS servers. Microsoft Windows (on any VPN) may use its default settings instead at times. This is   ",
        LeakHintEnd[0],
        LeakHintEnd[1],
        LeakHintEnd[2],
    }));
    Image3.setHint(HintOf({"   When using ZELVO SmartDNS, this option sets your connection to the UK Primary DNS Server.   "}));
    Image4.setHint(HintOf({"   When using ZELVO SmartDNS, this option sets your connection to the US Primary DNS Server.   "}));
    Image6.setHint(
        HintOf({"   When using ZELVO SmartDNS, this option sets your connection to the Canadian Primary DNS Server.   "}));
    Image5.setHint(HintOf({"   This removes all ZELVO DNS entries from this internet connection.    "}));

    adapterNames.clear();
    netshNames_.clear();
    listAdapters();

    if (!adapterNames.empty()) {
        AdapterRadioGroup.setItemIndex(0);
        DNSOptionsRadioGroup.setItemIndex(6);
    } else {
        services_.prompts.info("You do not seem to have an active adapter. Please connect to the internet and try again.");
    }
}

// Windows' own list, not ipconfig's text: that text changes with the display language, turns
// letters outside the console code page into "?" and cannot tell a colon in a name from the one
// that ends its header. A list Windows does not give raises, and the error box says why.
void TForm1::listAdapters() {
    for (const platform::Adapter& adapter : services_.adapters.list()) {
        if (!IsOffered(adapter)) continue;
        AdapterRadioGroup.setHeight(AdapterGroupHeight + AdapterRowHeight * static_cast<int>(adapterNames.size()));
        adapterNames.push_back(AdapterTitle(adapter));
        netshNames_.push_back(adapter.name);
        AdapterRadioGroup.addItem("   " + adapterNames.back());
    }
    // The window grows with the adapter choice, which the designed window holds for one adapter;
    // the layer keeps it within the screen and scrolls the rest.
    if (adapterNames.size() > 1)
        setClientSize(DesignedClientWidth,
                      DesignedClientHeight + AdapterRowHeight * static_cast<int>(adapterNames.size() - 1));
}

void TForm1::FormClose() {
    if (applying_) {
        closeAsked_ = true;
        return;
    }
    endTool();
}

// Ends the other instances started from this very file, then this one.
void TForm1::endTool() {
    services_.processes.endProcessesOfImage(services_.system.executablePath());
    application().terminate();
}

void TForm1::DNSOptionsRadioGroupClick() { AdapterRadioGroup.setEnabled(DNSOptionsRadioGroup.itemIndex() != WebRtcItem); }

void TForm1::ApplyBtnClick() {
    if (applying_) return;
    const int item = DNSOptionsRadioGroup.itemIndex();
    const int adapter = AdapterRadioGroup.itemIndex();
    applying_ = true;
    {
        HourGlass hourGlass(application());
        if (item == WebRtcItem) {
            common::OpenWebPage(services_, WebRtcPage(), handle());
        } else if (const auto action = DnsActionOf(item); action && adapter >= 0) {
            const std::string& netshName = netshNames_.at(static_cast<std::size_t>(adapter));
            if (!PassesAsOneArgument(netshName)) {
                applying_ = false;
                application().setCursor(ui::Cursor::Default);
                services_.prompts.info("The adapter name \"" + netshName +
                                       "\" cannot be given to netsh as one name, so nothing was changed. Rename the "
                                       "connection in the network connections of Windows (without double quotes, not "
                                       "ending in a backslash), then start the DNS Helper again.");
                return;
            }
            changeDns(netshName, *action);
        }
    }
    applying_ = false;
    if (closeAsked_) endTool();
    else close();
}

// Once switched off, the adapter is always switched on again: the PC must not stay offline.
void TForm1::changeDns(const std::string& netshName, const DnsAction& action) {
    const std::vector<std::string> runs = NetshParameters(netshName, action.dnsPart);
    std::string box = netshName + action.boxText;
    if (const std::string failure = runNetsh(runs[0]); !failure.empty()) {
        box = "The DNS servers of " + netshName + " were not changed: " + failure + ".";
    } else {
        const std::string off = runNetsh(runs[1]);
        const std::string on = runNetsh(runs[2]);
        if (!off.empty() || !on.empty()) {
            box = "The DNS servers of " + netshName + " were set, but the adapter could not be switched off and on "
                  "again: " + (on.empty() ? off : on) + ". If it stays offline, switch it on in the network "
                  "connections of Windows.";
        }
    }
    application().setCursor(ui::Cursor::Default);
    // The window is already gone when a close was asked for meanwhile.
    if (!closeAsked_) services_.prompts.info(box);
}

// netsh from the system folder: the tool runs elevated from a download folder, where a planted
// netsh.exe would be found first.
std::string TForm1::runNetsh(const std::string& parameters) {
    std::unique_ptr<platform::Process> netsh =
        services_.shell.start(systemProgram("netsh.exe"), parameters, platform::ShowMode::Hidden);
    std::string failure;
    if (!netsh) {
        failure = "netsh could not be started";
    } else if (!wait(*netsh, CommandTimeoutMs)) {
        netsh->terminate();
        failure = "netsh did not finish within " + std::to_string(CommandTimeoutMs / 1000) + " seconds";
    } else if (const unsigned long code = netsh->exitCode(); code != 0) {
        failure = "netsh ended with exit code " + std::to_string(code);
    }
    pause(NetshPauseMs);
    return failure;
}

// The application's own waits end at once when its window has closed; the commands of an Apply
// under way are still awaited to their end.
bool TForm1::wait(platform::Process& process, unsigned timeoutMs) {
    if (!application().terminated() && application().waitFor(process, timeoutMs)) return true;
    return application().terminated() && process.wait(timeoutMs);
}

void TForm1::pause(unsigned milliseconds) {
    if (application().terminated()) services_.system.sleep(milliseconds);
    else application().pause(milliseconds);
}

std::string TForm1::systemProgram(const std::string& fileName) {
    const std::string folder = services_.system.systemDirectory();
    // Without the system folder a bare name would be looked up in the current one.
    return folder.empty() ? std::string() : common::JoinPath(folder, fileName);
}

void TForm1::Image1Click() { common::OpenWebPage(services_, std::string(settings::MainSite) + "/", handle()); }

void TForm1::BigQmarkClick() { common::OpenWebPage(services_, common::SupportTicketPage(), handle()); }

void TForm1::ExitBtnClick() { close(); }

}  // namespace dnshelper
