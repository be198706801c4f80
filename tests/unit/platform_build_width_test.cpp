// The width-dependent decisions of the Win32 services, for both widths.
#include <gtest/gtest.h>

#include "platform/win32/build_width.h"

namespace {

using platform::RegistryView;
using platform::win32::BuildWidth;
using platform::win32::ViewFlag;

TEST(BuildWidth, RegistryViewFlags) {
    struct Case {
        const char* name;
        RegistryView view;
        BuildWidth width;
        ViewFlag flag;
    };
    const Case cases[] = {
        {"64-bit view, 32-bit release", RegistryView::Wide64, BuildWidth::Bits32, ViewFlag::Key64},
        {"default view, 32-bit release: its own", RegistryView::Default, BuildWidth::Bits32, ViewFlag::None},
        {"64-bit view, 64-bit build", RegistryView::Wide64, BuildWidth::Bits64, ViewFlag::Key64},
        {"default view, 64-bit build: the release's", RegistryView::Default, BuildWidth::Bits64, ViewFlag::Key32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::win32::viewFlagFor(c.view, c.width), c.flag);
    }
}

TEST(BuildWidth, IsWow64) {
    struct Case {
        const char* name;
        BuildWidth width;
        std::optional<bool> isWow64Process;
        bool wow64;
    };
    const Case cases[] = {
        {"64-bit build: 64-bit Windows whatever it is asked", BuildWidth::Bits64, std::nullopt, true},
        {"32-bit release under WOW64", BuildWidth::Bits32, true, true},
        {"32-bit release on 32-bit Windows", BuildWidth::Bits32, false, false},
        {"32-bit release, no IsWow64Process or a failed call", BuildWidth::Bits32, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::win32::isWow64For(c.width, c.isWow64Process), c.wow64);
    }
}

}  // namespace
