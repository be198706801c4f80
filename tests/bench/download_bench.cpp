// download_bench <url> <runs> <folder>: fetches the address with the suite's DownloadToFile, as the
// tools call it (with a progress observer, which is asked while the server is waited for), and
// with a bare WinINet loop of the same 1024-byte reads, alternately, and prints the median rate of
// each: "suite <MB/s>" and "bare <MB/s>".
#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/download.h"
#include "platform/absent.h"
#include "platform/win32/internet.h"
#include "platform/win32/services.h"
#include "platform/win32/text.h"

namespace {

double now() {
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return double(counter.QuadPart) / double(frequency.QuadPart);
}

// Returns the bytes fetched, or 0 on any failure.
long long bareFetch(const std::wstring& url, const std::wstring& file) {
    HINTERNET session = InternetOpenW(L"bare", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (!session) return 0;
    HINTERNET request = InternetOpenUrlW(session, url.c_str(), nullptr, 0,
                                         INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE, 0);
    long long total = 0;
    if (request) {
        HANDLE out = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        char buffer[1024];
        DWORD read = 0;
        while (InternetReadFile(request, buffer, sizeof buffer, &read) && read > 0) {
            DWORD written = 0;
            WriteFile(out, buffer, read, &written, nullptr);
            total += read;
        }
        CloseHandle(out);
        InternetCloseHandle(request);
    }
    InternetCloseHandle(session);
    return total;
}

long long fileSize(const std::wstring& file) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: download_bench <url> <runs> <folder>\n");
        return 2;
    }
    const std::wstring url = argv[1];
    const int runs = _wtoi(argv[2]);
    const std::wstring folder = argv[3];
    platform::win32::Win32Services win32;
    platform::win32::Win32Internet internet;
    platform::NoAdapters adapters;
    platform::NoProcesses processes;
    platform::Services services = win32.services(internet, adapters, processes);
    std::vector<double> suite, bare;
    // What a progress window does, without the window: hears every step and goes on.
    const common::DownloadObserver progress{[](const std::string&, std::optional<std::uint64_t>) {},
                                            [](std::uint64_t) { return true; }, [] {},
                                            [](const std::string&) { return true; }};
    for (int run = 0; run < runs; ++run) {
        const std::wstring suiteFile = folder + L"\\suite.bin";
        double start = now();
        const bool fetched = common::DownloadToFile(services, platform::win32::toUtf8(url),
                                                    platform::win32::toUtf8(suiteFile), progress);
        double seconds = now() - start;
        if (!fetched) {
            std::fprintf(stderr, "the suite's download failed\n");
            return 1;
        }
        suite.push_back(double(fileSize(suiteFile)) / 1e6 / seconds);

        start = now();
        const long long bytes = bareFetch(url, folder + L"\\bare.bin");
        seconds = now() - start;
        if (bytes == 0) {
            std::fprintf(stderr, "the bare download failed\n");
            return 1;
        }
        bare.push_back(double(bytes) / 1e6 / seconds);
    }
    std::printf("suite %.1f\nbare %.1f\n", median(suite), median(bare));
    return 0;
}
