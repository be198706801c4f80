#pragma once
// The form's peer and the factory of the other kinds. Internal to ui/win32.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/win32/dpi.h"
#include "ui/win32/toolkit.h"
#include "ui/win32/window_peer.h"

namespace ui::win32 {

class FormPeer;

inline constexpr const wchar_t* FormClassName = L"ZelvoForm";
inline constexpr const wchar_t* PanelClassName = L"ZelvoPanel";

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
