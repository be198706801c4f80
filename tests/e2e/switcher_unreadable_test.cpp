// A configuration another program holds open without sharing: the switcher names it in a box and
// leaves the configuration page as it was; once it is free, Next builds the server page once.
#include "switcher_fixture.h"

namespace e2e {
namespace {

using SwitcherUnreadable = SwitcherRun;

TEST_F(SwitcherUnreadable, ALockedConfigurationIsNamedAndThePageIsNotHalfBuilt) {
    // Three remote lines before the locked file: built before it, they would grow the page.
    writeBytes(config("Home.ovpn"), "client\r\nremote 192.0.2.10 1194\r\nremote 192.0.2.10 443\r\nremote 192.0.2.10 80\r\n");
    writeBytes(config("Work.ovpn"), "client\r\nremote 192.0.2.5 1194\r\n");
    HWND window = start();
    ASSERT_NE(window, nullptr);
    click(findControl(window, "CheckBox1"));
    ASSERT_TRUE(eventually([&] { return isChecked(findControl(window, "CheckBox1")); }, 5s));

    HeldFile lock(config("Work.ovpn"), 0);
    ASSERT_TRUE(lock.held());
    click(findControl(window, "NextBtn"));
    const std::string box = answerNextBox(*program, IDOK);
    EXPECT_EQ(box.rfind(config("Work.ovpn").string() +
                            " could not be read: another program is using it. Please close that program, then try "
                            "again. (I/O error 32: ",
                        0),
              0u)
        << box;
    lock.release();
    EXPECT_TRUE(isVisible(findControl(window, "NextBtn")));
    EXPECT_FALSE(isVisible(findControl(window, "ApplyBtn")));
    EXPECT_EQ(findControl(window, "ServerLabel0"), nullptr) << "a pair was built before the locked file";
    RECT client = clientRectOf(window);
    EXPECT_EQ(client.bottom - client.top, 294);

    click(findControl(window, "NextBtn"));
    ASSERT_TRUE(eventually([&] { return isVisible(findControl(window, "ApplyBtn")); }, 5s));
    EXPECT_TRUE(program->noMessageBoxFor(300ms));
    EXPECT_EQ(text(window, "ServerLabel6"), "Work");
    EXPECT_EQ(findControl(window, "ServerLabel8"), nullptr);
    client = clientRectOf(window);
    EXPECT_EQ(client.bottom - client.top, 294 + 2 * 35) << "four pairs: two beyond the designed window";
    EXPECT_EQ(placeOf(findControl(window, "ExitBtn")).top, 261 + 2 * 35);
    click(findControl(window, "ExitBtn"));
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
    EXPECT_EQ(readBytes(config("Work.ovpn")), "client\r\nremote 192.0.2.5 1194\r\n");
}

}  // namespace
}  // namespace e2e
