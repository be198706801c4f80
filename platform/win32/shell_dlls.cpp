/*
 * Takes shell32 and ole32 functions from the system folder at first use, and starts COM on a
 * thread before any instance is created on it.
 */
#include "platform/win32/shell_dlls.h"

#include "platform/win32/system_dll.h"

namespace platform::win32 {

namespace {

#define OLE32_FUNCTIONS(F) \
    F(CoInitializeEx)      \
    F(CoCreateInstance)

SYSTEM_DLL_TABLE(ComApi, OLE32_FUNCTIONS);

const ComApi* comApi() {
    return systemDllTable<ComApi>(L"ole32.dll");
}

}  // namespace

const ShellApi* shellApi() {
    return systemDllTable<ShellApi>(L"shell32.dll");
}

void useCom() {
    // The flag is set before the call, so COM is tried once per thread even when ole32 is missing
    // or CoInitializeEx fails.
    thread_local bool started = false;
    if (started) return;
    started = true;
    if (const ComApi* api = comApi()) api->CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
}

HRESULT createComInstance(REFCLSID kind, REFIID iid, void** object, DWORD context) {
    const ComApi* api = comApi();
    if (!api) return E_FAIL;
    useCom();
    return api->CoCreateInstance(kind, nullptr, context, iid, object);
}

}  // namespace platform::win32
