#pragma once
// The DNS helper under Wine with stand-ins for the system's netsh and IP helper library in the
// prefix's system folder: each test chooses the adapters Windows reports and reads what netsh
// was asked to do.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "harness.h"

namespace e2e::dnshelper {

inline const std::string Caption = "ZELVO DNS Helper";
inline const std::string AppTitle = "ZELVO DNS Helper";
inline const std::string NoAdapterBox =
    "You do not seem to have an active adapter. Please connect to the internet and try again.";

// One adapter a line, as the IP helper's stand-in reads them: kind|state|name|description.
inline std::string adapter(const std::string& kind, bool up, const std::string& name,
                           const std::string& description = "Fast Ethernet") {
    return kind + "|" + (up ? "up" : "down") + "|" + name + "|" + description + "\r\n";
}

// Two connected adapters, the second with letters that differ between the OEM and ANSI code
// pages, around a disconnected one, OpenVPN's tunnel adapter and the loopback.
inline const std::string TwoAdapters =
    adapter("loopback", true, "Loopback Pseudo-Interface 1", "Software Loopback Interface 1") +
    adapter("ethernet", true, "Local Area Connection") + adapter("wireless", false, "Wi-Fi", "Wireless-AC 9560") +
    adapter("ethernet", true, "OpenVPN", "TAP-Windows Adapter V9") +
    adapter("wireless", true, "R\u00e9seau sans fil \u00fc", "Wireless-AC 9560");

// The system folder as the tool under test reaches it (SysWOW64 for a 32-bit one).
inline std::filesystem::path systemFolder() { return programsSystemFolder(); }

inline std::vector<std::string> lines(const std::filesystem::path& file) {
    std::vector<std::string> result;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        result.push_back(line);
    }
    return result;
}

// The stand-ins sit in the system folder for the whole suite (the system's own files are put back
// afterwards, so the other tests of the prefix never meet them). Only the tool takes the IP helper
// stand-in. Each test names its adapter sample and netsh log through the environment, which the
// tool and its commands inherit.
class DnsHelper : public ::testing::Test {
protected:
    static constexpr const char* StandIns[] = {"netsh.exe", "iphlpapi.dll"};
    static constexpr const wchar_t* WineOverrides = L"Software\\Wine\\DllOverrides";
    static constexpr const wchar_t* ToolOverrides = L"Software\\Wine\\AppDefaults\\dnshelper.exe\\DllOverrides";

    static std::filesystem::path saved(const std::string& name) { return systemFolder() / (name + ".zelvo-saved"); }

    static void SetUpTestSuite() {
        // The stand-ins of the tool's own build: a 32-bit tool loads only a 32-bit library.
        const std::filesystem::path built = programPath("dnshelper.exe").parent_path().parent_path() / "tests" / "standins";
        for (const char* name : StandIns) {
            const std::filesystem::path target = systemFolder() / name;
            // A copy kept by an earlier run that did not finish is the system's own.
            if (!std::filesystem::exists(saved(name)) && std::filesystem::exists(target)) {
                ASSERT_TRUE(CopyFileW(target.c_str(), saved(name).c_str(), TRUE));
            }
            ASSERT_TRUE(CopyFileW((built / name).c_str(), target.c_str(), FALSE));
        }
        // Wine prefers its own builtin programs and libraries of the system folder to files put
        // there, unless told.
        RegSetKeyValueW(HKEY_CURRENT_USER, WineOverrides, L"netsh.exe", REG_SZ, L"native", sizeof L"native");
        RegSetKeyValueW(HKEY_CURRENT_USER, ToolOverrides, L"iphlpapi", REG_SZ, L"native", sizeof L"native");
    }
    static void TearDownTestSuite() {
        RegDeleteKeyValueW(HKEY_CURRENT_USER, WineOverrides, L"netsh.exe");
        RegDeleteKeyValueW(HKEY_CURRENT_USER, ToolOverrides, L"iphlpapi");
        for (const char* name : StandIns) {
            if (!std::filesystem::exists(saved(name))) continue;
            if (CopyFileW(saved(name).c_str(), (systemFolder() / name).c_str(), FALSE)) DeleteFileW(saved(name).c_str());
        }
    }

    void SetUp() override {
        setVariable(L"ZELVO_ADAPTERS_SAMPLE", folder.path() / "adapters.txt");
        setVariable(L"ZELVO_NETSH_LOG", netshLog());
    }
    void TearDown() override {
        programs.clear();
        for (const wchar_t* name : {L"ZELVO_ADAPTERS_SAMPLE", L"ZELVO_NETSH_LOG", L"ZELVO_NETSH_DELAY_MS",
                                    L"ZELVO_NETSH_EXIT", L"ZELVO_BROWSER_LOG"})
            SetEnvironmentVariableW(name, nullptr);
    }

    static void setVariable(const wchar_t* name, const std::filesystem::path& value) {
        SetEnvironmentVariableW(name, value.empty() ? nullptr : value.wstring().c_str());
    }

    std::filesystem::path netshLog() const { return folder.path() / "netsh.log"; }
    // Starts an instance over the adapters and waits for its window.
    HWND start(const std::string& adapters = TwoAdapters) {
        launch(adapters);
        return programs.back()->waitForWindow(Caption);
    }
    // The window shows only after the start-up's box.
    void launch(const std::string& adapters, const std::filesystem::path& exe = programPath("dnshelper.exe")) {
        writeBytes(folder.path() / "adapters.txt", adapters);
        programs.push_back(std::make_unique<Program>(exe, folder.path(), AppTitle));
    }
    Program& program(std::size_t i = 0) { return *programs.at(i); }
    static std::vector<std::string> items(HWND window, const std::string& group) {
        std::vector<std::string> texts;
        for (int i = 0; HWND item = findControl(window, group + "_" + std::to_string(i)); ++i)
            texts.push_back(windowText(item));
        return texts;
    }
    static std::vector<std::string> adapterItems(HWND window) { return items(window, "AdapterRadioGroup"); }
    // Chooses the action and the adapter, then presses Apply.
    static void apply(HWND window, int action, int adapterItem = 0) {
        chooseItem(window, "AdapterRadioGroup", adapterItem);
        chooseItem(window, "DNSOptionsRadioGroup", action);
        click(findControl(window, "ApplyBtn"));
    }

    TempFolder folder;
    std::vector<std::unique_ptr<Program>> programs;
};

}  // namespace e2e::dnshelper
