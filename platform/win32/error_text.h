#pragma once
#include "platform/errors.h"

#include <windows.h>

#include <string>

namespace platform::win32 {

// "<kind> error <number>: <the system's message>", e.g.
// "I/O error 2: The system cannot find the file specified."
std::string errorText(const char* kind, DWORD code);

RegistryError registryError(DWORD code);

// The failure of an action on the file, with what its path shows now (a folder, a missing folder
// on the way, a name too long) so the text says why and what to do.
IoError fileError(FileAction action, const std::wstring& path, DWORD code);

// The error of the last failed call on the file, as fileError gives it.
IoError lastFileError(FileAction action, const std::wstring& path);

}  // namespace platform::win32
