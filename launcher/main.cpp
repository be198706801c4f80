/*
 * Entry point of the launcher: gathers the digests a fetched tool may match, then runs the program
 * with a Win32 internet service and a factory that builds the launcher's window.
 */
#include <windows.h>

#include <iterator>
#include <memory>
#include <vector>

#include "launcher/form.h"
#include "launcher_tool_digests.h"
#include "platform/win32/internet.h"
#include "ui/win32/program.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // The tools this build made, and any further file the settings vouch for.
    static std::vector<settings::Digest> digests(std::begin(launcher::ToolDigests), std::end(launcher::ToolDigests));
    // The settings' digests follow the build's own.
    digests.insert(digests.end(), std::begin(settings::Digests), std::end(settings::Digests));
    // Lives on this frame for the whole runProgram call, which gets it by address.
    platform::win32::Win32Internet internet;
    return ui::win32::runProgram(
        instance, "Vantigo",
        [](ui::Application& application, platform::Services& services) {
            // The capture-free lambda can use `digests` because it is static, which also keeps the
            // span the form holds valid.
            return std::make_unique<launcher::TForm1>(application, services, digests);
        },
        {.internet = &internet});
}
