// The hints show as the user meets them: with the pointer resting on a help mark.
#include "tweaker_fixture.h"

#include <commctrl.h>

namespace e2e::tweaking {
namespace {

// The tooltip window the window owns, shown or not; nullptr while it has none.
HWND tooltipOf(HWND window) {
    struct Search {
        HWND owner;
        HWND found;
    } search{window, nullptr};
    DWORD pid = 0;
    const DWORD thread = GetWindowThreadProcessId(window, &pid);
    EnumThreadWindows(
        thread,
        [](HWND candidate, LPARAM param) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(param);
            wchar_t name[64] = {};
            GetClassNameW(candidate, name, 64);
            if (std::wstring(name) != L"tooltips_class32" || GetWindow(candidate, GW_OWNER) != s.owner) return TRUE;
            s.found = candidate;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

TEST_F(TweakerConfigs, AHelpMarksHintShowsWhenThePointerRestsOnIt) {
    writeBytes(config("ZELVO-1.ovpn"), "proto udp\r\nremote 10.1.2.3 1194\r\nverb 3\r\n");
    // Away from where the window comes, so that its first pointer event is the move below.
    SetCursorPos(0, 0);
    HWND window = start();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(tooltipOf(window), nullptr) << "the tooltip window is made when the pointer first comes, not at the start";

    const RECT mark = windowRectOf(findControl(window, "BigQmark"));
    SetCursorPos((mark.left + mark.right) / 2, (mark.top + mark.bottom) / 2);
    HWND tooltip = nullptr;
    EXPECT_TRUE(eventually([&] {
        tooltip = tooltipOf(window);
        return tooltip != nullptr && IsWindowVisible(tooltip);
    })) << "no hint showed for the pointer resting on the help mark";
    // Every hinted picture has its hint: the help mark and the four small marks.
    ASSERT_NE(tooltip, nullptr);
    EXPECT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), 5);

    SetCursorPos(0, 0);
    exitProgram(window);
}

}  // namespace
}  // namespace e2e::tweaking
