#pragma once
// The factory of the peers of the kinds other than the form. Internal to ui/win32.
#include <windows.h>

#include <memory>

#include "ui/control.h"
#include "ui/win32/toolkit.h"
#include "ui/win32/window_peer.h"

namespace ui::win32 {

inline constexpr const wchar_t* PanelClassName = L"ZelvoPanel";

// The toolkit's factory for the kinds other than the form.
std::unique_ptr<WindowPeer> makeControlPeer(Win32Toolkit& toolkit, Control& control);

}  // namespace ui::win32
