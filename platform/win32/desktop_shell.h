#pragma once
#include <string>

namespace platform::win32 {

// Asks the shell of the user's desktop (the unelevated one that shows the desktop) to open the
// address, so what it starts runs with the user's rights and not the tool's. False when that
// shell cannot be reached or refuses; nothing has been opened then.
bool openThroughDesktop(const std::wstring& address);

}  // namespace platform::win32
