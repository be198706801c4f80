#pragma once
// Programs run elevated from a download folder, where a planted DLL must never load: every system
// DLL outside the KnownDLLs is loaded at run time from the system folder only.
#include <windows.h>

#include <optional>

namespace platform::win32 {

// The system folder's DLL of that name, or nullptr (GetLastError tells why).
HMODULE loadSystemDll(const wchar_t* name);

// An export of a loaded DLL as a typed function pointer, or nullptr.
template <typename Function>
Function procAddress(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

template <typename Function>
bool loadExport(HMODULE module, Function& function, const char* name) {
    function = procAddress<Function>(module, name);
    return function != nullptr;
}

// The functions a file uses from one system DLL are one table, listed once in a macro that takes
// a macro, a line per function (`#define BCRYPT_FUNCTIONS(F) F(BCryptHashData) F(...)`).
// `SYSTEM_DLL_TABLE(BCryptApi, BCRYPT_FUNCTIONS);` declares the table's struct: a pointer of the
// declared type per function, and load(), which finds them all in the DLL or reports false.
#define SYSTEM_DLL_POINTER(name) decltype(&::name) name = nullptr;
#define SYSTEM_DLL_LOAD(name) &&loadExport(module, name, #name)
#define SYSTEM_DLL_TABLE(Table, FUNCTIONS)                                    \
    struct Table {                                                            \
        FUNCTIONS(SYSTEM_DLL_POINTER)                                         \
        bool load(HMODULE module) { return true FUNCTIONS(SYSTEM_DLL_LOAD); } \
    }

// The table of the system DLL of that name, loaded at the first call (each table is of one DLL),
// or nullptr when the DLL or any function of the table is missing. The DLL stays loaded for the
// life of the process: what it hands out may outlive any one caller.
template <typename Table>
const Table* systemDllTable(const wchar_t* dll) {
    static const std::optional<Table> loaded = [dll]() -> std::optional<Table> {
        HMODULE module = loadSystemDll(dll);
        if (module == nullptr) return std::nullopt;
        Table table;
        if (!table.load(module)) {
            FreeLibrary(module);
            return std::nullopt;
        }
        return table;
    }();
    return loaded ? &*loaded : nullptr;
}

}  // namespace platform::win32
