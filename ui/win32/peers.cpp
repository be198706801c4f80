/*
 * Builds the native window for each control kind except the form and turns that window's
 * notifications back into changes on the control. Each peer derives from WindowPeer. windowClass
 * and windowText describe the window to create. reflected answers the messages the parent passes
 * back to the control, such as WM_COMMAND notifications, colour requests and owner drawing. update
 * applies one Change of the control to the live window. Clicks and text changes reach the control
 * through deliver. Labels and images with an onClick handler are subclassed after creation, so the
 * keyboard can focus and click them through clickableSubclassed.
 */
#include "ui/win32/peers.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdint>

#include "platform/win32/text.h"
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/win32/radio_group_peer.h"
#include "ui/win32/window_names.h"

namespace ui::win32 {

using platform::win32::toUtf8;
using platform::win32::toWide;

namespace {

// A picture or label that answers a click takes the focus from the keyboard too (after the
// windowed controls): it shows the focus with a dotted frame, and Enter (through the form) or
// the space bar runs the click.
bool clickableSubclassed(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                         const std::function<void()>& click) {
    // Returning true means result answers the message; returning false lets the message go on to
    // the window's own procedure.
    switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // Gaining or losing focus repaints the whole client area, so the dotted frame appears or
        // goes. False keeps the focus message flowing to the control as well.
        InvalidateRect(window, nullptr, TRUE);
        return false;
    case WM_KEYDOWN:
        // Only the space bar clicks here; any other key goes on unhandled.
        if (wParam != VK_SPACE) return false;
        click();
        result = 0;
        return true;
    case WM_PAINT:
        // The control paints itself first. The frame is then drawn over it through a DC of its
        // own, and only while this window holds the focus.
        result = DefSubclassProc(window, message, wParam, lParam);
        if (GetFocus() == window) {
            RECT rect;
            GetClientRect(window, &rect);
            HDC dc = GetDC(window);
            DrawFocusRect(dc, &rect);
            ReleaseDC(window, dc);
        }
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Label: a STATIC that sizes itself to its text unless it wraps.

class LabelPeer final : public WindowPeer {
public:
    // The label is held by reference, so it has to outlive this peer and every click it delivers.
    LabelPeer(Win32Toolkit& toolkit, Label& label) : WindowPeer(toolkit, label), label_(label) {}

    bool reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        if (message == WM_CTLCOLORSTATIC) {
            const HDC dc = reinterpret_cast<HDC>(wParam);
            // A transparent label shows its parent's colour, an opaque one its own.
            const Color parentColor = label_.parent() ? label_.parent()->color() : label_.color();
            SetBkMode(dc, label_.transparent() ? TRANSPARENT : OPAQUE);
            // The answer to WM_CTLCOLORSTATIC is the background brush, so paintColors' return goes
            // into result. The text takes the font's colour.
            result = paintColors(dc, label_.transparent() ? parentColor : label_.color(), label_.font().color);
            return true;
        }
        // Only a click notification whose sender is this label's own window counts as its click.
        if (message == WM_COMMAND && HIWORD(wParam) == STN_CLICKED && reinterpret_cast<HWND>(lParam) == hwnd_) {
            deliver([this] { label_.click(); });
            result = 0;
            return true;
        }
        return false;
    }

protected:
    // SS_NOTIFY makes the STATIC send STN_CLICKED. SS_NOPREFIX shows an ampersand as itself rather
    // than as an underline mark.
    WindowClass windowClass() const override { return {L"STATIC", SS_NOTIFY | SS_NOPREFIX | alignment(), 0}; }
    std::string windowText() const override { return label_.caption(); }
    void windowCreated() override {
        // Only a label with a click handler is subclassed, so only such a label takes the keyboard
        // focus and the space-bar click.
        if (label_.onClick) subclass();
    }
    bool subclassed(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        return clickableSubclassed(hwnd_, message, wParam, lParam, result, [this] { deliver([this] { label_.click(); }); });
    }

    // Caption, style and font changes can each alter the text's size, so each one ends with
    // fitText once the window carries the new state.
    void update(Change what) override {
        switch (what) {
        case Change::Caption:
            setText(label_.caption());
            fitText();
            break;
        case Change::Style:
            // Only the type bits are replaced, which is where the alignment and wrap styles live.
            // SS_NOTIFY and SS_NOPREFIX lie outside SS_TYPEMASK and stay.
            setStyleBits(SS_TYPEMASK, alignment());
            invalidate();
            fitText();
            break;
        case Change::Font:
            WindowPeer::update(what);
            fitText();
            break;
        default:
            WindowPeer::update(what);
        }
    }

private:
    // SS_CENTER and SS_RIGHT wrap words by themselves, so wordWrap only chooses between the two
    // left-aligned styles.
    DWORD alignment() const {
        switch (label_.alignment()) {
        case Alignment::Center:
            return SS_CENTER;
        case Alignment::Right:
            return SS_RIGHT;
        case Alignment::Left:
            break;
        }
        return label_.wordWrap() ? SS_LEFT : SS_LEFTNOWORDWRAP;
    }

    // Measures the text as the STATIC draws it and takes that size (96-dpi units) into the label.
    void fitText() {
        // A wrapping label keeps the size it was given, because its height depends on a width it
        // does not choose. A label with autoSize off keeps its size as well.
        if (!label_.autoSize() || label_.wordWrap()) return;
        HDC dc = GetDC(hwnd_);
        if (!dc) return;
        // The font is the one the STATIC draws with at this window's dpi; with any other font the
        // measure would not match the drawn text.
        const HGDIOBJ old = SelectObject(dc, toolkit_.font(label_.font(), dpi()));
        // An empty label keeps the height of a line, as one holding a blank.
        const std::wstring text = label_.caption().empty() ? std::wstring(L" ") : toWide(label_.caption());
        RECT rect{0, 0, 0, 0};
        // With DT_CALCRECT and no word-break flag, lines break only at line breaks. rect comes
        // back holding the text's width and height, measured from 0,0.
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, DT_CALCRECT | DT_EXPANDTABS | DT_NOPREFIX);
        rect.right += inkOverhang(dc, text, rect);
        SelectObject(dc, old);
        ReleaseDC(hwnd_, dc);
        // Rounded up: a label a pixel narrower than its text loses its last letter.
        const int width = unscaleUp(rect.right, dpi());
        const int height = unscaleUp(rect.bottom, dpi());
        // An unchanged size stops here, so a repeated fit moves nothing.
        if (width == label_.width() && height == label_.height()) return;
        // The new size goes into the label through peerBoundsChanged, keeping its left and top,
        // and applyBounds then moves the window.
        label_.peerBoundsChanged(label_.left(), label_.top(), width, height);
        applyBounds();
    }

    // A last letter may reach past the advance that DrawText measures: a slanted one (and a face the
    // system slants itself reports no overhang in its metrics), and at small sizes an upright round
    // one, whose ink the font's hinting widens ("switch to" lost the right of its "o"). The text is
    // drawn off screen, and the room its ink takes beyond the measured width, and one clear column,
    // is what the label needs more.
    static int inkOverhang(HDC dc, const std::wstring& text, const RECT& measured) {
        // The off-screen strip is as wide as the measured text plus one line height, which leaves
        // room for ink that runs past the advance. For example, text measured 50 by 16 is drawn
        // into a 66 by 16 bitmap.
        const int width = measured.right + measured.bottom;
        const int height = measured.bottom;
        // Nothing measured means nothing to add.
        if (width <= 0 || height <= 0) return 0;
        BITMAPINFO info{};
        // The negative height makes the DIB top-down, so row y starts at pixels[y * width]. At 32
        // bits a pixel there is one uint32 per pixel and no row padding.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        const HDC memory = CreateCompatibleDC(dc);
        // If either GDI object can't be made, the other is freed and no overhang is added.
        if (!bitmap || !memory) {
            if (bitmap) DeleteObject(bitmap);
            if (memory) DeleteDC(memory);
            return 0;
        }
        const HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
        // The memory DC takes the font currently selected into dc, which fitText chose, so the ink
        // matches the measurement.
        const HGDIOBJ oldFont = SelectObject(memory, GetCurrentObject(dc, OBJ_FONT));
        RECT all{0, 0, width, height};
        // The text is drawn black on white, so any pixel that isn't pure white is ink, antialiased
        // edges included.
        FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SetTextColor(memory, RGB(0, 0, 0));
        SetBkMode(memory, TRANSPARENT);
        // DT_NOCLIP keeps DrawText from clipping the overhang to its rectangle.
        DrawTextW(memory, text.c_str(), static_cast<int>(text.size()), &all, DT_EXPANDTABS | DT_NOPREFIX | DT_NOCLIP);
        // GDI may batch drawing; the flush makes sure the pixels are in bits before they are read.
        GdiFlush();
        int inkRight = 0;
        const auto* pixels = static_cast<const std::uint32_t*>(bits);
        // Each row is scanned from the right only down to the ink found so far. After all rows,
        // inkRight is one past the rightmost inked column in the whole strip.
        for (int y = 0; y < height; ++y)
            for (int x = width - 1; x >= inkRight; --x)
                if ((pixels[y * width + x] & 0xFFFFFF) != 0xFFFFFF) {
                    inkRight = x + 1;
                    break;
                }
        SelectObject(memory, oldFont);
        SelectObject(memory, oldBitmap);
        DeleteDC(memory);
        DeleteObject(bitmap);
        // Adds the ink's reach beyond the measured width, plus one clear column. With a measure of
        // 50 and ink up to column 50, inkRight is 51, and 51 + 1 - 50 gives 2. Ink ending at
        // column 47 gives -1, which is clamped to 0.
        return std::max(0, inkRight + 1 - static_cast<int>(measured.right));
    }

    Label& label_;
};

// ---------------------------------------------------------------------------------------------
// Push button

class ButtonPeer final : public WindowPeer {
public:
    ButtonPeer(Win32Toolkit& toolkit, Button& button) : WindowPeer(toolkit, button), button_(button) {}

    // Answers BN_CLICKED by running the button's click through deliver and reports the
    // notification as handled.
    bool reflected(UINT message, WPARAM wParam, LPARAM, LRESULT& result) override {
        if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) return false;
        deliver([this] { button_.click(); });
        result = 0;
        return true;
    }

protected:
    WindowClass windowClass() const override { return {L"BUTTON", BS_PUSHBUTTON, 0}; }
    // The caption goes through asWritten both at creation and on a caption change, so the two
    // paths give the window the same text.
    std::string windowText() const override { return asWritten(button_.caption()); }

    void update(Change what) override {
        if (what == Change::Caption) setText(asWritten(button_.caption()));
        else WindowPeer::update(what);
    }

private:
    Button& button_;
};

// ---------------------------------------------------------------------------------------------
// Edit box

class EditPeer final : public WindowPeer {
public:
    EditPeer(Win32Toolkit& toolkit, Edit& edit) : WindowPeer(toolkit, edit), edit_(edit) {}

    bool reflected(UINT message, WPARAM wParam, LPARAM, LRESULT& result) override {
        if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
            // The text is read inside the notification, and the copy travels in the lambda, so the
            // control receives the text as it was when it changed.
            const std::string now = text();
            deliver([this, now] { edit_.peerTextChanged(now); });
            result = 0;
            return true;
        }
        if (message == WM_CTLCOLOREDIT) {
            // An edit always paints on clWindow, whatever the control's colour; only the text
            // takes the font's colour.
            result = paintColors(reinterpret_cast<HDC>(wParam), clWindow, edit_.font().color);
            return true;
        }
        return false;
    }

    // Focusing also selects all the text, so typing replaces it.
    void setFocus() override {
        // Before the window exists there is nothing to focus.
        if (!hwnd_) return;
        SetFocus(hwnd_);
        SendMessageW(hwnd_, EM_SETSEL, 0, -1);
    }

protected:
    WindowClass windowClass() const override {
        // ES_PASSWORD is chosen once, at creation, from passwordChar; a later Style change sets
        // the character with EM_SETPASSWORDCHAR instead.
        return {L"EDIT", static_cast<DWORD>(ES_AUTOHSCROLL | (edit_.passwordChar() ? ES_PASSWORD : 0)), WS_EX_CLIENTEDGE};
    }

    void update(Change what) override {
        switch (what) {
        case Change::Text:
            // Comparing first keeps text that came from the window itself from being written back,
            // which would reset the caret and raise EN_CHANGE again.
            if (text() != edit_.text()) setText(edit_.text());
            break;
        case Change::Style:
            // The character goes through unsigned char, so a byte above 127 is not sign-extended
            // into a huge WPARAM. A zero character turns the masking off.
            SendMessageW(hwnd_, EM_SETPASSWORDCHAR, static_cast<WPARAM>(static_cast<unsigned char>(edit_.passwordChar())), 0);
            invalidate();
            break;
        default:
            WindowPeer::update(what);
        }
    }

private:
    static constexpr Color clWindow = 0xFF000005;
    Edit& edit_;
};

// ---------------------------------------------------------------------------------------------
// Combo box: pick-only or editable; the style is read at creation, so a change remakes the window.

class ComboBoxPeer final : public WindowPeer {
public:
    ComboBoxPeer(Win32Toolkit& toolkit, ComboBox& combo) : WindowPeer(toolkit, combo), combo_(combo) {}

    bool reflected(UINT message, WPARAM wParam, LPARAM, LRESULT& result) override {
        if (message != WM_COMMAND) return false;
        if (HIWORD(wParam) == CBN_SELCHANGE) {
            // CB_GETCURSEL is read inside the notification. It returns -1 when nothing is
            // selected, and that value is passed on as it is.
            const int index = static_cast<int>(SendMessageW(hwnd_, CB_GETCURSEL, 0, 0));
            deliver([this, index] { combo_.peerSelected(index); });
        } else if (HIWORD(wParam) == CBN_EDITCHANGE) {
            const std::string now = text();
            deliver([this, now] { combo_.peerTextChanged(now); });
        } else {
            // Other notifications go unhandled, and result is left untouched.
            return false;
        }
        result = 0;
        return true;
    }

protected:
    WindowClass windowClass() const override {
        // windowClass is const but records the style it creates the window with, hence the mutable
        // field. update compares against that field to tell whether the window must be remade.
        createdStyle_ = combo_.style();
        // CBS_AUTOHSCROLL lets typed text in the editable style scroll past the box's width.
        const DWORD kind = createdStyle_ == ComboStyle::DropDownList ? CBS_DROPDOWNLIST : CBS_DROPDOWN | CBS_AUTOHSCROLL;
        return {L"COMBOBOX", kind | WS_VSCROLL, 0};
    }

    void update(Change what) override {
        switch (what) {
        case Change::Style:
            if (combo_.style() != createdStyle_) {
                // The kind of a live combo box can't be switched, so the window is made again, and
                // the return skips the settings below for the old window.
                recreate();
                return;
            }
            // At least one visible row is requested, even when dropDownCount is zero or negative.
            SendMessageW(hwnd_, CB_SETMINVISIBLE, static_cast<WPARAM>(std::max(1, combo_.dropDownCount())), 0);
            applyBounds();
            break;
        case Change::Items:
            // The list is rebuilt in full from items. The selection and text are then reapplied,
            // because clearing the list drops the selection.
            SendMessageW(hwnd_, CB_RESETCONTENT, 0, 0);
            for (const std::string& item : combo_.items())
                SendMessageW(hwnd_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(toWide(item).c_str()));
            update(Change::ItemIndex);
            break;
        case Change::ItemIndex:
        case Change::Text:
            // An itemIndex of -1 clears the selection.
            SendMessageW(hwnd_, CB_SETCURSEL, static_cast<WPARAM>(combo_.itemIndex()), 0);
            // Only the editable style has text of its own. The comparison avoids writing back text
            // the user has just typed.
            if (combo_.style() == ComboStyle::DropDown && text() != combo_.text()) setText(combo_.text());
            break;
        case Change::Hint:
            SendMessageW(hwnd_, CB_SETCUEBANNER, 0, reinterpret_cast<LPARAM>(toWide(combo_.textHint()).c_str()));
            WindowPeer::update(what);
            break;
        default:
            WindowPeer::update(what);
        }
    }

    // The window's height covers the dropped-down list too; the closed box takes its font's height.
    void applyBounds() override {
        // The window's height is the box's height plus the list. For example, a 21-pixel box with
        // 8 rows of 15-pixel items gives 21 + 120 + 2 = 143 pixels. An item height below 1, as an
        // error return gives, counts as 1.
        const int itemHeight = static_cast<int>(SendMessageW(hwnd_, CB_GETITEMHEIGHT, 0, 0));
        const int rows = std::max(1, combo_.dropDownCount());
        place(px(combo_.left()), px(combo_.top()), px(combo_.width()),
              px(combo_.height()) + rows * std::max(itemHeight, 1) + 2);
    }

private:
    ComboBox& combo_;
    mutable ComboStyle createdStyle_ = ComboStyle::DropDown;
};

// ---------------------------------------------------------------------------------------------
// Check box and radio button

class CheckPeer final : public WindowPeer {
public:
    // One peer serves both check boxes and radio buttons; the style passed in picks the kind of
    // button.
    CheckPeer(Win32Toolkit& toolkit, Toggle& box, DWORD style) : WindowPeer(toolkit, box), box_(box), style_(style) {}

    bool reflected(UINT message, WPARAM wParam, LPARAM, LRESULT& result) override {
        // A button may ask for its colours with either message, so both are answered with the
        // control's colour and the font's colour.
        if (message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORBTN) {
            result = paintColors(reinterpret_cast<HDC>(wParam), box_.color(), box_.font().color);
            return true;
        }
        if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
            // The auto styles have already toggled the check before BN_CLICKED arrives, so the
            // state read here is the new one. An indeterminate state counts as unchecked.
            const bool checked = SendMessageW(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED;
            deliver([this, checked] { box_.setChecked(checked); });
            result = 0;
            return true;
        }
        return false;
    }

protected:
    WindowClass windowClass() const override { return {L"BUTTON", style_, 0}; }
    std::string windowText() const override { return asWritten(box_.caption()); }

    void update(Change what) override {
        if (what == Change::Caption) setText(asWritten(box_.caption()));
        else if (what == Change::Checked) SendMessageW(hwnd_, BM_SETCHECK, box_.checked() ? BST_CHECKED : BST_UNCHECKED, 0);
        else WindowPeer::update(what);
    }

private:
    Toggle& box_;
    DWORD style_;
};

// ---------------------------------------------------------------------------------------------
// Image: an owner-drawn STATIC that paints the decoded picture over the control's colour.

class ImagePeer final : public WindowPeer {
public:
    ImagePeer(Win32Toolkit& toolkit, Image& image) : WindowPeer(toolkit, image), image_(image) {}
    // The peer owns bitmap_ and frees it here; picture_ comes from the toolkit and is not freed by
    // this peer.
    ~ImagePeer() override {
        if (bitmap_) DeleteObject(bitmap_);
    }

    bool reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        if (message == WM_DRAWITEM) {
            // The STATIC is owner-drawn, so its painting arrives as WM_DRAWITEM reflected from the
            // parent, and TRUE reports it as drawn.
            draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            result = TRUE;
            return true;
        }
        if (message == WM_COMMAND && HIWORD(wParam) == STN_CLICKED) {
            deliver([this] { image_.click(); });
            result = 0;
            return true;
        }
        return false;
    }

protected:
    WindowClass windowClass() const override { return {L"STATIC", SS_OWNERDRAW | SS_NOTIFY, 0}; }
    void windowCreated() override {
        if (image_.onClick) subclass();
    }
    bool subclassed(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        return clickableSubclassed(hwnd_, message, wParam, lParam, result, [this] { deliver([this] { image_.click(); }); });
    }

    void update(Change what) override {
        if (what == Change::Picture || what == Change::Color) {
            // A new window's picture is composed over its colour once, at its picture.
            if (creating() && what == Change::Color) return;
            // The old bitmap is freed before the new one is made. A missing picture leaves bitmap_
            // null, and draw then fills the colour only.
            if (bitmap_) DeleteObject(bitmap_);
            bitmap_ = nullptr;
            picture_ = toolkit_.picture(image_.picture());
            // Alpha is blended into the control's colour here, once, so drawing is a plain copy;
            // that is why a colour change has to rebuild the bitmap.
            if (picture_) bitmap_ = picture_->composite(toColorRef(image_.color()));
            invalidate();
        } else {
            WindowPeer::update(what);
        }
    }

private:
    void draw(const DRAWITEMSTRUCT& item) const {
        // The whole item is filled first, so any space the picture doesn't cover shows the
        // control's colour.
        FillRect(item.hDC, &item.rcItem, toolkit_.brush(image_.color()));
        if (!bitmap_) return;
        HDC memory = CreateCompatibleDC(item.hDC);
        const HGDIOBJ old = SelectObject(memory, bitmap_);
        // When stretched, the picture fills the item; otherwise it takes its own size passed
        // through px.
        const int width = image_.stretch() ? item.rcItem.right - item.rcItem.left : px(picture_->width());
        const int height = image_.stretch() ? item.rcItem.bottom - item.rcItem.top : px(picture_->height());
        // The picture is copied straight only when the drawn size equals its pixel size; any
        // scaling goes through StretchBlt.
        if (width == picture_->width() && height == picture_->height()) {
            BitBlt(item.hDC, item.rcItem.left, item.rcItem.top, width, height, memory, 0, 0, SRCCOPY);
        } else {
            // HALFTONE averages source pixels when scaling, and the brush origin has to be reset
            // after this mode is set.
            SetStretchBltMode(item.hDC, HALFTONE);
            SetBrushOrgEx(item.hDC, 0, 0, nullptr);
            StretchBlt(item.hDC, item.rcItem.left, item.rcItem.top, width, height, memory, 0, 0, picture_->width(),
                       picture_->height(), SRCCOPY);
        }
        SelectObject(memory, old);
        DeleteDC(memory);
    }

    Image& image_;
    const Picture* picture_ = nullptr;
    HBITMAP bitmap_ = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Panel: a window of our own class that holds controls and passes their messages to them.

class PanelPeer final : public WindowPeer {
public:
    PanelPeer(Win32Toolkit& toolkit, Panel& panel) : WindowPeer(toolkit, panel), panel_(panel) {}
    ~PanelPeer() override { destroyWindow(); }

    void paint(HDC dc) const {
        // Only a panel with a caption draws text; the background comes from WM_ERASEBKGND.
        if (panel_.caption().empty()) return;
        RECT rect;
        GetClientRect(hwnd_, &rect);
        const HGDIOBJ old = SelectObject(dc, toolkit_.font(panel_.font(), dpi()));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, toColorRef(panel_.font().color));
        const std::wstring caption = toWide(panel_.caption());
        // The caption is drawn as one line, centred both ways in the client area.
        DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &rect,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(dc, old);
    }

protected:
    // WS_CLIPCHILDREN keeps the panel's painting off its children. WS_EX_CONTROLPARENT lets
    // dialog-style tabbing move into the controls inside.
    WindowClass windowClass() const override { return {PanelClassName, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT}; }

    void update(Change what) override {
        // The caption is painted rather than set as window text, so a caption change needs only a
        // repaint.
        if (what == Change::Caption) invalidate();
        else WindowPeer::update(what);
    }

    LRESULT ownMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        LRESULT result = 0;
        switch (message) {
        case WM_ERASEBKGND:
            return eraseBackground(reinterpret_cast<HDC>(wParam), panel_.color());
        case WM_PAINT: {
            PAINTSTRUCT paintStruct;
            HDC dc = BeginPaint(hwnd_, &paintStruct);
            paint(dc);
            EndPaint(hwnd_, &paintStruct);
            return 0;
        }
        default:
            // Other messages are offered to the toolkit's reflect, which hands the children's
            // notifications back to their peers; whatever reflect doesn't take goes to
            // DefWindowProcW.
            if (toolkit_.reflect(message, wParam, lParam, result)) return result;
        }
        return DefWindowProcW(hwnd_, message, wParam, lParam);
    }

private:
    Panel& panel_;
};

// ---------------------------------------------------------------------------------------------
// Progress bar

class ProgressBarPeer final : public WindowPeer {
public:
    ProgressBarPeer(Win32Toolkit& toolkit, ProgressBar& bar) : WindowPeer(toolkit, bar), bar_(bar) {}

protected:
    WindowClass windowClass() const override { return {PROGRESS_CLASSW, 0, 0}; }

    void update(Change what) override {
        if (what != Change::Progress) {
            WindowPeer::update(what);
            return;
        }
        const int min = bar_.min(), max = bar_.max(), position = bar_.position();
        // PBM_SETRANGE32 takes full int limits, where PBM_SETRANGE is held to 16 bits.
        SendMessageW(hwnd_, PBM_SETRANGE32, static_cast<WPARAM>(min), static_cast<LPARAM>(max));
        // A themed bar glides towards a higher position over time, driven by messages; the tools
        // step it while the thread sleeps. Going down is drawn at once, so arrive from above.
        if (position < max) {
            // For example, with range 0 to 100 and position 40, the bar goes to 41 and then back
            // to 40, and that downward step is drawn at once.
            SendMessageW(hwnd_, PBM_SETPOS, static_cast<WPARAM>(position + 1), 0);
        } else {
            // At the top there is no higher position, so the range is widened by one for a moment.
            // With max 100 the bar goes to 101, the range shrinks back to 100, and the final set
            // comes down to 100.
            SendMessageW(hwnd_, PBM_SETRANGE32, static_cast<WPARAM>(min), static_cast<LPARAM>(max + 1));
            SendMessageW(hwnd_, PBM_SETPOS, static_cast<WPARAM>(max + 1), 0);
            SendMessageW(hwnd_, PBM_SETRANGE32, static_cast<WPARAM>(min), static_cast<LPARAM>(max));
        }
        SendMessageW(hwnd_, PBM_SETPOS, static_cast<WPARAM>(position), 0);
        // The bar is painted now rather than waiting for a queued WM_PAINT.
        UpdateWindow(hwnd_);
    }

private:
    ProgressBar& bar_;
};

}  // namespace

// Chooses the peer by the control's kind; each static_cast relies on kind() matching the control's
// real class. A form, or any kind the switch doesn't list, gets nullptr.
std::unique_ptr<WindowPeer> makeControlPeer(Win32Toolkit& toolkit, Control& control) {
    switch (control.kind()) {
    case ControlKind::Label:
        return std::make_unique<LabelPeer>(toolkit, static_cast<Label&>(control));
    case ControlKind::Button:
        return std::make_unique<ButtonPeer>(toolkit, static_cast<Button&>(control));
    case ControlKind::Edit:
        return std::make_unique<EditPeer>(toolkit, static_cast<Edit&>(control));
    case ControlKind::ComboBox:
        return std::make_unique<ComboBoxPeer>(toolkit, static_cast<ComboBox&>(control));
    case ControlKind::RadioGroup:
        return makeRadioGroupPeer(toolkit, static_cast<RadioGroup&>(control));
    case ControlKind::CheckBox:
        return std::make_unique<CheckPeer>(toolkit, static_cast<CheckBox&>(control), BS_AUTOCHECKBOX);
    case ControlKind::RadioButton:
        return std::make_unique<CheckPeer>(toolkit, static_cast<RadioButton&>(control), BS_AUTORADIOBUTTON);
    case ControlKind::Image:
        return std::make_unique<ImagePeer>(toolkit, static_cast<Image&>(control));
    case ControlKind::Panel:
        return std::make_unique<PanelPeer>(toolkit, static_cast<Panel&>(control));
    case ControlKind::ProgressBar:
        return std::make_unique<ProgressBarPeer>(toolkit, static_cast<ProgressBar&>(control));
    case ControlKind::Form:
        break;
    }
    return nullptr;
}

}  // namespace ui::win32
