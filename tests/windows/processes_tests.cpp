#include "platform/win32/processes.h"

#include "tests/support/temp_folder.h"
#include "tests/windows/helpers.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

using testsupport::TempFolder;
using wintest::SleeperProcess;

class ProcessesTest : public ::testing::Test {
protected:
    // A copy of the sleeper whose name no other process has.
    std::string sleeperCopy(const std::string& stem) {
        const std::string path = folder_.file(stem + std::to_string(GetCurrentProcessId()) + ".exe");
        wintest::copySleeper(path);
        return path;
    }

    TempFolder folder_;
    platform::win32::Win32Processes processes_;
};

TEST_F(ProcessesTest, EndsProcessWhoseNameMatchesInAsciiCapitals) {
    struct Case {
        std::string stem;
        std::vector<std::string> misses;
        std::string hit;
    };
    const std::string id = std::to_string(GetCurrentProcessId());
    const Case cases[] = {
        {"ZelvoSleeper",
         {"ZelvoSleeper" + id, "ZelvoSleeper" + id + ".ex", "C:\\Tools\\ZelvoSleeper" + id + ".exe", "other.exe"},
         "zELVOsLEEPER" + id + ".EXE"},
        // Only a to z are capitalised: accented letters must match as they are.
        {"Z\xC3\xA9lvo", {"Z\xC3\x89LVO" + id + ".EXE"}, "Z\xC3\xA9LVO" + id + ".EXE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stem);
        const SleeperProcess sleeper(sleeperCopy(c.stem), 60000);
        for (const auto& miss : c.misses) {
            SCOPED_TRACE(miss);
            EXPECT_FALSE(processes_.endProcessesByName(miss));
            EXPECT_TRUE(sleeper.running());
        }
        EXPECT_TRUE(processes_.endProcessesByName(c.hit));
        EXPECT_EQ(sleeper.waitForExit(10000), 0) << "ended with exit code 0";
    }
}

TEST_F(ProcessesTest, EndsEveryProcessOfThatName) {
    const std::string path = sleeperCopy("ZelvoTwin");
    const SleeperProcess first(path, 60000);
    const SleeperProcess second(path, 60000);

    EXPECT_TRUE(processes_.endProcessesByName("ZelvoTwin" + std::to_string(GetCurrentProcessId()) + ".exe"));
    EXPECT_EQ(first.waitForExit(10000), 0);
    EXPECT_EQ(second.waitForExit(10000), 0);
}

// A program of the same file name in another folder is a stranger: only this very file's
// processes end, its path compared without case.
TEST_F(ProcessesTest, EndsOnlyTheProcessesOfThatVeryFile) {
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
    for (char& c : shouted) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    EXPECT_FALSE(processes_.endProcessesOfImage(folder_.file("ZelvoNoSuchImage.exe")));
    EXPECT_TRUE(processes_.endProcessesOfImage(shouted));
    EXPECT_EQ(first.waitForExit(10000), 0);
    EXPECT_EQ(second.waitForExit(10000), 0);
    EXPECT_TRUE(stranger.running());
}

TEST_F(ProcessesTest, NothingMatchingIsFalse) {
    EXPECT_FALSE(processes_.endProcessesByName("ZelvoNoSuchProgram" + std::to_string(GetCurrentProcessId()) + ".exe"));
}

}  // namespace
