// What every Shell and Processes implementation does, the fake as Windows.
#include <gtest/gtest.h>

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

TEST(ShellContract, AProgramThatDoesNotExistDoesNotStart) {
    const auto world = MakeShellWorld();
    // One name lies in the test folder and one in a subfolder that does not exist. Neither starts,
    // and no process of that path may be reported as ended.
    for (const std::string name : {"missing.exe", "nowhere\\missing.exe"}) {
        SCOPED_TRACE(name);
        const std::string program = world->path(name);
        EXPECT_EQ(world->shell().start(program, "", ShowMode::Hidden), nullptr);
        EXPECT_FALSE(world->processes().endProcessesOfImage(program)) << "nothing of that file runs";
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
    // The program is ended and waited for before the hold is released. The rename at the end
    // therefore shows that the file is free only once both are gone.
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
    // The program must still run after Short, and a wait of 0 then only checks, returning false at
    // once.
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
    // In the second case the earlier output is longer than "said\r\n", yet only the new line
    // remains, so the output file is emptied rather than written over in place.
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
        // Each case builds its own world, so an earlier output or a held file from one case never
        // reaches the next.
        const auto world = MakeShellWorld();
        const std::string program = c.program ? world->program(*c.program, "") : world->path("missing.exe");
        const std::string output = world->path(c.outputName);
        if (c.earlier) {
            world->put(output, *c.earlier);
        }
        if (c.held) {
            world->holdOpen(output);
        }

        // The fourth argument names the file that receives the program's standard output. Start
        // returns null when that file cannot be made, when it is held open, or when the program is
        // missing.
        auto process = world->shell().start(program, "", ShowMode::Hidden, output);
        ASSERT_EQ(process != nullptr, c.starts);
        if (process) {
            ASSERT_TRUE(process->wait(Long));
            process.reset();
        } else {
            // When start fails, no process of that program may be left behind: ending by image
            // must find none.
            EXPECT_FALSE(world->processes().endProcessesOfImage(program));
        }
        // bytes gives nullopt when there is no file, which tells the "no output file" cases apart
        // from an empty file.
        EXPECT_EQ(world->bytes(output), c.output);
    }
}

TEST(ShellContract, ThePathAndTheParametersReachTheProgramAsGiven) {
    struct Case {
        const char* folder;
        const char* parameters;
        std::vector<std::string> arguments;
    };
    // The folders put one and two blanks into the program's own path. The parameters are a single
    // string that the program sees split at blanks: the leading blank is dropped, and the quotes
    // group Ethernet 2 into one argument and then vanish.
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
        // Echoes writes its own path first, so the expected text starts with the full path exactly
        // as passed to start, followed by one CRLF-ended line per argument; with no arguments only
        // the path line remains.
        std::string expected = program + "\r\n";
        for (const std::string& argument : c.arguments) {
            expected += argument + "\r\n";
        }
        EXPECT_EQ(world->bytes(output), expected);
    }
}

}  // namespace
