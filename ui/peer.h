#pragma once
#include <memory>

#include "platform/shell.h"
#include "ui/types.h"

namespace ui {

class Application;
class Control;

// The native side of one control (a window of a standard class when the real program runs).
class Peer {
public:
    virtual ~Peer() = default;
    virtual void changed(Change what) = 0;
    virtual void setFocus() = 0;
    virtual void bringToFront() = 0;
    virtual void repaint() = 0;
    virtual platform::WindowHandle handle() const = 0;
};

// Makes native peers and runs the one message pump. Absent in native tests: controls then only
// keep state.
class Toolkit {
public:
    virtual ~Toolkit() = default;
    // Called for a control whose parent already has its peer.
    virtual std::unique_ptr<Peer> createPeer(Control& control) = 0;
    virtual void runMessageLoop() = 0;
    virtual void processMessages() = 0;
    // Takes the windows' messages until `handle` (0: none) is signalled, `timeoutMs` have passed
    // or the application is asked to quit, without spinning. True when the handle was signalled.
    virtual bool pump(platform::WaitHandle handle, unsigned timeoutMs) = 0;
    virtual void quit() = 0;
    virtual void setHintHidePause(int milliseconds) = 0;
    virtual void setCursor(Cursor cursor) = 0;
};

}  // namespace ui
