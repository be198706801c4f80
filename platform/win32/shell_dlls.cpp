#include "platform/win32/shell_dlls.h"

#include <optional>

#include "platform/win32/system_dll.h"

namespace platform::win32 {

namespace {

std::optional<ShellApi> loadShell() {
    // Kept loaded for the life of the process.
    HMODULE module = LoadSystemDll(L"shell32.dll");
    if (module == nullptr) return std::nullopt;
    ShellApi api{
        procAddress<decltype(&::ShellExecuteW)>(module, "ShellExecuteW"),
        procAddress<decltype(&::SHFileOperationW)>(module, "SHFileOperationW"),
        procAddress<decltype(&::SHGetFolderPathW)>(module, "SHGetFolderPathW"),
    };
    if (!api.ShellExecuteW || !api.SHFileOperationW || !api.SHGetFolderPathW) {
        FreeLibrary(module);
        return std::nullopt;
    }
    return api;
}

struct ComApi {
    decltype(&::CoInitializeEx) CoInitializeEx;
    decltype(&::CoCreateInstance) CoCreateInstance;
};

std::optional<ComApi> loadCom() {
    HMODULE module = LoadSystemDll(L"ole32.dll");
    if (module == nullptr) return std::nullopt;
    ComApi api{
        procAddress<decltype(&::CoInitializeEx)>(module, "CoInitializeEx"),
        procAddress<decltype(&::CoCreateInstance)>(module, "CoCreateInstance"),
    };
    if (!api.CoInitializeEx || !api.CoCreateInstance) {
        FreeLibrary(module);
        return std::nullopt;
    }
    return api;
}

const ComApi* comApi() {
    static const std::optional<ComApi> api = loadCom();
    return api ? &*api : nullptr;
}

}  // namespace

const ShellApi* shellApi() {
    static const std::optional<ShellApi> api = loadShell();
    return api ? &*api : nullptr;
}

void UseCom() {
    thread_local bool started = false;
    if (started) return;
    started = true;
    if (const ComApi* api = comApi()) api->CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
}

HRESULT CreateComInstance(REFCLSID kind, REFIID iid, void** object) {
    const ComApi* api = comApi();
    if (!api) return E_FAIL;
    UseCom();
    return api->CoCreateInstance(kind, nullptr, CLSCTX_INPROC_SERVER, iid, object);
}

}  // namespace platform::win32
