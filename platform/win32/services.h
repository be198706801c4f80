#pragma once
#include "platform/services.h"
#include "platform/win32/adapters.h"
#include "platform/win32/files.h"
#include "platform/win32/internet.h"
#include "platform/win32/processes.h"
#include "platform/win32/prompts.h"
#include "platform/win32/registry.h"
#include "platform/win32/shell.h"
#include "platform/win32/system.h"

namespace platform::win32 {

// The real services of a running program, built once in main.cpp and handed to its form.
struct Win32Services {
    Win32Registry registry;
    Win32Internet internet;
    Win32Files files;
    Win32Shell shell;
    Win32Processes processes;
    Win32System system;
    Win32Prompts prompts;
    Win32Adapters adapters;

    Win32Services() = default;
    // The handed-out references point into this object.
    Win32Services(const Win32Services&) = delete;
    Win32Services& operator=(const Win32Services&) = delete;

    platform::Services services() { return {registry, internet, files, shell, processes, system, prompts, adapters}; }
};

}  // namespace platform::win32
