// The switcher's Apply leaves a configuration that is not text byte for byte as it was, with a box
// naming it, and writes no file whose lines stay the same.
#include <gtest/gtest.h>

#include <algorithm>

#include "switcher_fixture.h"

namespace e2e {
namespace {

class SwitcherConfigBytes : public SwitcherRun {
protected:
    SwitcherConfigBytes() : SwitcherRun("Long = 11.2.3.4\r\n") {}

    // Starts the switcher on its one configuration, chooses the server and presses Apply.
    void applyLong() {
        program = std::make_unique<Program>(programPath("switcher.exe"), folder.path(), Caption);
        HWND window = program->waitForWindow(Caption);
        ASSERT_NE(window, nullptr) << "a box said: " << messageBoxText(program->waitForMessageBox(1s));
        HWND list = findControl(window, "ServerList");
        const std::vector<std::string> items = comboItems(list);
        const auto it = std::find(items.begin(), items.end(), "Long ");
        ASSERT_NE(it, items.end());
        chooseComboItem(list, static_cast<int>(it - items.begin()));
        ASSERT_TRUE(eventually([&] { return comboIndex(list) == static_cast<int>(it - items.begin()); }, 5s));
        click(findControl(window, "ApplyBtn"));
    }
};

TEST_F(SwitcherConfigBytes, AUnicodeConfigurationIsNamedAndLeftAsItWas) {
    // "remote 10.9.9.9 443" as Notepad saves "Unicode".
    std::string utf16 = "\xFF\xFE";
    for (char c : std::string("remote 10.9.9.9 443\r\n")) utf16 += std::string{c, '\0'};
    writeBytes(configDir() / "Only.ovpn", utf16);
    applyLong();
    EXPECT_EQ(answerNextBox(*program, IDOK),
              "The configuration Only.ovpn is not a plain text file (it may have been saved as Unicode), so it was left "
              "as it was. Please save it as ANSI text and try again.");
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
    EXPECT_EQ(readBytes(configDir() / "Only.ovpn"), utf16);
}

// A carriage return alone runs the lines into one, where no remote line can be found: named, and
// left as it was, rather than Apply closing as if it had been moved.
TEST_F(SwitcherConfigBytes, AConfigurationWithCarriageReturnLineEndsIsNamedAndLeftAsItWas) {
    const std::string crOnly = "client\rremote 10.9.9.9 443\rverb 3\r";
    writeBytes(configDir() / "Only.ovpn", crOnly);
    applyLong();
    EXPECT_EQ(answerNextBox(*program, IDOK),
              "The configuration Only.ovpn has line ends this tool cannot read (a line ends with a carriage return "
              "alone), so it was left as it was. Please save it with Windows line ends (for example with Notepad), "
              "then try again.");
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
    EXPECT_EQ(readBytes(configDir() / "Only.ovpn"), crOnly);
}

TEST_F(SwitcherConfigBytes, AConfigurationWhoseLinesStayIsNotWritten) {
    const std::string same = "client\nremote 11.2.3.4 443 tcp\n";
    writeBytes(configDir() / "Only.ovpn", same);
    applyLong();
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
    EXPECT_EQ(readBytes(configDir() / "Only.ovpn"), same) << "LF line ends show that nothing was written";
}

}  // namespace
}  // namespace e2e
