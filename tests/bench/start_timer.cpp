// start_timer <runs> <program>...: starts each program in turn, <runs> times, in its own folder,
// and measures the time from the process start to its first visible top-level window. The
// programs are alternated so that whatever else the machine does falls on all of them alike.
// A program may carry one argument after a '|' ("bare_window.exe|31").
// Prints one line per program: "<program>[|argument] <median ms> <min ms> <max ms> <windows>",
// where <windows> counts the child windows the first visible window had at that moment.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Search {
    DWORD pid;
    HWND found;
};

BOOL CALLBACK findVisible(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<Search*>(parameter);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == search->pid && IsWindowVisible(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK countChild(HWND, LPARAM parameter) {
    ++*reinterpret_cast<int*>(parameter);
    return TRUE;
}

double secondsSince(LARGE_INTEGER start) {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return double(now.QuadPart - start.QuadPart) / double(frequency.QuadPart);
}

struct Start {
    double milliseconds;  // negative when no window came within 20 s
    int windows;
};

Start timeOneStart(const std::wstring& entry) {
    const std::size_t bar = entry.find(L'|');
    const std::wstring program = entry.substr(0, bar);
    const std::wstring folder = program.substr(0, program.find_last_of(L"\\/"));
    std::wstring commandLine = L"\"" + program + L"\"";
    if (bar != std::wstring::npos) commandLine += L" " + entry.substr(bar + 1);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                        &startup, &process)) {
        return {-1, 0};
    }
    Search search{process.dwProcessId, nullptr};
    while (!search.found && secondsSince(start) < 20) {
        EnumWindows(findVisible, reinterpret_cast<LPARAM>(&search));
        if (!search.found) Sleep(1);
    }
    const double elapsed = secondsSince(start);
    int windows = 0;
    if (search.found) EnumChildWindows(search.found, countChild, reinterpret_cast<LPARAM>(&windows));
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, 5000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    Sleep(100);
    return {search.found ? elapsed * 1000 : -1, windows};
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: start_timer <runs> <program>[|argument]...\n");
        return 2;
    }
    const int runs = _wtoi(argv[1]);
    std::vector<std::vector<double>> times(argc - 2);
    std::vector<int> windows(argc - 2, 0);
    for (int run = 0; run < runs; ++run) {
        for (int i = 2; i < argc; ++i) {
            const Start start = timeOneStart(argv[i]);
            times[i - 2].push_back(start.milliseconds);
            windows[i - 2] = std::max(windows[i - 2], start.windows);
        }
    }
    for (int i = 2; i < argc; ++i) {
        auto& t = times[i - 2];
        std::sort(t.begin(), t.end());
        std::wstring name = argv[i];
        name = name.substr(name.substr(0, name.find(L'|')).find_last_of(L"\\/") + 1);
        std::printf("%ls %.1f %.1f %.1f %d\n", name.c_str(), t[t.size() / 2], t.front(), t.back(), windows[i - 2]);
    }
    return 0;
}
