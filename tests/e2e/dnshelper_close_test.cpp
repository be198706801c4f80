#include "dnshelper_fixture.h"

namespace e2e::dnshelper {
namespace {

const std::string Name = "\"Local Area Connection\"";
const std::vector<std::string> AllThree = {"interface ipv4 set dns " + Name + " dhcp",
                                           "interface set interface " + Name + " DISABLED",
                                           "interface set interface " + Name + " ENABLED"};

// The close box and Alt+F4 between the commands that switch the adapter off and on: the adapter
// must not stay off. The close takes effect once the last command has ended.
TEST_F(DnsHelper, ACloseDuringApplyTakesEffectAfterEveryCommand) {
    const std::vector<std::pair<const char*, std::pair<UINT, WPARAM>>> closes = {
        {"close box", {WM_CLOSE, 0}}, {"Alt+F4", {WM_SYSCOMMAND, SC_CLOSE}}};
    SetEnvironmentVariableW(L"ZELVO_NETSH_DELAY_MS", L"600");
    for (const auto& [title, message] : closes) {
        SCOPED_TRACE(title);
        std::filesystem::remove(netshLog());
        programs.clear();
        HWND window = start();
        ASSERT_NE(window, nullptr);
        apply(window, 6);
        // The second command (switching the adapter off) has just ended.
        ASSERT_TRUE(eventually([&] { return lines(netshLog()).size() >= 2; }, 10s));
        PostMessageW(window, message.first, message.second, 0);
        EXPECT_EQ(program().waitForExit(20s), 0u);
        EXPECT_EQ(lines(netshLog()), AllThree);
    }
}

TEST_F(DnsHelper, ASecondClickOnApplyMeanwhileStartsNoSecondRun) {
    SetEnvironmentVariableW(L"ZELVO_NETSH_DELAY_MS", L"500");
    HWND window = start();
    ASSERT_NE(window, nullptr);
    apply(window, 6);
    ASSERT_TRUE(eventually([&] { return lines(netshLog()).size() >= 1; }, 10s));
    click(findControl(window, "ApplyBtn"));
    EXPECT_EQ(answerNextBox(program(), IDOK), "Local Area Connection has had all ZELVO DNS entries removed.");
    EXPECT_EQ(program().waitForExit(), 0u);
    EXPECT_EQ(lines(netshLog()), AllThree);
}

}  // namespace
}  // namespace e2e::dnshelper
