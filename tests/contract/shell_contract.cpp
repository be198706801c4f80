// What every Shell and Processes implementation does, the fake as Windows.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/contract/worlds.h"

namespace {

using contract::MakeShellWorld;
using Program = contract::ShellWorld::Program;
using platform::ShowMode;

constexpr unsigned Long = 10000;  // for a program that ends: it never takes this long
constexpr unsigned Short = 300;   // for one that runs on

std::string FileName(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }

std::string SwappedCase(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        } else if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

TEST(ShellContract, AProgramThatDoesNotExistDoesNotStart) {
    const auto world = MakeShellWorld();
    for (const std::string name : {"missing.exe", "nowhere\\missing.exe"}) {
        SCOPED_TRACE(name);
        const std::string program = world->path(name);
        EXPECT_EQ(world->shell().start(program, "", ShowMode::Hidden), nullptr);
        EXPECT_FALSE(world->processes().endProcessesByName(FileName(program))) << "nothing of that name runs";
    }
}

// A program is started from the file the tool holds checked, and stays unmovable while it runs.
TEST(ShellContract, AHeldProgramStartsAndCannotBeMovedMeanwhile) {
    const auto world = MakeShellWorld();
    const std::string program = world->program(Program::Runs, "");
    auto held = world->files().hold(program);
    ASSERT_NE(held, nullptr);
    const auto runs = world->shell().start(held->path(), "", ShowMode::Hidden);
    ASSERT_NE(runs, nullptr);
    EXPECT_FALSE(world->files().rename(program, world->path("moved.exe")));
    runs->terminate();
    EXPECT_TRUE(runs->wait(Long));
    held.reset();
    EXPECT_TRUE(world->files().rename(program, world->path("moved.exe")));
}

TEST(ShellContract, WaitTellsWhetherTheProgramHasEnded) {
    const auto world = MakeShellWorld();
    const auto ends = world->shell().start(world->program(Program::Ends, ""), "", ShowMode::Hidden);
    ASSERT_NE(ends, nullptr);
    EXPECT_TRUE(ends->wait(Long));

    const auto runs = world->shell().start(world->program(Program::Runs, ""), "", ShowMode::Normal);
    ASSERT_NE(runs, nullptr);
    EXPECT_FALSE(runs->wait(Short));
    EXPECT_FALSE(runs->wait(0)) << "still running after a wait that gave up";
    runs->terminate();
    EXPECT_TRUE(runs->wait(0)) << "ended by the time terminate returns";
}

TEST(ShellContract, TheOutputFileHoldsWhatTheProgramWroteAndNothingEarlier) {
    struct Case {
        const char* title;
        std::optional<Program> program;  // none: the program file does not exist
        const char* outputName;
        std::optional<std::string> earlier;
        bool held;  // another program holds the earlier output open
        bool starts;
        std::optional<std::string> output;  // none: no output file afterwards
    };
    const Case cases[] = {
        {"a new file", Program::Says, "out.txt", std::nullopt, false, true, "said\r\n"},
        {"the earlier output is gone", Program::Says, "out.txt", "earlier output, longer than the new\r\n", false,
         true, "said\r\n"},
        {"a program that writes nothing empties it", Program::Ends, "out.txt", "earlier output\r\n", false, true, ""},
        {"in a folder that does not exist the program does not start", Program::Says, "nowhere\\out.txt",
         std::nullopt, false, false, std::nullopt},
        {"a program that does not exist leaves no output file", std::nullopt, "out.txt", "earlier output\r\n", false,
         false, std::nullopt},
        {"a file held open keeps the program from starting and keeps its bytes", Program::Says, "out.txt",
         "earlier output\r\n", true, false, "earlier output\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const auto world = MakeShellWorld();
        const std::string program = c.program ? world->program(*c.program, "") : world->path("missing.exe");
        const std::string output = world->path(c.outputName);
        if (c.earlier) {
            world->put(output, *c.earlier);
        }
        if (c.held) {
            world->holdOpen(output);
        }

        auto process = world->shell().start(program, "", ShowMode::Hidden, output);
        ASSERT_EQ(process != nullptr, c.starts);
        if (process) {
            ASSERT_TRUE(process->wait(Long));
            process.reset();
        } else {
            EXPECT_FALSE(world->processes().endProcessesByName(FileName(program)));
        }
        EXPECT_EQ(world->bytes(output), c.output);
    }
}

TEST(ShellContract, ThePathAndTheParametersReachTheProgramAsGiven) {
    struct Case {
        const char* folder;
        const char* parameters;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"", "", {}},
        {"with blank", "/all", {"/all"}},
        {"two  blanks", " /S", {"/S"}},
        {"with blank", "interface ip set dns name=\"Ethernet 2\" source=dhcp",
         {"interface", "ip", "set", "dns", "name=Ethernet 2", "source=dhcp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " | " + c.parameters);
        const auto world = MakeShellWorld();
        const std::string program = world->program(Program::Echoes, c.folder);
        const std::string output = world->path("echo.txt");
        auto process = world->shell().start(program, c.parameters, ShowMode::Hidden, output);
        ASSERT_NE(process, nullptr);
        ASSERT_TRUE(process->wait(Long));
        process.reset();
        std::string expected = program + "\r\n";
        for (const std::string& argument : c.arguments) {
            expected += argument + "\r\n";
        }
        EXPECT_EQ(world->bytes(output), expected);
    }
}

TEST(ShellContract, EndingByNameEndsTheRunningProgramsOfThatName) {
    struct Case {
        const char* title;
        Program program;
        std::function<std::string(const std::string& path)> name;
        bool ended;
    };
    const Case cases[] = {
        {"its file name", Program::Runs, FileName, true},
        {"in other letter case", Program::Runs, [](const std::string& path) { return SwappedCase(FileName(path)); },
         true},
        {"with its folder", Program::Runs, [](const std::string& path) { return path; }, false},
        {"in another folder", Program::Runs, [](const std::string& path) { return "C:\\Other\\" + FileName(path); },
         false},
        {"without its extension", Program::Runs,
         [](const std::string& path) {
             const std::string name = FileName(path);
             return name.substr(0, name.size() - 4);
         },
         false},
        {"another name", Program::Runs, [](const std::string& path) { return "other" + FileName(path); }, false},
        {"a program that has ended", Program::Ends, FileName, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const auto world = MakeShellWorld();
        const std::string program = world->program(c.program, "");
        auto process = world->shell().start(program, "", ShowMode::Hidden);
        ASSERT_NE(process, nullptr);
        if (c.program == Program::Ends) {
            ASSERT_TRUE(process->wait(Long));
        }

        EXPECT_EQ(world->processes().endProcessesByName(c.name(program)), c.ended);
        if (c.program == Program::Runs) {
            EXPECT_EQ(process->wait(c.ended ? Long : Short), c.ended);
            process->terminate();
        }
    }
}

}  // namespace
