#include "dnshelper_fixture.h"

namespace e2e::dnshelper {
namespace {

// A netsh that fails is reported as a failure, never as the action's success; the adapter is
// not switched off when its DNS servers could not be set.
TEST_F(DnsHelper, AFailingNetshIsReportedAsAFailure) {
    SetEnvironmentVariableW(L"ZELVO_NETSH_EXIT", L"1");
    HWND window = start();
    ASSERT_NE(window, nullptr);
    apply(window, 1);
    EXPECT_EQ(answerNextBox(program(), IDOK),
              "The DNS servers of Local Area Connection were not changed: netsh ended with exit code 1.");
    EXPECT_EQ(program().waitForExit(), 0u);
    EXPECT_EQ(lines(netshLog()), std::vector<std::string>{"interface ipv4 set dns \"Local Area Connection\" static 8.8.8.8"});
}

}  // namespace
}  // namespace e2e::dnshelper
