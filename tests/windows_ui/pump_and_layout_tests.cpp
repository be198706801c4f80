// The window layer's one message pump and what the remaining tools' windows need of it, against
// real windows.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/prompts.h"
#include "platform/win32/shell.h"
#include "tests/support/temp_folder.h"
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/progress_window.h"
#include "ui/win32/toolkit.h"
#include "ui/win32/window_names.h"

namespace {

using ui::win32::findWindowByName;

// Answers every prompt without showing a dialog: confirm returns false, and setTitle and info are
// dropped. Each error text is kept, in order, for the tests to compare.
class CountingPrompts : public platform::Prompts {
public:
    void setTitle(std::string_view) override {}
    void info(std::string_view) override {}
    bool confirm(std::string_view) override { return false; }
    void error(std::string_view text) override { errors.emplace_back(text); }
    std::vector<std::string> errors;
};

// A form with one button and a two-item radio group for the pump tests to click. Choice's items
// get the window names Choice_0 and Choice_1, which findWindowByName looks up.
struct Window : ui::Form {
    explicit Window(ui::Application& app) : ui::Form(app) {
        setCaption("Pump sample");
        setClientSize(400, 300);
        NextBtn.setBounds(300, 260, 75, 25);
        Choice.setBounds(10, 10, 200, 60);
        Choice.setItems({"One", "Two"});
    }
    ui::Button NextBtn{*this, "NextBtn"};
    ui::RadioGroup Choice{*this, "Choice"};
};

// Reads a control's HWND through its toolkit peer. The control must already have a peer, as it
// does once the form has started.
HWND windowOf(const ui::Control& control) { return reinterpret_cast<HWND>(control.peer()->handle()); }

class PumpTest : public testing::Test {
protected:
    // Builds the form, sets its position and its designed place, starts it as the main form, and
    // drains pending messages before the HWND is read.
    void start(ui::FormPosition position = ui::FormPosition::Designed) {
        form = std::make_unique<Window>(application);
        form->setPosition(position);
        // A designed place no system would choose, so a system-placed form cannot be taken for it.
        form->setLeft(333);
        form->setTop(222);
        application.start(*form);
        toolkit.processMessages();
        window = windowOf(*form);
    }

    // CPU time this process used, in milliseconds.
    static double cpuMilliseconds() {
        FILETIME created, exited, kernel, user;
        GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
        // FILETIME counts 100-nanosecond units, so dividing by 10 000 gives milliseconds. For
        // example, 25 000 000 units is 2 500 ms.
        auto ms = [](FILETIME t) { return ((static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 10000.0; };
        return ms(kernel) + ms(user);
    }

    // Declaration order matters. prompts and toolkit are built before the application that is
    // given them, and reverse destruction removes form before application.
    CountingPrompts prompts;
    ui::win32::Win32Toolkit toolkit{GetModuleHandleW(nullptr)};
    ui::Application application{prompts, &toolkit};
    std::unique_ptr<Window> form;
    HWND window = nullptr;
};

TEST_F(PumpTest, PauseKeepsTheWindowAnsweringWithoutSpinning) {
    start();
    int clicks = 0;
    form->NextBtn.onClick = [&] { ++clicks; };
    // A message that arrives during the pause is handled during the pause.
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(windowOf(form->NextBtn)), BN_CLICKED),
                 reinterpret_cast<LPARAM>(windowOf(form->NextBtn)));
    // CPU time is measured around the pause to tell a blocking wait from a busy loop: 600 ms of
    // waiting may cost at most 300 ms of CPU.
    const double cpuBefore = cpuMilliseconds();
    const auto before = std::chrono::steady_clock::now();
    application.pause(600);
    const auto waited = std::chrono::steady_clock::now() - before;
    EXPECT_EQ(clicks, 1);
    // The 10 ms allowance below 600 absorbs timer granularity. The 3 s cap catches a pause that
    // overruns.
    EXPECT_GE(waited, std::chrono::milliseconds(590));
    EXPECT_LT(waited, std::chrono::milliseconds(3000));
    EXPECT_LT(cpuMilliseconds() - cpuBefore, 300.0) << "the pause sleeps in the pump, it does not poll";
}

TEST_F(PumpTest, TheHourglassShowsOverEveryControlUntilTheDefaultIsBack) {
    start();
    HWND button = windowOf(form->NextBtn);
    const HCURSOR wait = LoadCursorW(nullptr, MAKEINTRESOURCEW(32514));  // IDC_WAIT
    const HCURSOR arrow = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    // setCursor changes the cursor at once, before any mouse move.
    application.setCursor(ui::Cursor::HourGlass);
    EXPECT_EQ(GetCursor(), wait);
    // What Windows sends when the mouse moves over the button.
    SetCursor(arrow);
    EXPECT_TRUE(SendMessageW(button, WM_SETCURSOR, reinterpret_cast<WPARAM>(button), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    EXPECT_EQ(GetCursor(), wait);
    // Going back to Default restores the arrow at once, and later WM_SETCURSOR messages leave it
    // in place.
    application.setCursor(ui::Cursor::Default);
    EXPECT_EQ(GetCursor(), arrow);
    SendMessageW(button, WM_SETCURSOR, reinterpret_cast<WPARAM>(button), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), arrow);
}

TEST_F(PumpTest, WaitForAStartedProgramEndsWhenItEndsOrWhenTheWindowCloses) {
    start();
    testsupport::TempFolder folder;
    platform::win32::Win32Shell shell;
    const std::string sleeper = folder.file("sleeper.exe");
    wchar_t own[MAX_PATH];
    GetModuleFileNameW(nullptr, own, MAX_PATH);
    std::wstring beside(own);
    // The helper program is looked for next to the test executable: the path is cut after its last
    // backslash and the helper's file name is appended.
    beside = beside.substr(0, beside.find_last_of(L'\\') + 1) + L"zelvo_sleeper.exe";
    ASSERT_TRUE(CopyFileW(beside.c_str(), std::wstring(sleeper.begin(), sleeper.end()).c_str(), FALSE));

    auto quick = shell.start(sleeper, "200 " + folder.file("quick.txt"), platform::ShowMode::Hidden);
    ASSERT_NE(quick, nullptr);
    // The quick run, with 200 as its first argument, must end within the 20 s limit, so waitFor
    // reports true.
    EXPECT_TRUE(application.waitFor(*quick, 20000));

    auto slow = shell.start(sleeper, "20000 " + folder.file("slow.txt"), platform::ShowMode::Hidden);
    ASSERT_NE(slow, nullptr);
    EXPECT_FALSE(application.waitFor(*slow, 300)) << "the time limit holds";
    // The close box while the handler waits: the application ends and the wait with it.
    PostMessageW(window, WM_CLOSE, 0, 0);
    const auto before = std::chrono::steady_clock::now();
    // With no time limit the wait would last as long as the helper. The posted WM_CLOSE is handled
    // inside waitFor's pump, ends the application, and makes the wait return false within 5 s.
    EXPECT_FALSE(application.waitFor(*slow));
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
    EXPECT_TRUE(application.terminated());
    // The slow helper is still running, so it is ended before the test returns.
    slow->terminate();
}

TEST_F(PumpTest, ClicksWhileAHandlerWaitsAreNotTaken) {
    start();
    int runs = 0;
    form->NextBtn.onClick = [&] {
        ++runs;
        // The user clicks again, and clicks a radio item, while the handler is still busy.
        PostMessageW(windowOf(form->NextBtn), BM_CLICK, 0, 0);
        SendMessageW(findWindowByName(window, "Choice_1"), BM_CLICK, 0, 0);
        // pause pumps messages, so the posted click and the sent radio click are handled during
        // it. Both must be dropped rather than run a handler.
        application.pause(200);
    };
    SendMessageW(windowOf(form->NextBtn), BM_CLICK, 0, 0);
    // Anything still queued is drained here, so a click that was merely put off would still show
    // up in runs or itemIndex.
    toolkit.processMessages();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(form->Choice.itemIndex(), -1);
}

// A progress window shows while its handler works, and its Cancel is heard then; clicks on other
// forms still wait for the handler to end.
TEST_F(PumpTest, AProgressWindowShowsAndHearsCancelWhileAHandlerWorks) {
    start();
    // The progress window reads the time from this lambda, so the test moves the clock itself: 600
    // ms pass between begin and the first advance.
    std::chrono::milliseconds now{0};
    ui::ProgressWindow progress(application, "Downloading updated files", [&] { return now; });
    int runs = 0;
    bool going = true;
    bool shownMeanwhile = false;
    form->NextBtn.onClick = [&] {
        ++runs;
        progress.begin("tool.exe", 4096);
        now += std::chrono::milliseconds(600);
        EXPECT_TRUE(progress.advance(1024));
        HWND shown = windowOf(progress);
        shownMeanwhile = IsWindowVisible(shown) && GetWindowTextLengthW(windowOf(progress.FileLabel)) > 0;
        // Both clicks are posted, so they wait in the queue until the next advance pumps. The
        // click on NextBtn must be held back, while the one on Cancel is taken.
        PostMessageW(windowOf(form->NextBtn), BM_CLICK, 0, 0);
        PostMessageW(windowOf(progress.CancelBtn), BM_CLICK, 0, 0);
        going = progress.advance(2048);
        // end hides the progress window, which is checked after the handler returns.
        progress.end();
    };
    SendMessageW(windowOf(form->NextBtn), BM_CLICK, 0, 0);
    toolkit.processMessages();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(shownMeanwhile);
    EXPECT_FALSE(going);
    EXPECT_TRUE(progress.cancelled());
    EXPECT_FALSE(IsWindowVisible(windowOf(progress)));
}

TEST_F(PumpTest, AnErrorInAnEventASetterRanStopsTheClickThatSetIt) {
    start();
    form->Choice.onClick = [] { throw platform::RegistryError("Registry error 5: Access is denied.", 5); };
    bool wentOn = false;
    form->NextBtn.onClick = [&] {
        form->Choice.setItemIndex(1);
        wentOn = true;
    };
    SendMessageW(windowOf(form->NextBtn), BM_CLICK, 0, 0);
    EXPECT_FALSE(wentOn);
    // The error reaches the user once, through prompts, and the window stays open.
    EXPECT_EQ(prompts.errors, std::vector<std::string>{"Registry error 5: Access is denied."});
    EXPECT_TRUE(IsWindowVisible(window));
}

TEST_F(PumpTest, SystemPlacedFormKeepsThePlaceWindowsGaveIt) {
    // A temporary STATIC window made with CW_USEDEFAULT shows where Windows would now place a new
    // top-level window. The form is expected within 64 pixels of that spot, since default places
    // can shift from one window to the next.
    HWND probe = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, 100, 100, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    RECT expected;
    GetWindowRect(probe, &expected);
    DestroyWindow(probe);
    start(ui::FormPosition::Default);
    RECT placed;
    GetWindowRect(window, &placed);
    EXPECT_FALSE(placed.left == 333 && placed.top == 222) << "not at the designed place";
    EXPECT_NEAR(placed.left, expected.left, 64);
    EXPECT_NEAR(placed.top, expected.top, 64);
    RECT client;
    GetClientRect(window, &client);
    // Placement by the system moves the window only, so the designed 400 x 300 client size still
    // holds.
    EXPECT_EQ(client.right, 400);
    EXPECT_EQ(client.bottom, 300);
}

TEST_F(PumpTest, WindowTallerThanTheScreenIsCappedAndScrolls) {
    start();
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT area = monitor.rcWork;
    // The button at 3000 makes the content taller than any work area. The outer rectangle must
    // still fit inside rcWork, and a vertical scroll bar appears.
    form->NextBtn.setTop(3000);
    form->setHeight(3100);
    RECT outer;
    GetWindowRect(window, &outer);
    EXPECT_LE(outer.bottom - outer.top, area.bottom - area.top);
    EXPECT_GE(outer.top, area.top) << "the caption bar stays on the screen";
    EXPECT_LE(outer.bottom, area.bottom);
    EXPECT_TRUE(GetWindowLongPtrW(window, GWL_STYLE) & WS_VSCROLL) << "the scroll bar reaches the rest";
}

TEST_F(PumpTest, RadioGroupsMadeAtRunTimeWrapTheirItemsAndNameThem) {
    start();
    // Two rounds show that the names freed in the first round, windows and atoms both, can be made
    // again.
    for (int round = 0; round < 2; ++round) {
        // A name no tool uses: names are atoms of the Windows session, and a tool that the
        // end-to-end tests end by force leaves its own behind.
        auto group = std::make_unique<ui::RadioGroup>(*form, "PumpRadio");
        group->setBounds(10, 80, 120, 120);
        group->setWordWrap(true);
        group->setItems({"UDP 1194 with a long text that wraps", "TCP 443"});
        HWND first = findWindowByName(window, "PumpRadio_0");
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(GetWindowLongPtrW(first, GWL_STYLE) & BS_MULTILINE);
        SendMessageW(findWindowByName(window, "PumpRadio_1"), BM_CLICK, 0, 0);
        EXPECT_EQ(group->itemIndex(), 1);
        // A check box made at run time also gets its window at once, and that window goes when the
        // object is destroyed.
        auto box = std::make_unique<ui::CheckBox>(*form, "CheckBox0");
        HWND boxWindow = findWindowByName(window, "CheckBox0");
        ASSERT_NE(boxWindow, nullptr);
        group.reset();
        box.reset();
        EXPECT_FALSE(IsWindow(first));
        EXPECT_FALSE(IsWindow(boxWindow));
        EXPECT_EQ(GlobalFindAtomW(L"PumpRadio_0"), 0) << "the item names go with their windows";
    }
}

TEST_F(PumpTest, ARadioGroupDesignedWithItsStateShowsItFromItsFirstWindow) {
    ui::Form sample(application);
    sample.setClientSize(300, 200);
    ui::RadioGroup group(sample, "Protocol");
    group.setBounds(10, 10, 260, 90);
    group.setColumns(2);
    group.setItems({"UDP", "TCP", "Auto"});
    // The index and the disabled state are set before start, so they must be carried into the item
    // windows when those are first made.
    group.setItemIndex(2);
    group.setEnabled(false);
    application.start(sample);
    toolkit.processMessages();

    std::vector<HWND> buttons;
    for (int i = 0; i < 3; ++i) buttons.push_back(findWindowByName(windowOf(sample), "Protocol_" + std::to_string(i)));
    ASSERT_EQ(std::count(buttons.begin(), buttons.end(), nullptr), 0);
    std::vector<RECT> places;
    for (HWND button : buttons) {
        EXPECT_FALSE(IsWindowEnabled(button)) << "made disabled with its group";
        RECT place;
        GetWindowRect(button, &place);
        // Maps from screen coordinates into the group's client area. A RECT is two POINTs, hence
        // the count of 2.
        MapWindowPoints(nullptr, windowOf(group), reinterpret_cast<POINT*>(&place), 2);
        places.push_back(place);
    }
    EXPECT_EQ(SendMessageW(buttons[0], BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageW(buttons[1], BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageW(buttons[2], BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_GT(places[0].right - places[0].left, 0) << "made in its place, with a size";
    EXPECT_GE(places[1].top, places[0].bottom) << "the second item below the first";
    // Columns fill top to bottom, so items 0 and 1 stand in the first column and item 2 heads the
    // second.
    EXPECT_EQ(places[2].top, places[0].top) << "the third item heads the second column";
    EXPECT_GE(places[2].left, places[0].right);

    // Re-enabling the group re-enables every item, and the new index unchecks the old item.
    group.setEnabled(true);
    group.setItemIndex(0);
    EXPECT_TRUE(IsWindowEnabled(buttons[1]));
    EXPECT_EQ(SendMessageW(buttons[0], BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(buttons[2], BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(PumpTest, StackedImagesShowTheOneBroughtToFront) {
    start();
    std::vector<std::unique_ptr<ui::Image>> slides;
    for (int i = 1; i <= 3; ++i) {
        slides.push_back(std::make_unique<ui::Image>(*form, "Slide" + std::to_string(i)));
        slides.back()->setBounds(10, 80, 100, 100);
        slides.back()->setPicture("LOGO");
    }
    auto topmostSlide = [&] {
        // GW_CHILD gives the topmost child in z-order and GW_HWNDNEXT walks down, so the first
        // slide met is the one in front.
        for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            for (const auto& slide : slides)
                if (windowOf(*slide) == child) return slide->name();
        return std::string();
    };
    slides[0]->bringToFront();
    EXPECT_EQ(topmostSlide(), "Slide1");
    slides[2]->bringToFront();
    EXPECT_EQ(topmostSlide(), "Slide3");
}

TEST_F(PumpTest, ImagesInheritTheFormsHints) {
    start();
    ui::Image image(*form, "Image4");
    image.setBounds(250, 10, 20, 20);
    image.setHint("\rfirst\rsecond\r");
    form->setShowHint(true);
    // The tooltip window is made when the pointer first comes over the form.
    SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    HWND tooltip = nullptr;
    // The tooltip is a top-level window owned by the form. It is found among the desktop's
    // children by class name and owner.
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        wchar_t name[64] = {};
        GetClassNameW(w, name, 64);
        if (std::wstring(name) == TOOLTIPS_CLASSW && GetWindow(w, GW_OWNER) == window) tooltip = w;
    }
    ASSERT_NE(tooltip, nullptr);
    EXPECT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), 1);
    // Switching the image's own ShowHint off removes its tool even though the form still shows
    // hints.
    image.setShowHint(false);
    EXPECT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), 0) << "its own setting wins";
}

TEST_F(PumpTest, FormsCarryTheProgramsIcon) {
    start();
    // GCLP_HICON reads the icon from the window class the form was registered with.
    EXPECT_NE(GetClassLongPtrW(window, GCLP_HICON), 0);
    EXPECT_NE(FindResourceW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14)), nullptr)
        << "icon group 1 is the program's own";
}

TEST_F(PumpTest, ComboBoxesEditableAndPickOnly) {
    start();
    ui::ComboBox edit(*form, "ManualList");
    edit.setBounds(10, 100, 150, 21);
    edit.setItems({"a", "b"});
    edit.setText("10.1.2.3");
    HWND editWindow = windowOf(edit);
    wchar_t text[64] = {};
    GetWindowTextW(editWindow, text, 64);
    EXPECT_EQ(std::wstring(text), L"10.1.2.3");
    // The text is typed into the combo's child edit, and then the notification a combo sends its
    // parent on typing is delivered by hand. text() must then read the typed text back from the
    // window.
    SetWindowTextW(FindWindowExW(editWindow, nullptr, L"Edit", nullptr), L"typed");
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(editWindow), CBN_EDITCHANGE),
                 reinterpret_cast<LPARAM>(editWindow));
    EXPECT_EQ(edit.text(), "typed");

    ui::ComboBox pick(*form, "ServerList");
    pick.setStyle(ui::ComboStyle::DropDownList);
    pick.setBounds(10, 130, 150, 21);
    pick.setDropDownCount(12);
    // The cue text shows in the empty box but is not added as an item. The count therefore stays
    // at 2 and nothing is selected.
    pick.setTextHint("Please choose new server");
    pick.setItems({"x", "y"});
    EXPECT_EQ(SendMessageW(windowOf(pick), CB_GETCOUNT, 0, 0), 2) << "the cue text is no item";
    EXPECT_EQ(SendMessageW(windowOf(pick), CB_GETCURSEL, 0, 0), CB_ERR);
    // CB_GETMINVISIBLE reads back the drop-down row count set by setDropDownCount.
    EXPECT_EQ(SendMessageW(windowOf(pick), CB_GETMINVISIBLE, 0, 0), 12);
}

}  // namespace
