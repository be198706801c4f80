/*
 * Tests Win32Processes::endProcessesOfImage with sleeper copies that each run for a minute: two
 * from one file, and one from a file of the same name in a subfolder.
 */
#include "platform/win32/processes.h"

#include "tests/support/temp_folder.h"
#include "tests/windows/helpers.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

using testsupport::TempFolder;
using wintest::SleeperProcess;

class ProcessesTest : public ::testing::Test {
protected:
    TempFolder folder_;
    platform::win32::Win32Processes processes_;
};

// A program of the same file name in another folder is a stranger: only this very file's
// processes end, its path compared without case.
TEST_F(ProcessesTest, EndsOnlyTheProcessesOfThatVeryFile) {
    // The process id in the name keeps test runs that overlap from ending each other's sleepers.
    const std::string name = "ZelvoImage" + std::to_string(GetCurrentProcessId()) + ".exe";
    const std::string path = folder_.file(name);
    const std::string strangerPath = folder_.file("other\\" + name);
    CreateDirectoryA(folder_.file("other").c_str(), nullptr);
    wintest::copySleeper(path);
    wintest::copySleeper(strangerPath);
    const SleeperProcess stranger(strangerPath, 60000);
    const SleeperProcess first(path, 60000);
    const SleeperProcess second(path, 60000);

    std::string shouted = path;
    // Upper-cases the ASCII letters of the path, so the match must ignore case to find the
    // processes.
    for (char& c : shouted) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    // A file with no running process gives false.
    EXPECT_FALSE(processes_.endProcessesOfImage(folder_.file("ZelvoNoSuchImage.exe")));
    EXPECT_TRUE(processes_.endProcessesOfImage(shouted));
    EXPECT_EQ(first.waitForExit(10000), 0);
    EXPECT_EQ(second.waitForExit(10000), 0);
    // The copy in the subfolder has the same file name but another path.
    EXPECT_TRUE(stranger.running());
}

}  // namespace
