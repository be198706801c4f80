#include "ui/win32/window_peer.h"

#include <commctrl.h>

#include <algorithm>
#include <unordered_map>

#include "platform/win32/text.h"
#include "ui/application.h"
#include "ui/win32/form_peer.h"
#include "ui/win32/window_names.h"

namespace ui::win32 {

using platform::win32::toUtf8;
using platform::win32::toWide;

namespace {

// The one map from a window to its peer: a window is in it from the moment CreateWindowEx hands
// it back until its peer lets it go.
std::unordered_map<HWND, WindowPeer*>& peers() {
    static std::unordered_map<HWND, WindowPeer*> map;
    return map;
}

// SetWindowSubclass calls with the subclass's id and data, which the layer does not use.
LRESULT CALLBACK throughSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    return WindowPeer::windowProc(window, message, wParam, lParam);
}

}  // namespace

WindowPeer::WindowPeer(Win32Toolkit& toolkit, Control& control) : toolkit_(toolkit), control_(control) {}

WindowPeer::~WindowPeer() { destroyWindow(); }

void WindowPeer::create() {
    const WindowClass kind = windowClass();
    HWND parent = parentWindow();
    DWORD style = kind.style;
    HMENU id = nullptr;
    if (parent) {
        style |= WS_CHILD | WS_CLIPSIBLINGS;
        id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(toolkit_.nextControlId()));
    }
    // A form placed by the system takes the place Windows gives new windows.
    const bool systemPlaced = control_.kind() == ControlKind::Form &&
                              static_cast<Form&>(control_).position() == FormPosition::Default;
    RECT where{systemPlaced ? CW_USEDEFAULT : 0, 0, 0, 0};
    // A control is made in its place, with its text and its state, rather than set after: each
    // call that changes a window is a round trip to the window system, several to each control.
    // It is made showing only under a window not yet shown, where nothing is painted before the
    // whole state is in.
    if (parent) {
        FormPeer* form = scrollingForm();
        where = {px(control_.left()), px(control_.top()) - (form ? form->scrollOffset() : 0), px(control_.width()),
                 px(control_.height())};
        if (control_.visible() && !IsWindowVisible(parent)) style |= WS_VISIBLE;
        if (!control_.enabled()) style |= WS_DISABLED;
        createdText_ = windowText();
    }
    hwnd_ = CreateWindowExW(kind.exStyle, kind.name, toWide(createdText_).c_str(), style, where.left, where.top,
                            where.right, where.bottom, parent, id, toolkit_.instance(), this);
    windowPlace_ = where;
    if (!hwnd_) return;
    peers()[hwnd_] = this;
    setWindowName(hwnd_, control_.name());
    windowCreated();
    pushing_ = true;
    creating_ = true;
    for (Change what : {Change::Font, Change::Style, Change::Caption, Change::Text, Change::Items, Change::ItemIndex,
                        Change::Checked, Change::Picture, Change::Progress, Change::Color, Change::Bounds, Change::Hint,
                        Change::TabOrder, Change::Enabled, Change::Visible})
        update(what);
    creating_ = false;
    pushing_ = false;
    createdText_.clear();
    // The siblings already stand in their order: the new window only needs its own place, and the
    // form's scroll range one look at the new child.
    if (Container* parentControl = control_.parent()) insertInStack(*parentControl, *this);
    if (FormPeer* form = scrollingForm()) form->contentChanged();
}

void WindowPeer::destroyWindow() {
    if (!hwnd_) return;
    if (subclassed_) RemoveWindowSubclass(hwnd_, &throughSubclass, 0);
    subclassed_ = false;
    if (FormPeer* form = formPeer(); form && form != this) form->setTool(hwnd_, "");
    // A window destroyed with its parent may have left its handle to a newer window.
    if (auto it = peers().find(hwnd_); it != peers().end() && it->second == this) peers().erase(it);
    releaseWindowName(hwnd_);
    DestroyWindow(hwnd_);
    hwnd_ = nullptr;
}

void WindowPeer::recreate() {
    const bool hadFocus = hwnd_ && GetFocus() == hwnd_;
    destroyWindow();
    create();
    if (hadFocus && hwnd_) SetFocus(hwnd_);
}

void WindowPeer::changed(Change what) {
    if (!hwnd_) return;
    const bool outer = !pushing_;
    pushing_ = true;
    update(what);
    if (outer) pushing_ = false;
}

void WindowPeer::update(Change what) {
    switch (what) {
    case Change::Bounds:
        applyBounds();
        break;
    case Change::Visible:
        if (creating_ && ((GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_VISIBLE) != 0) == control_.visible()) break;
        ShowWindow(hwnd_, control_.visible() ? SW_SHOWNA : SW_HIDE);
        if (FormPeer* form = scrollingForm(); form && !creating_) form->contentChanged();
        break;
    case Change::Enabled:
        if (!creating_ || (IsWindowEnabled(hwnd_) != FALSE) != control_.enabled()) EnableWindow(hwnd_, control_.enabled());
        break;
    case Change::Font:
        SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(toolkit_.font(control_.font(), dpi())), TRUE);
        break;
    case Change::Color:
        invalidate();
        break;
    case Change::Hint:
        if (FormPeer* form = formPeer(); form && form != this)
            form->setTool(hwnd_, control_.showHint() ? control_.hint() : std::string());
        break;
    case Change::TabOrder:
        setStyleBits(WS_TABSTOP, control_.tabStop() ? WS_TABSTOP : 0);
        if (Container* parent = control_.parent(); parent && !creating_) restack(*parent);
        break;
    default:
        break;
    }
}

void WindowPeer::applyBounds() { place(px(control_.left()), px(control_.top()), px(control_.width()), px(control_.height())); }

void WindowPeer::place(int left, int top, int width, int height) {
    FormPeer* form = scrollingForm();
    if (form) top -= form->scrollOffset();
    // A window being made may already stand where it goes.
    const RECT next{left, top, width, height};
    if (creating_ && EqualRect(&next, &windowPlace_)) return;
    windowPlace_ = next;
    SetWindowPos(hwnd_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    if (form && !creating_) form->contentChanged();
}

void WindowPeer::invalidate() const {
    if (!creating_) InvalidateRect(hwnd_, nullptr, TRUE);
}

void WindowPeer::subclass() { subclassed_ = SetWindowSubclass(hwnd_, &throughSubclass, 0, 0) != FALSE; }

bool WindowPeer::subclassed(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

LRESULT WindowPeer::ownMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT WindowPeer::eraseBackground(HDC dc, Color color) const {
    RECT rect;
    GetClientRect(hwnd_, &rect);
    FillRect(dc, &rect, toolkit_.brush(color));
    return 1;
}

WindowPeer* WindowPeer::of(HWND window) {
    const auto it = peers().find(window);
    return it == peers().end() ? nullptr : it->second;
}

LRESULT CALLBACK WindowPeer::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowPeer* peer = of(window);
    if (peer && peer->subclassed_) {
        LRESULT result = 0;
        if (peer->subclassed(message, wParam, lParam, result)) return result;
        return DefSubclassProc(window, message, wParam, lParam);
    }
    // A top-level window draws its frame for the DPI of the monitor it is on.
    if (message == WM_NCCREATE && !(reinterpret_cast<const CREATESTRUCTW*>(lParam)->style & WS_CHILD))
        enableNonClientScaling(window);
    // The messages of the creation come before the peer holds its window, those of the
    // destruction after it let it go: the defaults answer.
    return peer ? peer->ownMessage(message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

void WindowPeer::dpiChanged() {
    update(Change::Font);
    update(Change::Bounds);
}

void WindowPeer::setFocus() {
    if (hwnd_) SetFocus(hwnd_);
}

void WindowPeer::bringToFront() {
    if (Container* parent = control_.parent()) restack(*parent);
    // Stacked pictures: the one brought up shows now, not at the next idle paint.
    if (hwnd_) RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void WindowPeer::repaint() {
    if (hwnd_) RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

platform::WindowHandle WindowPeer::handle() const { return reinterpret_cast<platform::WindowHandle>(hwnd_); }

int WindowPeer::dpi() const {
    const FormPeer* form = formPeer();
    return form ? form->dpi() : screenDpi();
}

bool WindowPeer::reflected(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

HWND WindowPeer::parentWindow() const {
    Container* parent = control_.parent();
    return parent && parent->peer() ? static_cast<WindowPeer*>(parent->peer())->hwnd() : nullptr;
}

FormPeer* WindowPeer::formPeer() const { return static_cast<FormPeer*>(control_.form().peer()); }

FormPeer* WindowPeer::scrollingForm() const {
    FormPeer* form = formPeer();
    return form && form != this && control_.parent() == &control_.form() ? form : nullptr;
}

void WindowPeer::deliver(const std::function<void()>& event) const {
    if (pushing_) return;
    Form& form = control_.form();
    if (form.answersWhileBusy()) form.application().dispatch(event);
    else form.application().userInput(event);
}

void WindowPeer::setText(const std::string& text) {
    if (creating_ && text == createdText_) return;
    SetWindowTextW(hwnd_, toWide(text).c_str());
}

std::string WindowPeer::asWritten(const std::string& text) {
    std::string doubled;
    for (const char c : text) {
        doubled += c;
        if (c == '&') doubled += c;
    }
    return doubled;
}

std::string WindowPeer::text() const {
    std::wstring buffer(static_cast<std::size_t>(GetWindowTextLengthW(hwnd_)) + 1, L'\0');
    const int length = GetWindowTextW(hwnd_, buffer.data(), static_cast<int>(buffer.size()));
    return toUtf8(std::wstring_view(buffer.data(), static_cast<std::size_t>(std::max(length, 0))));
}

void WindowPeer::setStyleBits(DWORD mask, DWORD bits) {
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE));
    const DWORD next = (style & ~mask) | bits;
    if (next != style) SetWindowLongPtrW(hwnd_, GWL_STYLE, static_cast<LONG_PTR>(next));
}

LRESULT WindowPeer::paintColors(HDC dc, Color background, Color text) const {
    SetTextColor(dc, toColorRef(text));
    SetBkColor(dc, toColorRef(background));
    return reinterpret_cast<LRESULT>(toolkit_.brush(background));
}

namespace {

// The windows of the container's children that have one, top first. `pending` is a peer whose
// control does not hold it yet (the one being created).
std::vector<HWND> stackingOrder(Container& container, const WindowPeer* pending) {
    std::vector<HWND> order;
    for (Control* c : container.stackingOrder()) {
        if (pending && c == &pending->control()) order.push_back(pending->hwnd());
        else if (c->peer()) order.push_back(static_cast<WindowPeer*>(c->peer())->hwnd());
    }
    std::erase(order, nullptr);
    return order;
}

void stackAfter(HWND window, HWND after) {
    SetWindowPos(window, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

}  // namespace

void restack(Container& container) {
    HWND after = HWND_TOP;
    for (HWND window : stackingOrder(container, nullptr)) {
        stackAfter(window, after);
        after = window;
    }
}

void insertInStack(Container& container, const WindowPeer& pending) {
    HWND after = HWND_TOP;
    for (HWND window : stackingOrder(container, &pending)) {
        if (window == pending.hwnd()) break;
        after = window;
    }
    // A new window is made below its siblings, which is most often its place already.
    if (GetWindow(pending.hwnd(), GW_HWNDPREV) == (after == HWND_TOP ? nullptr : after)) return;
    stackAfter(pending.hwnd(), after);
}

}  // namespace ui::win32
