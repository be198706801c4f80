/*
 * Tests Win32Shell::start and open with copies of the sleeper program in a temporary folder, which
 * is also the current folder. The marker files the sleeper leaves show whether a started program
 * ran and where. start returns a process object that can be waited on with a time limit,
 * terminated, and given a file for its output. The fixture's destructor ends any leftover sleeper
 * copy by its path.
 */
#include "platform/win32/shell.h"

#include "platform/win32/processes.h"
#include "tests/support/temp_folder.h"
#include "tests/windows/helpers.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using platform::win32::toWide;
using testsupport::TempFolder;

class ShellTest : public ::testing::Test {
protected:
    // current_ can use folder_ here only because folder_ is declared before it, and members are
    // built in declaration order.
    ShellTest() : current_(folder_.path()) {}

    // The body runs before the members are destroyed, so leftover sleepers end while the temporary
    // folder still exists.
    ~ShellTest() override {
        // A sleeper left running would hold the folder.
        platform::win32::Win32Processes().endProcessesOfImage(folder_.file(sleeperName()));
    }

    // The process id in the name limits endProcessesOfImage to this run's copies.
    static std::string sleeperName() { return "ZelvoShellSleeper" + std::to_string(GetCurrentProcessId()) + ".exe"; }

    std::string sleeperCopy() {
        const std::string path = folder_.file(sleeperName());
        wintest::copySleeper(path);
        return path;
    }

    bool exists(const std::string& name) {
        return GetFileAttributesW(toWide(folder_.file(name)).c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    // Polls every 50 ms up to the limit and then once more: 10000 ms allows 200 polls before the
    // last check.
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

TEST_F(ShellTest, StartedProgramRunsInTheCurrentFolderAndCanBeAwaited) {
    // The sleeper waits 300 ms, then writes installed.txt by a relative name, so the marker lands
    // in the current folder.
    auto process = shell_.start(sleeperCopy(), "300 installed.txt", platform::ShowMode::Hidden);
    ASSERT_NE(process, nullptr);
    EXPECT_TRUE(process->wait(10000));
    EXPECT_TRUE(exists("installed.txt"));
}

TEST_F(ShellTest, ProgramThatCannotBeStartedGivesNothing) {
    // No file exists at that path, so nothing can start.
    EXPECT_EQ(shell_.start(folder_.file("Uninstall.exe"), " /S", platform::ShowMode::Normal), nullptr);
}

TEST_F(ShellTest, WaitGivesUpAtTheTimeLimitAndTheProgramCanBeEnded) {
    auto process = shell_.start(sleeperCopy(), "30000 late.txt", platform::ShowMode::Hidden);
    ASSERT_NE(process, nullptr);
    const auto start = std::chrono::steady_clock::now();
    // A 300 ms wait on a 30-second sleep must return false.
    EXPECT_FALSE(process->wait(300));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    process->terminate();
    // After terminate, a zero wait reports the process ended; late.txt is missing because the
    // sleeper never got past its sleep.
    EXPECT_TRUE(process->wait(0));
    EXPECT_FALSE(exists("late.txt"));
}

TEST_F(ShellTest, OutputGoesIntoTheGivenFile) {
    // The last argument names the output file; "say" makes the sleeper print to its standard
    // output.
    auto process = shell_.start(sleeperCopy(), "0 quiet.txt say", platform::ShowMode::Hidden, folder_.file("out.txt"));
    ASSERT_NE(process, nullptr);
    ASSERT_TRUE(process->wait(10000));
    process.reset();
    std::ifstream output(folder_.file("out.txt"), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(output)), std::istreambuf_iterator<char>());
    // Text-mode stdout on Windows turns "\n" into "\r\n"; the binary read keeps those bytes as
    // written.
    EXPECT_EQ(text, "said\r\n");
}

TEST_F(ShellTest, BlanksInTheProgramPathStayInThePath) {
    CreateDirectoryW(toWide(folder_.file("with blank")).c_str(), nullptr);
    const std::string program = folder_.file("with blank\\" + sleeperName());
    wintest::copySleeper(program);
    // Unlike the earlier calls, the arguments start with a blank. The blank in "with blank" must
    // not split the program path.
    auto process = shell_.start(program, " 0 spaced.txt", platform::ShowMode::Hidden);
    ASSERT_NE(process, nullptr);
    EXPECT_TRUE(process->wait(10000));
    EXPECT_TRUE(exists("spaced.txt"));
}

TEST_F(ShellTest, OpenStartsTheProgramInTheCurrentFolder) {
    // open returns nothing to wait on, so the test polls for the sleeper's default marker file.
    shell_.open(sleeperCopy(), 0);
    EXPECT_TRUE(appears("sleeper.done", 10000));
}

}  // namespace
