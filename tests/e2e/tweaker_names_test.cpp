// Configuration names holding "&" show as written in the configuration choice.
#include <algorithm>

#include "tweaker_fixture.h"

namespace e2e::tweaking {
namespace {

// In Windows control captions, "&" normally marks an access key and is hidden. These names must
// show it. The two are sorted because the order of the buttons is not fixed.
TEST_F(TweakerConfigs, NamesWithAnAmpersandShowAsWritten) {
    const std::string text = "proto udp\r\nremote 10.1.2.3 1194\r\nverb 3\r\n";
    writeBytes(config("R&D.ovpn"), text);
    writeBytes(config("Tom & Jerry.ovpn"), text);
    HWND window = start();
    ASSERT_NE(window, nullptr);
    HWND first = findControl(window, "RadioGroup_0");
    HWND second = findControl(window, "RadioGroup_1");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    std::vector<std::string> shown = {shownText(first), shownText(second)};
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"R&D", "Tom & Jerry"}));
    exitProgram(window);
}

}  // namespace
}  // namespace e2e::tweaking
