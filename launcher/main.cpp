#include <windows.h>

#include <memory>

#include "launcher/form.h"
#include "launcher_tool_digests.h"
#include "ui/win32/program.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    return ui::win32::runProgram(instance, "Vantigo", [](ui::Application& application, platform::Services& services) {
        return std::make_unique<launcher::TForm1>(application, services, launcher::ToolDigests);
    });
}
