#include <windows.h>

#include <memory>

#include "dnshelper/form.h"
#include "ui/win32/program.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    return ui::win32::runProgram(instance, "ZELVO DNS Helper", [](ui::Application& application, platform::Services& services) {
        return std::make_unique<dnshelper::TForm1>(application, services);
    });
}
