#pragma once
// The whole of a tool's main block: every main.cpp calls runProgram with its title and its form.
#include <windows.h>

#include <functional>
#include <memory>

#include "platform/services.h"
#include "ui/application.h"
#include "ui/form.h"

namespace ui::win32 {

using FormFactory = std::function<std::unique_ptr<Form>(Application&, platform::Services&)>;

// The services only some programs use: each main block passes the Win32 ones it needs, and the
// others stay out of the program (platform/absent.h stands in).
struct OptionalServices {
    platform::Internet* internet = nullptr;
    platform::Adapters* adapters = nullptr;
    platform::Processes* processes = nullptr;
};

// Restricts DLL loading to the system folder, sets up the window layer and the Win32 services,
// makes the main form (shown on the task bar) with the application title, and runs it.
// Returns the process exit code.
int runProgram(HINSTANCE instance, const char* title, const FormFactory& makeForm, const OptionalServices& optional = {});

}  // namespace ui::win32
