/*
 * Entry point of the credentials tool: hands runProgram the instance, a title and a factory that
 * builds the credentials window from the application and services it supplies.
 */
#include <windows.h>

#include <memory>

#include "credentials/form.h"
#include "ui/win32/program.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    return ui::win32::runProgram(instance, "ZELVO username/password",
                                 [](ui::Application& application, platform::Services& services) {
                                     return std::make_unique<credentials::TForm1>(application, services);
                                 });
}
