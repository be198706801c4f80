/*
 * Owns the native side of the window layer: it registers the form and panel window classes, makes
 * each control's peer, runs the message loops and caches the GDI objects and pictures that peers
 * share. Every message taken from the queue goes through handle, where preTranslate gives Tab to
 * the form and the rest to the dialog manager, and syncFocus then updates the form's active
 * control. The flag quitReceived_ is shared by runMessageLoop, processMessages and pump, so once
 * any of them sees WM_QUIT, all three stop taking messages. Forms register through addForm and
 * removeForm, and formOf relies on that list.
 */
#include "ui/win32/toolkit.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/win32/text.h"
#include "ui/form.h"
#include "ui/win32/form_peer.h"
#include "ui/win32/peers.h"

namespace ui::win32 {

COLORREF toColorRef(Color color) {
    // A system colour keeps its index in the low byte, which GetSysColor resolves now; any other
    // colour is its low 24 bits as a COLORREF.
    if (isSystemColor(color)) return GetSysColor(static_cast<int>(color & 0xFF));
    return static_cast<COLORREF>(color & 0xFFFFFF);
}

namespace {

// The class may already be registered for this instance, for example by an earlier toolkit, so
// registration is skipped rather than attempted twice.
void registerClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure, bool withIcon) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(instance, name, &existing)) return;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = name;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    if (withIcon) {
        windowClass.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                                          GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
        windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                            GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                                            LR_DEFAULTCOLOR));
    }
    RegisterClassExW(&windowClass);
}

}  // namespace

// Both classes send their messages to WindowPeer::windowProc; only the form class carries the
// icon.
Win32Toolkit::Win32Toolkit(HINSTANCE instance) : instance_(instance) {
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS | ICC_BAR_CLASSES | ICC_TAB_CLASSES;
    InitCommonControlsEx(&controls);
    registerClass(instance_, FormClassName, &WindowPeer::windowProc, true);
    registerClass(instance_, PanelClassName, &WindowPeer::windowProc, false);
}

Win32Toolkit::~Win32Toolkit() {
    for (auto& [key, font] : fonts_) DeleteObject(font);
    for (auto& [color, brush] : brushes_) DeleteObject(brush);
    // A quit request that no message loop took must not end a later one.
    MSG message;
    PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

// The peer's window is made before the peer is returned, so the caller gets a peer that already
// has its window, unless creation failed.
std::unique_ptr<Peer> Win32Toolkit::createPeer(Control& control) {
    std::unique_ptr<WindowPeer> peer;
    if (control.kind() == ControlKind::Form) peer = std::make_unique<FormPeer>(*this, static_cast<Form&>(control));
    else peer = makeControlPeer(*this, control);
    peer->create();
    return peer;
}

// GetMessageW returns 0 for WM_QUIT, which sets the flag; -1 is an error and ends the loop without
// setting it.
void Win32Toolkit::runMessageLoop() {
    MSG message;
    while (!quitReceived_) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            quitReceived_ = true;
        } else if (got == -1) {
            return;
        } else {
            handle(message);
        }
    }
}

void Win32Toolkit::processMessages() {
    MSG message;
    // PeekMessageW never returns 0 for WM_QUIT, so the quit request has to be recognised here by
    // its message number.
    while (!quitReceived_ && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) quitReceived_ = true;
        else handle(message);
    }
}

// Waits on the handle, or on messages alone when the handle is null (count 0), dispatching
// messages as they come. For example, with timeoutMs 500 and 200 ms elapsed, the next wait is 300
// ms. The final check reports whether the object is signalled after a timeout or a quit.
bool Win32Toolkit::pump(platform::WaitHandle handle, unsigned timeoutMs) {
    HANDLE object = reinterpret_cast<HANDLE>(handle);
    const ULONGLONG start = GetTickCount64();
    while (!quitReceived_) {
        DWORD remaining = INFINITE;
        if (timeoutMs != platform::Forever) {
            const ULONGLONG elapsed = GetTickCount64() - start;
            if (elapsed >= timeoutMs) break;
            remaining = static_cast<DWORD>(timeoutMs - elapsed);
        }
        const DWORD count = object ? 1 : 0;
        const DWORD result =
            MsgWaitForMultipleObjectsEx(count, object ? &object : nullptr, remaining, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (object && result == WAIT_OBJECT_0) return true;
        // WAIT_OBJECT_0 + count means messages are queued. Any result other than a timeout, such
        // as a failed wait, ends the pump.
        if (result == WAIT_OBJECT_0 + count) {
            if (!drainDuringWait()) break;
        } else if (result != WAIT_TIMEOUT) {
            break;
        }
    }
    return object && WaitForSingleObject(object, 0) == WAIT_OBJECT_0;
}

namespace {

// Clicks and keys aimed at a form while its handler waits: the handler is not done, so they are
// not taken (the close box and Alt+F4 still reach the form).
bool isUserInput(const MSG& message) {
    // Mouse moves still pass through, so hovering and hints keep working while the handler waits.
    if (message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST) return message.message != WM_MOUSEMOVE;
    return message.message == WM_KEYDOWN || message.message == WM_KEYUP || message.message == WM_CHAR;
}

}  // namespace

// Input aimed at a form is removed from the queue and discarded, not deferred. Input for windows
// outside the registered forms is still handled.
bool Win32Toolkit::drainDuringWait() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            quitReceived_ = true;
            return false;
        }
        if (isUserInput(message) && formOf(message.hwnd)) continue;
        handle(message);
    }
    return true;
}

// The WM_QUIT it posts reaches whichever loop is running and sets quitReceived_ there.
void Win32Toolkit::quit() { PostQuitMessage(0); }

// Forms already open take up the new pause at once.
void Win32Toolkit::setHintHidePause(int milliseconds) {
    hintHidePause_ = milliseconds;
    for (FormPeer* form : forms_) form->applyHintHidePause();
}

void Win32Toolkit::setCursor(Cursor cursor) {
    cursor_ = cursor;
    // The cursor changes at once, not at the next move of the mouse.
    if (!applyCursor()) SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)));  // IDC_ARROW
}

// Every cursor other than the default one shows as the wait cursor.
bool Win32Toolkit::applyCursor() const {
    if (cursor_ == Cursor::Default) return false;
    SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32514)));  // IDC_WAIT
    return true;
}

// syncFocus runs after every message, including those that preTranslate consumed.
void Win32Toolkit::handle(MSG& message) {
    if (!preTranslate(message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    syncFocus();
}

// Tab and Shift+Tab follow the controls' tab order; the dialog manager does the rest of the
// keyboard interface (arrows within a radio group, Enter, the space bar).
bool Win32Toolkit::preTranslate(MSG& message) {
    // Messages for windows outside the registered forms take the ordinary path. A negative
    // GetKeyState means the key is down, so Ctrl+Tab and Alt+Tab are left to the dialog manager.
    FormPeer* form = formOf(message.hwnd);
    if (!form) return false;
    if (message.message == WM_KEYDOWN && message.wParam == VK_TAB && GetKeyState(VK_CONTROL) >= 0 &&
        GetKeyState(VK_MENU) >= 0) {
        form->tab(GetKeyState(VK_SHIFT) < 0);
        return true;
    }
    return IsDialogMessageW(form->hwnd(), &message) != FALSE;
}

// The form's active control follows the focus, however it moved (mouse, keyboard, program).
void Win32Toolkit::syncFocus() {
    // Comparing with lastFocus_ makes scrollIntoView run once for each focus change rather than
    // after every message. The form's own window is excluded.
    HWND focus = GetFocus();
    // A control that takes the focus on a form that scrolls comes into view, whatever moved it.
    if (focus != lastFocus_) {
        lastFocus_ = focus;
        if (FormPeer* form = formOf(focus); form && form->hwnd() != focus) form->scrollIntoView(focus);
    }
    WindowPeer* peer = owningPeer(focus);
    if (!peer) return;
    Control& control = peer->control();
    Form& form = control.form();
    // The form is told only when its active control differs, so repeated messages cause no
    // repeated notifications; focus on the form itself is not reported.
    if (&control != &form && form.activeControl() != &control) form.peerFocusChanged(&control);
}

// Matches the window's root ancestor against each registered form's window, so any descendant
// resolves to its form.
FormPeer* Win32Toolkit::formOf(HWND window) const {
    if (!window) return nullptr;
    HWND root = GetAncestor(window, GA_ROOT);
    for (FormPeer* form : forms_)
        if (form->hwnd() == root) return form;
    return nullptr;
}

// The key includes the DPI, so the same font at 96 and 144 dpi gives two HFONTs. A height of -12
// at 144 dpi becomes MulDiv(-12, 144, 96) = -18. A failed creation is not cached, so later calls
// try again.
HFONT Win32Toolkit::font(const Font& font, int dpi) {
    const auto key = std::make_tuple(font.name, font.height, font.bold, font.italic, dpi);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    // A negative height is the character height, a positive one the cell height, as in LOGFONT.
    HFONT made = CreateFontW(MulDiv(font.height, dpi, 96), 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, font.italic, FALSE,
                             FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, platform::win32::toWide(font.name).c_str());
    if (made) fonts_.emplace(key, made);
    return made;
}

// Keyed by the resolved COLORREF, so a system colour and an explicit colour of the same value
// share one brush.
HBRUSH Win32Toolkit::brush(Color color) {
    const COLORREF value = toColorRef(color);
    if (auto it = brushes_.find(value); it != brushes_.end()) return it->second;
    HBRUSH made = CreateSolidBrush(value);
    if (made) brushes_.emplace(value, made);
    return made;
}

// An empty name returns nullptr without caching. A failed decode is cached as nullptr, so a
// missing resource is looked up only once.
const Picture* Win32Toolkit::picture(const std::string& resourceName) {
    if (resourceName.empty()) return nullptr;
    auto it = pictures_.find(resourceName);
    if (it == pictures_.end()) it = pictures_.emplace(resourceName, Picture::fromResource(instance_, resourceName)).first;
    return it->second.get();
}

// Walks up the GetParent chain, so a child window without its own peer, such as a radio button,
// resolves to the peer of its container.
WindowPeer* Win32Toolkit::owningPeer(HWND window) const {
    for (; window; window = GetParent(window))
        if (WindowPeer* peer = WindowPeer::of(window)) return peer;
    return nullptr;
}

void Win32Toolkit::addForm(FormPeer* form) { forms_.push_back(form); }

void Win32Toolkit::removeForm(FormPeer* form) { forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end()); }

// For WM_COMMAND and WM_CTLCOLOR*, the child window is in lParam; for WM_DRAWITEM, it is in the
// DRAWITEMSTRUCT. A WM_COMMAND from a menu carries a null lParam and is not taken.
bool Win32Toolkit::reflect(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    HWND child = nullptr;
    switch (message) {
    case WM_COMMAND:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
        child = reinterpret_cast<HWND>(lParam);
        break;
    case WM_DRAWITEM:
        child = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem;
        break;
    default:
        return false;
    }
    WindowPeer* peer = child ? WindowPeer::of(child) : nullptr;
    return peer && peer->reflected(message, wParam, lParam, result);
}

}  // namespace ui::win32
