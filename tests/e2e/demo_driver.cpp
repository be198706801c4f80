// Plays the demo without a person: starts the launcher in the current folder, allows its download,
// opens the first tool from its buttons (allowing that tool's download too) and saves a screenshot
// of each window it shows.
#include <cstdio>
#include <cstdlib>

#include "harness.h"

using namespace e2e;

namespace {

void shot(HWND window, const char* name) {
    const char* folder = std::getenv("ZELVO_SCREENSHOTS");
    if (!window || !folder) return;
    const auto file = std::filesystem::path(folder) / name;
    std::printf("%s %s\n", saveScreenshot(window, file) ? "saved" : "could not save", file.string().c_str());
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: demo_driver <launcher.exe>\n");
        return 2;
    }
    Program launcher(argv[1], std::filesystem::current_path(), "Vantigo");
    if (HWND box = launcher.waitForMessageBox(30s)) {
        std::printf("launcher asks: %s\n", messageBoxText(box).c_str());
        shot(box, "1-launcher-question.png");
        answer(box, IDYES);
    }
    HWND window = launcher.waitForMainWindow(60s);
    if (!window) {
        std::fprintf(stderr, "the launcher showed no window\n");
        return 1;
    }
    std::printf("launcher window: %s\n", windowText(window).c_str());
    shot(window, "2-launcher.png");

    HWND first = findControl(window, "ToolButton0");
    if (first) {
        std::printf("clicking: %s\n", windowText(first).c_str());
        click(first);
        HWND tool = nullptr;
        eventually([&] { return (tool = GetForegroundWindow()) != window && tool != nullptr; }, 20s);
        // A tool that asks before it fetches its own files (the installer) is allowed to.
        if (tool && className(tool) == "#32770") {
            std::printf("tool asks: %s\n", messageBoxText(tool).c_str());
            shot(tool, "3-tool-question.png");
            answer(tool, IDYES, "ZELVO OpenVPN Installer");
            eventually([&] { return (tool = GetForegroundWindow()) != window && tool != nullptr && className(tool) != "#32770"; }, 60s);
        }
        Sleep(1500);
        tool = GetForegroundWindow();
        if (tool && tool != window) {
            std::printf("tool window: %s\n", windowText(tool).c_str());
            shot(tool, "3-tool.png");
            PostMessageW(tool, WM_CLOSE, 0, 0);
        }
    }
    click(findControl(window, "ExitBtn"));
    const auto code = launcher.waitForExit(20s);
    std::printf("launcher ended: %s\n", code ? "yes" : "no");
    return code ? 0 : 1;
}
