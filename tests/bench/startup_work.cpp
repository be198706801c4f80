/*
 * Carries out, with direct Win32 calls, the startup work of each named tool, so that a bare window
 * can be timed doing the same work. doStartupWork picks a tool's steps by its exact name and
 * builds them from a few helpers: request for HTTP through WinINet, readFile and writeFile for
 * whole files, configFolder for a folder path kept in the registry, listConfigurations for the
 * *.ovpn search, and sha256Of for a CryptoAPI digest. The only shared state is the WinINet table
 * that winInet fills on its first call. startupWorkDefinition returns the descriptive text for
 * each tool and calls none of the work.
 */
#include "startup_work.h"

#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>
#include <wincrypt.h>
#include <wininet.h>

#include <string>
#include <vector>

namespace bench {
namespace {

// The test build's mirrors (tests/e2e/loopback.conf), which the bench serves.
const wchar_t* const Mirrors[] = {L"http://127.0.0.1:47801/", L"http://127.0.0.1:47802/", L"http://127.0.0.1:47803/"};

// WinINet from the system folder at the first request, as the tools load it: a tool without
// requests never loads it.
struct WinInet {
    // Each member has the exact type of the WinINet function it stands for, taken with decltype,
    // so every call through the table is checked against the system header's signature.
    decltype(&InternetOpenW) open;
    decltype(&InternetCrackUrlW) crack;
    decltype(&InternetConnectW) connect;
    decltype(&HttpOpenRequestW) openRequest;
    decltype(&HttpSendRequestW) send;
    decltype(&HttpQueryInfoW) query;
    decltype(&InternetReadFile) read;
    decltype(&InternetCloseHandle) close;
};

// Looks up an export by name and casts it to the wanted pointer type. The cast goes through void*
// because FARPROC and the target function pointer types are unrelated types.
template <typename Function>
Function function(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// The function-local static is built by the lambda on the first call only, and C++ runs that
// initialisation once even when several threads call at the same moment; later calls return the
// same table. LOAD_LIBRARY_SEARCH_SYSTEM32 takes the DLL from the system folder only.
const WinInet& winInet() {
    static const WinInet api = [] {
        HMODULE module = LoadLibraryExW(L"wininet.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        return WinInet{function<decltype(&InternetOpenW)>(module, "InternetOpenW"),
                       function<decltype(&InternetCrackUrlW)>(module, "InternetCrackUrlW"),
                       function<decltype(&InternetConnectW)>(module, "InternetConnectW"),
                       function<decltype(&HttpOpenRequestW)>(module, "HttpOpenRequestW"),
                       function<decltype(&HttpSendRequestW)>(module, "HttpSendRequestW"),
                       function<decltype(&HttpQueryInfoW)>(module, "HttpQueryInfoW"),
                       function<decltype(&InternetReadFile)>(module, "InternetReadFile"),
                       function<decltype(&InternetCloseHandle)>(module, "InternetCloseHandle")};
    }();
    return api;
}

// One request on a session of its own, as each of the suite's requests is; the body read in
// 1 KiB pieces. Empty when the server did not answer 200.
std::string request(const std::wstring& url, const wchar_t* verb) {
    const WinInet& api = winInet();
    std::string body;
    // When the InternetOpenW lookup failed, the whole table is treated as unusable and the empty
    // string reports failure.
    if (!api.open) return body;
    HINTERNET session = api.open(L"bare", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    // InternetCrackUrlW copies the host and path into these buffers, and their lengths are given
    // in characters before the call.
    URL_COMPONENTSW parts{};
    parts.dwStructSize = sizeof parts;
    wchar_t host[256], path[1024];
    parts.lpszHostName = host;
    parts.dwHostNameLength = 256;
    parts.lpszUrlPath = path;
    parts.dwUrlPathLength = 1024;
    if (session && api.crack(url.c_str(), 0, 0, &parts)) {
        HINTERNET connection = api.connect(session, host, parts.nPort, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
        // INTERNET_FLAG_RELOAD asks for the server's copy instead of a cached one, and
        // INTERNET_FLAG_NO_CACHE_WRITE keeps the answer out of the cache, so every run makes a
        // real round trip.
        HINTERNET sent = connection ? api.openRequest(connection, verb, path, nullptr, nullptr, nullptr,
                                                      INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE, 0)
                                    : nullptr;
        DWORD status = 0, size = sizeof status;
        if (sent && api.send(sent, nullptr, 0, nullptr, 0) &&
            api.query(sent, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr) && status == 200) {
            // The leading '+' marks success, so a 200 answer with no body, as a HEAD answer has,
            // still returns a non-empty string. Callers test for emptiness, not for content.
            body = "+";
            char buffer[1024];
            DWORD read = 0;
            while (api.read(sent, buffer, sizeof buffer, &read) && read > 0) body.append(buffer, read);
        }
        // Handles close in the reverse order of opening, and each one only when it was obtained,
        // so a failure at any step leaves nothing open.
        if (sent) api.close(sent);
        if (connection) api.close(connection);
    }
    if (session) api.close(session);
    return body;
}

// Reads in 64 KiB pieces until ReadFile fails or returns zero bytes. A file that cannot be opened
// gives the empty string, the same result as an empty file.
std::string readFile(const std::wstring& path) {
    std::string bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    char buffer[65536];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
    CloseHandle(file);
    return bytes;
}

// CREATE_ALWAYS creates the file or truncates an existing one, and the whole string goes out in
// one WriteFile call. Failures are silent. An empty string, as a failed request gives, still
// leaves an empty file behind.
void writeFile(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

// The && chain stops at the first CryptoAPI step that fails, and the result reports only whether
// all of them succeeded; the digest itself stays local. CRYPT_VERIFYCONTEXT needs no key
// container, because only hashing is done. Both handles are released whatever the outcome.
bool sha256Of(const std::string& bytes) {
    HCRYPTPROV provider = 0;
    HCRYPTHASH hash = 0;
    BYTE digest[32];
    DWORD size = sizeof digest;
    const bool done = CryptAcquireContextW(&provider, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT) &&
                      CryptCreateHash(provider, CALG_SHA_256, 0, 0, &hash) &&
                      CryptHashData(hash, reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()), 0) &&
                      CryptGetHashParam(hash, HP_HASHVAL, digest, &size, 0);
    if (hash) CryptDestroyHash(hash);
    if (provider) CryptReleaseContext(provider, 0);
    return done;
}

// Returns the process's current folder. Several branches call it and drop the result, so the
// lookup alone counts as the work.
std::wstring currentFolder() {
    wchar_t folder[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, folder);
    return folder;
}

// OpenVPN's configuration folder, from the key the suite reads it from.
std::wstring configFolder(REGSAM view) {
    // The buffer starts zeroed, and the size passed to RegQueryValueExW is one character short of
    // it. The last character therefore stays zero, and the result ends even when the stored value
    // has no terminator. A missing key or value gives the empty string. A view of 0 reads the
    // process's default registry view.
    wchar_t folder[MAX_PATH]{};
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\OpenVPN", 0, KEY_READ | view, &key) == ERROR_SUCCESS) {
        DWORD size = sizeof folder - sizeof(wchar_t);
        RegQueryValueExW(key, L"config_dir", nullptr, nullptr, reinterpret_cast<BYTE*>(folder), &size);
        RegCloseKey(key);
    }
    return folder;
}

// The configurations' names; the first one read whole when asked.
void listConfigurations(const std::wstring& folder, bool readFirst) {
    WIN32_FIND_DATAW found;
    // Each name the pattern matches is checked again with GetFileAttributesW before it is kept.
    // When readFirst is set, the first kept name, in the order FindNextFileW returned them, is
    // read whole and its bytes are dropped.
    HANDLE search = FindFirstFileW((folder + L"\\*.ovpn").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    std::vector<std::wstring> names;
    do {
        if (GetFileAttributesW((folder + L"\\" + found.cFileName).c_str()) != INVALID_FILE_ATTRIBUTES)
            names.push_back(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    if (readFirst && !names.empty()) readFile(folder + L"\\" + names.front());
}

// True only for a 32-bit process on 64-bit Windows. When the call fails, the FALSE set beforehand
// stands.
bool isWow64() {
    BOOL wow64 = FALSE;
    IsWow64Process(GetCurrentProcess(), &wow64);
    return wow64;
}

}  // namespace

// Names compare exactly, case included, and an unknown name does nothing and returns false. Most
// results of the reads and requests below are dropped; only the returned flag reaches the caller.
bool doStartupWork(const std::wstring& tool) {
    if (tool == L"launcher") {
        const std::wstring manifest = currentFolder() + L"\\updater1.txt";
        // The body is written even when the request fails, which leaves an empty updater1.txt. The
        // file is then read back after the fixed 600 ms pause.
        writeFile(manifest, request(std::wstring(Mirrors[2]) + L"serverlist/updater.txt", L"GET"));
        Sleep(600);
        const std::string lines = readFile(manifest);
        // This name shadows the parameter inside the branch and holds the path of credentials.exe,
        // which is read and hashed only when it exists.
        const std::wstring tool = currentFolder() + L"\\credentials.exe";
        if (GetFileAttributesW(tool.c_str()) != INVALID_FILE_ATTRIBUTES) sha256Of(readFile(tool));
        return false;
    }
    if (tool == L"switcher") {
        const std::wstring folder = configFolder(0);
        currentFolder();
        request(std::wstring(Mirrors[2]) + L"serverlist/zelvoservers.txt", L"GET");
        Sleep(600);
        listConfigurations(folder, false);
        return false;
    }
    if (tool == L"installer") {
        const std::wstring folder = currentFolder();
        for (const wchar_t* name : {L"\\sample.ovpn", L"\\ta.key", L"\\zelvo-ca.crt"})
            GetFileAttributesW((folder + name).c_str());
        GetFileAttributesW((folder + (isWow64() ? L"\\OpenVPN64.exe" : L"\\OpenVPN32.exe")).c_str());
        // The mirrors are tried in order, and the loop stops at the first whose HEAD answers 200.
        // When all of them fail, each is tried once. The branch returns true either way.
        for (const wchar_t* mirror : Mirrors) {
            if (!request(std::wstring(mirror) + L"files1/ob32-c_rehash", L"HEAD").empty()) break;
        }
        return true;
    }
    if (tool == L"tweaker") {
        currentFolder();
        // On 64-bit Windows a 32-bit process is given the 64-bit registry view through
        // KEY_WOW64_64KEY. Otherwise the default view is read.
        listConfigurations(configFolder(isWow64() ? KEY_WOW64_64KEY : 0), true);
        return false;
    }
    if (tool == L"dnshelper") {
        HMODULE library = LoadLibraryW(L"iphlpapi.dll");
        auto adapters = reinterpret_cast<decltype(&GetAdaptersAddresses)>(
            reinterpret_cast<void*>(GetProcAddress(library, "GetAdaptersAddresses")));
        constexpr ULONG Flags =
            GAA_FLAG_SKIP_UNICAST | GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;
        // The first call uses 16 KiB. On ERROR_BUFFER_OVERFLOW, GetAdaptersAddresses has set size
        // to the length it needs, so the buffer grows to that and the call runs once more. When
        // the export is missing, result is ERROR_NOT_SUPPORTED and the second call is never
        // reached.
        ULONG size = 16 * 1024;
        std::vector<char> buffer(size);
        auto* first = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data());
        ULONG result = adapters ? adapters(AF_UNSPEC, Flags, nullptr, first, &size) : ERROR_NOT_SUPPORTED;
        if (result == ERROR_BUFFER_OVERFLOW) {
            buffer.resize(size);
            first = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data());
            result = adapters(AF_UNSPEC, Flags, nullptr, first, &size);
        }
        bool offered = false;
        // The list is walked only after a successful call. An adapter counts when it is Ethernet
        // or 802.11 and operationally up. Example: one wired adapter up and one wireless adapter
        // down sets offered, so the function returns false.
        for (auto* adapter = result == ERROR_SUCCESS ? first : nullptr; adapter; adapter = adapter->Next) {
            const bool kind = adapter->IfType == IF_TYPE_ETHERNET_CSMACD || adapter->IfType == IF_TYPE_IEEE80211;
            offered = offered || (kind && adapter->OperStatus == IfOperStatusUp);
        }
        FreeLibrary(library);
        // No adapter to offer: the tool says so in a box before its window shows.
        return !offered;
    }
    if (tool == L"credentials") {
        readFile(configFolder(0) + L"\\zelvo-password.txt");
        return false;
    }
    return false;
}

// Searches a fixed table by exact name and returns the tool's text, or "none" for a name not in
// it. The strings are static literals and stay valid for the life of the process.
const wchar_t* startupWorkDefinition(const std::wstring& tool) {
    static const struct {
        const wchar_t* tool;
        const wchar_t* work;
    } definitions[] = {
        {L"launcher", L"GET serverlist/updater.txt from the third mirror into updater1.txt, 600 ms wait, the file read, "
                      L"each listed tool present read whole and its SHA-256 taken"},
        {L"switcher", L"config_dir read from HKLM\\SOFTWARE\\OpenVPN, GET serverlist/zelvoservers.txt from the third "
                      L"mirror into memory, 600 ms wait, the configuration folder's *.ovpn listed"},
        {L"installer", L"the support files and OpenVPN's installer looked for in the start folder, HEAD "
                       L"files1/ob32-c_rehash on each mirror until one answers, then a message box (its first window)"},
        {L"tweaker", L"config_dir read from HKLM\\SOFTWARE\\OpenVPN (64-bit view on 64-bit Windows), the *.ovpn "
                     L"listed, the first read whole"},
        {L"dnshelper", L"iphlpapi.dll loaded, GetAdaptersAddresses called with the tool's flags (again when the "
                       L"buffer is short), the connected Ethernet and wireless adapters counted; a message box when "
                       L"there is none"},
        {L"credentials", L"config_dir read from HKLM\\SOFTWARE\\OpenVPN, zelvo-password.txt read"},
    };
    for (const auto& definition : definitions)
        if (tool == definition.tool) return definition.work;
    return L"none";
}

}  // namespace bench
