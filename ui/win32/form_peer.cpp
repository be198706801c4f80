#include "ui/win32/form_peer.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/win32/text.h"
#include "ui/application.h"

namespace ui::win32 {

namespace {

// Hints separate their lines with a lone carriage return; the tooltip breaks lines at CR LF.
std::wstring tooltipText(const std::string& hint) {
    std::string text;
    for (std::size_t i = 0; i < hint.size(); ++i) {
        text += hint[i];
        if (hint[i] == '\r' && (i + 1 == hint.size() || hint[i + 1] != '\n')) text += '\n';
    }
    return platform::win32::toWide(text);
}

void forEachPeer(Container& container, const std::function<void(WindowPeer&)>& action) {
    for (Control* child : container.children()) {
        if (child->peer()) action(*static_cast<WindowPeer*>(child->peer()));
        if (auto* inner = dynamic_cast<Container*>(child)) forEachPeer(*inner, action);
    }
}

}  // namespace

FormPeer::FormPeer(Win32Toolkit& toolkit, Form& form) : WindowPeer(toolkit, form), form_(form) { toolkit_.addForm(this); }

FormPeer::~FormPeer() {
    if (tooltip_) DestroyWindow(tooltip_);
    destroyWindow();
    toolkit_.removeForm(this);
}

int FormPeer::dpi() const {
    if (!dpi_) dpi_ = hwnd_ ? dpiOfWindow(hwnd_) : screenDpi();
    return dpi_;
}

FormPeer::WindowClass FormPeer::windowClass() const {
    DWORD style = WS_CLIPCHILDREN;
    DWORD exStyle = WS_EX_CONTROLPARENT;
    bool boxes = true;
    switch (form_.borderStyle()) {
    case BorderStyle::None:
        style |= WS_POPUP;
        break;
    case BorderStyle::Single:
        style |= WS_CAPTION;
        break;
    case BorderStyle::Sizeable:
        style |= WS_CAPTION | WS_THICKFRAME;
        break;
    case BorderStyle::Dialog:
        style |= WS_CAPTION;
        exStyle |= WS_EX_DLGMODALFRAME;
        boxes = false;
        break;
    case BorderStyle::ToolWindow:
        style |= WS_CAPTION;
        exStyle |= WS_EX_TOOLWINDOW;
        boxes = false;
        break;
    case BorderStyle::SizeToolWin:
        style |= WS_CAPTION | WS_THICKFRAME;
        exStyle |= WS_EX_TOOLWINDOW;
        boxes = false;
        break;
    }
    const BorderIcons icons = form_.borderIcons();
    if (form_.borderStyle() != BorderStyle::None && icons.systemMenu) {
        style |= WS_SYSMENU;
        if (boxes && icons.minimize) style |= WS_MINIMIZEBOX;
        if (boxes && icons.maximize) style |= WS_MAXIMIZEBOX;
    }
    // The main form owns the task-bar button itself instead of a hidden application window.
    if (form_.application().mainForm() == &form_ && form_.application().mainFormOnTaskBar()) exStyle |= WS_EX_APPWINDOW;
    return {FormClassName, style, exStyle};
}

void FormPeer::update(Change what) {
    switch (what) {
    case Change::Caption:
        setText(form_.caption());
        break;
    case Change::Style: {
        // A new window is made with its style, and takes its place at its bounds.
        if (creating()) break;
        const WindowClass kind = windowClass();
        SetWindowLongPtrW(hwnd_, GWL_STYLE,
                          static_cast<LONG_PTR>(kind.style | (GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_VISIBLE)));
        SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, static_cast<LONG_PTR>(kind.exStyle));
        SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        applyBounds();
        contentChanged();
        break;
    }
    case Change::Visible:
        if (form_.shown() && form_.visible()) {
            ShowWindow(hwnd_, SW_SHOWNORMAL);
            SetForegroundWindow(hwnd_);
            UpdateWindow(hwnd_);
        } else {
            ShowWindow(hwnd_, SW_HIDE);
        }
        break;
    case Change::Font:
    case Change::Color:
        invalidate();
        break;
    case Change::Bounds:
        applyBounds();
        break;
    case Change::Enabled:
        EnableWindow(hwnd_, form_.enabled());
        break;
    default:
        break;
    }
}

// Whichever of the outer and the client size was set last decides; the other is reported back.
void FormPeer::applyBounds() {
    const int dpi = this->dpi();
    bool byClient = form_.sizedByClient();
    if (placed_) {
        const bool outerSet = form_.width() != outerWidth_ || form_.height() != outerHeight_;
        const bool clientSet = form_.clientWidth() != clientWidth_ || form_.clientHeight() != clientHeight_;
        byClient = !outerSet && clientSet;
    }
    int width = scale(form_.width(), dpi), height = scale(form_.height(), dpi);
    if (byClient) {
        RECT rect{0, 0, scale(form_.clientWidth(), dpi), scale(form_.clientHeight(), dpi)};
        adjustWindowRect(rect, static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)),
                         static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)), dpi);
        // The frame leaves the scroll bar out: a client area given keeps its width beside it.
        width = rect.right - rect.left + scrollBarRoom_;
        height = rect.bottom - rect.top;
    }
    const bool systemPlaced = !placed_ && form_.position() == FormPosition::Default;
    int left = form_.left(), top = form_.top();
    if (systemPlaced) {
        RECT now;
        GetWindowRect(hwnd_, &now);
        left = now.left;
        top = now.top;
    }
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(hwnd_, placed_ ? MONITOR_DEFAULTTONEAREST : MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& area = monitor.rcWork;
    if (!placed_ && form_.position() == FormPosition::ScreenCenter) {
        left = area.left + (area.right - area.left - width) / 2;
        top = area.top + (area.bottom - area.top - height) / 2;
    }
    // A window that grows stays on the screen: no taller than the work area, its caption bar and
    // its bottom inside it; the scroll bar reaches the rest.
    heightCapped_ = height > area.bottom - area.top;
    height = std::min(height, static_cast<int>(area.bottom - area.top));
    top = std::clamp(top, static_cast<int>(area.top), static_cast<int>(area.bottom) - height);
    placed_ = true;
    SetWindowPos(hwnd_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    reportSize();
}

void FormPeer::reportSize() {
    if (IsIconic(hwnd_)) return;
    RECT outer, client;
    GetWindowRect(hwnd_, &outer);
    GetClientRect(hwnd_, &client);
    const int dpi = this->dpi();
    outerWidth_ = unscale(outer.right - outer.left, dpi);
    outerHeight_ = unscale(outer.bottom - outer.top, dpi);
    clientWidth_ = unscale(client.right, dpi);
    clientHeight_ = unscale(client.bottom, dpi);
    form_.peerBoundsChanged(outer.left, outer.top, outerWidth_, outerHeight_);
    form_.peerClientResized(clientWidth_, clientHeight_);
}

void FormPeer::setTool(HWND tool, const std::string& hint) {
    if (tooltip_) {
        addTool(tool, hint);
    } else if (hint.empty()) {
        pendingTools_.erase(tool);
    } else {
        pendingTools_[tool] = hint;
    }
}

// A top-level window of its own, and so a few milliseconds of the start of a form with hints.
void FormPeer::makeTooltip() {
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
                               toolkit_.instance(), nullptr);
    if (!tooltip_) return;
    // Any width: lines break only where the hint breaks them.
    SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, GetSystemMetrics(SM_CXVIRTUALSCREEN));
    applyHintHidePause();
    for (const auto& [tool, hint] : pendingTools_) addTool(tool, hint);
    pendingTools_.clear();
}

void FormPeer::addTool(HWND tool, const std::string& hint) {
    TOOLINFOW tool_info{};
    tool_info.cbSize = sizeof tool_info;
    tool_info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool_info.hwnd = hwnd_;
    tool_info.uId = reinterpret_cast<UINT_PTR>(tool);
    SendMessageW(tooltip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool_info));
    if (hint.empty()) return;
    std::wstring text = tooltipText(hint);
    tool_info.lpszText = text.data();
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool_info));
}

void FormPeer::applyHintHidePause() {
    if (!tooltip_) return;
    const int pause = std::clamp(toolkit_.hintHidePause(), 0, 32767);
    SendMessageW(tooltip_, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(pause, 0));
}

void FormPeer::tab(bool backward) {
    const std::vector<Control*> stops = form_.tabStops();
    if (stops.empty()) return;
    const auto it = std::find(stops.begin(), stops.end(), form_.activeControl());
    Control* next;
    if (it == stops.end()) {
        next = backward ? stops.back() : stops.front();
    } else {
        const std::size_t n = stops.size(), at = static_cast<std::size_t>(it - stops.begin());
        next = stops[(at + (backward ? n - 1 : 1)) % n];
    }
    next->setFocus();
}

void FormPeer::focusActiveControl() {
    Control* active = form_.activeControl();
    if (active && active->peer() && active->visible() && active->enabled()) active->peer()->setFocus();
}

// With automatic scrolling, a vertical scroll bar appears while the children reach below the client area.
void FormPeer::contentChanged() {
    if (!hwnd_ || updatingScroll_) return;
    updatingScroll_ = true;
    widenForContent();
    int bottom = 0;
    for (Control* child : form_.children())
        if (child->visible() && child->peer()) bottom = std::max(bottom, px(child->top() + child->height()));
    contentHeight_ = bottom;
    RECT client;
    GetClientRect(hwnd_, &client);
    const LONG widthBefore = client.right;
    if ((form_.autoScroll() || heightCapped_) && bottom > client.bottom) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE;
        info.nMax = bottom - 1;
        info.nPage = static_cast<UINT>(client.bottom);
        SetScrollInfo(hwnd_, SB_VERT, &info, TRUE);
        showScrollBar(true, widthBefore);
        GetClientRect(hwnd_, &client);
        scrollTo(std::min(scrollY_, std::max(0, bottom - static_cast<int>(client.bottom))));
    } else {
        scrollTo(0);
        showScrollBar(false, widthBefore);
    }
    updatingScroll_ = false;
}

// A control grown past the right edge (a label fitted to its text in a font wider than the
// designer's) widens the form, within the work area, to the control and a margin: its text is not
// cut by the window's edge. Controls that fit leave the designed size alone.
void FormPeer::widenForContent() {
    constexpr int Margin = 8;
    if (IsZoomed(hwnd_) || IsIconic(hwnd_)) return;
    int right = 0;
    for (Control* child : form_.children())
        if (child->visible() && child->peer()) right = std::max(right, px(child->left() + child->width()));
    RECT client;
    GetClientRect(hwnd_, &client);
    if (right > client.right) widenBy(right + px(Margin) - static_cast<int>(client.right));
}

int FormPeer::widenBy(int by) {
    RECT outer;
    GetWindowRect(hwnd_, &outer);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& area = monitor.rcWork;
    const int width = std::min(static_cast<int>(outer.right - outer.left) + by, static_cast<int>(area.right - area.left));
    const int left = std::max(static_cast<int>(area.left), std::min(static_cast<int>(outer.left), static_cast<int>(area.right) - width));
    SetWindowPos(hwnd_, nullptr, left, outer.top, width, outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    reportSize();
    return width - (outer.right - outer.left);
}

void FormPeer::showScrollBar(bool show, LONG widthBefore) {
    // Setting the scroll range may have shown the bar already: the client width before it counts.
    ShowScrollBar(hwnd_, SB_VERT, show ? TRUE : FALSE);
    if (show == roomGiven_ || IsZoomed(hwnd_) || IsIconic(hwnd_)) return;
    RECT client;
    GetClientRect(hwnd_, &client);
    int by = show ? std::max(0, static_cast<int>(widthBefore - client.right)) : -scrollBarRoom_;
    roomGiven_ = show;
    if (by == 0) return;
    // The room kept is what the window really grew by, within the work area.
    scrollBarRoom_ = show ? by : 0;
    const int grown = widenBy(by);
    if (show) scrollBarRoom_ = grown;
}

void FormPeer::scrollIntoView(HWND window) {
    if (!(GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_VSCROLL)) return;
    RECT place;
    GetWindowRect(window, &place);
    MapWindowPoints(HWND_DESKTOP, hwnd_, reinterpret_cast<POINT*>(&place), 2);
    RECT client;
    GetClientRect(hwnd_, &client);
    if (place.bottom > client.bottom) scrollTo(scrollY_ + static_cast<int>(place.bottom - client.bottom));
    GetWindowRect(window, &place);
    MapWindowPoints(HWND_DESKTOP, hwnd_, reinterpret_cast<POINT*>(&place), 2);
    if (place.top < 0) scrollTo(scrollY_ + static_cast<int>(place.top));
}

void FormPeer::scrollTo(int y) {
    RECT client;
    GetClientRect(hwnd_, &client);
    y = std::clamp(y, 0, std::max(0, contentHeight_ - static_cast<int>(client.bottom)));
    if (y != scrollY_) {
        const int delta = scrollY_ - y;
        scrollY_ = y;
        ScrollWindowEx(hwnd_, 0, delta, nullptr, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
    }
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_POS;
    info.nPos = scrollY_;
    SetScrollInfo(hwnd_, SB_VERT, &info, TRUE);
}

void FormPeer::onDpiChanged(int dpi, const RECT& suggested) {
    dpi_ = dpi;
    forEachPeer(form_, [](WindowPeer& peer) { peer.dpiChanged(); });
    SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    reportSize();
    contentChanged();
}

LRESULT FormPeer::ownMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    switch (message) {
    case WM_ERASEBKGND:
        return eraseBackground(reinterpret_cast<HDC>(wParam), form_.color());
    case WM_CLOSE:
        // Also while a handler waits: the application ends, so its waits end early.
        form_.application().dispatch([this] { form_.close(); });
        return 0;
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED) {
            reportSize();
            contentChanged();
        }
        return 0;
    case WM_MOVE:
        reportSize();
        return 0;
    case WM_SETFOCUS:
        focusActiveControl();
        return 0;
    case WM_SETCURSOR:
        // The controls ask their parents first, so this covers every window of the form. The
        // pointer's first move over it is before its first move over any tool of the tooltip.
        if (!tooltip_ && !pendingTools_.empty()) makeTooltip();
        if (LOWORD(lParam) == HTCLIENT && toolkit_.applyCursor()) return TRUE;
        break;
    case WM_DPICHANGED:
        onDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_VSCROLL: {
        RECT client;
        GetClientRect(hwnd_, &client);
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        GetScrollInfo(hwnd_, SB_VERT, &info);
        switch (LOWORD(wParam)) {
        case SB_LINEUP: scrollTo(scrollY_ - px(10)); break;
        case SB_LINEDOWN: scrollTo(scrollY_ + px(10)); break;
        case SB_PAGEUP: scrollTo(scrollY_ - client.bottom); break;
        case SB_PAGEDOWN: scrollTo(scrollY_ + client.bottom); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: scrollTo(info.nTrackPos); break;
        case SB_TOP: scrollTo(0); break;
        case SB_BOTTOM: scrollTo(contentHeight_); break;
        default: break;
        }
        return 0;
    }
    case WM_MOUSEWHEEL:
        if (GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_VSCROLL) {
            scrollTo(scrollY_ - GET_WHEEL_DELTA_WPARAM(wParam) * px(30) / WHEEL_DELTA);
            return 0;
        }
        break;
    case WM_COMMAND:
        if (toolkit_.reflect(message, wParam, lParam, result)) return result;
        // Enter on a focused push button presses it, as in a dialog; on a focused picture or
        // label that answers a click, it clicks it.
        if (LOWORD(wParam) == IDOK && lParam == 0) {
            WindowPeer* focused = WindowPeer::of(GetFocus());
            const ControlKind kind = focused ? focused->control().kind() : ControlKind::Form;
            if (kind == ControlKind::Button ||
                ((kind == ControlKind::Image || kind == ControlKind::Label) && focused->control().onClick)) {
                Control& button = focused->control();
                deliver([&button] { button.click(); });
            }
            return 0;
        }
        break;
    default:
        if (toolkit_.reflect(message, wParam, lParam, result)) return result;
        break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

}  // namespace ui::win32
