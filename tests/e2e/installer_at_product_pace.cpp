// The installer as it ships, but at the product's own pace whatever the test settings say: for the
// one end-to-end test that runs the installation from Next to Finish as a customer sees it.
#include <windows.h>

#include <memory>

#include "installer/form.h"
#include "platform/win32/internet.h"
#include "ui/win32/program.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    platform::win32::Win32Internet internet;
    return ui::win32::runProgram(
        instance, "ZELVO OpenVPN Installer",
        [](ui::Application& application, platform::Services& services) {
            return std::make_unique<installer::TForm1>(application, services, settings::Digests, 100);
        },
        {.internet = &internet});
}
