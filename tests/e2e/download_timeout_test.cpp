// A mirror that accepts the request and then says nothing holds a start-up download no longer
// than the 30-second idle time-out.
#include "switcher_fixture.h"

namespace e2e {
namespace {

using SwitcherSilentMirror = SwitcherRun;

TEST_F(SwitcherSilentMirror, TheWindowComesAfterTheIdleTimeOutWithNoServer) {
    writeBytes(config("Home.ovpn"), "client\r\nremote 192.0.2.10 1194\r\n");
    mirror->staySilent();
    const auto started = std::chrono::steady_clock::now();
    HWND window = start(30s + patient(30s));
    ASSERT_NE(window, nullptr);
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_GE(waited, 25s) << "gave up before the 30 s time-out";
    // Beyond the time-out, the start-up's own time.
    EXPECT_LE(waited, 30s + patient(10s)) << "waited well beyond the 30 s time-out";
    expectNoServerThenExit(window);
}

}  // namespace
}  // namespace e2e
