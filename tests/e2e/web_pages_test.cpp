// Every tool runs elevated: a web page it opens is opened by the shell of the user's desktop, so
// the browser never runs with the tool's rights.
#include "tweaker_fixture.h"

namespace e2e::tweaking {
namespace {

const std::string HttpCommandKey = "SOFTWARE\\Classes\\http\\shell\\open\\command";

// The http class's command as it was before the test.
struct RestoreHttpCommand {
    std::optional<std::string> value = registryString(true, HttpCommandKey, "");
    ~RestoreHttpCommand() {
        if (value) setRegistryString(true, HttpCommandKey, "", *value);
        else RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, widen(HttpCommandKey).c_str(), nullptr);
        SetEnvironmentVariableW(L"ZELVO_STARTED_BY", nullptr);
    }
};

// The browser stand-in records the address and the environment it was started from: the tool
// inherits ZELVO_STARTED_BY from the test, the desktop's shell has none, so a browser the tool
// starts itself records the variable's value and one the desktop starts records its bare name.
TEST_F(TweakerConfigs, TheHelpPictureOpensItsPageThroughTheUsersDesktop) {
    const RestoreHttpCommand restore;
    const std::filesystem::path log = folder.path() / "opened.log";
    setRegistryString(true, HttpCommandKey, "",
                      "C:\\windows\\system32\\cmd.exe /c echo %1 [%ZELVO_STARTED_BY%]>>\"" + log.string() + "\"");
    SetEnvironmentVariableW(L"ZELVO_STARTED_BY", L"the elevated tool");
    writeBytes(config("ZELVO-1.ovpn"), "client\r\nproto udp\r\nremote 10.1.2.3 1194\r\nverb 3\r\n");
    HWND window = start();
    ASSERT_NE(window, nullptr);
    click(findControl(window, "BigQmark"));
    EXPECT_TRUE(eventually([&] { return std::filesystem::exists(log) && !readBytes(log).empty(); }, 20s));
    const std::string opened = std::filesystem::exists(log) ? readBytes(log) : std::string();
    EXPECT_NE(opened.find("/tickets/"), std::string::npos) << opened;
    EXPECT_EQ(opened.find("the elevated tool"), std::string::npos) << "started by the tool itself: " << opened;
    exitProgram(window);
}

}  // namespace
}  // namespace e2e::tweaking
