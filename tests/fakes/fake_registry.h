#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/registry.h"

namespace fakes {

// HKEY_LOCAL_MACHINE with its two views. Key paths and value names compare without regard to
// ASCII case; leading and trailing backslashes are ignored; a key implies its parent keys.
class FakeRegistry : public platform::Registry {
public:
    struct Open {
        platform::RegistryView view;
        std::string path;  // as the caller wrote it
        platform::RegistryAccess access;
        bool create;
        bool opened;
    };

    // Every openKey call, in order.
    std::vector<Open> opens;
    // Every deleteKey call that removed a key, as (view, path as written).
    std::vector<std::pair<platform::RegistryView, std::string>> deleted;
    // Makes every writeString throw platform::RegistryError.
    bool failWrites = false;
    // Makes every readString throw platform::RegistryError.
    bool failReads = false;
    // The environment variables a REG_EXPAND_SZ value is expanded with (names without regard to
    // ASCII case), as a 64-bit Windows on drive C: has them.
    std::map<std::string, std::string> environment = {
        {"systemdrive", "C:"},
        {"systemroot", "C:\\Windows"},
        {"programfiles", "C:\\Program Files"},
        {"programfiles(x86)", "C:\\Program Files (x86)"},
    };

    void addKey(platform::RegistryView view, const std::string& path);
    void setValue(platform::RegistryView view, const std::string& path, const std::string& name,
                  const std::string& value);
    // A REG_EXPAND_SZ value: read with its %NAME% parts expanded from `environment`.
    void setExpandableValue(platform::RegistryView view, const std::string& path, const std::string& name,
                            const std::string& value);
    // A value of another type than text (a number): it reads as "".
    void setNonStringValue(platform::RegistryView view, const std::string& path, const std::string& name);
    // The key exists but cannot be opened (access denied).
    void refuseOpen(platform::RegistryView view, const std::string& path);
    // The key's permissions allow only reading: it opens for Read, but neither for Write nor All
    // (nor with create), and it cannot be deleted.
    void allowOnlyReading(platform::RegistryView view, const std::string& path);

    bool hasKey(platform::RegistryView view, const std::string& path) const;
    std::optional<std::string> value(platform::RegistryView view, const std::string& path,
                                     const std::string& name) const;
    // True when any openKey call used this view.
    bool viewOpened(platform::RegistryView view) const;

    std::unique_ptr<platform::RegistryKey> openKey(platform::RegistryView view, const std::string& path,
                                                   platform::RegistryAccess access, bool create) override;
    bool deleteKey(platform::RegistryView view, const std::string& path) override;

private:
    class Key;
    struct Value {
        std::string data;
        bool isString = true;
        bool expandable = false;
    };
    using KeyId = std::pair<platform::RegistryView, std::string>;  // folded path, no outer backslashes

    static KeyId Id(platform::RegistryView view, const std::string& path);
    bool exists(const KeyId& id) const;
    Value* findValue(const KeyId& id, const std::string& name);
    std::string expanded(const std::string& text) const;

    std::map<KeyId, std::map<std::string, Value>> keys_;  // value names folded
    std::set<KeyId> refused_;
    std::set<KeyId> readOnly_;
};

}  // namespace fakes
