/*
 * Drives the built GUI tools as separate processes for end-to-end tests: it starts them, finds
 * their windows and controls by caption, class or designer name, reads and changes control state
 * through window messages, answers message boxes, checks layout and Tab reach, and saves or
 * restores machine settings. Program starts a process and records its title under its process id
 * in a shared map, which answer consults to check a box's title. The destructor kills the process
 * if it is still running and removes that entry. Every lookup goes through firstWindow, which
 * walks top-level windows or a window's descendants with a test function, and the waiting calls
 * retry such lookups through eventually until a timeout. ScreenDpi and BrowserRecorder each save a
 * setting when built and put it back when destroyed.
 */
#include "harness.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <objbase.h>
#include <wincodec.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>

namespace e2e {

// Converts in two passes: the first call, with no buffer, returns the UTF-16 length, and the
// second fills a string of exactly that size. The explicit byte count means no terminator is
// counted. Empty input returns at once, because a zero length makes the sizing call fail with 0.
std::wstring widen(const std::string& utf8) {
    if (utf8.empty()) return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

// The same two-pass conversion as widen, from UTF-16 back to UTF-8.
std::string narrow(const std::wstring& wide) {
    if (wide.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::filesystem::path programFolder() {
    std::wstring buffer(MAX_PATH, L'\0');
    DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    // Trims the buffer to the count that was copied, so parent_path sees the executable's path
    // without trailing zeros.
    buffer.resize(n);
    return std::filesystem::path(buffer).parent_path();
}

namespace {

// The build tree whose tools are under test: this test program's own, or the one named by
// ZELVO_E2E_PROGRAMS (the 32-bit flavour's, driven from this 64-bit test program).
std::filesystem::path programsBuild() {
    wchar_t named[MAX_PATH];
    const DWORD n = GetEnvironmentVariableW(L"ZELVO_E2E_PROGRAMS", named, MAX_PATH);
    // The call returns the length without the terminator when the value fits, the size it would
    // need when it does not, and 0 when the variable is unset. Only the first case is taken, so a
    // value of MAX_PATH or more characters falls back to the test program's own build tree.
    if (n > 0 && n < MAX_PATH) return std::filesystem::path(std::wstring(named, n));
    // The test program lives in tests/e2e of the build tree.
    return programFolder().parent_path().parent_path();
}

}  // namespace

std::chrono::milliseconds patient(std::chrono::milliseconds wait) {
    // Any setting of ZELVO_E2E_PROGRAMS, even an empty one, triples the wait, because the sizing
    // query counts the terminator. For example, 6 s becomes 18 s.
    return GetEnvironmentVariableW(L"ZELVO_E2E_PROGRAMS", nullptr, 0) > 0 ? 3 * wait : wait;
}

std::filesystem::path programPath(const std::string& exeName) {
    // The tools live in their own folders of the build tree.
    const std::string stem = std::filesystem::path(exeName).stem().string();
    // The tool's own folder comes first, for example <build>/launcher/launcher.exe, and then the
    // folder of the test program.
    for (const auto& candidate : {programsBuild() / stem / exeName, programFolder() / exeName})
        if (std::filesystem::exists(candidate)) return candidate;
    throw std::runtime_error("program not built: " + exeName);
}

bool programsAre32Bit() {
    DWORD type = 0;
    // Judged from launcher.exe alone. If GetBinaryTypeW fails, the tools count as not 32-bit.
    return GetBinaryTypeW(programPath("launcher.exe").wstring().c_str(), &type) && type == SCS_32BIT_BINARY;
}

std::filesystem::path programsSystemFolder() {
    wchar_t folder[MAX_PATH];
    UINT length = 0;
    // A 32-bit program on 64-bit Windows that names the system folder reaches SysWOW64.
    if (programsAre32Bit()) length = GetSystemWow64DirectoryW(folder, MAX_PATH);
    // Used when the tools are 64-bit, or when the WOW64 folder cannot be had and the call returns
    // 0.
    if (length == 0) length = GetSystemDirectoryW(folder, MAX_PATH);
    return std::filesystem::path(std::wstring(folder, length));
}

// Fixtures sit in a fixtures folder beside the test program, not beside the tools.
std::filesystem::path fixture(const std::string& name) { return programFolder() / "fixtures" / name; }

namespace {

// The application title of every running Program, by process id: a box is checked against the
// title of the program that shows it.
std::map<DWORD, std::string>& titlesByProcess() {
    // Filled by the Program constructor and emptied by its destructor. A box from a process that
    // is not in the map cannot be checked against a title.
    static std::map<DWORD, std::string> titles;
    return titles;
}

}  // namespace

Program::Program(const std::filesystem::path& exe, const std::filesystem::path& currentDirectory, std::string title) {
    // The quoted path becomes argv[0]. CreateProcessW may write into the command line, so a
    // writable buffer is passed rather than a literal.
    std::wstring commandLine = L"\"" + exe.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(exe.wstring().c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        currentDirectory.wstring().c_str(), &startup, &info))
        throw std::runtime_error("cannot start " + exe.string() + ": error " + std::to_string(GetLastError()));
    // Only the process handle is kept; the thread handle is not needed.
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    pid_ = info.dwProcessId;
    titlesByProcess()[pid_] = std::move(title);
    // Lets the program reach its first wait for input before any window lookup. The result is
    // ignored, so a tool that stays busy just costs up to 10 s here.
    WaitForInputIdle(process_, 10000);
}

Program::~Program() {
    if (running()) {
        // A test that ends early, for example on a failed ASSERT, leaves no tool behind. Exit code
        // 99 tells such an end apart from the 0 the tests expect.
        TerminateProcess(process_, 99);
        WaitForSingleObject(process_, 5000);
    }
    titlesByProcess().erase(pid_);
    CloseHandle(process_);
}

// A zero-time wait answers WAIT_TIMEOUT only while the process handle is unsignalled, that is,
// while the process is still alive.
bool Program::running() { return WaitForSingleObject(process_, 0) == WAIT_TIMEOUT; }

std::optional<DWORD> Program::waitForExit(std::chrono::milliseconds timeout) {
    // Gives nullopt when the wait times out or fails; only a finished process yields its exit
    // code.
    if (WaitForSingleObject(process_, static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return code;
}

namespace {

using WindowTest = std::function<bool(HWND)>;
using WindowSearch = std::pair<const WindowTest*, HWND>;

BOOL CALLBACK stopAtMatch(HWND window, LPARAM param) {
    auto& [test, found] = *reinterpret_cast<WindowSearch*>(param);
    // Returning TRUE continues the enumeration. FALSE stops it at the first match, so earlier
    // windows in enumeration order win.
    if (!(*test)(window)) return TRUE;
    found = window;
    return FALSE;
}

// The first top-level window (parent nullptr) or descendant of `parent` that passes the test.
HWND firstWindow(HWND parent, const WindowTest& test) {
    // With a parent, EnumChildWindows visits descendants at any depth, not just direct children.
    // Without one, only top-level windows are visited.
    WindowSearch search{&test, nullptr};
    if (parent) EnumChildWindows(parent, stopAtMatch, reinterpret_cast<LPARAM>(&search));
    else EnumWindows(stopAtMatch, reinterpret_cast<LPARAM>(&search));
    return search.second;
}

// #32770 is the standard dialog class, so any visible dialog of that class counts as a box, not
// just MessageBox ones.
bool isMessageBox(HWND window) { return IsWindowVisible(window) && className(window) == "#32770"; }

// Declared here because findTop needs it and its definition follows sameName.
std::string nameOf(HWND window);

// A visible top-level window of the process: its message box, or another window with the caption.
// Without a caption, any window but a download's progress window, which may show before the main one.
HWND findTop(DWORD pid, const std::optional<std::string>& caption, bool dialog) {
    return firstWindow(nullptr, [&](HWND window) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        // The dialog flag picks message boxes or everything else, so a box never answers a caption
        // search, and vice versa.
        if (owner != pid || !IsWindowVisible(window) || isMessageBox(window) != dialog) return false;
        return caption ? windowText(window) == *caption : nameOf(window) != "ProgressForm";
    });
}

// Global atoms ignore letter case, and the first spelling registered stays while any window of
// any program holds it: the installer's UserNameText reads back as the credentials tool's
// UsernameText once that tool has run. Names are therefore matched without regard to case.
bool sameName(const std::string& a, const std::string& b) {
    // The four-iterator form of std::equal treats names of different lengths as unequal, rather
    // than comparing only a prefix.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// The designer name the window layer keeps in the window property "Name"; empty without one.
std::string nameOf(HWND window) {
    // The property's handle value is itself the atom. A window without the property gives atom 0
    // and leaves the name empty.
    const auto atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(GetPropW(window, L"Name")));
    wchar_t name[256] = {};
    if (atom) GlobalGetAtomNameW(atom, name, 256);
    return narrow(name);
}

}  // namespace

HWND Program::waitForWindow(const std::string& caption, std::chrono::milliseconds timeout) {
    HWND found = nullptr;
    // The assignment inside the test keeps the last lookup, so nullptr comes back after the
    // timeout.
    eventually([&] { return (found = findTop(pid_, caption, false)) != nullptr; }, timeout);
    return found;
}

HWND Program::waitForMainWindow(std::chrono::milliseconds timeout) {
    HWND found = nullptr;
    // Takes the first visible non-box window of the process, skipping the progress window.
    eventually([&] { return (found = findTop(pid_, std::nullopt, false)) != nullptr; }, timeout);
    return found;
}

HWND Program::waitForMessageBox(std::chrono::milliseconds timeout) {
    HWND found = nullptr;
    // A box can show a moment before its text is set: wait for the text too.
    eventually([&] {
        found = findTop(pid_, std::nullopt, true);
        // Stops early once the process has exited, in which case found may be nullptr well before
        // the timeout.
        return (found != nullptr && !messageBoxText(found).empty()) || !running();
    }, timeout);
    return found;
}

bool Program::noMessageBoxFor(std::chrono::milliseconds period) {
    // True only if no box of the process appeared during the whole period, so it takes the full
    // period when it succeeds.
    return !eventually([&] { return findTop(pid_, std::nullopt, true) != nullptr; }, period);
}

HWND findMessageBox(const std::string& text) {
    // Searches every process, not just one Program, matching the box's text exactly.
    return firstWindow(nullptr, [&](HWND window) { return isMessageBox(window) && messageBoxText(window) == text; });
}

HWND findControl(HWND top, const std::string& name) {
    return firstWindow(top, [&](HWND window) { return sameName(nameOf(window), name); });
}

std::string windowText(HWND window) {
    DWORD_PTR length = 0;
    // Both sends give up after 5 s or on a hung window, so a frozen tool cannot hang the test. A
    // failed length query leaves length 0, which gives an empty result.
    SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length);
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 5000, &copied);
    // Cuts the terminator and any unused room, keeping only the characters WM_GETTEXT copied.
    text.resize(copied);
    return narrow(text);
}

std::string className(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return narrow(name);
}

std::string shownText(HWND control) {
    const std::string text = windowText(control);
    const std::string kind = className(control);
    // Buttons, and statics without SS_NOPREFIX, draw & as an underline mark rather than as text.
    const bool prefixes = _stricmp(kind.c_str(), "Button") == 0 ||
                          (_stricmp(kind.c_str(), "Static") == 0 && (GetWindowLongW(control, GWL_STYLE) & SS_NOPREFIX) == 0);
    if (!prefixes) return text;
    std::string shown;
    // Each '&' is dropped and the next character is kept. So "Save && &Exit" shows as "Save &
    // Exit", and a lone trailing '&' disappears.
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The mark itself is not drawn; the character after it is, "&" included.
        if (text[i] == '&' && ++i == text.size()) break;
        shown += text[i];
    }
    return shown;
}

void setText(HWND edit, const std::string& text) {
    const std::wstring wide = widen(text);
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()), SMTO_ABORTIFHUNG, 5000, &ignored);
}

// Posted, not sent: this returns at once, and the click takes effect when the tool next reads its
// message queue.
void click(HWND control) {
    if (className(control) == "Static") {
        // The mouse itself: a label or image that was made without SS_NOTIFY tells nobody.
        PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        PostMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        return;
    }
    PostMessageW(control, BM_CLICK, 0, 0);
}

namespace {

// The result starts at 0, so a send that fails or times out reads as 0.
LRESULT sendWaiting(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, 5000, &result);
    return static_cast<LRESULT>(result);
}

}  // namespace

void chooseItem(HWND top, const std::string& group, int index) {
    // Radio items are named group_index, for example Speed_0, Speed_1, and so on.
    click(findControl(top, group + "_" + std::to_string(index)));
}

int chosenItem(HWND top, const std::string& group) {
    // Scans from 0 until a name is missing. With Speed_0 and Speed_1 present and Speed_1 checked,
    // the answer is 1; with none checked, it is -1.
    for (int index = 0;; ++index) {
        HWND item = findControl(top, group + "_" + std::to_string(index));
        if (!item) return -1;
        if (isChecked(item)) return index;
    }
}

bool isChecked(HWND button) { return sendWaiting(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }

bool isEnabled(HWND control) { return IsWindowEnabled(control) != FALSE; }

bool isVisible(HWND control) { return IsWindowVisible(control) != FALSE; }

int progressPosition(HWND bar) { return static_cast<int>(sendWaiting(bar, PBM_GETPOS, 0, 0)); }

std::vector<std::string> comboItems(HWND combo) {
    std::vector<std::string> items;
    const auto count = static_cast<int>(sendWaiting(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const auto answer = sendWaiting(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
        // The program may be refilling the list while it is read: what is there now is the answer.
        if (answer == CB_ERR) break;
        const auto length = static_cast<std::size_t>(answer);
        // One extra character for the terminator that CB_GETLBTEXT writes, which the resize below
        // then drops.
        std::wstring text(length + 1, L'\0');
        sendWaiting(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        text.resize(length);
        items.push_back(narrow(text));
    }
    return items;
}

int comboIndex(HWND combo) { return static_cast<int>(sendWaiting(combo, CB_GETCURSEL, 0, 0)); }

void chooseComboItem(HWND combo, int index) {
    // CB_SETCURSEL does not notify the parent, so CBN_SELCHANGE is posted by hand to run the
    // tool's own handler for the change.
    sendWaiting(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    PostMessageW(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
}

namespace {

BOOL CALLBACK collectChildren(HWND window, LPARAM param) {
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
    return TRUE;
}

std::vector<HWND> childrenOf(HWND top) {
    std::vector<HWND> children;
    EnumChildWindows(top, collectChildren, reinterpret_cast<LPARAM>(&children));
    return children;
}

}  // namespace

std::string messageBoxText(HWND box) {
    // The message is the box's longest static text (the icon is a static without text).
    std::string text;
    // When two statics have the same length, the earlier one in enumeration order wins.
    for (HWND child : childrenOf(box)) {
        if (className(child) != "Static") continue;
        std::string candidate = windowText(child);
        if (candidate.size() > text.size()) text = candidate;
    }
    return text;
}

bool messageBoxHasButton(HWND box, int id) { return GetDlgItem(box, id) != nullptr; }

namespace {

// The box's buttons in id order, the default one marked: it is drawn as such (BS_DEFPUSHBUTTON)
// and is what Enter presses. (Wine answers DM_GETDEFID with 1 for a Yes/No box, so the style tells.)
std::string buttonsOf(HWND box) {
    // Button ids become names, and the map orders them by id. A box with IDYES (6) and IDNO (7)
    // gives "Yes (default), No", and an unknown id 12 gives "button 12".
    static const std::map<int, std::string> names = {{IDOK, "OK"},       {IDCANCEL, "Cancel"}, {IDABORT, "Abort"},
                                                     {IDRETRY, "Retry"}, {IDIGNORE, "Ignore"}, {IDYES, "Yes"},
                                                     {IDNO, "No"}};
    std::map<int, std::string> buttons;
    for (HWND child : childrenOf(box)) {
        // Hidden buttons are not listed, because the user cannot see or press them.
        if (className(child) != "Button" || !IsWindowVisible(child)) continue;
        const bool isDefault = (GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
        const int id = GetDlgCtrlID(child);
        const auto name = names.find(id);
        buttons[id] = (name == names.end() ? "button " + std::to_string(id) : name->second) + (isDefault ? " (default)" : "");
    }
    std::string list;
    for (const auto& [id, button] : buttons) list += (list.empty() ? "" : ", ") + button;
    return list;
}

void checkBox(HWND box, int id, const std::string& title) {
    const std::string text = messageBoxText(box);
    EXPECT_EQ(windowText(box), title) << "the title of the box \"" << text << "\"";
    // An information or error box has OK only; a question has Yes and No, Yes the default.
    const std::string expected = id == IDOK ? "OK (default)" : "Yes (default), No";
    EXPECT_EQ(buttonsOf(box), expected) << "the buttons of the box \"" << text << "\"";
}

void press(HWND box, int id) {
    // Clicks the button if the box has one with this id; otherwise it sends the box the command
    // that such a button would send.
    if (HWND button = GetDlgItem(box, id)) PostMessageW(button, BM_CLICK, 0, 0);
    else PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    // Waits for the box to be destroyed, so the next lookup does not find this same box again.
    eventually([&] { return !IsWindow(box); }, 5s);
}

}  // namespace

void answer(HWND box, int id) {
    DWORD pid = 0;
    GetWindowThreadProcessId(box, &pid);
    const auto title = titlesByProcess().find(pid);
    // A box from a process this test did not start is still pressed after the failure is recorded,
    // so that process does not stay blocked on it.
    if (title == titlesByProcess().end()) {
        ADD_FAILURE() << "the box \"" << messageBoxText(box) << "\" is not of a program this test started";
        press(box, id);
        return;
    }
    answer(box, id, title->second);
}

void answer(HWND box, int id, const std::string& title) {
    checkBox(box, id, title);
    press(box, id);
}

std::string answerNextBox(Program& program, int id) {
    HWND box = program.waitForMessageBox();
    if (!box) return "";
    // The text is read before pressing, because the box is gone afterwards. No box, or a program
    // that ended first, gives "".
    const std::string text = messageBoxText(box);
    answer(box, id);
    return text;
}

HWND focusedControl(HWND top) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    // Asks the GUI thread that owns the window, so the focus is read inside the tool's process and
    // not the test's.
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(top, nullptr), &info)) return nullptr;
    return info.hwndFocus;
}

RECT clientRectOf(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    return r;
}

RECT windowRectOf(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

RECT placeOf(HWND control) {
    RECT r = windowRectOf(control);
    // The window rectangle is in screen coordinates and is mapped into the parent's client
    // coordinates; a RECT counts as two POINTs.
    MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

std::vector<std::string> tabOrder(HWND top) {
    std::vector<std::string> names;
    // Only direct children, in Z order, which is the order Tab follows. Hidden and disabled tab
    // stops are listed too.
    for (HWND child = GetWindow(top, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP) names.push_back(nameOf(child));
    }
    return names;
}

namespace {

constexpr const wchar_t* DesktopKey = L"Control Panel\\Desktop";

BOOL CALLBACK collectWindow(HWND window, LPARAM param) {
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
    return TRUE;
}

std::string describe(HWND window) {
    const std::string name = nameOf(window);
    // Windows without a designer name are described by class and text, for example Static "Port".
    return name.empty() ? className(window) + " \"" + windowText(window) + "\"" : name;
}

std::string sizeText(LONG width, LONG height) { return std::to_string(width) + "x" + std::to_string(height); }

}  // namespace

std::string labelName(HWND control) {
    // Walks back in Z order to the nearest static before the control. It stops at a previous
    // control that both starts a group and is a tab stop, which belongs to another field, and
    // gives "".
    for (HWND above = GetWindow(control, GW_HWNDPREV); above; above = GetWindow(above, GW_HWNDPREV)) {
        if (className(above) == "Static") return windowText(above);
        const LONG style = GetWindowLongW(above, GWL_STYLE);
        if ((style & (WS_GROUP | WS_TABSTOP)) == (WS_GROUP | WS_TABSTOP)) break;
    }
    return "";
}

namespace {

// Whether a label sized to its text has ink in its last column, which it keeps clear: a letter
// cut short. Read from the screen, as the user sees it; `client` is the window's client area on
// the screen, outside which (scrolled away) a label is not looked at.
bool textCut(HWND label, const RECT& client) {
    // Only labels of the SS_LEFTNOWORDWRAP type that have text are checked; labels that wrap or
    // are empty never count as cut.
    if ((GetWindowLongW(label, GWL_STYLE) & SS_TYPEMASK) != SS_LEFTNOWORDWRAP || windowText(label).empty()) return false;
    const RECT r = windowRectOf(label);
    const int width = r.right - r.left, height = r.bottom - r.top;
    if (width <= 1 || height <= 0 || r.left < client.left || r.top < client.top || r.right > client.right || r.bottom > client.bottom)
        return false;
    // A neighbour drawn over the last column (a link placed right after the label) is its own ink.
    for (HWND other = GetWindow(GetParent(label), GW_CHILD); other; other = GetWindow(other, GW_HWNDNEXT)) {
        if (other == label || !IsWindowVisible(other)) continue;
        const RECT o = windowRectOf(other);
        // The last column is x = r.right - 1. Any visible sibling covering that column over the
        // label's height makes the check give up, since its ink would look like the label's own.
        if (o.left <= r.right - 1 && o.right > r.right - 1 && o.top < r.bottom && o.bottom > r.top) return false;
    }
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    // The background is the colour most of the label shows.
    std::map<COLORREF, int> counts;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) ++counts[GetPixel(memory, x, y)];
    const COLORREF background =
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })->first;
    bool cut = false;
    // Any pixel in the last column that differs from the background marks the label as cut.
    for (int y = 0; y < height && !cut; ++y) cut = GetPixel(memory, width - 1, y) != background;
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return cut;
}

}  // namespace

std::vector<std::string> layoutFaults(HWND top) {
    std::vector<HWND> windows;
    EnumChildWindows(top, collectWindow, reinterpret_cast<LPARAM>(&windows));
    std::vector<std::string> faults;
    // Repaints now so that textCut reads freshly drawn pixels from the screen.
    RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT client = clientRectOf(top);
    MapWindowPoints(top, HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
    for (HWND window : windows) {
        if (!IsWindowVisible(window)) continue;
        if (textCut(window, client)) faults.push_back(describe(window) + " cuts its text short at its right edge");
        HWND parent = GetParent(window);
        // A combo box's own edit box and list are its business.
        if (sameName(className(parent), "ComboBox")) continue;
        RECT place = windowRectOf(window);
        // A closed combo box: its window reaches down over the list it drops.
        if (sameName(className(window), "ComboBox")) {
            COMBOBOXINFO info{};
            info.cbSize = sizeof info;
            // rcButton is in the combo's client coordinates. Adding its top margin to its bottom
            // gives the height of the closed field: a button at 2..22 makes the field 24 pixels
            // tall.
            if (GetComboBoxInfo(window, &info)) place.bottom = place.top + (info.rcButton.bottom + info.rcButton.top);
        }
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&place), 2);
        const RECT room = clientRectOf(parent);
        // A parent that scrolls vertically may hold children above or below its client area, but
        // never beyond its sides.
        const bool scrolls = (GetWindowLongW(parent, GWL_STYLE) & WS_VSCROLL) != 0;
        if (place.left < room.left || place.right > room.right || (!scrolls && (place.top < room.top || place.bottom > room.bottom)))
            faults.push_back(describe(window) + " at (" + std::to_string(place.left) + "," + std::to_string(place.top) +
                             ")-(" + std::to_string(place.right) + "," + std::to_string(place.bottom) + ") lies outside " +
                             describe(parent) + "'s client area of " + sizeText(room.right, room.bottom) +
                             (scrolls ? " beside its scroll bar" : ""));
    }
    return faults;
}

namespace {

// Controls a mouse can use; a radio button stands for its group, which Tab enters once.
bool wantsKeyboard(HWND window) {
    // Group boxes are excluded among buttons, and the edit and list inside a combo box are left to
    // the combo itself.
    if (!IsWindowVisible(window) || !IsWindowEnabled(window)) return false;
    const std::string kind = className(window);
    if (sameName(className(GetParent(window)), "ComboBox")) return false;
    if (sameName(kind, "Button")) return (GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK) != BS_GROUPBOX;
    return sameName(kind, "Edit") || sameName(kind, "ComboBox") || sameName(kind, "ListBox");
}

bool isRadio(HWND window) {
    const LONG type = GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK;
    return sameName(className(window), "Button") && (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON);
}

}  // namespace

std::vector<std::string> keyboardFaults(HWND top) {
    std::vector<HWND> windows;
    EnumChildWindows(top, collectWindow, reinterpret_cast<LPARAM>(&windows));
    std::vector<HWND> wanted;
    std::copy_if(windows.begin(), windows.end(), std::back_inserter(wanted), wantsKeyboard);
    std::vector<std::string> faults;
    std::vector<HWND> reached;
    const HWND first = focusedControl(top);
    // Starts from the control that has focus now. With no focus inside the window, the first step
    // records a fault.
    HWND focus = first;
    // One round of the tab order, and a little more: a stop it skips stays skipped.
    for (std::size_t i = 0; i < wanted.size() + 4; ++i) {
        if (!focus || focus == top || !IsChild(top, focus)) {
            faults.push_back("Tab takes the focus away from the window's controls");
            break;
        }
        reached.push_back(focus);
        // A combo box's own edit box holds the focus for it.
        reached.push_back(GetParent(focus));
        const HWND before = focus;
        PostMessageW(before, WM_KEYDOWN, VK_TAB, 0);
        // 0xC0000000 sets the previous-state and transition bits that mark a key release.
        PostMessageW(before, WM_KEYUP, VK_TAB, 0xC0000000);
        // Stops if Tab does not move the focus within patient(2s), for example on a control that
        // keeps it.
        if (!eventually([&] { return focusedControl(top) != before; }, patient(2s))) break;
        focus = focusedControl(top);
        if (focus == first) break;
    }
    const auto wasReached = [&](HWND window) { return std::find(reached.begin(), reached.end(), window) != reached.end(); };
    for (HWND window : wanted) {
        bool ok = wasReached(window);
        if (!ok && isRadio(window))
            ok = std::any_of(reached.begin(), reached.end(), [&](HWND r) { return r && isRadio(r) && GetParent(r) == GetParent(window); });
        if (!ok) faults.push_back(describe(window) + " is never reached by Tab");
    }
    return faults;
}

// Opens for reading with the given share mode, so a test can hold a file the way another program
// would. A failed open leaves an invalid handle.
HeldFile::HeldFile(const std::filesystem::path& file, DWORD share)
    : handle_(CreateFileW(file.wstring().c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr)) {}

// Safe to call more than once: after the first call the handle is invalid and is not closed again.
void HeldFile::release() {
    if (held()) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
}

ScreenDpi::ScreenDpi(int dpi) {
    DWORD value = 0, size = sizeof value;
    // The earlier LogPixels value is kept only if it exists as a DWORD, so the destructor can tell
    // "restore" apart from "delete".
    if (RegGetValueW(HKEY_CURRENT_USER, DesktopKey, L"LogPixels", RRF_RT_REG_DWORD, nullptr, &value, &size) == ERROR_SUCCESS)
        saved_ = value;
    value = static_cast<DWORD>(dpi);
    RegSetKeyValueW(HKEY_CURRENT_USER, DesktopKey, L"LogPixels", REG_DWORD, &value, sizeof value);
}

ScreenDpi::~ScreenDpi() {
    if (saved_) RegSetKeyValueW(HKEY_CURRENT_USER, DesktopKey, L"LogPixels", REG_DWORD, &*saved_, sizeof *saved_);
    else RegDeleteKeyValueW(HKEY_CURRENT_USER, DesktopKey, L"LogPixels");
}

namespace {
const std::string HttpOpenCommand = "SOFTWARE\\Classes\\http\\shell\\open\\command";
}  // namespace

// Keeps the current default value of the 64-bit view's http open command, then replaces it with
// cmd, which appends each opened URL (%1) to the log file instead of starting a browser.
BrowserRecorder::BrowserRecorder(const std::filesystem::path& log) : saved_(registryString(true, HttpOpenCommand, "")) {
    setRegistryString(true, HttpOpenCommand, "", "C:\\windows\\system32\\cmd.exe /c echo %1>>\"" + log.string() + "\"");
}

BrowserRecorder::~BrowserRecorder() {
    // Puts back the earlier command, or removes the value when there was none.
    if (saved_) setRegistryString(true, HttpOpenCommand, "", *saved_);
    else RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, widen(HttpOpenCommand).c_str(), nullptr);
}

std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // "<missing>" makes a comparison with any expected content fail visibly, even an empty
    // expectation.
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    // Creates missing parent folders first. Truncation replaces any earlier content entirely.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

namespace {

// Picks the 64-bit or 32-bit registry view explicitly, whatever the bitness of this test program.
REGSAM viewFlag(bool wide64) { return wide64 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY; }

}  // namespace

void setRegistryString(bool wide64, const std::string& key, const std::string& name, const std::string& value) {
    HKEY handle = nullptr;
    // Creates the key if it does not exist and opens it if it does. Only failure to do either
    // throws; the write that follows is not checked.
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, widen(key).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | viewFlag(wide64),
                        nullptr, &handle, nullptr) != ERROR_SUCCESS)
        throw std::runtime_error("cannot create key " + key);
    const std::wstring data = widen(value);
    RegSetValueExW(handle, widen(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                   static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(handle);
}

std::optional<std::string> registryString(bool wide64, const std::string& key, const std::string& name) {
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, widen(key).c_str(), 0, KEY_READ | viewFlag(wide64), &handle) != ERROR_SUCCESS)
        return std::nullopt;
    wchar_t buffer[1024] = {};
    // Leaves one zeroed character free at the end, so a value stored without a terminator still
    // reads as a terminated string.
    DWORD size = sizeof buffer - sizeof(wchar_t);
    DWORD type = 0;
    const LSTATUS status = RegQueryValueExW(handle, widen(name).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(handle);
    // A missing value, a value too long for the buffer, or one of another type all give nullopt,
    // as does a missing key above.
    if (status != ERROR_SUCCESS || type != REG_SZ) return std::nullopt;
    return narrow(buffer);
}

void deleteRegistryTree(bool wide64, const std::string& key) {
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, widen(key).c_str(), 0, KEY_ALL_ACCESS | viewFlag(wide64), &handle) == ERROR_SUCCESS) {
        // Deletes all subkeys and values under the key, then the key itself below. A key that does
        // not exist is passed over silently.
        RegDeleteTreeW(handle, nullptr);
        RegCloseKey(handle);
    }
    RegDeleteKeyExW(HKEY_LOCAL_MACHINE, widen(key).c_str(), viewFlag(wide64), 0);
}

bool saveScreenshot(HWND window, const std::filesystem::path& png) {
    SetForegroundWindow(window);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // Gives the window time to come to the front and finish painting before the screen is copied.
    // Anything that still covers the window is captured with it.
    Sleep(300);
    const RECT r = windowRectOf(window);
    const int width = r.right - r.left, height = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    SelectObject(memory, old);

    bool saved = false;
    CoInitialize(nullptr);
    IWICImagingFactory* factory = nullptr;
    IWICBitmap* wicBitmap = nullptr;
    IWICStream* stream = nullptr;
    IWICBitmapEncoder* encoder = nullptr;
    IWICBitmapFrameEncode* frame = nullptr;
    // Each step runs only if all earlier ones succeeded, so a failure anywhere leaves saved false
    // and the later objects null.
    if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory))) &&
        SUCCEEDED(factory->CreateBitmapFromHBITMAP(bitmap, nullptr, WICBitmapIgnoreAlpha, &wicBitmap)) &&
        SUCCEEDED(factory->CreateStream(&stream)) &&
        SUCCEEDED(stream->InitializeFromFilename(png.wstring().c_str(), GENERIC_WRITE)) &&
        SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder)) &&
        SUCCEEDED(encoder->Initialize(stream, WICBitmapEncoderNoCache)) &&
        SUCCEEDED(encoder->CreateNewFrame(&frame, nullptr)) && SUCCEEDED(frame->Initialize(nullptr)) &&
        SUCCEEDED(frame->WriteSource(wicBitmap, nullptr)) && SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit()))
        saved = true;
    // Releases in reverse order of creation, skipping objects that were never made.
    for (IUnknown* object : std::initializer_list<IUnknown*>{frame, encoder, stream, wicBitmap, factory})
        if (object) object->Release();
    // Pairs the CoInitialize made at the start of this call; the GDI objects are freed afterwards,
    // once WIC is done with the bitmap.
    CoUninitialize();
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return saved;
}

}  // namespace e2e
