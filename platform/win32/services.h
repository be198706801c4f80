#pragma once
#include "platform/services.h"
#include "platform/win32/files.h"
#include "platform/win32/prompts.h"
#include "platform/win32/registry.h"
#include "platform/win32/shell.h"
#include "platform/win32/system.h"

namespace platform::win32 {

// The real services every program uses, built once by its main block and handed to its form. The
// internet, the adapters and the processes are the program's own choice (ui::win32::runProgram): a
// program that never fetches, lists adapters or ends programs does not carry their code.
struct Win32Services {
    Win32Registry registry;
    Win32Files files;
    Win32Shell shell;
    Win32System system;
    Win32Prompts prompts;

    Win32Services() = default;
    // The handed-out references point into this object.
    Win32Services(const Win32Services&) = delete;
    Win32Services& operator=(const Win32Services&) = delete;

    platform::Services services(Internet& internet, Adapters& adapters, Processes& processes) {
        return {registry, internet, files, shell, processes, system, prompts, adapters};
    }
};

}  // namespace platform::win32
