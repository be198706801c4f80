/*
 * Shows all three kinds of prompt through one message box call, which takes the thread's active
 * window as owner and the title last set, both texts converted to UTF-16.
 */
#include "platform/win32/prompts.h"

#include "platform/win32/text.h"

#include <windows.h>

namespace platform::win32 {

void Win32Prompts::setTitle(std::string_view title) {
    title_ = title;
}

void Win32Prompts::info(std::string_view text) {
    show(text, MB_ICONINFORMATION | MB_OK);
}

bool Win32Prompts::confirm(std::string_view text) {
    // Yes is the default button; any other answer counts as no.
    return show(text, MB_ICONQUESTION | MB_YESNO | MB_DEFBUTTON1) == IDYES;
}

void Win32Prompts::error(std::string_view text) {
    show(text, MB_ICONERROR | MB_OK);
}

int Win32Prompts::show(std::string_view text, unsigned style) {
    HWND owner = GetActiveWindow();
    // Without an owner the box must still block every window of the program.
    if (owner == nullptr) {
        style |= MB_TASKMODAL;
    }
    return MessageBoxW(owner, toWide(text).c_str(), toWide(title_).c_str(), style);
}

}  // namespace platform::win32
