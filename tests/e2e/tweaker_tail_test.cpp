// What the user keeps after the verb line, and the box of a folder without configurations.
#include "tweaker_fixture.h"

namespace e2e::tweaking {
namespace {

// A configuration whose verb line is followed by a blank line, tun-mtu 1500, and then lines the
// tweaker has no setting for, all with CRLF ends.
TEST_F(TweakerConfigs, TheUsersOwnLinesAfterVerbSurviveApply) {
    writeBytes(config("ZELVO-1.ovpn"), "proto udp\r\nremote 10.1.2.3 1194\r\nverb 3\r\n\r\ntun-mtu 1500\r\ntun-ipv6\r\n"
                                       "tun-mtu-extra 32\r\n# mine\r\n");
    HWND window = start();
    ASSERT_NE(window, nullptr);
    chooseAndApply(window, false);
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
    // Apply switches proto and port to tcp 443 and puts GoogleBlock where the blank line and
    // tun-mtu 1500 were. tun-ipv6, tun-mtu-extra 32 (which shares the tun-mtu prefix) and the
    // comment follow unchanged.
    EXPECT_EQ(readBytes(config("ZELVO-1.ovpn")),
              "proto tcp\r\nremote 10.1.2.3 443\r\nverb 3\r\n" + GoogleBlock + "tun-ipv6\r\ntun-mtu-extra 32\r\n# mine\r\n");
}

TEST_F(TweakerConfigs, NoConfigurationSaysHowToGetOne) {
    // A file without the .ovpn suffix is no configuration. startProgram is used instead of start
    // because only a box is expected, not a window.
    writeBytes(config("notes.txt"), "");
    startProgram(startDir());
    EXPECT_EQ(answerNextBox(*program, IDOK), "No OpenVPN configuration was found on your PC. Please set one up with "
                                             "the ZELVO OpenVPN Installer first.");
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
}

}  // namespace
}  // namespace e2e::tweaking
