#pragma once
// Programs run elevated from a download folder, where a planted DLL must never load: every system
// DLL outside the KnownDLLs is loaded at run time from the system folder only.
#include <windows.h>

namespace platform::win32 {

// The system folder's DLL of that name, or nullptr (GetLastError tells why).
HMODULE LoadSystemDll(const wchar_t* name);

// An export of a loaded DLL as a typed function pointer, or nullptr.
template <typename Function>
Function procAddress(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace platform::win32
