#include "dnshelper_fixture.h"

namespace e2e::dnshelper {
namespace {

// Another program that happens to carry the tool's file name, in another folder, started before
// the tool: closing the tool leaves it running.
TEST_F(DnsHelper, ClosingEndsNoOtherProgramOfTheSameFileName) {
    const std::filesystem::path stranger = folder.path() / "other" / "dnshelper.exe";
    std::filesystem::create_directories(stranger.parent_path());
    // The netsh stand-in under that name runs as long as it is told to.
    std::filesystem::copy_file(programFolder().parent_path() / "standins" / "netsh.exe", stranger);
    SetEnvironmentVariableW(L"ZELVO_DNSHELPER_DELAY_MS", L"30000");
    Program other(stranger, folder.path(), "stranger");
    SetEnvironmentVariableW(L"ZELVO_DNSHELPER_DELAY_MS", nullptr);
    ASSERT_TRUE(other.running());

    HWND window = start();
    ASSERT_NE(window, nullptr);
    click(findControl(window, "ExitBtn"));
    EXPECT_EQ(program().waitForExit(10s), 0u);
    EXPECT_TRUE(other.running()) << "the other program of the same file name was ended";
}

}  // namespace
}  // namespace e2e::dnshelper
