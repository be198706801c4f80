#pragma once
// Drives the real programs through their windows: starts an exe in a chosen folder, finds its
// window and controls by the names the window layer gives them, answers message boxes, and checks
// what the program left in files and the registry.
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace e2e {

using namespace std::chrono_literals;

std::wstring widen(const std::string& utf8);
std::string narrow(const std::wstring& wide);

// The folder the test programs were built into (beside this test program).
std::filesystem::path programFolder();
// A program under test: of this build tree, or of the one ZELVO_E2E_PROGRAMS names.
std::filesystem::path programPath(const std::string& exeName);
// Whether the programs under test are 32-bit ones (which 64-bit Windows runs under WOW64).
bool programsAre32Bit();
// The system folder as the programs under test reach it: SysWOW64 for 32-bit ones.
std::filesystem::path programsSystemFolder();
// A wait on the programs under test, or a bound on how long they take: three times as long for the
// 32-bit ones, which these tests run under an emulator several times slower than a PC. The 64-bit
// programs, at native speed, keep the bound as given.
std::chrono::milliseconds patient(std::chrono::milliseconds wait);

// The fixture files beside the test program.
std::filesystem::path fixture(const std::string& name);

// A fresh, empty folder that is removed again at the end of the test.
class TempFolder {
public:
    std::filesystem::path path() const { return folder_.path(); }

private:
    testsupport::TempFolder folder_;
};

// A started program. Ended (killed) when the object goes if still running. `title` is the
// application title it gives its message boxes; every box of it that the test answers is checked
// against it.
class Program {
public:
    Program(const std::filesystem::path& exe, const std::filesystem::path& currentDirectory, std::string title);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    DWORD pid() const { return pid_; }
    // The visible top-level window of this program whose caption is `caption`; nullptr on time-out.
    HWND waitForWindow(const std::string& caption, std::chrono::milliseconds timeout = 20s);
    // The visible main window (not a message box), whatever its caption.
    HWND waitForMainWindow(std::chrono::milliseconds timeout = 20s);
    // A message box (dialog of class #32770) of this program; nullptr on time-out.
    HWND waitForMessageBox(std::chrono::milliseconds timeout = 20s);
    // True when no message box of this program shows for the whole period.
    bool noMessageBoxFor(std::chrono::milliseconds period);
    // The exit code, or nullopt when the program has not ended within the time.
    std::optional<DWORD> waitForExit(std::chrono::milliseconds timeout = 20s);
    bool running();

private:
    HANDLE process_ = nullptr;
    DWORD pid_ = 0;
};

// A message box of any process showing exactly this text; nullptr when there is none.
HWND findMessageBox(const std::string& text);

// Controls, found by the designer name the window layer stores in the window property "Name"
// (letter case ignored, as the global atom that holds it does).
HWND findControl(HWND top, const std::string& name);
std::string windowText(HWND window);
std::string className(HWND window);
// The text as the control draws it: a BUTTON-class window, or a STATIC without SS_NOPREFIX, takes
// "&" as the mark of an access key (drawn as an underline under the next letter) and "&&" as one "&".
std::string shownText(HWND control);
void setText(HWND edit, const std::string& text);
// Clicks as the user would, without waiting for what the click starts (a message box may follow).
void click(HWND control);
// A radio group's items are buttons named "<group>_<index>"; choosing one clicks it.
void chooseItem(HWND top, const std::string& group, int index);
// The index of the checked item of the group, or -1 when none is checked.
int chosenItem(HWND top, const std::string& group);
// Check boxes and radio buttons.
bool isChecked(HWND button);
bool isEnabled(HWND control);
bool isVisible(HWND control);
int progressPosition(HWND bar);
// Combo boxes: the items, the chosen index (-1: none), and choosing one as the user would.
std::vector<std::string> comboItems(HWND combo);
int comboIndex(HWND combo);
void chooseComboItem(HWND combo, int index);
// The dialog's message text and buttons.
std::string messageBoxText(HWND box);
bool messageBoxHasButton(HWND box, int id);
// Answers the box after checking, as test failures naming the box's text, that it carries the
// application title and is of the kind the answer implies: OK alone and the default for an answer
// of IDOK; Yes and No, with Yes the default, for a question. Without a title, the box must belong
// to a Program of this test, whose title applies; a box of a program that another one started
// needs its title given.
void answer(HWND box, int id);
void answer(HWND box, int id, const std::string& title);
// Waits for the next message box of the program, then checks and answers it as answer() does.
// Returns the text seen ("" on time-out).
std::string answerNextBox(Program& program, int id);
HWND focusedControl(HWND top);
RECT clientRectOf(HWND window);
RECT windowRectOf(HWND window);
// The control's place relative to its parent's client area.
RECT placeOf(HWND control);
// The child windows of `top` that are tab stops, in tab order (z-order).
std::vector<std::string> tabOrder(HWND top);

// The name a screen reader reads for an edit or combo box: the system's accessibility layer takes
// the nearest static text above it in the drawing order, and stops at a control that heads a group
// of tab stops. Wine's layer gives these boxes no name, so the test reads it where the system looks.
std::string labelName(HWND control);

// What a user would see wrong in the window and the windows inside it, one line a fault: a label
// that cuts its text short at its right edge (read from the screen), or a
// control reaching outside its parent's client area (a form that scrolls may hold controls above
// and below it, never beside it, where its scroll bar is).
std::vector<std::string> layoutFaults(HWND top);

// What a user of the keyboard alone would find barred, one line a fault: a button, check box,
// radio group, edit, combo or list box that a round of Tab from the focused control never reaches,
// or a Tab that takes the focus away from the window's controls. Presses Tab on the window.
std::vector<std::string> keyboardFaults(HWND top);

// Another program's hold on a file, as a scan or an editor keeps one: the file open for reading,
// shared only as `share` allows, until release() or the end of the scope (a failed assertion
// never leaves it held for the tests after).
class HeldFile {
public:
    HeldFile(const std::filesystem::path& file, DWORD share);
    ~HeldFile() { release(); }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    bool held() const { return handle_ != INVALID_HANDLE_VALUE; }
    void release();

private:
    HANDLE handle_;
};

// The screen's DPI for the programs started while this lives (Wine reads it as a program starts);
// the former setting comes back at the end.
class ScreenDpi {
public:
    explicit ScreenDpi(int dpi);
    ~ScreenDpi();
    ScreenDpi(const ScreenDpi&) = delete;
    ScreenDpi& operator=(const ScreenDpi&) = delete;

private:
    std::optional<DWORD> saved_;
};

// Web addresses opened through the shell are written, one a line, to `log` while it lives: the
// http class's command is a recorder for its life. The desktop's shell runs it, with none of the
// tool's environment, so the log is on the command's line.
class BrowserRecorder {
public:
    explicit BrowserRecorder(const std::filesystem::path& log);
    ~BrowserRecorder();
    BrowserRecorder(const BrowserRecorder&) = delete;
    BrowserRecorder& operator=(const BrowserRecorder&) = delete;

private:
    std::optional<std::string> saved_;
};

// Files.
std::string readBytes(const std::filesystem::path& file);
void writeBytes(const std::filesystem::path& file, const std::string& bytes);

// HKEY_LOCAL_MACHINE in one view: wide64 = KEY_WOW64_64KEY, otherwise KEY_WOW64_32KEY.
void setRegistryString(bool wide64, const std::string& key, const std::string& name, const std::string& value);
std::optional<std::string> registryString(bool wide64, const std::string& key, const std::string& name);
void deleteRegistryTree(bool wide64, const std::string& key);

// Saves a PNG of the window as it is on screen, for review.
bool saveScreenshot(HWND window, const std::filesystem::path& png);

// Polls `condition` until it holds or the time runs out.
template <typename F>
bool eventually(F condition, std::chrono::milliseconds timeout = 10s) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (true) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        Sleep(50);
    }
}

}  // namespace e2e
