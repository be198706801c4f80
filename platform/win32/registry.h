/*
 * Declares the registry service for opening and deleting keys by view.
 */
#pragma once
#include "platform/registry.h"

namespace platform::win32 {

// HKEY_LOCAL_MACHINE through the advapi32 registry functions.
class Win32Registry : public Registry {
public:
    std::unique_ptr<RegistryKey> openKey(RegistryView view, const std::string& path, RegistryAccess access,
                                         bool create) override;
    // False when the path is empty, its parent cannot be opened, or deletion fails.
    bool deleteKey(RegistryView view, const std::string& path) override;
};

}  // namespace platform::win32
