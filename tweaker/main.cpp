/*
 * Starts the tweaker: runProgram builds the Protocol Tweak window with the default Nocturo facts.
 */
#include <windows.h>

#include <memory>

#include "tweaker/form.h"
#include "ui/win32/program.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    return ui::win32::runProgram(instance, "Protocol", [](ui::Application& application, platform::Services& services) {
        return std::make_unique<tweaker::TForm1>(application, services);
    });
}
