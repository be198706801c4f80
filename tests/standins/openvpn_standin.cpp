// Stands in for OpenVPN's installer and its uninstaller in the tests and the demo. What it does
// depends on its own file name:
//   OpenVPN64.exe /S, OpenVPN32.exe /S  install: the folder with config\, bin\ (the nine program
//       files), Uninstall.exe (a copy of itself), config_dir and exe_path in the registry view of
//       its width, and "OpenVPN GUI.lnk" on the all-users desktop; config\ is not made while
//       ZELVO_STANDIN_NO_CONFIG_FOLDER is set.
//   Uninstall.exe /S  uninstall: removes the registration that names its folder, in either view,
//       and appends its own path to C:\users\Public\standin-uninstall.log.
// Anything else, or without /S, does nothing.
#include <windows.h>

#include <string>

namespace {

const wchar_t* const ProgramFiles[] = {L"c_rehash",       L"libeay32.dll", L"liblzo2-2.dll",   L"libpkcs11-helper-1.dll",
                                       L"ssleay32.dll",   L"openssl.exe",  L"openvpn-gui.exe", L"openvpn.exe",
                                       L"openvpnserv.exe"};
const wchar_t* const OpenVpnKey = L"SOFTWARE\\OpenVPN";

std::wstring ownPath() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::wstring(path, length);
}

std::wstring folderOf(const std::wstring& path) { return path.substr(0, path.find_last_of(L'\\')); }

std::wstring nameOf(const std::wstring& path) { return path.substr(path.find_last_of(L'\\') + 1); }

void writeFile(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

void setString(HKEY key, const wchar_t* name, const std::wstring& value) {
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

int install(bool wide) {
    std::wstring programFiles(MAX_PATH, L'\0');
    const wchar_t* variable = wide ? L"ProgramW6432" : L"ProgramFiles(x86)";
    DWORD length = GetEnvironmentVariableW(variable, programFiles.data(), MAX_PATH);
    if (length == 0) length = GetEnvironmentVariableW(L"ProgramFiles", programFiles.data(), MAX_PATH);
    programFiles.resize(length);
    const std::wstring folder = programFiles + L"\\OpenVPN";
    CreateDirectoryW(folder.c_str(), nullptr);
    // A test may ask for an OpenVPN that registers a configuration folder it never makes.
    if (GetEnvironmentVariableW(L"ZELVO_STANDIN_NO_CONFIG_FOLDER", nullptr, 0) == 0)
        CreateDirectoryW((folder + L"\\config").c_str(), nullptr);
    CreateDirectoryW((folder + L"\\bin").c_str(), nullptr);
    for (const wchar_t* name : ProgramFiles) writeFile(folder + L"\\bin\\" + name, "stock OpenVPN file\r\n");
    CopyFileW(ownPath().c_str(), (folder + L"\\Uninstall.exe").c_str(), FALSE);
    writeFile(L"C:\\users\\Public\\Desktop\\OpenVPN GUI.lnk", "stand-in shortcut\r\n");

    HKEY key = nullptr;
    const REGSAM view = wide ? KEY_WOW64_64KEY : KEY_WOW64_32KEY;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, OpenVpnKey, 0, nullptr, 0, KEY_WRITE | view, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
        return 1;
    }
    setString(key, L"config_dir", folder + L"\\config");
    setString(key, L"exe_path", folder + L"\\bin\\openvpn.exe");
    RegCloseKey(key);
    return 0;
}

// Removes OpenVPN's key in the view whose config_dir lies in this folder.
void unregister(REGSAM view, const std::wstring& folder) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, OpenVpnKey, 0, KEY_READ | view, &key) != ERROR_SUCCESS) return;
    wchar_t value[MAX_PATH] = {};
    DWORD size = sizeof(value) - sizeof(wchar_t);
    const bool ours =
        RegQueryValueExW(key, L"config_dir", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size) == ERROR_SUCCESS &&
        CompareStringOrdinal(value, static_cast<int>(folder.size()), folder.c_str(), static_cast<int>(folder.size()), TRUE) ==
            CSTR_EQUAL;
    RegCloseKey(key);
    if (ours) RegDeleteKeyExW(HKEY_LOCAL_MACHINE, OpenVpnKey, view, 0);
}

int uninstall() {
    const std::wstring self = ownPath();
    const std::wstring folder = folderOf(self);
    unregister(KEY_WOW64_64KEY, folder);
    unregister(KEY_WOW64_32KEY, folder);
    HANDLE log = CreateFileW(L"C:\\users\\Public\\standin-uninstall.log", FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (log == INVALID_HANDLE_VALUE) return 1;
    const int needed = WideCharToMultiByte(CP_UTF8, 0, self.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string line(needed > 0 ? needed - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, self.c_str(), -1, line.data(), needed, nullptr, nullptr);
    line += "\r\n";
    DWORD written = 0;
    WriteFile(log, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(log);
    return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR arguments, int) {
    if (std::wstring(arguments).find(L"/S") == std::wstring::npos) return 2;
    const std::wstring name = nameOf(ownPath());
    if (CompareStringOrdinal(name.c_str(), -1, L"Uninstall.exe", -1, TRUE) == CSTR_EQUAL) return uninstall();
    if (CompareStringOrdinal(name.c_str(), -1, L"OpenVPN32.exe", -1, TRUE) == CSTR_EQUAL) return install(false);
    return install(true);
}
