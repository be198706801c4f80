/*
 * Starts the DNS helper by building Windows adapter and process services and passing them to
 * runProgram, whose factory creates the TForm1 window.
 */
#include <windows.h>

#include <memory>

#include "dnshelper/form.h"
#include "platform/win32/adapters.h"
#include "platform/win32/processes.h"
#include "ui/win32/program.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // These locals outlive runProgram, which receives only their addresses.
    platform::win32::Win32Adapters adapters;
    platform::win32::Win32Processes processes;
    return ui::win32::runProgram(
        instance, "ZELVO DNS Helper",
        [](ui::Application& application, platform::Services& services) {
            return std::make_unique<dnshelper::TForm1>(application, services);
        },
        {.adapters = &adapters, .processes = &processes});
}
