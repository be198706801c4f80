// start_timer <runs> <program>...: starts each program in turn, <runs> times, in its own folder,
// and measures the time from the process start to its first visible top-level window. The
// programs are alternated so that whatever else the machine does falls on all of them alike.
// Prints one line per program: "<program> <median ms> <min ms> <max ms>".
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Search {
    DWORD pid;
    bool found;
};

BOOL CALLBACK findVisible(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<Search*>(parameter);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == search->pid && IsWindowVisible(window)) {
        search->found = true;
        return FALSE;
    }
    return TRUE;
}

double secondsSince(LARGE_INTEGER start) {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return double(now.QuadPart - start.QuadPart) / double(frequency.QuadPart);
}

// Milliseconds to the first visible window, or a negative value when none came within 20 s.
double timeOneStart(const std::wstring& program) {
    std::wstring folder = program.substr(0, program.find_last_of(L"\\/"));
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                        &startup, &process)) {
        return -1;
    }
    Search search{process.dwProcessId, false};
    double elapsed = 0;
    while (!search.found && (elapsed = secondsSince(start)) < 20) {
        EnumWindows(findVisible, reinterpret_cast<LPARAM>(&search));
        if (!search.found) Sleep(1);
    }
    elapsed = secondsSince(start);
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, 5000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    Sleep(100);
    return search.found ? elapsed * 1000 : -1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: start_timer <runs> <program>...\n");
        return 2;
    }
    const int runs = _wtoi(argv[1]);
    std::vector<std::vector<double>> times(argc - 2);
    for (int run = 0; run < runs; ++run) {
        for (int i = 2; i < argc; ++i) times[i - 2].push_back(timeOneStart(argv[i]));
    }
    for (int i = 2; i < argc; ++i) {
        auto& t = times[i - 2];
        std::sort(t.begin(), t.end());
        std::wstring name = argv[i];
        name = name.substr(name.find_last_of(L"\\/") + 1);
        std::printf("%ls %.1f %.1f %.1f\n", name.c_str(), t[t.size() / 2], t.front(), t.back());
    }
    return 0;
}
