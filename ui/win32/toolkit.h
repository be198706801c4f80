#pragma once
// The native side of the window layer: one HWND of a standard class per control, pushed from the
// control's state and reporting the user's input back through the application's dispatch.
#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "ui/peer.h"
#include "ui/types.h"
#include "ui/win32/picture.h"

namespace ui::win32 {

class WindowPeer;
class FormPeer;

class Win32Toolkit : public Toolkit {
public:
    // `instance` holds the icon (resource id 1) and the picture resources.
    explicit Win32Toolkit(HINSTANCE instance);
    ~Win32Toolkit() override;
    Win32Toolkit(const Win32Toolkit&) = delete;
    Win32Toolkit& operator=(const Win32Toolkit&) = delete;

    std::unique_ptr<Peer> createPeer(Control& control) override;
    void runMessageLoop() override;
    void processMessages() override;
    bool pump(platform::WaitHandle handle, unsigned timeoutMs) override;
    void quit() override;
    void setHintHidePause(int milliseconds) override;
    void setCursor(Cursor cursor) override;
    // Sets the application's cursor when it is not the default one; false when the window's own
    // cursor applies.
    bool applyCursor() const;

    HINSTANCE instance() const { return instance_; }
    int hintHidePause() const { return hintHidePause_; }

    // Shared GDI objects, owned here and alive as long as the toolkit.
    HFONT font(const Font& font, int dpi);
    HBRUSH brush(Color color);
    // A picture resource (RT_RCDATA) decoded once; nullptr when absent or undecodable.
    const Picture* picture(const std::string& resourceName);

    // The peer of the window or of its nearest ancestor that has one (WindowPeer::of).
    WindowPeer* owningPeer(HWND window) const;
    void addForm(FormPeer* form);
    void removeForm(FormPeer* form);
    int nextControlId() { return nextControlId_++; }

    // Handles WM_COMMAND, WM_CTLCOLOR* and WM_DRAWITEM that a container receives from a
    // child by passing them to the child's peer. False when no peer takes it.
    bool reflect(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

private:
    void handle(MSG& message);
    // Takes what is queued; false once the quit request has arrived.
    bool drainDuringWait();
    bool preTranslate(MSG& message);
    void syncFocus();
    FormPeer* formOf(HWND window) const;

    HINSTANCE instance_;
    bool quitReceived_ = false;
    // The window that had the focus when last looked.
    HWND lastFocus_ = nullptr;
    int hintHidePause_ = 2500;
    Cursor cursor_ = Cursor::Default;
    int nextControlId_ = 1000;
    std::map<std::tuple<std::string, int, bool, bool, int>, HFONT> fonts_;
    std::map<COLORREF, HBRUSH> brushes_;
    std::map<std::string, std::unique_ptr<Picture>> pictures_;
    std::vector<FormPeer*> forms_;
};

// A colour of the window layer as the screen shows it now (system colours resolved).
COLORREF toColorRef(Color color);

}  // namespace ui::win32
