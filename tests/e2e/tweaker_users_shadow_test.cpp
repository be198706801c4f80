// A file of the configuration's name in the start folder that the tweaker did not write (a download
// folder often keeps a copy of a configuration) is the user's: Apply neither deletes nor replaces it.
#include "tweaker_fixture.h"

namespace e2e::tweaking {
namespace {

const std::string Config =
    "client\r\nproto udp\r\nremote 10.1.2.3 1194\r\nverb 3\r\n\r\ntun-mtu 1500\r\n<ca>\r\nCERT\r\n</ca>\r\n";
const std::string UsersCopy = "client\r\ndev tun\r\nproto udp\r\nremote 10.1.2.3 1194\r\n<ca>\r\nMY CERT\r\n</ca>\r\n";

TEST_F(TweakerConfigs, TheUsersOwnFileUnderTheShadowConfigsNameIsLeftAlone) {
    const std::string box = "The Protocol Tweak keeps a copy of your settings as " + (startDir() / "ZELVO-1.ovpn").string() +
                            ", but the file there is not one it made. Nothing was changed. Please move or rename that "
                            "file, or start the Protocol Tweak from another folder.";
    putNocturoInPlace(startDir());
    for (bool nocturo : {false, true}) {
        SCOPED_TRACE(nocturo ? "Nocturo on" : "Nocturo off");
        writeBytes(config("ZELVO-1.ovpn"), Config);
        writeBytes(startDir() / "ZELVO-1.ovpn", UsersCopy);
        HWND window = start();
        ASSERT_NE(window, nullptr);
        chooseAndApply(window, nocturo);
        EXPECT_EQ(answerNextBox(*program, IDOK), box);
        EXPECT_TRUE(program->noMessageBoxFor(300ms));
        EXPECT_EQ(readBytes(startDir() / "ZELVO-1.ovpn"), UsersCopy);
        EXPECT_EQ(readBytes(config("ZELVO-1.ovpn")), Config);
        EXPECT_TRUE(program->running()) << "the window stays open";
        exitProgram(window);
    }
}

// A ShadowConfig written before the tweaker marked its own (the bare standard layout) is still its
// own: Nocturo off deletes it.
TEST_F(TweakerConfigs, AShadowConfigFromBeforeTheMarkIsStillItsOwn) {
    const std::string older =
        "client\r\nfast-io\r\ndev tun\r\nproto tcp\r\n\r\nnobind\r\nremote 10.1.2.3 8008\r\nroute-method exe\r\n"
        "route-delay 2\r\nresolv-retry infinite\r\n\r\npersist-key\r\npersist-tun\r\n\r\n"
        "auth-user-pass zelvo-password.txt\r\nca zelvo-ca.crt\r\ntls-auth ta.key 1\r\n\r\ncomp-lzo\r\nverb 3\r\n\r\n";
    writeBytes(config("ZELVO-1.ovpn"), Config);
    writeBytes(startDir() / "ZELVO-1.ovpn", older);
    HWND window = start();
    ASSERT_NE(window, nullptr);
    chooseAndApply(window, false);
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
    EXPECT_FALSE(std::filesystem::exists(startDir() / "ZELVO-1.ovpn"));
    EXPECT_NE(readBytes(config("ZELVO-1.ovpn")), Config);
}

}  // namespace
}  // namespace e2e::tweaking
