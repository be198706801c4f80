/*
 * Gives windows names that other processes can read: the name is added as a global atom, and the
 * atom is stored in the window's "Name" property. Each setWindowName must be matched by
 * releaseWindowName before the window goes, or the atom's reference stays. windowName reads the
 * atom's text back, and findWindowByName checks the root, then its descendants.
 */
#include "ui/win32/window_names.h"

#include "platform/win32/text.h"

namespace ui::win32 {

namespace {

constexpr const wchar_t* Property = L"Name";

struct Search {
    std::string name;
    HWND found = nullptr;
};

// Returning FALSE stops the enumeration at the first match.
BOOL CALLBACK matchName(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    if (windowName(window) != search->name) return TRUE;
    search->found = window;
    return FALSE;
}

}  // namespace

void setWindowName(HWND window, const std::string& name) {
    if (name.empty()) return;
    // An empty name sets nothing. If the property cannot be set, the atom is deleted at once so
    // that no reference is left behind.
    const ATOM atom = GlobalAddAtomW(platform::win32::toWide(name).c_str());
    if (atom && !SetPropW(window, Property, reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(atom))))
        GlobalDeleteAtom(atom);
}

void releaseWindowName(HWND window) {
    const auto atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(RemovePropW(window, Property)));
    if (atom) GlobalDeleteAtom(atom);
}

std::string windowName(HWND window) {
    const auto atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(GetPropW(window, Property)));
    if (!atom) return {};
    wchar_t name[256];
    // Reads at most 256 wide characters; a failed lookup returns length 0, which gives "".
    const UINT length = GlobalGetAtomNameW(atom, name, 256);
    return platform::win32::toUtf8(std::wstring_view(name, length));
}

HWND findWindowByName(HWND root, const std::string& name) {
    if (windowName(root) == name) return root;
    Search search{name};
    // EnumChildWindows visits all descendants, not only direct children.
    EnumChildWindows(root, matchName, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace ui::win32
