#pragma once
// Every native control carries its designer name as the window property "Name", holding a global
// atom of that name, so tests and accessibility tools find it from any process.
#include <windows.h>

#include <string>

namespace ui::win32 {

// Names a window just made (one that has no name yet).
void setWindowName(HWND window, const std::string& name);
// Removes the property and deletes the atom; safe on a window without a name.
void releaseWindowName(HWND window);
// The window's designer name, or "" without one.
std::string windowName(HWND window);
// The window itself or the first of its descendants with that name; nullptr when none has it.
HWND findWindowByName(HWND root, const std::string& name);

}  // namespace ui::win32
