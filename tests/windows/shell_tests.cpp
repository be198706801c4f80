#include "platform/win32/shell.h"

#include "platform/win32/processes.h"
#include "tests/support/temp_folder.h"
#include "tests/windows/helpers.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <string>

namespace {

using platform::win32::toWide;
using testsupport::TempFolder;

class ShellTest : public ::testing::Test {
protected:
    ShellTest() : current_(folder_.path()) {}

    ~ShellTest() override {
        // A sleeper left running would hold the folder.
        platform::win32::Win32Processes().endProcessesByName(sleeperName());
    }

    static std::string sleeperName() { return "ZelvoShellSleeper" + std::to_string(GetCurrentProcessId()) + ".exe"; }

    std::string sleeperCopy() {
        const std::string path = folder_.file(sleeperName());
        wintest::copySleeper(path);
        return path;
    }

    bool exists(const std::string& name) {
        return GetFileAttributesW(toWide(folder_.file(name)).c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    bool appears(const std::string& name, unsigned timeoutMs) {
        for (unsigned waited = 0; waited < timeoutMs; waited += 50) {
            if (exists(name)) {
                return true;
            }
            Sleep(50);
        }
        return exists(name);
    }

    TempFolder folder_;
    wintest::CurrentFolder current_;
    platform::win32::Win32Shell shell_;
};

TEST_F(ShellTest, RunAndWaitReturnsWhenTheProgramHasEnded) {
    EXPECT_TRUE(shell_.runAndWait(sleeperCopy(), "300 installed.txt"));
    EXPECT_TRUE(exists("installed.txt"));
}

TEST_F(ShellTest, RunAndWaitOfMissingProgramIsFalse) {
    EXPECT_FALSE(shell_.runAndWait(folder_.file("Uninstall.exe"), " /S"));
}

// A message-only window that counts the test messages it receives.
class CountingWindow {
public:
    CountingWindow() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &CountingWindow::procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"ZelvoCountingWindow";
        RegisterClassW(&windowClass);
        window_ = CreateWindowExW(0, L"ZelvoCountingWindow", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
        received_ = 0;
    }
    ~CountingWindow() { DestroyWindow(window_); }

    HWND handle() const { return window_; }
    int received() const { return received_; }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_APP) {
            ++received_;
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    HWND window_ = nullptr;
    static inline int received_ = 0;
};

TEST_F(ShellTest, RunAndWaitKeepsWindowMessagesFlowing) {
    CountingWindow window;
    ASSERT_NE(window.handle(), nullptr);
    ASSERT_TRUE(PostMessageW(window.handle(), WM_APP, 0, 0));

    EXPECT_TRUE(shell_.runAndWait(sleeperCopy(), "500 installed.txt"));
    EXPECT_EQ(window.received(), 1);
    EXPECT_TRUE(exists("installed.txt"));
}

TEST_F(ShellTest, RunAndWaitStopsWaitingWhenTheApplicationQuits) {
    PostQuitMessage(3);
    EXPECT_TRUE(shell_.runAndWait(sleeperCopy(), "3000 installed.txt"));
    EXPECT_FALSE(exists("installed.txt"));

    MSG message;
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit request is kept";
    EXPECT_EQ(message.wParam, 3u);
}

TEST_F(ShellTest, RunHiddenAndWaitRunsInTheCurrentFolder) {
    EXPECT_TRUE(shell_.runHiddenAndWait(sleeperCopy(), "100 ipconfig.txt", 10000));
    EXPECT_TRUE(exists("ipconfig.txt"));
}

TEST_F(ShellTest, RunHiddenAndWaitGivesUpAtTheTimeLimit) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(shell_.runHiddenAndWait(sleeperCopy(), "30000 late.txt", 300));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_FALSE(exists("late.txt"));
}

TEST_F(ShellTest, RunHiddenAndWaitOfMissingProgramIsFalse) {
    EXPECT_FALSE(shell_.runHiddenAndWait(folder_.file("cmd.exe"), "/c exit", 1000));
}

TEST_F(ShellTest, OpenStartsTheProgramInTheCurrentFolder) {
    shell_.open(sleeperCopy(), 0);
    EXPECT_TRUE(appears("sleeper.done", 10000));
}

}  // namespace
