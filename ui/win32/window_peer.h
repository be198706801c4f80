#pragma once
// The base of every native peer: one HWND of a standard class mirroring one control. Internal to
// ui/win32.
#include <windows.h>

#include <functional>
#include <string>

#include "ui/control.h"
#include "ui/peer.h"
#include "ui/types.h"
#include "ui/win32/dpi.h"
#include "ui/win32/toolkit.h"

namespace ui::win32 {

class FormPeer;

// One native window mirroring one control.
class WindowPeer : public Peer {
public:
    WindowPeer(Win32Toolkit& toolkit, Control& control);
    ~WindowPeer() override;
    WindowPeer(const WindowPeer&) = delete;
    WindowPeer& operator=(const WindowPeer&) = delete;

    // Makes the window and pushes the whole state into it; called once, right after construction.
    void create();

    void changed(Change what) override;
    void setFocus() override;
    void bringToFront() override;
    void repaint() override;
    platform::WindowHandle handle() const override;

    HWND hwnd() const { return hwnd_; }
    Control& control() const { return control_; }
    virtual int dpi() const;
    int px(int value) const { return scale(value, dpi()); }

    // A message about this window that its parent passed on (WM_COMMAND, WM_CTLCOLOR*, ...).
    virtual bool reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // Pushes what depends on the DPI again (fonts, places), after the window moved to another monitor.
    virtual void dpiChanged();

    // The peer of a window the layer made, from the one map of windows to peers; nullptr for any
    // other window, and for a window being made or destroyed.
    static WindowPeer* of(HWND window);
    // The one window procedure of the layer: the window procedure of its own classes (the form's
    // and the panel's) and, through SetWindowSubclass, of each standard control that subclass()
    // hooks. It finds the window's peer with of() and hands it the message: subclassed() for a
    // hooked control (the control's own procedure answers what it leaves), ownMessage() for a
    // window of an own class. A window without a peer gets the defaults.
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    struct WindowClass {
        const wchar_t* name;
        DWORD style;
        DWORD exStyle;
    };
    virtual WindowClass windowClass() const = 0;
    // The text the window is made with, where its text is the control's caption.
    virtual std::string windowText() const { return {}; }
    // Runs once the window exists, before any state is pushed into it.
    virtual void windowCreated() {}
    // Pushes one part of the state; kinds handle theirs and pass the rest on to this one.
    virtual void update(Change what);
    virtual void applyBounds();
    HWND parentWindow() const;
    FormPeer* formPeer() const;
    // The form's peer when the control sits on the form itself, and so moves with its scroll
    // position and counts in its scroll range; nullptr otherwise.
    FormPeer* scrollingForm() const;
    // Runs code on behalf of the user's input: through the application's error trap; not at all
    // while a handler of the program is still running, nor for a change the program itself is
    // pushing into the window (the window reports those as if the user made them).
    void deliver(const std::function<void()>& event) const;
    bool pushing() const { return pushing_; }
    // While the new window takes its whole state: what it was made with needs no second push.
    bool creating() const { return creating_; }
    // Asks for the whole window to be painted again; not while it is being made, as a new window
    // paints whole at its first paint.
    void invalidate() const;
    // Places the window in pixels of its parent's client area; a child of the form moves with
    // the form's scroll position.
    void place(int left, int top, int width, int height);
    // Routes the window's own messages through subclassed() first (SetWindowSubclass).
    void subclass();
    // A message to the subclassed window; true when handled, with the result set.
    virtual bool subclassed(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // A message to a window of the layer's own class.
    virtual LRESULT ownMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Answers WM_ERASEBKGND of a window of the layer's own class: the client area in this colour.
    LRESULT eraseBackground(HDC dc, Color color) const;
    void setText(const std::string& text);
    std::string text() const;
    // The text for a window of the BUTTON class (push, check and radio buttons, group boxes), which
    // takes "&" as the mark of an access key: doubled, each shows as written. The suite's texts
    // mark no access keys, and a name from a file, an adapter or the manifest must show whole.
    static std::string asWritten(const std::string& text);
    void setStyleBits(DWORD mask, DWORD bits);
    // Answers WM_CTLCOLORSTATIC / WM_CTLCOLORBTN with these colours.
    LRESULT paintColors(HDC dc, Color background, Color text) const;
    // Remakes the window, for a style the class reads only at creation.
    void recreate();
    // Kinds with a window procedure of their own call this in their destructor, so the window's
    // last messages still find the whole peer.
    void destroyWindow();

    Win32Toolkit& toolkit_;
    Control& control_;
    HWND hwnd_ = nullptr;

private:
    bool pushing_ = false;
    // Pushing the whole state into a new window: its place and the form's scroll range follow once, at the end.
    bool creating_ = false;
    bool subclassed_ = false;
    // The window's place as last given (left, top, width, height), and while it is being made the
    // text it was made with: what need not be pushed again.
    RECT windowPlace_{};
    std::string createdText_;
};

// Puts the windows of a container's children into their drawing order: pictures and labels on top
// (newest first), then the other controls in tab order, then panels (newest first) at the bottom,
// so that panels lying over each other show the newer one, as the designer laid them out.
void restack(Container& container);
// Puts a window being created into its place in that order, the others being in order already.
void insertInStack(Container& container, const WindowPeer& pending);

}  // namespace ui::win32
