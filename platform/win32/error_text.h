#pragma once
#include "platform/errors.h"

#include <windows.h>

#include <string>

namespace platform::win32 {

// "<kind> error <number>: <the system's message>", e.g.
// "I/O error 2: The system cannot find the file specified."
std::string errorText(const char* kind, DWORD code);

IoError ioError(DWORD code);
RegistryError registryError(DWORD code);

// The error of the last failed call, as an IoError.
IoError lastIoError();

}  // namespace platform::win32
