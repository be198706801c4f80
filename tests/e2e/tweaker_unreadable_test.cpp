// Configurations the tweaker cannot read or take for text: named in a box, left as they were, and
// no page half-built; folders named like configurations are none.
#include "tweaker_fixture.h"

namespace e2e::tweaking {
namespace {

const std::string Config = "client\r\nproto udp\r\nremote 10.1.2.3 1194\r\nverb 3\r\n\r\ntun-mtu 1500\r\n";

// Notepad's "Unicode": UTF-16 with its byte-order mark.
std::string Utf16(const std::string& ascii) {
    std::string bytes = "\xFF\xFE";
    for (char c : ascii) bytes += std::string{c, '\0'};
    return bytes;
}

const std::string Unicode = Utf16("proto udp\r\nremote 10.1.2.3 1194\r\nverb 3\r\n");

const std::string NotText = "The configuration ZELVO-1.ovpn is not a plain text file (it may have been saved as "
                            "Unicode), so it was left as it was. Please save it as ANSI text and try again.";

TEST_F(TweakerConfigs, AUnicodeConfigurationIsNamedAndLeftByteForByte) {
    writeBytes(config("ZELVO-1.ovpn"), Unicode);
    startProgram(startDir());
    EXPECT_EQ(answerNextBox(*program, IDOK), NotText);
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
    EXPECT_EQ(readBytes(config("ZELVO-1.ovpn")), Unicode);
}

TEST_F(TweakerConfigs, AConfigurationLockedByAnotherProgramIsNamed) {
    writeBytes(config("ZELVO-1.ovpn"), Config);
    HeldFile held(config("ZELVO-1.ovpn"), 0);
    ASSERT_TRUE(held.held());
    startProgram(startDir());
    // The system's own words follow the number.
    const std::string box = answerNextBox(*program, IDOK);
    EXPECT_EQ(box.rfind(config("ZELVO-1.ovpn").string() +
                            " could not be read: another program is using it. Please close that program, then try "
                            "again. (I/O error 32: ",
                        0),
              0u)
        << box;
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
    held.release();
    EXPECT_EQ(readBytes(config("ZELVO-1.ovpn")), Config);
}

// Line ends of a carriage return alone run every line into one: the box says so, not that the
// lines are missing, and the file stays as it was.
TEST_F(TweakerConfigs, AConfigurationWithCarriageReturnLineEndsIsNamedForThem) {
    const std::string crOnly = "client\rproto udp\rremote 10.1.2.3 1194\rverb 3\r";
    writeBytes(config("ZELVO-1.ovpn"), crOnly);
    startProgram(startDir());
    EXPECT_EQ(answerNextBox(*program, IDOK),
              "The configuration ZELVO-1.ovpn has line ends this tool cannot read (a line ends with a carriage return "
              "alone), so it was left as it was. Please save it with Windows line ends (for example with Notepad), "
              "then try again.");
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
    EXPECT_EQ(readBytes(config("ZELVO-1.ovpn")), crOnly);
}

// Chosen on the choice page, an unreadable configuration leaves the choice page as it was.
TEST_F(TweakerConfigs, NextOnAnUnreadableConfigurationStaysOnTheChoicePage) {
    writeBytes(config("ZELVO-1.ovpn"), Unicode);
    writeBytes(config("ZELVO-2.ovpn"), Config);
    HWND window = start();
    ASSERT_NE(window, nullptr);
    chooseItem(window, "RadioGroup", 0);
    click(findControl(window, "NextBtn"));
    EXPECT_EQ(answerNextBox(*program, IDOK), NotText);
    EXPECT_TRUE(isVisible(findControl(window, "NextBtn")));
    EXPECT_TRUE(isVisible(findControl(window, "RadioGroup")));
    EXPECT_FALSE(isVisible(findControl(window, "ApplyBtn")));
    EXPECT_FALSE(isVisible(findControl(window, "MTUChoice")));
    exitProgram(window);
    EXPECT_EQ(readBytes(config("ZELVO-1.ovpn")), Unicode);
}

TEST_F(TweakerConfigs, AFolderNamedLikeAConfigurationIsNotOffered) {
    std::filesystem::create_directories(config("x.ovpn"));
    writeBytes(config("ZELVO-1.ovpn"), Config);
    HWND window = start();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(program->noMessageBoxFor(300ms));
    EXPECT_TRUE(isVisible(findControl(window, "ApplyBtn"))) << "one configuration: the settings page at once";
    EXPECT_EQ(windowText(findControl(window, "MTUChoice")), "1500");
    exitProgram(window);
}

}  // namespace
}  // namespace e2e::tweaking
