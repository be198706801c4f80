/*
 * Starts the switcher by handing runProgram the window caption, a factory that builds the TForm1
 * form, and the Win32 internet service, which outlives the whole run.
 */
#include <windows.h>

#include <memory>

#include "platform/win32/internet.h"
#include "switcher/form.h"
#include "ui/win32/program.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    platform::win32::Win32Internet internet;
    return ui::win32::runProgram(
        instance, "Server Change",
        [](ui::Application& application, platform::Services& services) {
            return std::make_unique<switcher::TForm1>(application, services);
        },
        {.internet = &internet});
}
