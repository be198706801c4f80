#pragma once
// The form's peer: the top-level window of the layer's own class that holds the controls, scrolls
// them and shows their hints. Internal to ui/win32.
#include <windows.h>

#include <map>
#include <string>

#include "ui/form.h"
#include "ui/win32/toolkit.h"
#include "ui/win32/window_peer.h"

namespace ui::win32 {

inline constexpr const wchar_t* FormClassName = L"ZelvoForm";

class FormPeer final : public WindowPeer {
public:
    FormPeer(Win32Toolkit& toolkit, Form& form);
    ~FormPeer() override;

    int dpi() const override;
    int scrollOffset() const { return scrollY_; }
    // Shows the control's hint as a tooltip (an empty text removes it). The tooltip window is
    // made when the pointer first comes over the form: until then the hints are only kept.
    void setTool(HWND tool, const std::string& hint);
    void applyHintHidePause();
    // Moves the focus to the next (or previous) tab stop of the form, in tab order.
    void tab(bool backward);
    // A child of the form moved, grew or appeared: the scroll range may change.
    void contentChanged();
    // Scrolls the form so that the window (a child of the form, or inside one) shows whole, or
    // at least its top.
    void scrollIntoView(HWND window);

protected:
    WindowClass windowClass() const override;
    void update(Change what) override;
    void applyBounds() override;
    LRESULT ownMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void reportSize();
    void scrollTo(int y);
    // Shows or hides the vertical scroll bar, widening the window by the bar (within the work
    // area) so that the bar covers no control, and giving that room back when the bar goes.
    void showScrollBar(bool show, LONG widthBefore);
    void widenForContent();
    // Widens (or with a negative `by` narrows) the window by `by` pixels within the work area,
    // keeping it there; the change made.
    int widenBy(int by);
    void onDpiChanged(int dpi, const RECT& suggested);
    void focusActiveControl();
    void makeTooltip();
    void addTool(HWND tool, const std::string& hint);

    Form& form_;
    mutable int dpi_ = 0;
    HWND tooltip_ = nullptr;
    // The hints set before the tooltip window was made, by their windows.
    std::map<HWND, std::string> pendingTools_;
    int scrollY_ = 0;
    int contentHeight_ = 0;
    bool updatingScroll_ = false;
    bool placed_ = false;
    // The window would be taller than the screen's work area and was cut to it.
    bool heightCapped_ = false;
    // Pixels the window was widened by for its scroll bar.
    int scrollBarRoom_ = 0;
    bool roomGiven_ = false;
    // The sizes last pushed or reported, to tell which of outer and client size a change set.
    int outerWidth_ = 0, outerHeight_ = 0, clientWidth_ = 0, clientHeight_ = 0;
};

}  // namespace ui::win32
