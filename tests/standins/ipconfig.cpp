// Stands in for the system's ipconfig: prints a chosen sample of `ipconfig /all` output, whatever
// its arguments, in the OEM code page as the real one writes into a redirected output.
//
// The sample is a UTF-8 text file: the one named by the environment variable
// ZELVO_IPCONFIG_SAMPLE, otherwise ipconfig-sample.txt beside this program. Without either it
// prints nothing, so a prefix that keeps it installed lists no adapter.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::wstring environment(const wchar_t* name) {
    wchar_t value[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(value, length) : std::wstring();
}

std::wstring besideThisProgram(const wchar_t* name) {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L'\\') + 1) + name;
}

std::string convert(const std::string& utf8, UINT codePage) {
    if (utf8.empty()) return {};
    const int wideLength = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), wideLength);
    const int length = WideCharToMultiByte(codePage, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), wideLength, result.data(), length, nullptr, nullptr);
    return result;
}

}  // namespace

int wmain() {
    std::wstring sample = environment(L"ZELVO_IPCONFIG_SAMPLE");
    if (sample.empty()) sample = besideThisProgram(L"ipconfig-sample.txt");
    std::ifstream in(std::filesystem::path(sample), std::ios::binary);
    if (!in) return 0;
    const std::string text = convert(std::string(std::istreambuf_iterator<char>(in), {}), CP_OEMCP);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    return 0;
}
