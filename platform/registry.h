#pragma once
#include <memory>
#include <string>

namespace platform {

// The two registry views the tools speak of. Wide64 is the 64-bit view (KEY_WOW64_64KEY).
// Default is the view of the 32-bit release program: the 32-bit view on 64-bit Windows and the
// only view on 32-bit Windows. A 64-bit build opens Default with KEY_WOW64_32KEY so it behaves
// exactly like the 32-bit program.
enum class RegistryView { Wide64, Default };

enum class RegistryAccess { Read, Write, All };

class RegistryKey {
public:
    virtual ~RegistryKey() = default;
    // The text of a string value: a REG_SZ as stored, a REG_EXPAND_SZ with its environment
    // variables expanded as Windows expands them. "" when the value does not exist or holds
    // something other than text (a number, binary data), which no tool can take for a path.
    // Throws RegistryError when the value cannot be read.
    virtual std::string readString(const std::string& name) = 0;
    virtual bool hasValue(const std::string& name) = 0;
    // Throws RegistryError on failure.
    virtual void writeString(const std::string& name, const std::string& value) = 0;
};

// HKEY_LOCAL_MACHINE. Key paths are written as the tools write them ("\SOFTWARE\OpenVPN\");
// leading and trailing backslashes are ignored.
class Registry {
public:
    virtual ~Registry() = default;
    // The opened key, or nullptr when it does not exist (and create is false) or cannot be
    // opened with that access.
    virtual std::unique_ptr<RegistryKey> openKey(RegistryView view, const std::string& path,
                                                 RegistryAccess access, bool create) = 0;
    // Deletes the key with all its subkeys; false when it did not exist or could not be deleted.
    virtual bool deleteKey(RegistryView view, const std::string& path) = 0;
};

}  // namespace platform
