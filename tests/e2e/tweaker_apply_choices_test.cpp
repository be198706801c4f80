// Apply does all it was asked, or says what it could not and changes nothing.
#include "tweaker_fixture.h"

namespace e2e::tweaking {
namespace {

// Proto becomes tcp and the remote port 443, and the DNS and MTU block goes right after the verb
// line wherever that line is. In both cases the BOM and the order of the other lines are kept.
TEST_F(TweakerConfigs, EveryChoiceReachesTheFile) {
    const struct {
        const char* name;
        std::string before;
        std::string after;
    } cases[] = {
        {"a UTF-8 byte-order mark before proto", "\xEF\xBB\xBFproto udp\r\nremote 10.1.2.3 1194\r\nverb 3\r\n",
         "\xEF\xBB\xBFproto tcp\r\nremote 10.1.2.3 443\r\nverb 3\r\n" + GoogleBlock},
        {"verb as the first line", "verb 3\r\nproto udp\r\nremote 10.1.2.3 1194\r\n",
         "verb 3\r\n" + GoogleBlock + "proto tcp\r\nremote 10.1.2.3 443\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same file and starts a new program.
        writeBytes(config("ZELVO-1.ovpn"), c.before);
        HWND window = start();
        ASSERT_NE(window, nullptr);
        chooseAndApply(window, false);
        EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
        EXPECT_EQ(readBytes(config("ZELVO-1.ovpn")), c.after);
    }
}

// A name near the 255 characters Windows allows leaves no room to add to it for the rewrite's
// temporary file: the rewrite still goes through.
TEST_F(TweakerConfigs, AConfigurationWithALongNameIsRewritten) {
    // 245 + 5 gives a 250-character name, close to the 255 limit.
    const std::string name = std::string(245, 'Z') + ".ovpn";
    writeBytes(config(name), "proto udp\r\nremote 10.1.2.3 1194\r\nverb 3\r\n");
    HWND window = start();
    ASSERT_NE(window, nullptr);
    chooseAndApply(window, false);
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
    EXPECT_EQ(readBytes(config(name)), "proto tcp\r\nremote 10.1.2.3 443\r\nverb 3\r\n" + GoogleBlock);
    // Only the configuration remains, so the temporary file made for the rewrite is gone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(configDir()), std::filesystem::directory_iterator()), 1)
        << "no temporary file left";
}

// Each missing line is named with what needs it. For an empty file all three are listed, joined by
// commas and "and".
TEST_F(TweakerConfigs, AChoiceWithoutItsLineIsNamedAndNothingIsWritten) {
    const struct {
        const char* name;
        std::string before;
        std::string missing;
    } cases[] = {
        {"no verb line", "proto udp\r\nremote 10.1.2.3 1194\r\n", "no verb line (the DNS and MTU settings follow it)"},
        {"an empty file", "",
         "no proto line (for the protocol), no remote line (for the port) and no verb line (the DNS and MTU "
         "settings follow it)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(config("ZELVO-1.ovpn"), c.before);
        HWND window = start();
        ASSERT_NE(window, nullptr);
        chooseAndApply(window, false);
        EXPECT_EQ(answerNextBox(*program, IDOK), "The settings were not applied: the configuration ZELVO-1.ovpn has " +
                                                     c.missing +
                                                     ". Nothing was changed. Please add the missing line, or choose "
                                                     "another configuration.");
        // The refusal leaves the file byte for byte.
        EXPECT_EQ(readBytes(config("ZELVO-1.ovpn")), c.before);
        exitProgram(window);
    }
}

// The tun-ipv6 line comes first and also starts with "tun-", yet the field must show the tun-mtu
// value.
TEST_F(TweakerConfigs, TheMtuShownIsTheTunMtuLines) {
    writeBytes(config("ZELVO-1.ovpn"), "proto udp\r\nremote 10.1.2.3 1194\r\ntun-ipv6\r\ntun-mtu 1400\r\nverb 3\r\n");
    HWND window = start();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(windowText(findControl(window, "MTUChoice")), "1400");
    exitProgram(window);
}

}  // namespace
}  // namespace e2e::tweaking
