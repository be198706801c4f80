/*
 * Opens, creates and deletes keys under HKEY_LOCAL_MACHINE. A path is trimmed of outer
 * backslashes, and the requested access becomes rights joined with the view flag for this build.
 * The resulting handle is wrapped in a key object that owns it. Reading a string grows its buffer
 * until the value fits, expands REG_EXPAND_SZ text, and throws registryError on failures other
 * than absence. Opening and deleting report failure by null or false.
 */
#include "platform/win32/registry.h"

#include "platform/win32/build_width.h"
#include "platform/win32/error_text.h"
#include "platform/win32/handles.h"
#include "platform/win32/text.h"

#include <windows.h>

#include <cstring>
#include <vector>

namespace platform::win32 {

namespace {

REGSAM viewFlag(RegistryView view) {
    // None gives 0, which leaves the registry to use this process's own view.
    switch (viewFlagFor(view, ThisBuild)) {
    case ViewFlag::Key64:
        return KEY_WOW64_64KEY;
    case ViewFlag::Key32:
        return KEY_WOW64_32KEY;
    case ViewFlag::None:
        break;
    }
    return 0;
}

REGSAM accessRights(RegistryAccess access) {
    switch (access) {
    case RegistryAccess::Read:
        return KEY_READ;
    case RegistryAccess::Write:
        return KEY_READ | KEY_WRITE;
    case RegistryAccess::All:
        return KEY_ALL_ACCESS;
    }
    // Values outside the enumeration fall back to reading only.
    return KEY_READ;
}

// The tools write paths from the hive's root with a leading (and often a trailing) backslash.
std::wstring keyPath(const std::string& path) {
    std::wstring result = toWide(path);
    const auto first = result.find_first_not_of(L'\\');
    if (first == std::wstring::npos) {
        return {};
    }
    const auto last = result.find_last_not_of(L'\\');
    // "\SOFTWARE\App\" becomes "SOFTWARE\App"; a path that is empty or only backslashes gives an
    // empty path, naming the hive root itself.
    return result.substr(first, last - first + 1);
}

UniqueKey openRaw(const std::wstring& path, REGSAM rights) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, rights, &key) != ERROR_SUCCESS) {
        // Any failure gives null; the error code is dropped.
        return nullptr;
    }
    return UniqueKey(key);
}

// The text with every %NAME% of a defined environment variable replaced by its value; the
// expansion may grow between the two calls, so ask again until the buffer holds it.
std::wstring expanded(const std::wstring& text) {
    std::wstring result(text.size() + 1, L'\0');
    while (true) {
        // The return counts the characters needed including the terminator. For a 10-character
        // text the first buffer holds 11; an expansion to 25 characters returns 26, so the buffer
        // grows to 26 and the call repeats.
        const DWORD needed = ExpandEnvironmentStringsW(text.c_str(), result.data(), static_cast<DWORD>(result.size()));
        if (needed == 0) {
            throw registryError(GetLastError());
        }
        if (needed <= result.size()) {
            result.resize(needed - 1);
            return result;
        }
        result.resize(needed);
    }
}

class Win32RegistryKey : public RegistryKey {
public:
    explicit Win32RegistryKey(UniqueKey key) : key_(std::move(key)) {}

    std::string readString(const std::string& name) override {
        const std::wstring valueName = toWide(name);
        DWORD type = 0;
        DWORD size = 0;
        // The first call passes no buffer and learns only the type and the size in bytes; a
        // missing value skips the loop and returns empty below.
        LONG status = RegQueryValueExW(key_.get(), valueName.c_str(), nullptr, &type, nullptr, &size);
        std::vector<BYTE> data;
        // The value may grow between the two calls: ask again until the buffer holds it.
        while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
            data.resize(size);
            status = RegQueryValueExW(key_.get(), valueName.c_str(), nullptr, &type, data.data(), &size);
            if (status == ERROR_SUCCESS) {
                data.resize(size);
                break;
            }
        }
        if (status == ERROR_FILE_NOT_FOUND) {
            return {};
        }
        if (status != ERROR_SUCCESS) {
            throw registryError(static_cast<DWORD>(status));
        }
        // Values of other types read as empty rather than as an error.
        if (type != REG_SZ && type != REG_EXPAND_SZ) {
            return {};
        }
        // An odd byte count drops its last byte.
        std::wstring text(data.size() / sizeof(wchar_t), L'\0');
        if (!text.empty()) {
            std::memcpy(text.data(), data.data(), text.size() * sizeof(wchar_t));
        }
        // Stored strings usually, but not always, end with their terminating zero.
        const auto end = text.find(L'\0');
        if (end != std::wstring::npos) {
            text.resize(end);
        }
        return toUtf8(type == REG_EXPAND_SZ ? expanded(text) : text);
    }

    bool hasValue(const std::string& name) override {
        // Any failure, not only absence, counts as no value.
        return RegQueryValueExW(key_.get(), toWide(name).c_str(), nullptr, nullptr, nullptr, nullptr) ==
               ERROR_SUCCESS;
    }

    void writeString(const std::string& name, const std::string& value) override {
        const std::wstring text = toWide(value);
        // The size is in bytes and includes the terminating zero.
        const auto size = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
        // Always stored as REG_SZ, whatever type the value had before.
        const LONG status = RegSetValueExW(key_.get(), toWide(name).c_str(), 0, REG_SZ,
                                           reinterpret_cast<const BYTE*>(text.c_str()), size);
        if (status != ERROR_SUCCESS) {
            throw registryError(static_cast<DWORD>(status));
        }
    }

private:
    UniqueKey key_;
};

}  // namespace

std::unique_ptr<RegistryKey> Win32Registry::openKey(RegistryView view, const std::string& path,
                                                    RegistryAccess access, bool create) {
    const std::wstring subKey = keyPath(path);
    const REGSAM rights = accessRights(access) | viewFlag(view);
    if (!create) {
        UniqueKey key = openRaw(subKey, rights);
        return key ? std::make_unique<Win32RegistryKey>(std::move(key)) : nullptr;
    }
    HKEY key = nullptr;
    // Opens the key when it exists and creates it, with any missing parents, otherwise;
    // REG_OPTION_NON_VOLATILE keeps it across restarts.
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, rights, nullptr,
                        &key, nullptr) != ERROR_SUCCESS) {
        return nullptr;
    }
    return std::make_unique<Win32RegistryKey>(UniqueKey(key));
}

bool Win32Registry::deleteKey(RegistryView view, const std::string& path) {
    const std::wstring subKey = keyPath(path);
    // An empty path would name the hive root, so nothing is deleted.
    if (subKey.empty()) {
        return false;
    }
    const auto split = subKey.rfind(L'\\');
    const std::wstring parentPath = split == std::wstring::npos ? std::wstring() : subKey.substr(0, split);
    // "SOFTWARE\App\Old" splits into parent "SOFTWARE\App" and name "Old"; a path without a
    // backslash has the hive root as its parent.
    const std::wstring name = split == std::wstring::npos ? subKey : subKey.substr(split + 1);
    const REGSAM view64 = viewFlag(view);
    // DELETE is needed because both deletions go through this parent's handle.
    UniqueKey parent = openRaw(parentPath, KEY_READ | KEY_WRITE | DELETE | view64);
    if (!parent) {
        return false;
    }
    if (RegDeleteTreeW(parent.get(), name.c_str()) != ERROR_SUCCESS) {
        return false;
    }
    // The tree is deleted through the parent's handle; the key itself is removed by name in its view
    // too, in case it is still there.
    const LONG status = RegDeleteKeyExW(parent.get(), name.c_str(), view64, 0);
    // Not found counts as done, since the tree deletion may already have removed the key.
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

}  // namespace platform::win32
