#pragma once
#include <string>
#include <vector>

#include "dnshelper/dns_actions.h"
#include "platform/services.h"
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace dnshelper {

// The window that lists the PC's connected adapters and sets or removes DNS servers on one of them.
// Every handler is in form.cpp; what each DNS choice runs is in dns_actions.cpp, which adapters
// are offered and how they are named in adapters.cpp.
class TForm1 : public ui::Form {
public:
    TForm1(ui::Application& application, platform::Services& services);

    // A name from the original design that says nothing carries a note of what the control is.
    ui::RadioGroup AdapterRadioGroup{*this, "AdapterRadioGroup"};
    ui::Button ApplyBtn{*this, "ApplyBtn"};
    ui::Button ExitBtn{*this, "ExitBtn"};
    ui::Image Image1{*this, "Image1"};  // the logo
    ui::Image BigQmark{*this, "BigQmark"};
    ui::Label Label1{*this, "Label1"};  // the title
    ui::Label Label2{*this, "Label2"};  // the caption over DNSOptionsRadioGroup
    ui::RadioGroup DNSOptionsRadioGroup{*this, "DNSOptionsRadioGroup"};
    ui::Image Image2{*this, "Image2"};  // help mark of DNSOptionsRadioGroup's item 2
    ui::Image Image3{*this, "Image3"};  // help mark of item 3
    ui::Image Image4{*this, "Image4"};  // help mark of item 4
    ui::Image Image5{*this, "Image5"};  // help mark of item 6
    ui::Image Image6{*this, "Image6"};  // help mark of item 5
    ui::Image Image7{*this, "Image7"};  // help mark of item 1
    ui::Image Image8{*this, "Image8"};  // help mark of item 0

    void FormCreate();
    void FormClose();
    void DNSOptionsRadioGroupClick();
    void ApplyBtnClick();
    void Image1Click();
    void BigQmarkClick();
    void ExitBtnClick();

    // One entry per listed adapter ("Ethernet adapter <name>" or "Wireless LAN adapter <name>");
    // entry i is item i of AdapterRadioGroup.
    std::vector<std::string> adapterNames;

private:
    void listAdapters();
    void changeDns(const std::string& netshName, const DnsAction& action);
    // Empty when netsh ran and ended with exit code 0; otherwise what went wrong.
    std::string runNetsh(const std::string& parameters);
    bool wait(platform::Process& process, unsigned timeoutMs);
    void pause(unsigned milliseconds);
    void endTool();
    std::string systemProgram(const std::string& fileName);
    platform::Services& services_;
    // The connections' names as netsh knows them; entry i is item i of AdapterRadioGroup.
    std::vector<std::string> netshNames_;
    // Apply runs its commands to their end: a close asked for meanwhile waits for them.
    bool applying_ = false;
    bool closeAsked_ = false;
};

}  // namespace dnshelper
