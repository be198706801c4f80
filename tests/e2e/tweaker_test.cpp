/*
 * End-to-end tests that run tweaker.exe against a temporary OpenVPN layout registered in the
 * registry. Each test writes configurations and, for NocturoFiles, bin files, prefixed copies and
 * the nocturo.rdy marker into temporary config, bin and start folders. It then starts the program
 * and drives its controls by name. The checks cover page layout, chosen radio items and the exact
 * bytes left in the live configuration and in the ShadowConfig beside the program. Box texts are
 * compared whole, so any change of wording in the program breaks these tests.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "harness.h"

namespace e2e {
namespace {

const std::string OpenVpnKey = "SOFTWARE\\OpenVPN";
const std::string Caption = "Protocol Tweak";
const std::string AppTitle = "Protocol";
const std::string NotFound = "No version of OpenVPN found on your device. Please install OpenVPN from ZELVO.";
const std::string NocturoMissing =
    "The Nocturo files are not on your PC. Please re-install OpenVPN from ZELVO to use Nocturo.";
const std::string Question = "Nocturo has not been activated on this device. Activate now?";
// The pass phrase of tests/e2e/loopback.conf.
const std::string NocturoLine = "scramble obfuscate TestPassPhrase0123456789abcdef";
// OpenVpn64ExeSize of tests/e2e/loopback.conf: the stand-in stock openvpn.exe.
constexpr std::size_t StockExeSize = 4096;
// The files an activation replaces in bin. prepareNocturo gives openvpn.exe StockExeSize bytes of
// 'x' and the others "stock", so a test can tell the untouched files from the fixture copies.
constexpr std::array<const char*, 9> NocturoFiles = {
    "c_rehash",        "libeay32.dll", "liblzo2-2.dll", "libpkcs11-helper-1.dll", "ssleay32.dll",
    "openvpn-gui.exe", "openssl.exe",  "openvpn.exe",   "openvpnserv.exe",
};

// Builds a whole configuration in one fixed layout with CRLF ends. proto and remote are passed as
// whole lines, and remote may carry a further line after it. tail follows verb 3 and holds what
// the tweaker is expected to leave after it; by default that is a blank line and tun-mtu 1500.
std::string Standard(const std::string& proto, const std::string& remote, const std::string& tail = "\r\ntun-mtu 1500\r\n") {
    return "client\r\nfast-io\r\ndev tun\r\n" + proto + "\r\n\r\nnobind\r\n" + remote +
           "\r\nroute-method exe\r\nroute-delay 2\r\nresolv-retry infinite\r\n\r\npersist-key\r\npersist-tun\r\n\r\n"
           "auth-user-pass zelvo-password.txt\r\nca zelvo-ca.crt\r\ntls-auth ta.key 1\r\n\r\ncomp-lzo\r\nverb 3\r\n" +
           tail;
}

// The first line of a ShadowConfig the tweaker writes.
const std::string ShadowMark = "# Kept by the ZELVO Protocol Tweak: your own protocol and port while Nocturo is on\r\n";

// Replaces the text of an edit field key by key, as the user types: a combo box reports only typed
// changes of its text, not text set from outside.
void typeInto(HWND edit, const std::string& text) {
    // Sent, so the whole text is selected before the posted backspace and characters reach the
    // queue, and the backspace then erases the old text.
    SendMessageW(edit, EM_SETSEL, 0, -1);
    PostMessageW(edit, WM_CHAR, VK_BACK, 0);
    // Posted in order through the queue as typed keys are, so the function returns before the edit
    // has handled them.
    for (char c : text) PostMessageW(edit, WM_CHAR, static_cast<WPARAM>(c), 0);
}

// OpenVPN registered in the 64-bit view with its configuration folder and bin folder, and the
// tweaker started in a folder of its own.
class Tweaker : public ::testing::Test {
protected:
    // Both registry views are cleared so neither an earlier test nor an installed OpenVPN is
    // found.
    void SetUp() override {
        deleteRegistryTree(true, OpenVpnKey);
        deleteRegistryTree(false, OpenVpnKey);
        std::filesystem::create_directories(configDir());
        std::filesystem::create_directories(binDir());
        std::filesystem::create_directories(startDir());
    }
    // The program is dropped before the keys are removed, and both views are cleared again so this
    // test's registration never reaches the next.
    void TearDown() override {
        program.reset();
        deleteRegistryTree(true, OpenVpnKey);
        deleteRegistryTree(false, OpenVpnKey);
    }

    std::filesystem::path configDir() const { return folder.path() / "OpenVPN" / "config"; }
    std::filesystem::path binDir() const { return folder.path() / "OpenVPN" / "bin"; }
    std::filesystem::path startDir() const { return folder.path() / "start"; }
    // wide64 chooses the registry view; OpenVpnOnlyInThe32BitViewIsNotFound shows the 32-bit view
    // alone is not found.
    void registerOpenVpn(bool wide64) {
        setRegistryString(wide64, OpenVpnKey, "config_dir", configDir().string());
        setRegistryString(wide64, OpenVpnKey, "exe_path", (binDir() / "openvpn.exe").string());
    }
    void putConfig(const std::string& name, const std::string& bytes) { writeBytes(configDir() / name, bytes); }
    // What the installer leaves for Nocturo: the package, the stock openvpn.exe and the nine files.
    void prepareNocturo() {
        writeBytes(startDir() / "OpenVPN64.exe", "package");
        // bin's openvpn.exe gets the StockExeSize bytes, and each other name in NocturoFiles gets
        // "stock" in the loop. Each fixture file is copied into the start folder under its ob64-
        // name, where activation reads it.
        writeBytes(binDir() / "openvpn.exe", std::string(StockExeSize, 'x'));
        for (const char* name : NocturoFiles) {
            if (std::string(name) != "openvpn.exe") writeBytes(binDir() / name, "stock");
            std::filesystem::copy_file(fixture(std::string("nocturo/ob64-") + name), startDir() / (std::string("ob64-") + name));
        }
    }
    // What an activation leaves: the obfuscation-capable files in OpenVPN's folder and the marker.
    void putNocturoInPlace() {
        // Writes the fixture bytes straight into bin plus the "0\r\n" marker, so the program finds
        // Nocturo active with no activation step.
        for (const char* name : NocturoFiles)
            writeBytes(binDir() / name, readBytes(fixture(std::string("nocturo/ob64-") + name)));
        writeBytes(startDir() / "nocturo.rdy", "0\r\n");
    }
    HWND start() {
        // The program runs from startDir, the folder of the marker, the ob64- files and the
        // ShadowConfig.
        program = std::make_unique<Program>(programPath("tweaker.exe"), startDir(), AppTitle);
        HWND window = program->waitForWindow(Caption);
        // When no window comes, the text of a box shown within one second, if any, explains the
        // failure.
        EXPECT_NE(window, nullptr) << "no window; a box said: " << messageBoxText(program->waitForMessageBox(1s));
        return window;
    }
    // Apply ends the program, and these tests expect exit code 0.
    void applyAndWait(HWND window) {
        click(findControl(window, "ApplyBtn"));
        EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
    }
    int clientHeight(HWND window) {
        const RECT client = clientRectOf(window);
        return client.bottom - client.top;
    }
    void screenshot(HWND window, const char* name) {
        // Screenshots are saved only when that environment variable names a folder.
        if (const char* shots = std::getenv("ZELVO_SCREENSHOTS")) saveScreenshot(window, std::filesystem::path(shots) / name);
    }

    TempFolder folder;
    std::unique_ptr<Program> program;
};

TEST_F(Tweaker, OneConfigurationOpensOnTheSettingsPage) {
    registerOpenVpn(true);
    // A marker with nothing in bin: NocturoRadio still shows item 1.
    writeBytes(startDir() / "nocturo.rdy", "0\r\n");
    putConfig("ZELVO-Home.ovpn",
              Standard("proto tcp", "remote 10.1.2.3 443",
                       "\r\nredirect-gateway def1\r\ndhcp-option DNS 8.8.8.8\r\ndhcp-option DNS 8.8.4.4\r\n\r\ntun-mtu 1400\r\n"));
    HWND window = start();
    ASSERT_NE(window, nullptr);
    // 365 is the settings page height, the same one reached after Next in the five-configuration
    // test.
    EXPECT_EQ(clientHeight(window), 365);
    // tcp 443 reads back as ConfigRadio item 3, and the two 8.8.x.x DNS lines as DNSRadio item 1.
    EXPECT_EQ(chosenItem(window, "ConfigRadio"), 3);
    EXPECT_EQ(chosenItem(window, "DNSRadio"), 1);
    EXPECT_EQ(chosenItem(window, "NocturoRadio"), 1);
    EXPECT_EQ(windowText(findControl(window, "MTUChoice")), "1400");
    EXPECT_TRUE(isVisible(findControl(window, "ApplyBtn")));
    EXPECT_FALSE(isVisible(findControl(window, "NextBtn")));
    EXPECT_FALSE(isVisible(findControl(window, "RadioGroup")));
    EXPECT_EQ(placeOf(findControl(window, "ExitBtn")).top, 332);
    EXPECT_EQ(placeOf(findControl(window, "ApplyBtn")).top, 301);
    screenshot(window, "tweaker-settings.png");
    click(findControl(window, "ExitBtn"));
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
}

TEST_F(Tweaker, FiveConfigurationsGrowTheChoicePageAndNextShowsTheChosenOne) {
    registerOpenVpn(true);
    for (int i = 1; i <= 5; ++i)
        putConfig("ZELVO-" + std::to_string(i) + ".ovpn",
                  Standard("proto udp", "remote 10.0.0." + std::to_string(i) + (i == 3 ? " 65194" : " 1194")));
    HWND window = start();
    ASSERT_NE(window, nullptr);
    // The fourth and fifth items add 35 each: 365 + 2 * 35 = 435.
    EXPECT_EQ(clientHeight(window), 365 + 70);
    EXPECT_EQ(placeOf(findControl(window, "NextBtn")).top, 317);
    EXPECT_EQ(placeOf(findControl(window, "ExitBtn")).top, 348);
    EXPECT_EQ(windowText(findControl(window, "ConfigListLabel")),
              "Which configuration would you like this change to apply to?");
    EXPECT_EQ(chosenItem(window, "RadioGroup"), 0);
    screenshot(window, "tweaker-choice.png");
    // Item 2 is the third file, ZELVO-3.
    chooseItem(window, "RadioGroup", 2);
    click(findControl(window, "NextBtn"));
    EXPECT_TRUE(eventually([&] { return isVisible(findControl(window, "ApplyBtn")); }, 5s));
    EXPECT_EQ(clientHeight(window), 365);
    EXPECT_EQ(chosenItem(window, "ConfigRadio"), 1) << "ZELVO-3 is on UDP 65194";
    click(findControl(window, "ExitBtn"));
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
}

// The window grows for the fourth to the fifteenth configuration only; from the sixteenth on it
// keeps its height and scrolls: the scroll bar shows once the choice reaches below the window
// (with the designed sizes, from the seventeenth) and brings Exit into view.
TEST_F(Tweaker, FromTheSixteenthConfigurationTheWindowScrollsInsteadOfGrowing) {
    registerOpenVpn(true);
    // Files are added one per pass; only from n = 16 is a fresh program started and checked.
    for (int n = 1; n <= 17; ++n) {
        putConfig("ZELVO-" + std::to_string(100 + n) + ".ovpn", Standard("proto udp", "remote 10.0.0.1 1194"));
        if (n < 16) continue;
        SCOPED_TRACE(n);
        HWND window = start();
        ASSERT_NE(window, nullptr);
        // Twelve rows, the fourth to the fifteenth, at 35 each: 365 + 420 = 785, for both 16 and
        // 17 files.
        EXPECT_EQ(clientHeight(window), 365 + 12 * 35) << "no growth from the sixteenth on";
        HWND exitButton = findControl(window, "ExitBtn");
        // Items are named from RadioGroup_0, so n - 1 is the last one.
        HWND last = findControl(window, "RadioGroup_" + std::to_string(n - 1));
        ASSERT_NE(last, nullptr);
        if (n == 17) {
            // With 17 files Exit starts below the client area; with 16 it already fits, and the
            // wait below passes at once.
            EXPECT_TRUE(GetWindowLongPtrW(window, GWL_STYLE) & WS_VSCROLL);
            EXPECT_GT(placeOf(exitButton).bottom, clientHeight(window));
            SendMessageW(window, WM_VSCROLL, SB_BOTTOM, 0);
        }
        EXPECT_TRUE(eventually([&] { return placeOf(exitButton).bottom <= clientHeight(window); }, 5s))
            << "Exit can be reached";
        POINT lastItem{0, 0};
        // Maps the item's top-left corner into the window's client coordinates to compare it with
        // the client height after scrolling.
        MapWindowPoints(last, window, &lastItem, 1);
        EXPECT_LT(lastItem.y, clientHeight(window)) << "the last configuration can be reached";
        click(exitButton);
        EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
    }
}

TEST_F(Tweaker, OpenVpnOnlyInThe32BitViewIsNotFound) {
    registerOpenVpn(false);
    putConfig("ZELVO-1.ovpn", Standard("proto udp", "remote 10.0.0.1 1194"));
    // Built directly instead of through start, because a box comes and no window.
    program = std::make_unique<Program>(programPath("tweaker.exe"), startDir(), AppTitle);
    EXPECT_EQ(answerNextBox(*program, IDOK), NotFound);
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
}

TEST_F(Tweaker, TheNocturoLineShowsTheTransportOfTheShadowConfig) {
    registerOpenVpn(true);
    putNocturoInPlace();
    // The live file holds udp 443 with NocturoLine, while the unmarked copy in the start folder
    // holds tcp 8008. ConfigRadio item 5 comes from that copy.
    putConfig("ZELVO-1.ovpn", Standard("proto udp", "remote 10.1.2.3 443\r\n" + NocturoLine));
    writeBytes(startDir() / "ZELVO-1.ovpn", Standard("proto tcp", "remote 10.1.2.3 8008", "\r\n"));
    HWND window = start();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(chosenItem(window, "ConfigRadio"), 5);
    EXPECT_EQ(chosenItem(window, "NocturoRadio"), 0);
    click(findControl(window, "ExitBtn"));
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
}

TEST_F(Tweaker, ApplyWithNocturoOnThenOff) {
    registerOpenVpn(true);
    putNocturoInPlace();
    // The <ca> block after tun-mtu must come through both Apply passes unchanged.
    putConfig("ZELVO-1.ovpn", Standard("proto udp", "remote 10.1.2.3 1194", "\r\ntun-mtu 1500\r\n<ca>\r\nCERT\r\n</ca>\r\n"));
    HWND window = start();
    ASSERT_NE(window, nullptr);
    chooseItem(window, "ConfigRadio", 5);
    chooseItem(window, "DNSRadio", 1);
    // MTUChoice is a combo box whose child Edit takes the typed text.
    typeInto(FindWindowExW(findControl(window, "MTUChoice"), nullptr, L"Edit", nullptr), "1400");
    chooseItem(window, "NocturoRadio", 0);
    EXPECT_TRUE(program->noMessageBoxFor(500ms)) << "the marker says the files are in place";
    applyAndWait(window);
    const std::string google =
        "\r\nredirect-gateway def1\r\ndhcp-option DNS 8.8.8.8\r\ndhcp-option DNS 8.8.4.4\r\n\r\ntun-mtu 1400\r\n";
    // With Nocturo on, the live file gets udp 443 plus NocturoLine and the new DNS and MTU lines.
    // The chosen tcp 8008 goes into the marked ShadowConfig, which has no <ca> block.
    EXPECT_EQ(readBytes(configDir() / "ZELVO-1.ovpn"),
              Standard("proto udp", "remote 10.1.2.3 443\r\n" + NocturoLine, google + "<ca>\r\nCERT\r\n</ca>\r\n"));
    EXPECT_EQ(readBytes(startDir() / "ZELVO-1.ovpn"), ShadowMark + Standard("proto tcp", "remote 10.1.2.3 8008", google));

    window = start();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(chosenItem(window, "ConfigRadio"), 5);
    EXPECT_EQ(chosenItem(window, "NocturoRadio"), 0);
    chooseItem(window, "NocturoRadio", 1);
    // ConfigRadio items are disabled while Nocturo is on; item 0 enabling shows the switch to off
    // was handled.
    EXPECT_TRUE(eventually([&] { return isEnabled(findControl(window, "ConfigRadio_0")); }, 5s));
    applyAndWait(window);
    // Off writes the shadow's tcp 8008 back into the live file and deletes the ShadowConfig.
    EXPECT_EQ(readBytes(configDir() / "ZELVO-1.ovpn"),
              Standard("proto tcp", "remote 10.1.2.3 8008", google + "<ca>\r\nCERT\r\n</ca>\r\n"));
    EXPECT_FALSE(std::filesystem::exists(startDir() / "ZELVO-1.ovpn"));
}

TEST_F(Tweaker, ActivationWithYesReplacesTheNineFilesAndWritesTheMarker) {
    registerOpenVpn(true);
    prepareNocturo();
    putConfig("ZELVO-1.ovpn", Standard("proto udp", "remote 10.1.2.3 1194"));
    HWND window = start();
    ASSERT_NE(window, nullptr);
    chooseItem(window, "NocturoRadio", 0);
    EXPECT_EQ(answerNextBox(*program, IDYES), Question);
    // Activation completes after the box, so the marker and the disabled ConfigRadio are awaited.
    EXPECT_TRUE(eventually([&] { return std::filesystem::exists(startDir() / "nocturo.rdy"); }, 5s));
    EXPECT_TRUE(eventually([&] { return !isEnabled(findControl(window, "ConfigRadio_0")); }, 5s));
    EXPECT_EQ(readBytes(startDir() / "nocturo.rdy"), "0\r\n");
    for (const char* name : NocturoFiles) {
        SCOPED_TRACE(name);
        EXPECT_EQ(readBytes(binDir() / name), readBytes(fixture(std::string("nocturo/ob64-") + name)));
    }
    EXPECT_EQ(chosenItem(window, "NocturoRadio"), 0);
    click(findControl(window, "ExitBtn"));
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
}

// A marker left from an earlier PC state, and OpenVPN installed again with its stock files: the
// marker alone never lets the Nocturo line in, activation is offered.
TEST_F(Tweaker, AMarkerLeftOverWithAStockOpenVpnOffersActivation) {
    registerOpenVpn(true);
    prepareNocturo();
    // A marker with stock bin files: choosing on must still ask.
    writeBytes(startDir() / "nocturo.rdy", "0\r\n");
    const std::string before = Standard("proto udp", "remote 10.1.2.3 1194");
    putConfig("ZELVO-1.ovpn", before);
    HWND window = start();
    ASSERT_NE(window, nullptr);
    chooseItem(window, "NocturoRadio", 0);
    // No leaves the radio on item 1 and bin's openvpn.exe as stock.
    EXPECT_EQ(answerNextBox(*program, IDNO), Question);
    EXPECT_TRUE(eventually([&] { return chosenItem(window, "NocturoRadio") == 1; }, 5s));
    EXPECT_EQ(readBytes(binDir() / "openvpn.exe"), std::string(StockExeSize, 'x'));
    chooseItem(window, "NocturoRadio", 0);
    EXPECT_EQ(answerNextBox(*program, IDYES), Question);
    EXPECT_TRUE(eventually([&] { return !isEnabled(findControl(window, "ConfigRadio_0")); }, 5s));
    for (const char* name : NocturoFiles) {
        SCOPED_TRACE(name);
        EXPECT_EQ(readBytes(binDir() / name), readBytes(fixture(std::string("nocturo/ob64-") + name)));
    }
    applyAndWait(window);
    // After Yes and Apply, NocturoLine is in the live file as a whole CRLF-ended line.
    EXPECT_NE(readBytes(configDir() / "ZELVO-1.ovpn").find("\r\n" + NocturoLine + "\r\n"), std::string::npos);
}

// OpenVPN still runs: its program file, held open as a running program holds it, keeps its bytes
// while the other eight are replaced.
// A program file held open (OpenVPN running) cannot be replaced: the activation fails as a whole,
// every file stays OpenVPN's own, no marker, the box and "Off".
TEST_F(Tweaker, ActivationWithAProgramFileHeldOpenChangesNothingAndSwitchesBackToOff) {
    registerOpenVpn(true);
    prepareNocturo();
    putConfig("ZELVO-1.ovpn", Standard("proto udp", "remote 10.1.2.3 1194"));
    // Stock bytes are taken in NocturoFiles order before the program runs, to compare after the
    // failed activation.
    std::vector<std::string> stock;
    for (const char* name : NocturoFiles) stock.push_back(readBytes(binDir() / name));
    // The share mode passed allows reading only, so openvpn.exe cannot be replaced while held.
    HeldFile held(binDir() / "openvpn.exe", FILE_SHARE_READ);
    ASSERT_TRUE(held.held());
    HWND window = start();
    ASSERT_NE(window, nullptr);
    chooseItem(window, "NocturoRadio", 0);
    EXPECT_EQ(answerNextBox(*program, IDYES), Question);
    // After Yes, the failed replacement leads to the missing-files box.
    EXPECT_EQ(answerNextBox(*program, IDOK), NocturoMissing);
    EXPECT_TRUE(eventually([&] { return chosenItem(window, "NocturoRadio") == 1; }, 5s));
    EXPECT_FALSE(std::filesystem::exists(startDir() / "nocturo.rdy"));
    for (std::size_t i = 0; i < NocturoFiles.size(); ++i) {
        SCOPED_TRACE(NocturoFiles[i]);
        EXPECT_TRUE(readBytes(binDir() / NocturoFiles[i]) == stock[i]) << "OpenVPN's own file";
        // No .pre-nocturo file is left beside any of the nine either.
        EXPECT_FALSE(std::filesystem::exists(binDir() / (std::string(NocturoFiles[i]) + ".pre-nocturo")));
    }
    // Released before Exit.
    held.release();
    click(findControl(window, "ExitBtn"));
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
}

TEST_F(Tweaker, OnePrefixedFileMissingSwitchesBackToOff) {
    registerOpenVpn(true);
    prepareNocturo();
    // Only one ob64- file is gone, and that is enough to stop activation.
    std::filesystem::remove(startDir() / "ob64-ssleay32.dll");
    putConfig("ZELVO-1.ovpn", Standard("proto udp", "remote 10.1.2.3 1194"));
    HWND window = start();
    ASSERT_NE(window, nullptr);
    chooseItem(window, "NocturoRadio", 0);
    // No question comes first: the missing file is reported at once.
    EXPECT_EQ(answerNextBox(*program, IDOK), NocturoMissing);
    EXPECT_TRUE(eventually([&] { return chosenItem(window, "NocturoRadio") == 1; }, 5s));
    // ConfigRadio stays enabled, as with Nocturo off.
    EXPECT_TRUE(isEnabled(findControl(window, "ConfigRadio_0")));
    EXPECT_FALSE(std::filesystem::exists(startDir() / "nocturo.rdy"));
    EXPECT_EQ(readBytes(binDir() / "openvpn.exe"), std::string(StockExeSize, 'x'));
    click(findControl(window, "ExitBtn"));
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
}

}  // namespace
}  // namespace e2e
