#pragma once
// The shell's and COM's functions, from their DLLs loaded at the first use. Most starts need
// neither, and loading shell32 and ole32 with the program (and starting COM) was, under Wine, a
// tenth of the time to the first window.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include "platform/win32/system_dll.h"

namespace platform::win32 {

#define SHELL32_FUNCTIONS(F) \
    F(ShellExecuteW)         \
    F(SHFileOperationW)      \
    F(SHGetFolderPathW)

SYSTEM_DLL_TABLE(ShellApi, SHELL32_FUNCTIONS);

// shell32's functions, or nullptr when the DLL or one of them could not be had.
const ShellApi* shellApi();

// Starts COM on the calling thread, once, for the rest of the thread's life: the shell and the
// picture decoder need it.
void useCom();

// CoCreateInstance (of an in-process server unless another context is given), COM started on this
// thread first; E_FAIL without ole32.
HRESULT createComInstance(REFCLSID kind, REFIID iid, void** object, DWORD context = CLSCTX_INPROC_SERVER);

}  // namespace platform::win32
