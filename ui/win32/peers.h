#pragma once
// The peers behind Win32Toolkit: one class per kind of control. Internal to ui/win32.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/win32/dpi.h"
#include "ui/win32/toolkit.h"

namespace ui::win32 {

class FormPeer;

inline constexpr const wchar_t* FormClassName = L"ZelvoForm";
inline constexpr const wchar_t* PanelClassName = L"ZelvoPanel";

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

protected:
    struct WindowClass {
        const wchar_t* name;
        DWORD style;
        DWORD exStyle;
    };
    virtual WindowClass windowClass() const = 0;
    // Runs once the window exists, before any state is pushed into it.
    virtual void windowCreated() {}
    // Pushes one part of the state; kinds handle theirs and pass the rest on to this one.
    virtual void update(Change what);
    virtual void applyBounds();
    HWND parentWindow() const;
    FormPeer* formPeer() const;
    // Runs code on behalf of the user's input: through the application's error trap, and not at
    // all while a handler of the program is still running.
    void deliver(const std::function<void()>& event) const;
    void setText(const std::string& text);
    std::string text() const;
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
};

// Puts the windows of a container's children into their drawing order: pictures and labels on top
// (newest first), then the other controls in tab order, then panels (newest first) at the bottom,
// so that panels lying over each other show the newer one, as the designer laid them out.
// `pending` is a peer whose control does not hold it yet (the one being created).
void restack(Container& container, const WindowPeer* pending = nullptr);

class FormPeer final : public WindowPeer {
public:
    FormPeer(Win32Toolkit& toolkit, Form& form);
    ~FormPeer() override;

    int dpi() const override;
    int scrollOffset() const { return scrollY_; }
    // Shows the control's hint as a tooltip (an empty text removes it).
    void setTool(HWND tool, const std::string& hint);
    void applyHintHidePause();
    // Moves the focus to the next (or previous) tab stop of the form, in tab order.
    void tab(bool backward);
    // A child of the form moved, grew or appeared: the scroll range may change.
    void contentChanged();

    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    WindowClass windowClass() const override;
    void update(Change what) override;
    void applyBounds() override;

private:
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void reportSize();
    void scrollTo(int y);
    void onDpiChanged(int dpi, const RECT& suggested);
    void focusActiveControl();

    Form& form_;
    mutable int dpi_ = 0;
    HWND tooltip_ = nullptr;
    int scrollY_ = 0;
    int contentHeight_ = 0;
    bool updatingScroll_ = false;
    bool placed_ = false;
    // The window would be taller than the screen's work area and was cut to it.
    bool heightCapped_ = false;
    // The sizes last pushed or reported, to tell which of outer and client size a change set.
    int outerWidth_ = 0, outerHeight_ = 0, clientWidth_ = 0, clientHeight_ = 0;
};

LRESULT CALLBACK panelWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The toolkit's factory for the kinds other than the form.
std::unique_ptr<WindowPeer> makeControlPeer(Win32Toolkit& toolkit, Control& control);

}  // namespace ui::win32
