#pragma once
// The shell's and COM's functions, from their DLLs loaded at the first use. Most starts need
// neither, and loading shell32 and ole32 with the program (and starting COM) was, under Wine, a
// tenth of the time to the first window.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

namespace platform::win32 {

struct ShellApi {
    decltype(&::ShellExecuteW) ShellExecuteW;
    decltype(&::SHFileOperationW) SHFileOperationW;
    decltype(&::SHGetFolderPathW) SHGetFolderPathW;
};

// shell32's functions, or nullptr when the DLL or one of them could not be had.
const ShellApi* shellApi();

// Starts COM on the calling thread, once, for the rest of the thread's life: the shell and the
// picture decoder need it.
void UseCom();

// CoCreateInstance of an in-process server, COM started on this thread first; E_FAIL without ole32.
HRESULT CreateComInstance(REFCLSID kind, REFIID iid, void** object);

}  // namespace platform::win32
