/*
 * Drives the window layer through a sample form that holds one control of each kind. The tests
 * check that state set on the controls reaches the real Win32 windows, and that window messages
 * come back to the controls' handlers. The fixture builds SampleForm, starts it as the main form
 * and pumps once, so every test begins with realized windows. Each window carries its designer
 * name as a global atom, which findWindowByName looks up. Small helpers read windows back or send
 * input messages, followed by pump where the message is posted. A parameterised suite checks
 * border styles on forms of its own.
 */
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/prompts.h"
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/win32/toolkit.h"
#include "ui/win32/window_names.h"

namespace {

using ui::win32::findWindowByName;
using ui::win32::windowName;

// Keeps every info and error text in order, and answers confirm with false.
class RecordingPrompts : public platform::Prompts {
public:
    void setTitle(std::string_view) override {}
    void info(std::string_view text) override { infos.emplace_back(text); }
    bool confirm(std::string_view) override { return false; }
    void error(std::string_view text) override { errors.emplace_back(text); }
    std::vector<std::string> infos, errors;
};

// A small window with one control of each kind, laid out like the tools' windows.
class SampleForm : public ui::Form {
public:
    explicit SampleForm(ui::Application& application) : ui::Form(application) {
        setCaption("Sample");
        setClientSize(420, 300);
        setColor(ui::clWhite);
        Title.setCaption("Sample window");
        // The label sizes itself to its text, so 10 x 10 is only a starting size, as
        // LabelSizesItselfToItsText shows.
        Title.setBounds(100, 10, 10, 10);
        // The height follows the LOGFONT convention: a negative value gives the character height.
        // The font tests read it back unchanged as lfHeight.
        Title.setFont({.name = "Tahoma", .height = -21, .bold = true, .color = ui::clGray});
        Logo.setBounds(8, 8, 84, 85);
        Logo.setPicture("LOGO");
        Help.setBounds(380, 8, 33, 33);
        Help.setPicture("HELP");
        NameText.setBounds(100, 60, 150, 24);
        PasswordText.setBounds(100, 90, 150, 24);
        PasswordText.setPasswordChar('*');
        ServerList.setBounds(100, 120, 200, 24);
        ServerList.setStyle(ui::ComboStyle::DropDownList);
        ServerList.setItems({"Alpha", "Beta", "Gamma"});
        AccountRadio.setBounds(100, 150, 200, 41);
        AccountRadio.setCaption("Account Type");
        AccountRadio.setColumns(2);
        AccountRadio.setItems({"Shared", "Dedicated"});
        RememberBox.setBounds(100, 200, 120, 17);
        RememberBox.setCaption("Remember");
        Panel1.setBounds(8, 220, 200, 60);
        // InnerText's bounds are relative to Panel1, its parent, not to the form.
        InnerText.setBounds(10, 20, 100, 24);
        ProgressBar1.setBounds(220, 230, 150, 17);
        OkBtn.setBounds(330, 260, 75, 25);
        OkBtn.setCaption("OK");
        FailBtn.setBounds(250, 260, 75, 25);
        FailBtn.setCaption("Fail");
        // A tab order unlike the order of creation.
        PasswordText.setTabOrder(0);
        NameText.setTabOrder(1);
        OkBtn.setTabOrder(2);
    }

    // Members are made in declaration order, which is the creation order the tab tests rely on.
    // FailBtn comes before OkBtn, and InnerText is made inside Panel1.
    ui::Label Title{*this, "Title"};
    ui::Image Logo{*this, "Logo"};
    ui::Image Help{*this, "Help"};
    ui::Edit NameText{*this, "NameText"};
    ui::Edit PasswordText{*this, "PasswordText"};
    ui::ComboBox ServerList{*this, "ServerList"};
    ui::RadioGroup AccountRadio{*this, "AccountRadio"};
    ui::CheckBox RememberBox{*this, "RememberBox"};
    ui::Panel Panel1{*this, "Panel1"};
    ui::Edit InnerText{Panel1, "InnerText"};
    ui::ProgressBar ProgressBar1{*this, "ProgressBar1"};
    ui::Button FailBtn{*this, "FailBtn"};
    ui::Button OkBtn{*this, "OkBtn"};
};

HWND windowOf(const ui::Control& control) { return reinterpret_cast<HWND>(control.peer()->handle()); }

// The buffer is one longer than the reported length, to leave room for the terminating zero. It is
// then cut to the count GetWindowText actually copied.
std::wstring textOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Place within the parent's client area: left, top, right, bottom.
RECT placeOf(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::vector<HWND> childrenOf(HWND parent) {
    // Lists the direct children in the order GetWindow walks them, from GW_CHILD through
    // GW_HWNDNEXT.
    std::vector<HWND> children;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) children.push_back(child);
    return children;
}

class WindowLayerTest : public testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<SampleForm>(application);
        // Set before start, so the main form is made with its own taskbar button.
        application.setMainFormOnTaskBar(true);
        application.start(*form);
        pump();
        // An assertion here stops the test before window is read from a form that was never
        // realized.
        ASSERT_TRUE(form->realized());
        window = windowOf(*form);
    }

    void pump() { toolkit.processMessages(); }

    // Sends a key through the toolkit's message handling, as the keyboard would.
    void press(WPARAM key, bool shift = false) {
        BYTE keys[256];
        GetKeyboardState(keys);
        // The high bit 0x80 marks Shift as down in the thread's key state, which GetKeyState
        // reports while the key message is handled.
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys);
        // Posted to the focused window and then pumped, so the key passes through the toolkit's
        // message loop rather than going straight to a window procedure.
        PostMessageW(GetFocus(), WM_KEYDOWN, key, 1);
        pump();
        // Shift is cleared again so that later key input starts unshifted.
        keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
    }

    RecordingPrompts prompts;
    ui::win32::Win32Toolkit toolkit{GetModuleHandleW(nullptr)};
    ui::Application application{prompts, &toolkit};
    std::unique_ptr<SampleForm> form;
    HWND window = nullptr;
};

TEST_F(WindowLayerTest, EveryWindowCarriesItsDesignerNameAsAGlobalAtom) {
    // The form was given no name of its own, and its window answers to Form1.
    EXPECT_EQ(windowName(window), "Form1");
    for (ui::Control* control : std::vector<ui::Control*>{&form->Title, &form->Logo, &form->Help, &form->NameText,
                                                           &form->PasswordText, &form->ServerList, &form->AccountRadio,
                                                           &form->RememberBox, &form->Panel1, &form->InnerText,
                                                           &form->ProgressBar1, &form->FailBtn, &form->OkBtn}) {
        SCOPED_TRACE(control->name());
        EXPECT_EQ(findWindowByName(window, control->name()), windowOf(*control));
        // The window property Name holds the atom itself, so the name comes back through
        // GlobalGetAtomName.
        const auto atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(GetPropW(windowOf(*control), L"Name")));
        wchar_t name[64] = {};
        GlobalGetAtomNameW(atom, name, 64);
        EXPECT_EQ(std::wstring(name), std::wstring(control->name().begin(), control->name().end()));
    }
}

TEST_F(WindowLayerTest, ControlMadeAfterShowGetsItsWindowAndTheAtomGoesWithIt) {
    // A control made after start gets its window at once, parented to the form and visible. A
    // global atom outlives its window unless it is deleted, which the last check guards against.
    auto button = std::make_unique<ui::Button>(*form, "ToolButton41");
    button->setBounds(35, 120, 250, 25);
    button->setCaption("Tool");
    HWND made = findWindowByName(window, "ToolButton41");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(GetParent(made), window);
    EXPECT_TRUE(IsWindowVisible(made));
    EXPECT_EQ(textOf(made), L"Tool");
    EXPECT_NE(GlobalFindAtomW(L"ToolButton41"), 0);

    button.reset();
    EXPECT_FALSE(IsWindow(made));
    EXPECT_EQ(GlobalFindAtomW(L"ToolButton41"), 0) << "the atom must not outlive its window";
}

// One change made through the controls, and the check on the windows that should follow it. The
// cases run in turn on the same form, so each later case sees the earlier changes.
struct StateCase {
    const char* what;
    std::function<void(SampleForm&)> change;
    std::function<void(SampleForm&, HWND form)> check;
};

TEST_F(WindowLayerTest, StateChangesReachTheWindows) {
    const StateCase cases[] = {
        {"caption in UTF-8", [](SampleForm& f) { f.OkBtn.setCaption("Café ✓"); },
         [](SampleForm& f, HWND) { EXPECT_EQ(textOf(windowOf(f.OkBtn)), L"Caf\u00e9 \u2713"); }},
        {"form caption", [](SampleForm& f) { f.setCaption("Vantigo"); },
         [](SampleForm&, HWND form) { EXPECT_EQ(textOf(form), L"Vantigo"); }},
        {"edit text", [](SampleForm& f) { f.NameText.setText("zelvo123"); },
         [](SampleForm& f, HWND) { EXPECT_EQ(textOf(windowOf(f.NameText)), L"zelvo123"); }},
        {"hidden", [](SampleForm& f) { f.FailBtn.hide(); },
         [](SampleForm& f, HWND) { EXPECT_FALSE(IsWindowVisible(windowOf(f.FailBtn))); }},
        {"hidden panel hides what it holds", [](SampleForm& f) { f.Panel1.hide(); },
         [](SampleForm& f, HWND) { EXPECT_FALSE(IsWindowVisible(windowOf(f.InnerText))); }},
        {"disabled", [](SampleForm& f) { f.OkBtn.setEnabled(false); },
         [](SampleForm& f, HWND) { EXPECT_FALSE(IsWindowEnabled(windowOf(f.OkBtn))); }},
        {"bounds", [](SampleForm& f) { f.OkBtn.setBounds(12, 34, 80, 26); },
         [](SampleForm& f, HWND) {
             const RECT place = placeOf(windowOf(f.OkBtn));
             EXPECT_EQ(place.left, 12);
             EXPECT_EQ(place.top, 34);
             // right = 12 + 80 = 92, and bottom = 34 + 26 = 60.
             EXPECT_EQ(place.right, 92);
             EXPECT_EQ(place.bottom, 60);
         }},
        {"bounds within a panel", [](SampleForm& f) { f.InnerText.setBounds(5, 6, 70, 21); },
         [](SampleForm& f, HWND) {
             EXPECT_EQ(GetParent(windowOf(f.InnerText)), windowOf(f.Panel1));
             const RECT place = placeOf(windowOf(f.InnerText));
             EXPECT_EQ(place.left, 5);
             EXPECT_EQ(place.top, 6);
         }},
        {"check box", [](SampleForm& f) { f.RememberBox.setChecked(true); },
         [](SampleForm& f, HWND) { EXPECT_EQ(SendMessageW(windowOf(f.RememberBox), BM_GETCHECK, 0, 0), BST_CHECKED); }},
        {"progress", [](SampleForm& f) {
             f.ProgressBar1.setRange(0, 100);
             f.ProgressBar1.setPosition(59);
         },
         [](SampleForm& f, HWND) {
             EXPECT_EQ(SendMessageW(windowOf(f.ProgressBar1), PBM_GETPOS, 0, 0), 59);
             // PBM_GETRANGE with FALSE returns the high limit of the range.
             EXPECT_EQ(SendMessageW(windowOf(f.ProgressBar1), PBM_GETRANGE, FALSE, 0), 100);
         }},
        {"progress at its end", [](SampleForm& f) {
             f.ProgressBar1.setRange(0, 100);
             f.ProgressBar1.setPosition(100);
         },
         [](SampleForm& f, HWND) {
             EXPECT_EQ(SendMessageW(windowOf(f.ProgressBar1), PBM_GETPOS, 0, 0), 100);
             EXPECT_EQ(SendMessageW(windowOf(f.ProgressBar1), PBM_GETRANGE, FALSE, 0), 100);
         }},
        {"font", [](SampleForm& f) { f.OkBtn.setFont({.name = "Tahoma", .height = -16, .bold = true}); },
         [](SampleForm& f, HWND) {
             LOGFONTW font{};
             // WM_GETFONT gives the font the control draws with, and GetObject fills its LOGFONT.
             GetObjectW(reinterpret_cast<HFONT>(SendMessageW(windowOf(f.OkBtn), WM_GETFONT, 0, 0)), sizeof font, &font);
             EXPECT_EQ(font.lfHeight, -16);
             EXPECT_EQ(font.lfWeight, FW_BOLD);
             EXPECT_EQ(std::wstring(font.lfFaceName), L"Tahoma");
         }},
        {"italic font", [](SampleForm& f) { f.NameText.setFont({.name = "Tahoma", .height = -11, .italic = true}); },
         [](SampleForm& f, HWND) {
             LOGFONTW font{};
             GetObjectW(reinterpret_cast<HFONT>(SendMessageW(windowOf(f.NameText), WM_GETFONT, 0, 0)), sizeof font, &font);
             EXPECT_TRUE(font.lfItalic);
             EXPECT_EQ(font.lfWeight, FW_NORMAL);
         }},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(*form);
        // A pump after each change lets any posted work reach the windows before the check runs.
        pump();
        c.check(*form, window);
    }
}

TEST_F(WindowLayerTest, ClientSizeGivesTheOuterSizeAndALaterOuterChangeWins) {
    RECT client, outer;
    GetClientRect(window, &client);
    GetWindowRect(window, &outer);
    EXPECT_EQ(client.right, 420);
    EXPECT_EQ(client.bottom, 300);
    EXPECT_EQ(form->width(), outer.right - outer.left) << "the outer size is reported back";
    EXPECT_EQ(form->height(), outer.bottom - outer.top);

    // As the launcher grows its window: the outer height set after the client size decides.
    form->setHeight(form->height() + 40);
    GetClientRect(window, &client);
    GetWindowRect(window, &outer);
    EXPECT_EQ(outer.bottom - outer.top, form->height());
    // The frame keeps its thickness, so 40 more outer pixels give 300 + 40 = 340 of client height.
    EXPECT_EQ(client.bottom, 340);
    EXPECT_EQ(form->clientHeight(), 340) << "the client size is reported back";

    // Setting the client size again after the outer height wins back: 418 x 294.
    form->setClientSize(418, 294);
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 418);
    EXPECT_EQ(client.bottom, 294);
}

TEST_F(WindowLayerTest, MainFormOwnsItsTaskBarButton) {
    // WS_EX_APPWINDOW together with no owner gives the main form its own taskbar button.
    EXPECT_TRUE(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_APPWINDOW);
    EXPECT_EQ(GetWindow(window, GW_OWNER), nullptr);
    EXPECT_TRUE(IsWindowVisible(window));
}

TEST_F(WindowLayerTest, ButtonClickRunsItsHandler) {
    int clicks = 0;
    form->OkBtn.onClick = [&] { ++clicks; };
    // BM_CLICK is sent, so the handler has run by the time SendMessage returns, with no pump
    // needed.
    SendMessageW(windowOf(form->OkBtn), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowLayerTest, ImageAndLabelClicksRunTheirHandlers) {
    int logo = 0, title = 0;
    form->Logo.onClick = [&] { ++logo; };
    form->Title.onClick = [&] { ++title; };
    // The mouse itself, not the notification it should cause: a static control tells its parent of
    // a click only when made with SS_NOTIFY.
    for (HWND control : {windowOf(form->Logo), windowOf(form->Title)}) {
        SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    }
    // The counts are read only after pumping, so a click delivered through the queue also counts.
    pump();
    EXPECT_EQ(logo, 1);
    EXPECT_EQ(title, 1);
}

// Moved to a monitor of 144 dpi: the windows grow by half, the design values stay those of 96 dpi.
TEST_F(WindowLayerTest, DpiChangeScalesTheWindowsButNotTheDesignValues) {
    RECT outer;
    GetWindowRect(window, &outer);
    // The rectangle Windows passes with WM_DPICHANGED, here the old one grown by 3/2 from the same
    // top-left corner.
    RECT suggested{outer.left, outer.top, outer.left + (outer.right - outer.left) * 3 / 2,
                   outer.top + (outer.bottom - outer.top) * 3 / 2};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    pump();

    RECT now;
    GetWindowRect(window, &now);
    EXPECT_EQ(now.right - now.left, suggested.right - suggested.left);
    EXPECT_EQ(now.bottom - now.top, suggested.bottom - suggested.top);
    struct Case {
        const char* name;
        const ui::Control& control;
        RECT place;  // at 144 dpi, within the parent
        // Left, top, width and height at 96 dpi, carried in the RECT's four fields: right and
        // bottom hold width and height, not edges.
        RECT design;
    };
    const Case cases[] = {
        {"button on the form", form->OkBtn, {495, 390, 608, 428}, {330, 260, 75, 25}},
        {"edit in a panel", form->InnerText, {15, 30, 165, 66}, {10, 20, 100, 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RECT place = placeOf(windowOf(c.control));
        EXPECT_EQ(place.left, c.place.left);
        EXPECT_EQ(place.top, c.place.top);
        EXPECT_EQ(place.right, c.place.right);
        EXPECT_EQ(place.bottom, c.place.bottom);
        EXPECT_EQ(c.control.left(), c.design.left);
        EXPECT_EQ(c.control.top(), c.design.top);
        EXPECT_EQ(c.control.width(), c.design.right);
        EXPECT_EQ(c.control.height(), c.design.bottom);
    }
}

TEST_F(WindowLayerTest, FailingHandlerShowsTheErrorBoxAndTheWindowStays) {
    form->FailBtn.onClick = [] { throw platform::IoError("I/O error 5: Access is denied.", 5); };
    int clicks = 0;
    form->OkBtn.onClick = [&] { ++clicks; };
    // The throw from FailBtn's handler is caught before it leaves message handling and shown
    // through prompts. The form stays open and still answers the OkBtn click that follows.
    SendMessageW(windowOf(form->FailBtn), BM_CLICK, 0, 0);
    pump();
    EXPECT_EQ(prompts.errors, std::vector<std::string>{"I/O error 5: Access is denied."});
    EXPECT_FALSE(form->closed());
    EXPECT_TRUE(IsWindowVisible(window));
    SendMessageW(windowOf(form->OkBtn), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks, 1) << "the window still answers";
}

TEST_F(WindowLayerTest, TypedTextReachesTheEditOnce) {
    int changes = 0;
    form->NameText.onChange = [&] { ++changes; };
    // WM_SETTEXT sent to the window plays the part of typing. The control's text comes back as
    // UTF-8, with é as C3 A9, and onChange runs once.
    SendMessageW(windowOf(form->NameText), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"zelvo \u00e9t\u00e9"));
    EXPECT_EQ(form->NameText.text(), "zelvo \xC3\xA9t\xC3\xA9");
    EXPECT_EQ(changes, 1);

    // setText runs onChange itself, and the window's own change notice must not run it again, so
    // the count goes from 1 to 2, not 3.
    form->NameText.setText("written");
    EXPECT_EQ(textOf(windowOf(form->NameText)), L"written");
    EXPECT_EQ(changes, 2) << "text set by the program changes once, not again through the window";
}

TEST_F(WindowLayerTest, PasswordEditShowsStars) {
    EXPECT_EQ(SendMessageW(windowOf(form->PasswordText), EM_GETPASSWORDCHAR, 0, 0), '*');
    EXPECT_EQ(SendMessageW(windowOf(form->NameText), EM_GETPASSWORDCHAR, 0, 0), 0);
    // A password character of 0 turns the stars off.
    form->PasswordText.setPasswordChar(0);
    EXPECT_EQ(SendMessageW(windowOf(form->PasswordText), EM_GETPASSWORDCHAR, 0, 0), 0);
}

TEST_F(WindowLayerTest, ComboBoxItemsAndChoiceGoBothWays) {
    HWND combo = windowOf(form->ServerList);
    ASSERT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 3);
    wchar_t item[32];
    SendMessageW(combo, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(item));
    EXPECT_EQ(std::wstring(item), L"Beta");
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), CB_ERR);

    form->ServerList.setItemIndex(1);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);

    // The user picks "Gamma".
    int changes = 0;
    form->ServerList.onChange = [&] { ++changes; };
    // CB_SETCURSEL sends no notification of its own, so the CBN_SELCHANGE a user's pick would
    // cause is sent to the form by hand.
    SendMessageW(combo, CB_SETCURSEL, 2, 0);
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    EXPECT_EQ(form->ServerList.itemIndex(), 2);
    EXPECT_EQ(form->ServerList.text(), "Gamma");
    EXPECT_EQ(changes, 1);

    // clear empties the window's list as well.
    form->ServerList.clear();
    EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 0);
}

TEST_F(WindowLayerTest, ComboBoxStyleChangeRemakesTheWindowWithItsState) {
    form->ServerList.setItemIndex(2);
    // A combo box cannot switch between a list-only and an editable style in place, so the window
    // is made again. The new window must keep the items, the selection and the name.
    form->ServerList.setStyle(ui::ComboStyle::DropDown);
    HWND combo = findWindowByName(window, "ServerList");
    ASSERT_EQ(combo, windowOf(form->ServerList));
    // The low two style bits hold the combo kind: simple, drop-down or drop-down list.
    EXPECT_EQ(GetWindowLongPtrW(combo, GWL_STYLE) & 3, CBS_DROPDOWN);
    EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(textOf(combo), L"Gamma");

    // Typing into the editable box.
    HWND edit = GetWindow(combo, GW_CHILD);
    ASSERT_NE(edit, nullptr);
    SetWindowTextW(edit, L"1450");
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_EDITCHANGE), reinterpret_cast<LPARAM>(combo));
    EXPECT_EQ(form->ServerList.text(), "1450");
    // Typed text that matches no item leaves no selection, so itemIndex reads -1.
    EXPECT_EQ(form->ServerList.itemIndex(), -1);
}

TEST_F(WindowLayerTest, RadioGroupItemsAreRadioButtonsInColumns) {
    const std::vector<HWND> buttons = childrenOf(windowOf(form->AccountRadio));
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(textOf(buttons[0]), L"Shared");
    EXPECT_EQ(textOf(buttons[1]), L"Dedicated");
    const RECT first = placeOf(buttons[0]), second = placeOf(buttons[1]);
    EXPECT_EQ(first.top, second.top) << "two columns";
    // second.left > first.right - 1 means second.left >= first.right, so the two columns do not
    // overlap.
    EXPECT_GT(second.left, first.right - 1);

    int clicks = 0;
    form->AccountRadio.onClick = [&] { ++clicks; };
    SendMessageW(buttons[1], BM_CLICK, 0, 0);
    EXPECT_EQ(form->AccountRadio.itemIndex(), 1);
    EXPECT_EQ(clicks, 1);

    // Setting the index from code also runs onClick, which takes clicks to 2.
    form->AccountRadio.setItemIndex(0);
    EXPECT_EQ(SendMessageW(buttons[0], BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(buttons[1], BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(clicks, 2);
}

// Names from files, adapters or the manifest hold "&", which a BUTTON-class window would take as
// the mark of an access key ("R&D" drawn as "RD" with the D underlined): every control shows its
// text as written, whatever its kind.
TEST_F(WindowLayerTest, TextsWithAnAmpersandShowAsWritten) {
    form->OkBtn.setCaption("R&D");
    form->RememberBox.setCaption("Tom & Jerry");
    form->AccountRadio.setCaption("A&B");
    form->AccountRadio.setItems({"R&D", "&&"});
    form->Title.setCaption("R&D");
    pump();
    // Each & is doubled in the window text so that a button draws it literally: R&D becomes R&&D,
    // and && becomes &&&&.
    EXPECT_EQ(textOf(windowOf(form->OkBtn)), L"R&&D");
    EXPECT_EQ(textOf(windowOf(form->RememberBox)), L"Tom && Jerry");
    EXPECT_EQ(textOf(windowOf(form->AccountRadio)), L"A&&B");
    const std::vector<HWND> items = childrenOf(windowOf(form->AccountRadio));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(textOf(items[0]), L"R&&D");
    EXPECT_EQ(textOf(items[1]), L"&&&&");
    // A STATIC draws "&" as written under SS_NOPREFIX.
    EXPECT_EQ(textOf(windowOf(form->Title)), L"R&D");
    EXPECT_TRUE(GetWindowLongW(windowOf(form->Title), GWL_STYLE) & SS_NOPREFIX);
    // Only the window text is escaped; caption() returns the text exactly as given.
    EXPECT_EQ(form->OkBtn.caption(), "R&D") << "the control keeps the text as given";
}

TEST_F(WindowLayerTest, RadioGroupItemsFillEachColumnTopToBottomBeforeTheNext) {
    // A 90-pixel height with six items over two columns puts items 0 to 2 in the left column and 3
    // to 5 in the right.
    form->AccountRadio.setBounds(100, 150, 200, 90);
    form->AccountRadio.setItems({"0", "1", "2", "3", "4", "5"});
    pump();
    const std::vector<HWND> buttons = childrenOf(windowOf(form->AccountRadio));
    ASSERT_EQ(buttons.size(), 6u);
    std::vector<RECT> places;
    for (HWND button : buttons) places.push_back(placeOf(button));
    for (int column = 0; column < 2; ++column) {
        SCOPED_TRACE(column);
        // places[column * 3] is the first item of each column, for example places[3] for the right
        // column.
        const RECT* items = &places[static_cast<std::size_t>(column) * 3];
        for (int row = 1; row < 3; ++row) {
            EXPECT_EQ(items[row].left, items[0].left) << "item " << column * 3 + row << " in its column";
            EXPECT_GE(items[row].top, items[row - 1].bottom) << "item " << column * 3 + row << " below the one before";
        }
    }
    EXPECT_EQ(places[3].top, places[0].top) << "the fourth item heads the right column";
    EXPECT_GE(places[3].left, places[0].right);
}

TEST_F(WindowLayerTest, FirstTabStopHasTheFocusAndTabFollowsTheTabOrder) {
    // The starting focus goes to the lowest tab order, PasswordText, not to the first control
    // made.
    EXPECT_EQ(GetFocus(), windowOf(form->PasswordText));
    EXPECT_EQ(form->activeControl(), &form->PasswordText);

    form->FailBtn.hide();
    form->RememberBox.setEnabled(false);
    form->Panel1.setTabOrder(3);
    // Tab order: PasswordText, NameText, OkBtn, Panel1, then the rest in creation order; hidden,
    // disabled and graphic controls are passed over, and a panel's controls come in its place
    // (though the panel's window lies below the others).
    const std::vector<ui::Control*> expected = {&form->NameText, &form->OkBtn, &form->InnerText, &form->ServerList,
                                                &form->AccountRadio, &form->PasswordText};
    for (ui::Control* next : expected) {
        SCOPED_TRACE(next->name());
        press(VK_TAB);
        EXPECT_EQ(form->activeControl(), next);
        const HWND focus = GetFocus();
        // For a panel or a radio group the focus can sit on a child window, hence the IsChild
        // check.
        EXPECT_TRUE(focus == windowOf(*next) || IsChild(windowOf(*next), focus));
    }
    press(VK_TAB, true);
    EXPECT_EQ(form->activeControl(), &form->AccountRadio) << "Shift+Tab goes back";
}

TEST_F(WindowLayerTest, TabStopsLieInTabOrder) {
    std::vector<std::string> names;
    // Only windows styled WS_TABSTOP are collected. Panel1 does not appear, so its own window
    // carries no such style, while the controls inside it keep their own.
    for (HWND child : childrenOf(window))
        if (GetWindowLongPtrW(child, GWL_STYLE) & WS_TABSTOP) names.push_back(windowName(child));
    EXPECT_EQ(names, (std::vector<std::string>{"PasswordText", "NameText", "OkBtn", "ServerList", "AccountRadio",
                                               "RememberBox", "FailBtn"}));
}

TEST_F(WindowLayerTest, LabelSizesItselfToItsText) {
    HWND label = windowOf(form->Title);
    auto measure = [&](const wchar_t* text) {
        HDC dc = GetDC(label);
        // The label's own font is selected so that the measurement matches the drawing. The old
        // object is put back before the device context is released.
        const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
        SIZE size{};
        GetTextExtentPoint32W(dc, text, lstrlenW(text), &size);
        SelectObject(dc, old);
        ReleaseDC(label, dc);
        return size;
    };
    // The text's advance, and the few columns its last letter's ink may take past it.
    const auto fits = [](int width, LONG advance) { return width >= advance && width <= advance + 3; };
    // An advance of 120, for example, accepts a label width of 120 to 123.
    const SIZE size = measure(L"Sample window");
    EXPECT_PRED2(fits, form->Title.width(), size.cx);
    // The height must equal the measured text height exactly, with no slack.
    EXPECT_EQ(form->Title.height(), size.cy);
    RECT client;
    GetClientRect(label, &client);
    EXPECT_EQ(client.right, form->Title.width());

    form->Title.setCaption("A much longer sample window title");
    EXPECT_PRED2(fits, form->Title.width(), measure(L"A much longer sample window title").cx);
    // The label grows to the right, so its left edge stays at 100.
    EXPECT_EQ(form->Title.left(), 100) << "it grows to the right";

    // With word wrap on, the label stops sizing itself, and the bounds given, 80 x 50, stay
    // whatever the caption.
    form->Title.setWordWrap(true);
    form->Title.setBounds(100, 10, 80, 50);
    form->Title.setCaption("A wrapping label keeps the size it was given");
    EXPECT_EQ(form->Title.width(), 80);
    EXPECT_EQ(form->Title.height(), 50);
}

TEST_F(WindowLayerTest, ItalicLabelKeepsRoomForItsSlant) {
    form->Title.setFont({.name = "Tahoma", .height = -11, .italic = true});
    form->Title.setCaption("(Case sensitive)");
    HWND label = windowOf(form->Title);
    // Forces an erase and a paint now, so the pixels read next are the label's current drawing.
    RedrawWindow(label, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    RECT client;
    GetClientRect(label, &client);
    HDC dc = GetDC(label);
    int ink = 0;
    for (LONG y = 0; y < client.bottom; ++y) {
        const COLORREF pixel = GetPixel(dc, client.right - 1, y);
        // A pixel counts as ink when its three channels sum to less than 600, that is, an average
        // under 200: darker than the white form colour.
        if (GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel) < 3 * 200) ++ink;
    }
    ReleaseDC(label, dc);
    EXPECT_GT(client.bottom, 0);
    EXPECT_EQ(ink, 0) << "the closing parenthesis is cut off at the label's edge";
}

TEST_F(WindowLayerTest, ImagePaintsItsPictureOverTheFormColour) {
    HWND help = windowOf(form->Help);
    RedrawWindow(help, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    HDC dc = GetDC(help);
    // The form colour is white, so HELP's transparent corner reads white, the disc grey 128 and
    // the mark white, the same values the picture tests read from composite.
    const COLORREF corner = GetPixel(dc, 0, 0), disc = GetPixel(dc, 4, 16), mark = GetPixel(dc, 16, 16);
    ReleaseDC(help, dc);
    EXPECT_EQ(corner, RGB(255, 255, 255));
    EXPECT_EQ(disc, RGB(128, 128, 128));
    EXPECT_EQ(mark, RGB(255, 255, 255));
}

TEST_F(WindowLayerTest, CloseBoxClosesTheMainFormAndEndsTheApplication) {
    bool closed = false;
    form->onClose = [&] { closed = true; };
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(form->closed());
    EXPECT_TRUE(application.terminated());
    EXPECT_FALSE(IsWindowVisible(window));
    MSG message;
    // PM_REMOVE takes the WM_QUIT out of the queue, so it cannot end a later message loop on this
    // thread.
    EXPECT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the message loop is told to end";
}

TEST_F(WindowLayerTest, CloseHandlerThatFailsShowsTheErrorAndKeepsTheWindow) {
    // A throw from onClose cancels the close: the form stays open and visible, and the error is
    // shown.
    form->onClose = [] { throw platform::IoError("I/O error 32: The file is in use.", 32); };
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(prompts.errors, std::vector<std::string>{"I/O error 32: The file is in use."});
    EXPECT_FALSE(form->closed());
    EXPECT_TRUE(IsWindowVisible(window));
}

// Carries the owner to look for into the enumeration, and brings back the first match in found.
struct TooltipSearch {
    HWND owner;
    HWND found = nullptr;
};

BOOL CALLBACK matchTooltip(HWND candidate, LPARAM param) {
    auto* search = reinterpret_cast<TooltipSearch*>(param);
    wchar_t name[64] = {};
    GetClassNameW(candidate, name, 64);
    // TRUE lets EnumThreadWindows go on; returning FALSE below stops it at the first tooltip-class
    // window owned by the form.
    if (std::wstring(name) != TOOLTIPS_CLASSW || GetWindow(candidate, GW_OWNER) != search->owner) return TRUE;
    search->found = candidate;
    return FALSE;
}

// The form's tooltip window: owned by the form, of the common controls' tooltip class.
HWND tooltipOf(HWND form) {
    TooltipSearch search{form};
    // Only this thread's top-level windows are enumerated, and that is where the tooltip window
    // lives.
    EnumThreadWindows(GetCurrentThreadId(), matchTooltip, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The pointer coming over a window: the message each move sends first, which a control passes
// to its parent.
void pointerOver(HWND target) { SendMessageW(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)); }

TEST_F(WindowLayerTest, TheTooltipWindowIsMadeWhenThePointerFirstComesOverTheForm) {
    // Hints set before the tooltip window exists are kept until it is made. OkBtn's hint is taken
    // back at once, so only Help's tool is added.
    form->Help.setHint("\rFirst hint\r");
    form->Help.setShowHint(true);
    form->OkBtn.setHint("\rGone before the pointer came\r");
    form->OkBtn.setShowHint(true);
    form->OkBtn.setShowHint(false);
    EXPECT_EQ(tooltipOf(window), nullptr) << "no top-level window of its own while the form starts";

    pointerOver(windowOf(form->Help));
    HWND tooltip = tooltipOf(window);
    ASSERT_NE(tooltip, nullptr) << "made as the pointer comes over one of the form's controls";
    ASSERT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), 1) << "the hints kept until then, less the one taken back";
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // Index 0 reads the first tool. Its uId is a window handle, so the tool is tied to the Help
    // window itself.
    ASSERT_TRUE(SendMessageW(tooltip, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&tool)));
    EXPECT_EQ(reinterpret_cast<HWND>(tool.uId), windowOf(form->Help));
    pointerOver(window);
    // Coming over the form again reuses the same tooltip window.
    EXPECT_EQ(tooltipOf(window), tooltip) << "one tooltip window for the form";
}

TEST_F(WindowLayerTest, HintShowsAsTooltipWithItsLinesAndStaysForTheHidePause) {
    form->Help.setHint("\r   Click here to open a Support Ticket with ZELVO   \r\rSecond line\r");
    form->Help.setShowHint(true);
    application.setHintHidePause(20000);
    pointerOver(window);
    HWND tooltip = tooltipOf(window);
    ASSERT_NE(tooltip, nullptr);
    ASSERT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), 1);
    wchar_t text[256] = {};
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.lpszText = text;
    ASSERT_TRUE(SendMessageW(tooltip, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&tool)));
    EXPECT_EQ(reinterpret_cast<HWND>(tool.uId), windowOf(form->Help));
    // Each lone \r in the hint becomes \r\n in the tool text, and the spaces stay as written.
    EXPECT_EQ(std::wstring(text), L"\r\n   Click here to open a Support Ticket with ZELVO   \r\n\r\nSecond line\r\n");
    // TTDT_AUTOPOP is how long a tip stays up, and it follows setHintHidePause: 20000 ms.
    EXPECT_EQ(SendMessageW(tooltip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 20000);

    form->Help.setShowHint(false);
    EXPECT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), 0);
}

TEST_F(WindowLayerTest, AutoScrollShowsAScrollBarOnlyWhileTheContentIsTaller) {
    form->setAutoScroll(true);
    auto style = [&] { return GetWindowLongPtrW(window, GWL_STYLE) & WS_VSCROLL; };
    EXPECT_FALSE(style());
    // A button moved to 500 reaches past the 300-pixel client area, so the bar appears. Moved back
    // to 260, its bottom is at 285 and fits, so the bar goes.
    form->OkBtn.setTop(500);
    EXPECT_TRUE(style());
    form->setAutoScroll(false);
    EXPECT_FALSE(style()) << "switched off at run time";
    form->setAutoScroll(true);
    EXPECT_TRUE(style());
    form->OkBtn.setTop(260);
    EXPECT_FALSE(style());
}

// Every bit in present must be set in the window style, and every bit in absent must be clear.
struct BorderCase {
    const char* what;
    ui::BorderStyle border;
    ui::BorderIcons icons;
    LONG_PTR present;
    LONG_PTR absent;
};

// Each case builds its own prompts, toolkit, application and form, separate from the
// WindowLayerTest fixture.
class FormStyleTest : public testing::TestWithParam<BorderCase> {};

TEST_P(FormStyleTest, BorderAndIconsGiveTheWindowStyle) {
    RecordingPrompts prompts;
    ui::win32::Win32Toolkit toolkit(GetModuleHandleW(nullptr));
    ui::Application application(prompts, &toolkit);
    ui::Form form(application);
    form.setBorderStyle(GetParam().border);
    form.setBorderIcons(GetParam().icons);
    form.setClientSize(300, 200);
    application.start(form);
    const LONG_PTR style = GetWindowLongPtrW(windowOf(form), GWL_STYLE);
    EXPECT_EQ(style & GetParam().present, GetParam().present);
    EXPECT_EQ(style & GetParam().absent, 0);
    RECT client;
    GetClientRect(windowOf(form), &client);
    // The requested 300 x 200 client size holds whatever the border style.
    EXPECT_EQ(client.right, 300);
    EXPECT_EQ(client.bottom, 200);
}

// Dialog drops the minimise and maximise boxes even when all icons are asked for, and Single has
// no sizing frame.
INSTANTIATE_TEST_SUITE_P(
    Borders, FormStyleTest,
    testing::Values(
        BorderCase{"sizeable, close box only", ui::BorderStyle::Sizeable, {true, false, false},
                   WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, WS_MINIMIZEBOX | WS_MAXIMIZEBOX},
        BorderCase{"sizeable, all icons", ui::BorderStyle::Sizeable, {true, true, true},
                   WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0},
        BorderCase{"single", ui::BorderStyle::Single, {true, true, true}, WS_CAPTION | WS_SYSMENU, WS_THICKFRAME},
        BorderCase{"dialog", ui::BorderStyle::Dialog, {true, true, true}, WS_CAPTION | WS_SYSMENU,
                   WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX}),
    [](const testing::TestParamInfo<BorderCase>& info) {
        std::string name;
        // Test names may hold only letters, digits and underscores, so the description keeps just
        // its letters and digits: "sizeable, close box only" becomes sizeablecloseboxonly.
        for (const char* c = info.param.what; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

}  // namespace
