#pragma once
// The decisions that depend on whether this program is the 32-bit release or the 64-bit build,
// kept free of <windows.h> so that both widths can be checked on any machine.
#include <optional>

#include "platform/registry.h"

namespace platform::win32 {

enum class BuildWidth { Bits32, Bits64 };

inline constexpr BuildWidth ThisBuild = sizeof(void*) == 8 ? BuildWidth::Bits64 : BuildWidth::Bits32;

// Which view flag a registry open carries (KEY_WOW64_64KEY, KEY_WOW64_32KEY, or none).
enum class ViewFlag { None, Key64, Key32 };

// The 64-bit build opens the default view as the 32-bit release sees it, so both behave alike.
constexpr ViewFlag viewFlagFor(RegistryView view, BuildWidth width) {
    if (view == RegistryView::Wide64) {
        return ViewFlag::Key64;
    }
    return width == BuildWidth::Bits64 ? ViewFlag::Key32 : ViewFlag::None;
}

// A 64-bit program runs only on 64-bit Windows. A 32-bit one asks IsWow64Process: nullopt when the
// system lacks the function or the call failed, which means 32-bit Windows.
constexpr bool isWow64For(BuildWidth width, std::optional<bool> isWow64ProcessAnswer) {
    return width == BuildWidth::Bits64 || isWow64ProcessAnswer.value_or(false);
}

}  // namespace platform::win32
