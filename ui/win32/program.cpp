#include "ui/win32/program.h"

#include "platform/absent.h"
#include "platform/win32/services.h"
#include "platform/win32/system_dll.h"
#include "ui/win32/toolkit.h"

namespace ui::win32 {

namespace {

// The first act of a program: DLLs load only from the system folder from here on.
void restrictDllSearch() {
    // Windows 8, or Vista and 7 with the KB2533623 update; without it, at least the current
    // folder (a download folder) leaves the search path.
    using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
    const auto setDefault = platform::win32::procAddress<SetDefaultDllDirectoriesFn>(GetModuleHandleW(L"kernel32.dll"),
                                                                                      "SetDefaultDllDirectories");
    if (!setDefault || !setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32)) SetDllDirectoryW(L"");
}

}  // namespace

int runProgram(HINSTANCE instance, const char* title, const FormFactory& makeForm, const OptionalServices& optional) {
    restrictDllSearch();
    Win32Toolkit toolkit(instance);
    platform::win32::Win32Services win32;
    platform::NoInternet noInternet;
    platform::NoAdapters noAdapters;
    platform::NoProcesses noProcesses;
    platform::Services services = win32.services(optional.internet ? *optional.internet : noInternet,
                                                 optional.adapters ? *optional.adapters : noAdapters,
                                                 optional.processes ? *optional.processes : noProcesses);
    Application application(services.prompts, &toolkit);
    application.setMainFormOnTaskBar(true);
    application.setTitle(title);
    std::unique_ptr<Form> form = makeForm(application, services);
    return application.run(*form);
}

}  // namespace ui::win32
