// Ending the processes of one executable file, and what an ended program returned.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/contract/worlds.h"

namespace {

using contract::MakeShellWorld;
using Program = contract::ShellWorld::Program;
using platform::ShowMode;

constexpr unsigned Long = 10000;  // for a program that ends: it never takes this long
constexpr unsigned Short = 300;   // for one that runs on

// Upper-cases ASCII letters only, byte by byte; any other byte is left as it was. The test uses
// this to show that the image path is compared without regard to case.
std::string Shouted(std::string text) {
    for (char& c : text) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return text;
}

TEST(ProcessesContract, EndingByImageEndsEveryProgramOfThatFileAndNoOther) {
    const auto world = MakeShellWorld();
    const std::string mine = world->program(Program::Runs, "");
    const std::string other = world->program(Program::Runs, "other");
    auto first = world->shell().start(mine, "", ShowMode::Hidden);
    auto second = world->shell().start(mine, "", ShowMode::Hidden);
    auto stranger = world->shell().start(other, "", ShowMode::Hidden);
    ASSERT_TRUE(first && second && stranger);

    // No process runs from that file, so the call reports false. The true that follows shows that
    // the result tells whether any process was ended.
    EXPECT_FALSE(world->processes().endProcessesOfImage(world->path("nothing.exe")));
    EXPECT_TRUE(world->processes().endProcessesOfImage(Shouted(mine))) << "the path's letters compare without case";
    EXPECT_TRUE(first->wait(Long));
    EXPECT_TRUE(second->wait(Long));
    // A program ended by image must still report 0, unlike one ended with terminate, which the
    // next test shows reports a nonzero code.
    EXPECT_EQ(first->exitCode(), 0u);
    // The stranger runs from a different file, so it must outlast Short untouched; it is then
    // terminated by hand.
    EXPECT_FALSE(stranger->wait(Short));
    stranger->terminate();
}

TEST(ProcessesContract, AnEndedProgramTellsWhatItReturned) {
    const auto world = MakeShellWorld();
    auto ends = world->shell().start(world->program(Program::Ends, ""), "", ShowMode::Hidden);
    auto runs = world->shell().start(world->program(Program::Runs, ""), "", ShowMode::Hidden);
    ASSERT_TRUE(ends && runs);
    ASSERT_TRUE(ends->wait(Long));
    EXPECT_EQ(ends->exitCode(), 0u);
    // The program is ended from outside, and wait must see it gone before exitCode is read.
    runs->terminate();
    ASSERT_TRUE(runs->wait(Long));
    EXPECT_NE(runs->exitCode(), 0u) << "a program ended from outside did not succeed";
}

}  // namespace
