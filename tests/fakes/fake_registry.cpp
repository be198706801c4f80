/*
 * Keeps keys in a map from (view, trimmed folded path) to their folded value names, plus sets of
 * keys that refuse opening or allow only reading. openKey checks those sets, records the call in
 * opens, and hands out a Key that reads and writes straight through the registry's maps, so the
 * registry must outlive it. A key counts as existing when it is stored or when any stored key in
 * the same view lies below it. deleteKey removes a key together with everything below it.
 */
#include "tests/fakes/fake_registry.h"

#include <algorithm>

#include "platform/errors.h"
#include "tests/fakes/fold.h"

namespace fakes {

namespace {

constexpr unsigned long FileNotFound = 2;
constexpr unsigned long AccessDenied = 5;

}  // namespace

class FakeRegistry::Key : public platform::RegistryKey {
public:
    Key(FakeRegistry& registry, KeyId id, platform::RegistryAccess access)
        : registry_(registry), id_(std::move(id)), access_(access) {}

    std::string readString(const std::string& name) override {
        // failReads takes precedence over everything, even for a value that does not exist.
        if (registry_.failReads) {
            throw platform::RegistryError("Failed to read '" + name + "'", AccessDenied);
        }
        Value* value = registry_.findValue(id_, name);
        // A missing value and a non-string value both read as "", so this cannot tell them apart;
        // hasValue reports true for the non-string one.
        if (!value) {
            return {};
        }
        if (!value->isString) {
            return {};
        }
        return value->expandable ? registry_.expanded(value->data) : value->data;
    }

    bool hasValue(const std::string& name) override { return registry_.findValue(id_, name) != nullptr; }

    void writeString(const std::string& name, const std::string& value) override {
        // A key opened for Read refuses writes even when failWrites is off.
        if (registry_.failWrites || access_ == platform::RegistryAccess::Read) {
            throw platform::RegistryError("Failed to set data for '" + name + "'", AccessDenied);
        }
        // Catches a key deleted after it was opened: once deleteKey has removed it and nothing
        // below it is left, writes fail with FileNotFound.
        if (!registry_.exists(id_)) {
            throw platform::RegistryError("Failed to set data for '" + name + "'", FileNotFound);
        }
        // Writing recreates the key's own entry if only child keys kept it existing. The value is
        // stored as plain text and never as expandable.
        registry_.keys_[id_][Fold(name)] = {value, true};
    }

private:
    FakeRegistry& registry_;
    KeyId id_;
    platform::RegistryAccess access_;
};

FakeRegistry::KeyId FakeRegistry::Id(platform::RegistryView view, const std::string& path) {
    auto first = path.find_first_not_of('\\');
    auto last = path.find_last_not_of('\\');
    // "\Software\App\" becomes "Software\App" before folding; a path that is empty or made only of
    // backslashes becomes "".
    std::string trimmed = first == std::string::npos ? std::string() : path.substr(first, last - first + 1);
    return {view, Fold(trimmed)};
}

bool FakeRegistry::exists(const KeyId& id) const {
    if (keys_.count(id)) {
        return true;
    }
    // The trailing backslash keeps "a\bc" from counting as a key below "a\b".
    std::string prefix = id.second + "\\";
    return std::any_of(keys_.begin(), keys_.end(), [&](const auto& entry) {
        return entry.first.first == id.first && entry.first.second.compare(0, prefix.size(), prefix) == 0;
    });
}

FakeRegistry::Value* FakeRegistry::findValue(const KeyId& id, const std::string& name) {
    auto key = keys_.find(id);
    if (key == keys_.end()) {
        return nullptr;
    }
    // Only a stored key has values; a key that exists only because of a child has none.
    auto value = key->second.find(Fold(name));
    return value == key->second.end() ? nullptr : &value->second;
}

// operator[] leaves the values of a key that is already present untouched.
void FakeRegistry::addKey(platform::RegistryView view, const std::string& path) { keys_[Id(view, path)]; }

void FakeRegistry::setValue(platform::RegistryView view, const std::string& path, const std::string& name,
                            const std::string& value) {
    keys_[Id(view, path)][Fold(name)] = {value, true};
}

void FakeRegistry::setExpandableValue(platform::RegistryView view, const std::string& path, const std::string& name,
                                      const std::string& value) {
    keys_[Id(view, path)][Fold(name)] = {value, true, true};
}

// As Windows does: a %NAME% of a variable that is not defined stays as written.
std::string FakeRegistry::expanded(const std::string& text) const {
    std::string result;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto open = text.find('%', at);
        const auto close = open == std::string::npos ? std::string::npos : text.find('%', open + 1);
        if (close == std::string::npos) {
            result += text.substr(at);
            break;
        }
        result += text.substr(at, open - at);
        const auto variable = environment.find(Fold(text.substr(open + 1, close - open - 1)));
        // Example: "%SystemRoot%\Fonts" reads as "C:\Windows\Fonts". With an undefined name,
        // "%X%\y" keeps "%X", the closing % starts the next search, and the result is "%X%\y".
        if (variable == environment.end()) {
            result += text.substr(open, close - open);
            at = close;
        } else {
            result += variable->second;
            at = close + 1;
        }
    }
    return result;
}

void FakeRegistry::setNonStringValue(platform::RegistryView view, const std::string& path, const std::string& name) {
    keys_[Id(view, path)][Fold(name)] = {{}, false};
}

void FakeRegistry::refuseOpen(platform::RegistryView view, const std::string& path) {
    refused_.insert(Id(view, path));
}

bool FakeRegistry::hasKey(platform::RegistryView view, const std::string& path) const {
    return exists(Id(view, path));
}

std::optional<std::string> FakeRegistry::value(platform::RegistryView view, const std::string& path,
                                               const std::string& name) const {
    // Reuses findValue through const_cast. Unlike readString, this returns the stored text without
    // expanding it and ignores failReads.
    Value* value = const_cast<FakeRegistry*>(this)->findValue(Id(view, path), name);
    if (!value || !value->isString) {
        return std::nullopt;
    }
    return value->data;
}

bool FakeRegistry::viewOpened(platform::RegistryView view) const {
    // Failed opens count too, because every call is in opens.
    return std::any_of(opens.begin(), opens.end(), [&](const Open& open) { return open.view == view; });
}

void FakeRegistry::allowOnlyReading(platform::RegistryView view, const std::string& path) {
    readOnly_.insert(Id(view, path));
}

std::unique_ptr<platform::RegistryKey> FakeRegistry::openKey(platform::RegistryView view, const std::string& path,
                                                             platform::RegistryAccess access, bool create) {
    KeyId id = Id(view, path);
    // A read-only mark refuses every access except Read.
    const bool accessRefused = readOnly_.count(id) && access != platform::RegistryAccess::Read;
    // create only matters when the key does not exist yet.
    bool opened = !refused_.count(id) && !accessRefused && (exists(id) || create);
    opens.push_back({view, path, access, create, opened});
    if (!opened) {
        return nullptr;
    }
    // Stores an implied key, so writes made through the returned Key land in its own value map.
    keys_[id];
    return std::make_unique<Key>(*this, id, access);
}

bool FakeRegistry::deleteKey(platform::RegistryView view, const std::string& path) {
    KeyId id = Id(view, path);
    // Only marks on this exact key block the deletion.
    if (!exists(id) || refused_.count(id) || readOnly_.count(id)) {
        return false;
    }
    std::string prefix = id.second + "\\";
    // Removes the key and every key below it in this view; the refuse and read-only marks stay in
    // place.
    std::erase_if(keys_, [&](const auto& entry) {
        return entry.first.first == view &&
               (entry.first.second == id.second || entry.first.second.compare(0, prefix.size(), prefix) == 0);
    });
    deleted.emplace_back(view, path);
    return true;
}

}  // namespace fakes
