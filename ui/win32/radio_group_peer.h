#pragma once
// The radio group's peer: a group box whose radio buttons are its own children.
#include <memory>

#include "ui/controls.h"
#include "ui/win32/window_peer.h"

namespace ui::win32 {

std::unique_ptr<WindowPeer> makeRadioGroupPeer(Win32Toolkit& toolkit, RadioGroup& group);

}  // namespace ui::win32
