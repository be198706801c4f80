/*
 * End-to-end tests start the installer in a temporary folder, fill that folder with some or all of
 * the files it expects, and drive its window and message boxes while three loopback HTTP mirrors
 * record every request. The Installer fixture builds the mirrors in SetUp, each serving the same
 * provided files, the probe target and the server list. Each test then lays out files, changes or
 * stops what a mirror serves, calls start(), and answers the boxes in the order the program shows
 * them. The checks compare each mirror's request log, the folder's bytes and the window's controls
 * with what is expected. SystemProxy points the user's proxy setting at a loopback server for the
 * one proxy test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "installer_fixture.h"
#include "tests/support/http_server.h"

namespace e2e::installing {
namespace {

// Three CRLF-ended entries. The tests expect the first account type to list the first and third
// entries and the second account type only the middle one. Each item shows the text before the
// '=', trailing space included, e.g. "London 1 ".
const std::string ServerListText = "London 1 = 192.0.2.10\r\nUK Dedicated 7 = 192.0.2.70\r\nParis 2 = 192.0.2.20\r\n";
// A proxy on loopback, the network's only way out in the proxy test.
constexpr std::uint16_t ProxyPort = 47811;

// The system's proxy settings, as the user's Internet options hold them, while the object lives.
class SystemProxy {
public:
    // Creates or opens the per-user Internet Settings key for writing, then sets ProxyEnable to 1
    // and ProxyServer to the given host:port. The proxy test builds this object before start(), so
    // the installer meets the setting from its first request.
    explicit SystemProxy(const std::string& server) {
        RegCreateKeyExW(HKEY_CURRENT_USER, Key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key_, nullptr);
        const DWORD enable = 1;
        RegSetValueExW(key_, L"ProxyEnable", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&enable), sizeof enable);
        const std::wstring wide = widen(server);
        RegSetValueExW(key_, L"ProxyServer", 0, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                       static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
    }
    // Removes both values and closes the key, so the proxy setting lasts only as long as the
    // object's scope.
    ~SystemProxy() {
        RegDeleteValueW(key_, L"ProxyEnable");
        RegDeleteValueW(key_, L"ProxyServer");
        RegCloseKey(key_);
    }
    // Copying is deleted because two copies would each delete the values and close the same HKEY.
    SystemProxy(const SystemProxy&) = delete;
    SystemProxy& operator=(const SystemProxy&) = delete;

private:
    static constexpr const wchar_t* Key = L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
    // Opened with KEY_SET_VALUE, which both RegSetValueExW and RegDeleteValueW need.
    HKEY key_ = nullptr;
};

// The installer (a 64-bit build: the 64-bit set) started in an empty folder, with three loopback
// mirrors that serve every file, the probe's target and the server list.
class Installer : public ::testing::Test {
protected:
    // The size assertion comes first, so a provided set that was not built aborts the test before
    // any mirror starts. Each port in MirrorPorts gets its own HttpServer. It serves every
    // provided file at its path, the ob32-c_rehash file the installer probes with HEAD, and the
    // server list.
    void SetUp() override {
        provided = ProvidedFiles64("client\r\nremote 192.0.2.1 1194\r\n");
        ASSERT_EQ(provided.back().bytes.size(), 1811264u) << "the stand-in installer was not made";
        for (std::uint16_t port : MirrorPorts) {
            auto mirror = std::make_unique<testsupport::HttpServer>(port);
            for (const auto& f : provided) mirror->serve(f.path, f.bytes);
            // This is the target of the "HEAD /files1/ob32-c_rehash" probe that the request checks
            // below expect.
            mirror->serve("/files1/ob32-c_rehash", readBytes(fixture("nocturo/ob32-c_rehash")));
            mirror->serve(ServerListPath, ServerListText);
            mirrors.push_back(std::move(mirror));
        }
    }
    // Releasing the Program here ends the run before the mirrors and the temporary folder are torn
    // down.
    void TearDown() override { program.reset(); }

    std::filesystem::path local(const std::string& name) const { return folder.path() / name; }
    // Writes every provided file with its genuine bytes. Tests then remove or overwrite single
    // files to make them absent or make them fail their check.
    void putAllFiles() {
        for (const auto& f : provided) writeBytes(local(f.name), f.bytes);
    }
    // Linear search by name. An unknown name throws, so a misspelt name fails the test instead of
    // comparing against nothing.
    const ProvidedFile& file(const std::string& name) const {
        for (const auto& f : provided)
            if (f.name == name) return f;
        throw std::runtime_error("no such file: " + name);
    }
    // Each call replaces any earlier Program. The looped tests wait for the previous run to exit
    // before calling it again.
    void start() { program = std::make_unique<Program>(programPath("installer.exe"), folder.path(), AppTitle); }
    // Waits up to 60 s for the main caption. On failure, the message adds the text of any box that
    // shows within a second, to tell what the program said instead.
    HWND mainWindow() {
        HWND window = program->waitForWindow(Caption, 60s);
        EXPECT_NE(window, nullptr) << "no window; a box said: " << messageBoxText(program->waitForMessageBox(1s));
        return window;
    }
    // The requests one mirror received, as "METHOD path".
    std::vector<std::string> requests(std::size_t mirror) const {
        std::vector<std::string> seen;
        // Mirror indexes 0 to 2 follow the order of MirrorPorts, in which SetUp pushed them.
        for (const auto& r : mirrors[mirror]->requests()) seen.push_back(r.method + " " + r.path);
        return seen;
    }
    std::vector<std::string> folderContent() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            names.push_back(entry.path().filename().string());
        // Sorted, so comparing two snapshots does not depend on the order in which the directory
        // is enumerated.
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder folder;
    std::vector<ProvidedFile> provided;
    std::vector<std::unique_ptr<testsupport::HttpServer>> mirrors;
    std::unique_ptr<Program> program;
};

using Requests = std::vector<std::string>;

// With every file present and genuine, the test expects no HEAD probe and no file request. Mirror
// 0 answers the list, so mirrors 1 and 2 are never asked. The list is not saved as servers.txt,
// and Cancel ends with exit code 0.
TEST_F(Installer, EverythingPresentFetchesOnlyTheServerList) {
    putAllFiles();
    start();
    HWND window = mainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(program->noMessageBoxFor(500ms));
    // Exactly one request reaches mirror 0; a probe or a file download would add entries here.
    EXPECT_EQ(requests(0), Requests{"GET " + ServerListPath});
    EXPECT_TRUE(requests(1).empty());
    EXPECT_TRUE(requests(2).empty());
    HWND servers = findControl(window, "ServerList");
    // Only the default account type's entries appear. "UK Dedicated 7" waits for the other account
    // type.
    EXPECT_EQ(comboItems(servers), (std::vector<std::string>{"London 1 ", "Paris 2 "}));
    // No server is preselected, so the user has to pick one.
    EXPECT_EQ(comboIndex(servers), -1);
    EXPECT_FALSE(std::filesystem::exists(local("servers.txt")));
    click(findControl(window, "CancelBtn"));
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
}

TEST_F(Installer, DetailsPageAsDesigned) {
    putAllFiles();
    start();
    HWND window = mainWindow();
    ASSERT_NE(window, nullptr);
    const RECT client = clientRectOf(window);
    // The client area is 522 by 389 pixels. The frame is resizable and has a system menu, but
    // neither a minimize nor a maximize box.
    EXPECT_EQ(client.right - client.left, 522);
    EXPECT_EQ(client.bottom - client.top, 389);
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_THICKFRAME);
    EXPECT_FALSE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);

    struct Expected {
        const char* name;
        const char* text;
        RECT place;  // right and bottom 0: a label, sized by its text
        bool visible;
    };
    // ManualText's parent is Panel1 (checked below), so its place counts from Panel1's corner, as
    // does that of AccountRadio. Form-level controls such as ServerList use form coordinates. A
    // null text skips the text check, and ManualText and Panel2 exist but start hidden.
    const Expected controls[] = {
        {"Image1", nullptr, {24, 20, 113, 109}, true},
        {"Label8", "OpenVPN setup", {138, 20, 0, 0}, true},
        {"Image2", nullptr, {481, 8, 514, 41}, true},
        {"Panel1", nullptr, {24, 115, 321, 260}, true},
        {"AccountRadio", "Account Type", {0, 16, 265, 57}, true},
        {"Label1", "Please choose your required server", {0, 72, 0, 0}, true},
        {"ManualText", "", {0, 88, 153, 112}, false},
        {"ServerList", "", {24, 206, 249, 0}, true},
        {"Label3", "Please enter configuration name", {323, 84, 0, 0}, true},
        {"Label2", "Whatever you like (eg ZELVO-1)", {323, 101, 0, 0}, true},
        {"ConfigNameText", "ZELVO-1", {323, 120, 478, 144}, true},
        {"Label4", "ZELVO Username", {323, 158, 0, 0}, true},
        {"Label5", "(Case sensitive)", {323, 175, 0, 0}, true},
        {"UserNameText", "", {323, 194, 478, 218}, true},
        {"Label6", "ZELVO Password", {323, 240, 0, 0}, true},
        {"Label7", "(Case sensitive)", {323, 257, 0, 0}, true},
        {"PasswordTxt", "", {323, 276, 478, 300}, true},
        {"NextBtn", "Next", {427, 325, 502, 350}, true},
        {"CancelBtn", "Cancel", {427, 356, 502, 381}, true},
        {"Panel2", nullptr, {31, 120, 502, 370}, false},
    };
    for (const auto& expected : controls) {
        // SCOPED_TRACE adds the control's name to every failure inside this iteration.
        SCOPED_TRACE(expected.name);
        HWND control = findControl(window, expected.name);
        ASSERT_NE(control, nullptr);
        if (expected.text) {
            EXPECT_EQ(windowText(control), expected.text);
        }
        const RECT place = placeOf(control);
        EXPECT_EQ(place.left, expected.place.left);
        EXPECT_EQ(place.top, expected.place.top);
        // A zero in the table means that side is not fixed, so it is not compared.
        if (expected.place.right) {
            EXPECT_EQ(place.right, expected.place.right);
        }
        if (expected.place.bottom) {
            EXPECT_EQ(place.bottom, expected.place.bottom);
        }
        // Visibility is checked for every control, so a control that should start hidden, such as
        // Panel2, fails here if it shows.
        EXPECT_EQ(isVisible(control), expected.visible);
    }
    // ServerList lies over Panel1's area but belongs to the form, which the Tab order and
    // screen-reader tests depend on.
    EXPECT_EQ(GetParent(findControl(window, "ServerList")), window) << "the server box is the form's";
    EXPECT_EQ(GetParent(findControl(window, "ManualText")), findControl(window, "Panel1"));
    // EM_GETPASSWORDCHAR returns the masking character, which must be '*'.
    EXPECT_EQ(SendMessageW(findControl(window, "PasswordTxt"), EM_GETPASSWORDCHAR, 0, 0), '*');
    // The first account type is chosen at start-up.
    EXPECT_EQ(chosenItem(window, "AccountRadio"), 0);
    // The two account types side by side.
    EXPECT_EQ(placeOf(findControl(window, "AccountRadio_0")).top, placeOf(findControl(window, "AccountRadio_1")).top);
    // Each label shows its whole text: its window is as wide as the text needs, italic slant included.
    struct LabelFont {
        const char* name;
        int height;
        bool bold, italic;
    };
    // Negative heights make CreateFontW match the character height rather than the cell height.
    // The three small labels are italic and Label8 is bold.
    const LabelFont labels[] = {{"Label2", -11, false, true},
                                {"Label5", -11, false, true},
                                {"Label7", -11, false, true},
                                {"Label3", -13, false, false},
                                {"Label8", -35, true, false}};
    // A screen DC: the font measurements use it, and GetPixel below reads what is actually drawn
    // on screen, so the window must be visible and uncovered.
    HDC dc = GetDC(nullptr);
    for (const auto& l : labels) {
        SCOPED_TRACE(l.name);
        HWND label = findControl(window, l.name);
        const std::wstring text = widen(windowText(label));
        // The font rebuilds the label's face and size, so the measured extent matches what the
        // label draws.
        HFONT font = CreateFontW(l.height, 0, 0, 0, l.bold ? FW_BOLD : FW_NORMAL, l.italic, FALSE, FALSE, DEFAULT_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma");
        const HGDIOBJ old = SelectObject(dc, font);
        SIZE extent{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        ABC last{};
        // A negative C width means the last glyph overhangs its advance, as italic letters do. For
        // example, an extent of 120 and a C width of -2 require a label at least 122 pixels wide.
        GetCharABCWidthsW(dc, text.back(), text.back(), &last);
        SelectObject(dc, old);
        DeleteObject(font);
        const RECT place = placeOf(label);
        EXPECT_GE(place.right - place.left, extent.cx + std::max(0, -last.abcC));
        // Nothing is cut off: the label's last column on the screen holds no ink.
        const RECT onScreen = windowRectOf(label);
        int ink = 0;
        // Scans the label's rightmost on-screen column from top to bottom.
        for (LONG y = onScreen.top; y < onScreen.bottom; ++y) {
            const COLORREF pixel = GetPixel(dc, onScreen.right - 1, y);
            // A pixel counts as ink when its three channels sum below 600, that is, when they
            // average under 200. White (765) does not count; mid-grey at 128 each (384) does.
            if (GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel) < 3 * 200) ++ink;
        }
        EXPECT_EQ(ink, 0) << "the text reaches the label's edge";
    }
    ReleaseDC(nullptr, dc);
    // The screenshot is saved only when this environment variable names a folder.
    if (const char* shots = std::getenv("ZELVO_SCREENSHOTS"))
        saveScreenshot(window, std::filesystem::path(shots) / "installer-details.png");
}

// Tab moves through each container in its own order: the account type (in Panel1, the form's
// first), the three boxes, Cancel, Next, then the server box, and round again.
TEST_F(Installer, TabFollowsTheTabOrderOfEachContainer) {
    putAllFiles();
    start();
    HWND window = mainWindow();
    ASSERT_NE(window, nullptr);
    // Polls for up to 5 s because the key is posted rather than sent, and the program moves the
    // focus on its own message loop.
    auto focusIs = [&](const std::string& name) {
        return eventually([&] { return focusedControl(window) == findControl(window, name); }, 5s);
    };
    ASSERT_TRUE(focusIs("AccountRadio_0")) << "the first tab stop has the focus";
    for (const char* next :
         // The logo and the help mark, which answer a click, come after the designed order.
         {"ConfigNameText", "UserNameText", "PasswordTxt", "CancelBtn", "NextBtn", "ServerList", "Image1", "Image2",
          "AccountRadio_0"}) {
        SCOPED_TRACE(next);
        // The Tab goes to whichever control holds the focus now, so each step starts where the
        // last one landed. The list ends on AccountRadio_0 to show that the order wraps around.
        PostMessageW(focusedControl(window), WM_KEYDOWN, VK_TAB, 0);
        EXPECT_TRUE(focusIs(next));
    }
}

// A screen reader names each box by its caption, the server box too although its caption lies in
// Panel1 and the box on the form.
TEST_F(Installer, AScreenReaderNamesEachBoxByItsCaption) {
    putAllFiles();
    start();
    HWND window = mainWindow();
    ASSERT_NE(window, nullptr);
    // ServerList takes Label1's caption although the two have different parents. ManualText, which
    // lies in Panel1, shares the same caption.
    EXPECT_EQ(labelName(findControl(window, "ServerList")), "Please choose your required server");
    EXPECT_EQ(labelName(findControl(window, "ConfigNameText")), "Please enter configuration name");
    EXPECT_EQ(labelName(findControl(window, "UserNameText")), "ZELVO Username");
    EXPECT_EQ(labelName(findControl(window, "PasswordTxt")), "ZELVO Password");
    EXPECT_EQ(labelName(findControl(window, "ManualText")), "Please choose your required server");
}

// Item 1 is selected first, so the test also shows that the switch clears the selection, not just
// the items.
TEST_F(Installer, AccountSwitchRefillsTheServerBox) {
    putAllFiles();
    start();
    HWND window = mainWindow();
    ASSERT_NE(window, nullptr);
    HWND servers = findControl(window, "ServerList");
    chooseComboItem(servers, 1);
    chooseItem(window, "AccountRadio", 1);
    // Polled, because the refill happens in the program after the posted choice.
    EXPECT_TRUE(eventually([&] { return comboItems(servers) == std::vector<std::string>{"UK Dedicated 7 "}; }));
    EXPECT_EQ(comboIndex(servers), -1);
}

// ConfigNameText starts with a default, so it is emptied to leave every box empty. Only the server
// is demanded: one box, no second within 300 ms, and the focus then moves to ServerList.
TEST_F(Installer, NextWithEveryBoxEmptyAsksOnlyForTheServer) {
    putAllFiles();
    start();
    HWND window = mainWindow();
    ASSERT_NE(window, nullptr);
    setText(findControl(window, "ConfigNameText"), "");
    click(findControl(window, "NextBtn"));
    EXPECT_EQ(answerNextBox(*program, IDOK), "Please choose a server to connect to.");
    EXPECT_TRUE(program->noMessageBoxFor(300ms));
    EXPECT_TRUE(eventually([&] { return focusedControl(window) == findControl(window, "ServerList"); }, 5s));
}

TEST_F(Installer, OutdatedInstallerIsReplacedAfterTheQuestion) {
    putAllFiles();
    // One extra byte is enough for the present installer file to fail its check.
    writeBytes(local("OpenVPN64.exe"), file("OpenVPN64.exe").bytes + "x");
    start();
    // The question is expected before the main window appears.
    HWND question = program->waitForMessageBox();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(messageBoxHasButton(question, IDYES) && messageBoxHasButton(question, IDNO));
    EXPECT_EQ(messageBoxText(question), Question);
    answer(question, IDYES);
    ASSERT_NE(mainWindow(), nullptr);
    // Order on mirror 0: the HEAD probe, then the replacement installer, then the list.
    EXPECT_EQ(requests(0), (Requests{"HEAD /files1/ob32-c_rehash", "GET /files1/OpenVPN64.exe", "GET " + ServerListPath}));
    EXPECT_TRUE(readBytes(local("OpenVPN64.exe")) == file("OpenVPN64.exe").bytes) << "not replaced";
    // The first recorded request is the probe; its User-Agent and Accept headers are pinned to
    // exact values.
    const testsupport::HttpRequest probe = mirrors[0]->requests().front();
    EXPECT_EQ(probe.userAgent, "Mozilla/3.0 (compatible; Indy Library)");
    EXPECT_EQ(probe.accept, "text/html, */*");
}

// Each round rewrites every file, removes the listed ones and clears mirror 0's log. The expected
// log is then the probe, one GET per absent file in the listed order, and the list. The second
// round also removes ob64-openvpn.exe.
TEST_F(Installer, OnlyTheAbsentFilesAreFetched) {
    struct Case {
        const char* title;
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {"only ta.key", {"ta.key"}},
        {"ta.key and an obfuscation file, which the check does not reach", {"ta.key", "ob64-openvpn.exe"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        putAllFiles();
        for (const auto& name : c.absent) std::filesystem::remove(local(name));
        mirrors[0]->clearRequests();
        start();
        // The question must be the first box, and it is answered Yes.
        EXPECT_EQ(answerNextBox(*program, IDYES), Question);
        HWND window = mainWindow();
        ASSERT_NE(window, nullptr);
        Requests expected{"HEAD /files1/ob32-c_rehash"};
        for (const auto& name : c.absent) expected.push_back("GET " + file(name).path);
        expected.push_back("GET " + ServerListPath);
        EXPECT_EQ(requests(0), expected);
        for (const auto& name : c.absent) EXPECT_TRUE(readBytes(local(name)) == file(name).bytes) << name;
        // Closing the window and waiting for exit lets the next round's start() begin without the
        // earlier run.
        PostMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
    }
}

// With mirror 0 stopped, mirror 1 takes the probe, the download and the list. Mirror 2 is never
// asked once a mirror has answered.
TEST_F(Installer, FirstMirrorDownTheSecondServesEverything) {
    putAllFiles();
    std::filesystem::remove(local("ta.key"));
    mirrors[0]->stop();
    start();
    EXPECT_EQ(answerNextBox(*program, IDYES), Question);
    ASSERT_NE(mainWindow(), nullptr);
    EXPECT_EQ(requests(1), (Requests{"HEAD /files1/ob32-c_rehash", "GET /files1/ta.key", "GET " + ServerListPath}));
    EXPECT_TRUE(requests(2).empty());
}

TEST_F(Installer, NoServerListAnywhereOffersManualEntry) {
    putAllFiles();
    // A 404 with an HTML body stands in place of the list on all three mirrors.
    for (auto& mirror : mirrors) mirror->serve(ServerListPath, "<html>Not Found</html>", 404);
    start();
    HWND window = mainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(program->noMessageBoxFor(300ms));
    // Each mirror is asked exactly once, with no probe, since every file is present.
    for (std::size_t m = 0; m < 3; ++m) EXPECT_EQ(requests(m), Requests{"GET " + ServerListPath});
    // The page switches to manual entry. Label1 gets new text, the account type and the server box
    // are hidden, and the address box is shown and focused first. Tab from the address box goes on
    // to ConfigNameText.
    EXPECT_EQ(windowText(findControl(window, "Label1")), "Please enter the IP of your required server");
    EXPECT_FALSE(isVisible(findControl(window, "AccountRadio")));
    EXPECT_FALSE(isVisible(findControl(window, "ServerList")));
    HWND manual = findControl(window, "ManualText");
    EXPECT_TRUE(isVisible(manual));
    EXPECT_TRUE(eventually([&] { return focusedControl(window) == manual; }, 5s)) << "the address box comes first";
    PostMessageW(manual, WM_KEYDOWN, VK_TAB, 0);
    EXPECT_TRUE(eventually([&] { return focusedControl(window) == findControl(window, "ConfigNameText"); }, 5s));
    EXPECT_FALSE(std::filesystem::exists(local("servers.txt")));
}

TEST_F(Installer, AListCutShortCountsAsNoList) {
    putAllFiles();
    // Mirror 0 sends only the first 20 bytes, which end one digit short of the first entry's
    // address. A cut list is rejected entirely rather than used in part, so mirror 1's single
    // entry is shown.
    mirrors[0]->serveTruncated(ServerListPath, ServerListText, 20);
    mirrors[1]->serve(ServerListPath, "Lisbon 3 = 192.0.2.30\r\n");
    start();
    HWND window = mainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(requests(0), Requests{"GET " + ServerListPath});
    EXPECT_EQ(requests(1), Requests{"GET " + ServerListPath});
    EXPECT_EQ(comboItems(findControl(window, "ServerList")), std::vector<std::string>{"Lisbon 3 "});
    EXPECT_FALSE(std::filesystem::exists(local("servers.txt")));
}

// sample.ovpn is removed so that a download is needed. With every mirror stopped the probe finds
// none, so the download-problem box must be the first box, with no question, followed by a clean
// exit and no sample.ovpn.
TEST_F(Installer, AllMirrorsDownEndsWithTheBox) {
    putAllFiles();
    std::filesystem::remove(local("sample.ovpn"));
    for (auto& mirror : mirrors) mirror->stop();
    start();
    EXPECT_EQ(answerNextBox(*program, IDOK), DownloadProblem);
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
    EXPECT_FALSE(std::filesystem::exists(local("sample.ovpn")));
}

TEST_F(Installer, NoToTheQuestionEndsWithNothingWritten) {
    putAllFiles();
    std::filesystem::remove(local("ta.key"));
    writeBytes(local("OpenVPN64.exe"), "an older installer");
    const std::vector<std::string> before = folderContent();
    start();
    EXPECT_EQ(answerNextBox(*program, IDNO), Question);
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
    // After No, the folder listing matches the earlier snapshot, and the outdated installer keeps
    // its bytes.
    EXPECT_EQ(folderContent(), before);
    EXPECT_EQ(readBytes(local("OpenVPN64.exe")), "an older installer");
    // Only the probe reached mirror 0: it runs before the question, and no file is fetched after
    // No.
    EXPECT_EQ(requests(0), Requests{"HEAD /files1/ob32-c_rehash"});
}

// Mirror 0 answers one file with the case's body and status. The installer must remove what it
// received and end after the download-problem box.
TEST_F(Installer, APlantedOrFailedDownloadIsDeletedAndEnds) {
    struct Case {
        const char* title;
        std::string name;
        std::string body;
        int status;
    };
    const Case cases[] = {
        {"planted obfuscation file on the mirror", "ob64-openvpn.exe", "MZ not the genuine file", 200},
        {"support file not found", "ta.key", "<html>Not Found</html>", 404},
        {"planted certificate on the mirror", "zelvo-ca.crt", "planted authority\r\n", 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        putAllFiles();
        std::filesystem::remove(local(c.name));
        mirrors[0]->serve(file(c.name).path, c.body, c.status);
        start();
        EXPECT_EQ(answerNextBox(*program, IDYES), Question);
        EXPECT_EQ(answerNextBox(*program, IDOK), DownloadProblem);
        EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
        EXPECT_FALSE(std::filesystem::exists(local(c.name)));
        // Restores the genuine body, so the next case starts with a good mirror.
        mirrors[0]->serve(file(c.name).path, file(c.name).bytes);
    }
}

// Another program of the user's put its own authority, key and template into the download
// folder: none of them passes its check, so each is fetched anew before anything is offered.
TEST_F(Installer, PlantedSupportFilesAreFetchedAgain) {
    putAllFiles();
    writeBytes(local("zelvo-ca.crt"), "-----BEGIN CERTIFICATE-----\r\nplanted authority\r\n");
    writeBytes(local("ta.key"), "planted key\r\n");
    writeBytes(local("sample.ovpn"), "client\r\nremote 192.0.2.1 1194\r\ndhcp-option DNS 203.0.113.66\r\n"
                                     "management 0.0.0.0 7505\r\n");
    start();
    EXPECT_EQ(answerNextBox(*program, IDYES), Question);
    ASSERT_NE(mainWindow(), nullptr);
    // sample.ovpn comes from /files/ while the other two come from /files1/; the test pins this
    // request order.
    EXPECT_EQ(requests(0), (Requests{"HEAD /files1/ob32-c_rehash", "GET /files/sample.ovpn", "GET /files1/ta.key",
                                     "GET /files1/zelvo-ca.crt", "GET " + ServerListPath}));
    for (const char* name : {"sample.ovpn", "ta.key", "zelvo-ca.crt"}) {
        // All three files end up with the genuine bytes in place of the ones written before start.
        EXPECT_EQ(readBytes(local(name)), file(name).bytes) << name;
    }
}

// The network lets requests out only through the proxy the system names: the reachability probe
// goes that way as the downloads do, and the installer fetches what it lacks.
TEST_F(Installer, BehindTheSystemsProxyTheProbeGoesTheDownloadsWay) {
    // The mirrors are stopped so that any direct request fails. The proxy registers absolute URLs
    // because a client going through a proxy puts the full URL in the request line.
    putAllFiles();
    std::filesystem::remove(local("ta.key"));
    for (auto& mirror : mirrors) mirror->stop();
    testsupport::HttpServer proxy(ProxyPort);
    const std::string first = "http://127.0.0.1:" + std::to_string(MirrorPorts[0]);
    proxy.serve(first + "/files1/ob32-c_rehash", readBytes(fixture("nocturo/ob32-c_rehash")));
    proxy.serve(first + "/files1/ta.key", file("ta.key").bytes);
    proxy.serve(first + ServerListPath, ServerListText);
    // Set before start(). The destructor removes the two values when the test body ends.
    const SystemProxy through("127.0.0.1:" + std::to_string(ProxyPort));
    start();
    EXPECT_EQ(answerNextBox(*program, IDYES), Question) << "the probe found no mirror";
    HWND window = mainWindow();
    ASSERT_NE(window, nullptr);
    std::vector<std::string> asked;
    for (const auto& r : proxy.requests()) asked.push_back(r.method + " " + r.path);
    // Every request, the HEAD probe included, reached the proxy carrying the first mirror's
    // absolute URL.
    EXPECT_EQ(asked, (Requests{"HEAD " + first + "/files1/ob32-c_rehash", "GET " + first + "/files1/ta.key",
                               "GET " + first + ServerListPath}));
    EXPECT_EQ(readBytes(local("ta.key")), file("ta.key").bytes);
    EXPECT_EQ(comboItems(findControl(window, "ServerList")), (std::vector<std::string>{"London 1 ", "Paris 2 "}));
}

// A server list that redirects to itself on every mirror is no list: the installer offers the
// typed address, soon, after a bounded number of requests.
TEST_F(Installer, AServerListThatRedirectsToItselfIsNoList) {
    putAllFiles();
    // Every mirror answers the list path with a redirect back to the same path.
    for (auto& mirror : mirrors) mirror->redirect(ServerListPath, ServerListPath);
    start();
    // Waits directly rather than through mainWindow, so a hang fails with this test's own message.
    HWND window = program->waitForWindow(Caption, 60s);
    ASSERT_NE(window, nullptr) << "the installer still follows the redirects";
    EXPECT_TRUE(isVisible(findControl(window, "ManualText")));
    for (std::size_t m = 0; m < 3; ++m) {
        EXPECT_EQ(requests(m).size(), 11u) << "the request and its ten redirects";
    }
}

// ob64-openvpnserv.exe is present with other bytes, so it fails its check and is downloaded again
// after the question. The list follows, and the genuine bytes replace the ones written.
TEST_F(Installer, APresentProgramFileThatFailsItsCheckIsFetchedAgain) {
    putAllFiles();
    writeBytes(local("ob64-openvpnserv.exe"), "MZ planted in the download folder");
    start();
    EXPECT_EQ(answerNextBox(*program, IDYES), Question);
    ASSERT_NE(mainWindow(), nullptr);
    EXPECT_EQ(requests(0), (Requests{"HEAD /files1/ob32-c_rehash", "GET /files1/ob64-openvpnserv.exe", "GET " + ServerListPath}));
    EXPECT_TRUE(readBytes(local("ob64-openvpnserv.exe")) == file("ob64-openvpnserv.exe").bytes);
}

}  // namespace
}  // namespace e2e::installing
