#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "harness.h"

namespace e2e {
namespace {

const std::string Caption = "ZELVO DNS Helper";
const std::string AppTitle = "ZELVO DNS Helper";
const std::string NoAdapterBox = "You do not seem to have an active adapter. Please connect to the internet and try again.";

// An adapter's block as ipconfig /all writes it.
std::string block(const std::string& header, const std::vector<std::string>& details) {
    std::string text = header + "\r\n\r\n";
    for (const std::string& d : details) text += "   " + d + "\r\n";
    return text + "\r\n";
}

std::string connected(const std::string& header) {
    return block(header, {"Connection-specific DNS Suffix  . : home", "Description . . . . . . . . . . . : Fast Ethernet",
                          "IPv4 Address. . . . . . . . . . . : 192.168.1.20(Preferred)"});
}

const std::string Intro = "\r\nWindows IP Configuration\r\n\r\n   Host Name . . . . . . . . . . . . : TESTPC\r\n\r\n";
// Two connected adapters, the second with letters that differ between the OEM and ANSI code
// pages, around a disconnected one and OpenVPN's tunnel adapter.
const std::string TwoAdapters =
    Intro + connected("Ethernet adapter Local Area Connection:") +
    block("Wireless LAN adapter Wi-Fi:", {"Media State . . . . . . . . . . . : Media disconnected"}) +
    block("Ethernet adapter OpenVPN:", {"Description . . . . . . . . . . . : TAP-Windows Adapter V9"}) +
    connected("Wireless LAN adapter R\u00e9seau sans fil \u00fc:");

// The system folder of the prefix, where the tool starts ipconfig and netsh from.
std::filesystem::path systemFolder() { return programsSystemFolder(); }

const char* const StandIns[] = {"ipconfig.exe", "netsh.exe"};

std::filesystem::path saved(const std::string& name) { return systemFolder() / (name + ".zelvo-saved"); }

void setVariable(const wchar_t* name, const std::filesystem::path& value) {
    SetEnvironmentVariableW(name, value.empty() ? nullptr : value.wstring().c_str());
}

std::vector<std::string> lines(const std::filesystem::path& file) {
    std::vector<std::string> result;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        result.push_back(line);
    }
    return result;
}

// The tool in an empty folder, with the stand-ins in the system folder for the whole suite (the
// system's own programs are put back afterwards, so the other tests of the prefix never meet
// them). Each test names its ipconfig sample and netsh log through the environment, which the tool
// and its commands inherit.
class DnsHelper : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const std::filesystem::path built = programFolder().parent_path() / "standins";
        for (const char* name : StandIns) {
            const std::filesystem::path target = systemFolder() / name;
            // A copy kept by an earlier run that did not finish is the system's own.
            if (!std::filesystem::exists(saved(name)) && std::filesystem::exists(target)) {
                ASSERT_TRUE(CopyFileW(target.c_str(), saved(name).c_str(), TRUE));
            }
            ASSERT_TRUE(CopyFileW((built / name).c_str(), target.c_str(), FALSE));
        }
        // Wine prefers its own builtin programs of the system folder to files put there, unless told.
        for (const wchar_t* name : OverrideNames)
            RegSetKeyValueW(HKEY_CURRENT_USER, WineOverrides, name, REG_SZ, L"native", sizeof L"native");
    }
    static void TearDownTestSuite() {
        for (const wchar_t* name : OverrideNames) RegDeleteKeyValueW(HKEY_CURRENT_USER, WineOverrides, name);
        for (const char* name : StandIns) {
            if (!std::filesystem::exists(saved(name))) continue;
            if (CopyFileW(saved(name).c_str(), (systemFolder() / name).c_str(), FALSE)) DeleteFileW(saved(name).c_str());
        }
    }
    static constexpr const wchar_t* WineOverrides = L"Software\\Wine\\DllOverrides";
    static constexpr const wchar_t* OverrideNames[] = {L"ipconfig.exe", L"netsh.exe"};

    void SetUp() override {
        setVariable(L"ZELVO_IPCONFIG_SAMPLE", folder.path() / "sample.txt");
        setVariable(L"ZELVO_NETSH_LOG", netshLog());
    }
    void TearDown() override {
        programs.clear();
        for (const wchar_t* name : {L"ZELVO_IPCONFIG_SAMPLE", L"ZELVO_NETSH_LOG", L"ZELVO_NETSH_DELAY_MS", L"ZELVO_BROWSER_LOG"})
            SetEnvironmentVariableW(name, nullptr);
    }

    std::filesystem::path netshLog() const { return folder.path() / "netsh.log"; }
    // Starts an instance over the sample and waits for its window.
    HWND start(const std::string& sample = TwoAdapters) {
        launch(sample);
        return programs.back()->waitForWindow(Caption);
    }
    // The window shows only after the start-up's box.
    void launch(const std::string& sample) {
        writeBytes(folder.path() / "sample.txt", sample);
        programs.push_back(std::make_unique<Program>(programPath("dnshelper.exe"), folder.path(), AppTitle));
    }
    Program& program(std::size_t i = 0) { return *programs.at(i); }
    std::vector<std::string> adapterItems(HWND window) {
        std::vector<std::string> items;
        for (int i = 0; HWND item = findControl(window, "AdapterRadioGroup_" + std::to_string(i)); ++i)
            items.push_back(windowText(item));
        return items;
    }

    TempFolder folder;
    std::vector<std::unique_ptr<Program>> programs;
};

TEST_F(DnsHelper, ListsTheConnectedAdaptersAndChoosesTheFirst) {
    HWND window = start();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(program().noMessageBoxFor(300ms));
    EXPECT_EQ(adapterItems(window), (std::vector<std::string>{"   Ethernet adapter Local Area Connection",
                                                              "   Wireless LAN adapter R\u00e9seau sans fil \u00fc"}));
    EXPECT_EQ(chosenItem(window, "AdapterRadioGroup"), 0);
    EXPECT_EQ(chosenItem(window, "DNSOptionsRadioGroup"), 6);
    EXPECT_EQ(windowText(findControl(window, "DNSOptionsRadioGroup_3")), "   Add ZELVO SmartDNS  - UK Server");
    EXPECT_EQ(placeOf(findControl(window, "AdapterRadioGroup")).bottom - placeOf(findControl(window, "AdapterRadioGroup")).top,
              132);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "ipconfig.txt")) << "the output is deleted once read";
    if (const char* shots = std::getenv("ZELVO_SCREENSHOTS"))
        saveScreenshot(window, std::filesystem::path(shots) / "dnshelper.png");
}

struct ActionCase {
    int item;
    std::string dnsPart;
    std::string box;
};

class DnsHelperAction : public DnsHelper, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(DnsHelperAction, RunsTheThreeNetshCommandsThenShowsItsBoxAndEnds) {
    const ActionCase& c = GetParam();
    HWND window = start();
    ASSERT_NE(window, nullptr);
    chooseItem(window, "DNSOptionsRadioGroup", c.item);
    click(findControl(window, "ApplyBtn"));
    EXPECT_EQ(answerNextBox(program(), IDOK), "Local Area Connection" + c.box);
    EXPECT_EQ(program().waitForExit(), 0u);
    const std::string name = "\"Local Area Connection\"";
    EXPECT_EQ(lines(netshLog()), (std::vector<std::string>{"interface ipv4 set dns " + name + " " + c.dnsPart,
                                                           "interface set interface " + name + " DISABLED",
                                                           "interface set interface " + name + " ENABLED"}));
}

INSTANTIATE_TEST_SUITE_P(Items, DnsHelperAction,
                         ::testing::Values(ActionCase{1, "static 8.8.8.8", " is DNS Leak Protected"},
                                           ActionCase{2, "static 192.0.2.1", " is DNS Leak Protected"},
                                           ActionCase{3, "static 192.0.2.2", " is set to UK Primary DNS Server."},
                                           ActionCase{4, "static 192.0.2.3", " is set to US Primary DNS Server."},
                                           ActionCase{5, "static 192.0.2.4", " is set to Canadian Primary DNS Server."},
                                           ActionCase{6, "dhcp", " has had all ZELVO DNS entries removed."}));

TEST_F(DnsHelper, TheSecondAdapterReachesNetshWholeWithItsAccentedLetters) {
    EXPECT_NE(GetOEMCP(), GetACP()) << "the prefix must tell the two code pages apart for this test to mean anything";
    HWND window = start();
    ASSERT_NE(window, nullptr);
    chooseItem(window, "AdapterRadioGroup", 1);
    chooseItem(window, "DNSOptionsRadioGroup", 6);
    click(findControl(window, "ApplyBtn"));
    EXPECT_EQ(answerNextBox(program(), IDOK), "R\u00e9seau sans fil \u00fc has had all ZELVO DNS entries removed.");
    EXPECT_EQ(program().waitForExit(), 0u);
    const std::vector<std::string> runs = lines(netshLog());
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0], "interface ipv4 set dns \"R\u00e9seau sans fil \u00fc\" dhcp");
}

TEST_F(DnsHelper, ASlowNetshIsAwaitedWhileTheWindowKeepsAnswering) {
    SetEnvironmentVariableW(L"ZELVO_NETSH_DELAY_MS", L"700");
    HWND window = start();
    ASSERT_NE(window, nullptr);
    chooseItem(window, "DNSOptionsRadioGroup", 1);
    click(findControl(window, "ApplyBtn"));
    Sleep(300);
    DWORD_PTR result = 0;
    EXPECT_NE(SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &result), 0) << "the window answers meanwhile";
    EXPECT_TRUE(lines(netshLog()).empty()) << "the first command is still running";
    HWND box = program().waitForMessageBox(20s);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(lines(netshLog()).size(), 3u) << "every command ended before the box";
    answer(box, IDOK);
    EXPECT_EQ(program().waitForExit(), 0u);
}

TEST_F(DnsHelper, WebRtcItemOpensItsPageAndRunsNothing) {
    // The shell opens web addresses with the http class's command: a recorder for this test.
    const std::filesystem::path browser = folder.path() / "browser.exe";
    std::filesystem::copy_file(programFolder().parent_path() / "standins" / "netsh.exe", browser);
    setVariable(L"ZELVO_BROWSER_LOG", folder.path() / "browser.log");
    const std::string key = "SOFTWARE\\Classes\\http\\shell\\open\\command";
    struct Restore {
        std::string key;
        std::optional<std::string> value = registryString(true, key, "");
        ~Restore() {
            if (value) setRegistryString(true, key, "", *value);
            else RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, widen(key).c_str(), nullptr);
        }
    } restore{key};
    setRegistryString(true, key, "", "\"" + browser.string() + "\" %1");

    HWND window = start();
    ASSERT_NE(window, nullptr);
    chooseItem(window, "DNSOptionsRadioGroup", 0);
    EXPECT_TRUE(eventually([&] { return !isEnabled(findControl(window, "AdapterRadioGroup")); }, 5s));
    click(findControl(window, "ApplyBtn"));
    EXPECT_EQ(program().waitForExit(), 0u);
    EXPECT_TRUE(eventually([&] { return !lines(folder.path() / "browser.log").empty(); }));

    const std::vector<std::string> opened = lines(folder.path() / "browser.log");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("http://127.0.0.1:47809/info/webrtc.php"), std::string::npos) << opened[0];
    EXPECT_FALSE(std::filesystem::exists(netshLog()));
}

TEST_F(DnsHelper, WithoutAnAdapterTellsTheUserAndApplyOnlyCloses) {
    launch(Intro + block("Wireless LAN adapter Wi-Fi:", {"Media State . . . . . . . . . . . : Media disconnected"}));
    EXPECT_EQ(answerNextBox(program(), IDOK), NoAdapterBox);
    HWND window = program().waitForWindow(Caption);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(adapterItems(window).empty());
    EXPECT_EQ(chosenItem(window, "DNSOptionsRadioGroup"), -1);
    chooseItem(window, "DNSOptionsRadioGroup", 2);
    click(findControl(window, "ApplyBtn"));
    EXPECT_EQ(program().waitForExit(), 0u);
    EXPECT_FALSE(std::filesystem::exists(netshLog()));
}

// Another program holds an ipconfig.txt open in the start folder, as a running program holds its
// own file: ipconfig cannot write its list there, and the held file is not offered as one.
TEST_F(DnsHelper, AnIpconfigOutputHeldByAnotherProgramIsNotReadAsTheList) {
    const std::filesystem::path held = folder.path() / "ipconfig.txt";
    const std::string planted = Intro + block("Ethernet adapter Planted:", {"IPv4 Address. . . . . . . . . . . : 10.0.0.9"});
    writeBytes(held, planted);
    HANDLE holder = CreateFileW(held.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    launch(TwoAdapters);
    EXPECT_EQ(answerNextBox(program(), IDOK), "ipconfig could not be started, so no network adapter was listed.");
    HWND window = program().waitForWindow(Caption);
    EXPECT_NE(window, nullptr);
    if (window) {
        EXPECT_TRUE(adapterItems(window).empty());
    }
    CloseHandle(holder);
    EXPECT_EQ(readBytes(held), planted);
}

// Kept last and short: both instances are ended by the harness whatever happens.
TEST_F(DnsHelper, ClosingTheLaterInstanceEndsTheEarlierOne) {
    HWND earlier = start();
    ASSERT_NE(earlier, nullptr);
    HWND later = start();
    ASSERT_NE(later, nullptr);
    click(findControl(later, "ExitBtn"));
    EXPECT_EQ(program(1).waitForExit(10s), 0u);
    EXPECT_EQ(program(0).waitForExit(10s), 0u);
}

}  // namespace
}  // namespace e2e
