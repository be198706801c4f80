#include "ui/win32/radio_group_peer.h"

#include <algorithm>
#include <vector>

#include "platform/win32/text.h"
#include "ui/win32/peers.h"
#include "ui/win32/window_names.h"

namespace ui::win32 {

using platform::win32::toWide;

namespace {

// ---------------------------------------------------------------------------------------------
// Radio group: a group box whose radio buttons are its own children, laid out in columns.

class RadioGroupPeer final : public WindowPeer {
public:
    RadioGroupPeer(Win32Toolkit& toolkit, RadioGroup& group) : WindowPeer(toolkit, group), group_(group) {}

    ~RadioGroupPeer() override {
        destroyButtons();
        destroyWindow();
    }

    bool reflected(UINT message, WPARAM wParam, LPARAM, LRESULT& result) override {
        if (message != WM_CTLCOLORSTATIC && message != WM_CTLCOLORBTN) return false;
        result = paintColors(reinterpret_cast<HDC>(wParam), group_.color(), group_.font().color);
        return true;
    }

    void setFocus() override {
        if (!hwnd_) return;
        const int index = group_.itemIndex();
        if (index >= 0 && index < static_cast<int>(buttons_.size())) SetFocus(buttons_[index]);
        else if (!buttons_.empty()) SetFocus(buttons_.front());
    }

protected:
    WindowClass windowClass() const override { return {L"BUTTON", BS_GROUPBOX, WS_EX_CONTROLPARENT}; }
    std::string windowText() const override { return asWritten(group_.caption()); }

    // The group box itself receives its buttons' notifications and colour requests.
    void windowCreated() override { subclass(); }

    void update(Change what) override {
        switch (what) {
        case Change::Caption:
            setText(asWritten(group_.caption()));
            break;
        case Change::Items:
            makeButtons();
            break;
        case Change::ItemIndex:
            // A new group's buttons are made with their font, place, state and check.
            if (creating()) break;
            for (std::size_t i = 0; i < buttons_.size(); ++i)
                SendMessageW(buttons_[i], BM_SETCHECK,
                             static_cast<int>(i) == group_.itemIndex() ? BST_CHECKED : BST_UNCHECKED, 0);
            break;
        case Change::Font:
            WindowPeer::update(what);
            if (creating()) break;
            for (HWND button : buttons_)
                SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(toolkit_.font(group_.font(), dpi())), TRUE);
            arrange();
            break;
        case Change::Bounds:
            WindowPeer::update(what);
            if (!creating()) arrange();
            break;
        case Change::Enabled:
            WindowPeer::update(what);
            if (creating()) break;
            for (HWND button : buttons_) EnableWindow(button, group_.enabled());
            break;
        case Change::Color:
            WindowPeer::update(what);
            if (creating()) break;
            for (HWND button : buttons_) InvalidateRect(button, nullptr, TRUE);
            break;
        default:
            WindowPeer::update(what);
        }
    }

private:
    bool subclassed(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        switch (message) {
        case WM_COMMAND:
            if (HIWORD(wParam) != BN_CLICKED) return false;
            itemClicked(reinterpret_cast<HWND>(lParam));
            result = 0;
            return true;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            result = paintColors(reinterpret_cast<HDC>(wParam), group_.color(), group_.font().color);
            return true;
        case WM_ERASEBKGND: {
            // The group box draws only its frame; its inside is ours to fill.
            RECT rect;
            GetClientRect(hwnd_, &rect);
            FillRect(reinterpret_cast<HDC>(wParam), &rect, toolkit_.brush(group_.color()));
            result = 1;
            return true;
        }
        default:
            return false;
        }
    }

    void itemClicked(HWND button) {
        const auto it = std::find(buttons_.begin(), buttons_.end(), button);
        if (it == buttons_.end() || SendMessageW(button, BM_GETCHECK, 0, 0) != BST_CHECKED) return;
        const int index = static_cast<int>(it - buttons_.begin());
        deliver([this, index] { group_.peerSelected(index); });
    }

    void destroyButtons() {
        for (HWND button : buttons_) {
            releaseWindowName(button);
            DestroyWindow(button);
        }
        buttons_.clear();
    }

    // Each button is made in its place, with its font, state and check: a call for each of
    // those afterwards would be another round trip to the window system per button.
    void makeButtons() {
        destroyButtons();
        const HFONT font = toolkit_.font(group_.font(), dpi());
        const std::vector<RECT> places = layout(group_.items().size());
        for (std::size_t i = 0; i < places.size(); ++i) {
            const bool wrap = group_.wordWrap() || !fitsOneLine(group_.items()[i], places[i].right);
            const DWORD style = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | (wrap ? BS_MULTILINE : 0) |
                                (i == 0 ? WS_GROUP | WS_TABSTOP : 0) | (group_.enabled() ? 0 : WS_DISABLED);
            const RECT& place = places[i];
            HWND button = CreateWindowExW(0, L"BUTTON", toWide(asWritten(group_.items()[i])).c_str(), style, place.left, place.top,
                                          place.right, place.bottom, hwnd_,
                                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(toolkit_.nextControlId())),
                                          toolkit_.instance(), nullptr);
            if (!button) continue;
            setWindowName(button, group_.itemName(static_cast<int>(i)));
            SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
            if (static_cast<int>(i) == group_.itemIndex()) SendMessageW(button, BM_SETCHECK, BST_CHECKED, 0);
            buttons_.push_back(button);
        }
    }

    // Whether the item's text and its round box fit in `width` pixels on one line. At some scales a
    // text is wider, relative to its place, than at 96 dpi: such an item breaks into lines rather
    // than losing its end.
    bool fitsOneLine(const std::string& item, int width) const {
        HDC dc = GetDC(hwnd_);
        if (!dc) return true;
        const HGDIOBJ old = SelectObject(dc, toolkit_.font(group_.font(), dpi()));
        const std::wstring text = toWide(item);
        RECT rect{0, 0, 0, 0};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(dc, old);
        ReleaseDC(hwnd_, dc);
        // The round box and the gap after it, as the button draws them.
        const int box = GetSystemMetrics(SM_CXMENUCHECK) * dpi() / screenDpi() + px(4);
        return rect.right + box <= width;
    }

    void arrange() {
        const std::vector<RECT> places = layout(buttons_.size());
        for (std::size_t i = 0; i < buttons_.size(); ++i) {
            const RECT& place = places[i];
            const bool wrap = group_.wordWrap() || !fitsOneLine(group_.items()[i], place.right);
            const auto style = static_cast<DWORD>(GetWindowLongPtrW(buttons_[i], GWL_STYLE));
            if (((style & BS_MULTILINE) != 0) != wrap)
                SetWindowLongPtrW(buttons_[i], GWL_STYLE, static_cast<LONG_PTR>(wrap ? style | BS_MULTILINE : style & ~BS_MULTILINE));
            SetWindowPos(buttons_[i], nullptr, place.left, place.top, place.right, place.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }

    // Where each of `count` items goes (left, top, width, height): the items fill the columns top
    // to bottom, below the caption line, sharing the height evenly.
    std::vector<RECT> layout(std::size_t count) const {
        std::vector<RECT> places;
        if (count == 0) return places;
        HDC dc = GetDC(hwnd_);
        const HGDIOBJ old = SelectObject(dc, toolkit_.font(group_.font(), dpi()));
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, old);
        ReleaseDC(hwnd_, dc);
        RECT client;
        GetClientRect(hwnd_, &client);
        const int items = static_cast<int>(count);
        const int columns = std::max(1, group_.columns());
        const int perColumn = (items + columns - 1) / columns;
        const int buttonWidth = (client.right - px(10)) / columns;
        const int room = client.bottom - metrics.tmHeight - px(5);
        const int buttonHeight = std::max(room / perColumn, 1);
        const int topMargin = metrics.tmHeight + 1 + (room % perColumn) / 2;
        for (int i = 0; i < items; ++i) {
            places.push_back({(i / perColumn) * buttonWidth + px(8), (i % perColumn) * buttonHeight + topMargin,
                              std::max(buttonWidth, 1), buttonHeight});
        }
        return places;
    }

    RadioGroup& group_;
    std::vector<HWND> buttons_;
};

}  // namespace

std::unique_ptr<WindowPeer> makeRadioGroupPeer(Win32Toolkit& toolkit, RadioGroup& group) {
    return std::make_unique<RadioGroupPeer>(toolkit, group);
}

}  // namespace ui::win32
