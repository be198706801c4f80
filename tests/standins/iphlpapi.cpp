// Stands in for the system's IP helper library in the Wine test prefix: GetAdaptersAddresses
// reports the adapters of a chosen sample, so a test decides the names, kinds and states the
// program under test sees. No other function is given.
//
// The sample is a UTF-8 text file named by the environment variable ZELVO_ADAPTERS_SAMPLE, one
// adapter a line: kind|state|name|description, kind one of ethernet, wireless, loopback, tunnel,
// state up or down. Without the variable the sample is adapters-sample.txt beside this library
// (the demo's); without either there is no adapter.
#include <winsock2.h>
#include <windows.h>
#define GetAdaptersAddresses SystemGetAdaptersAddresses
#include <iphlpapi.h>
#undef GetAdaptersAddresses

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Entry {
    IFTYPE type;
    IF_OPER_STATUS status;
    std::wstring name;
    std::wstring description;
};

std::wstring wide(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring result(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), result.data(), length);
    return result;
}

IFTYPE typeOf(const std::string& kind) {
    if (kind == "ethernet") return IF_TYPE_ETHERNET_CSMACD;
    if (kind == "wireless") return IF_TYPE_IEEE80211;
    if (kind == "loopback") return IF_TYPE_SOFTWARE_LOOPBACK;
    return IF_TYPE_TUNNEL;
}

std::filesystem::path samplePath() {
    wchar_t path[MAX_PATH];
    DWORD length = GetEnvironmentVariableW(L"ZELVO_ADAPTERS_SAMPLE", path, MAX_PATH);
    if (length > 0 && length < MAX_PATH) return std::wstring(path, length);
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&samplePath), &self);
    length = GetModuleFileNameW(self, path, MAX_PATH);
    return std::filesystem::path(std::wstring(path, length)).parent_path() / L"adapters-sample.txt";
}

std::vector<Entry> sample() {
    std::ifstream in(samplePath(), std::ios::binary);
    std::vector<Entry> entries;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> fields;
        for (std::size_t start = 0;;) {
            const std::size_t bar = fields.size() < 3 ? line.find('|', start) : std::string::npos;
            fields.push_back(line.substr(start, bar - start));
            if (bar == std::string::npos) break;
            start = bar + 1;
        }
        if (fields.size() != 4) continue;
        entries.push_back({typeOf(fields[0]), fields[1] == "up" ? IfOperStatusUp : IfOperStatusDown, wide(fields[2]),
                           wide(fields[3])});
    }
    return entries;
}

std::size_t textBytes(const std::wstring& text) { return (text.size() + 1) * sizeof(wchar_t); }

}  // namespace

extern "C" __declspec(dllexport) ULONG WINAPI GetAdaptersAddresses(ULONG, ULONG, void*, IP_ADAPTER_ADDRESSES* buffer,
                                                                    ULONG* size) {
    const std::vector<Entry> entries = sample();
    if (entries.empty()) return ERROR_NO_DATA;
    std::size_t needed = 0;
    for (const Entry& e : entries) needed += sizeof(IP_ADAPTER_ADDRESSES) + textBytes(e.name) + textBytes(e.description) + 8;
    if (!size) return ERROR_INVALID_PARAMETER;
    if (!buffer || *size < needed) {
        *size = static_cast<ULONG>(needed);
        return ERROR_BUFFER_OVERFLOW;
    }
    std::memset(buffer, 0, needed);
    auto* records = buffer;
    auto* text = reinterpret_cast<char*>(records + entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        IP_ADAPTER_ADDRESSES& record = records[i];
        record.Length = sizeof record;
        record.IfIndex = static_cast<DWORD>(i + 1);
        record.Next = i + 1 < entries.size() ? &records[i + 1] : nullptr;
        record.IfType = entries[i].type;
        record.OperStatus = entries[i].status;
        record.AdapterName = text;
        std::strcpy(text, "{0}");
        text += 8;
        record.FriendlyName = reinterpret_cast<PWCHAR>(text);
        std::memcpy(text, entries[i].name.c_str(), textBytes(entries[i].name));
        text += textBytes(entries[i].name);
        record.Description = reinterpret_cast<PWCHAR>(text);
        std::memcpy(text, entries[i].description.c_str(), textBytes(entries[i].description));
        text += textBytes(entries[i].description);
    }
    return ERROR_SUCCESS;
}
