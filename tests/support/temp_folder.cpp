/*
 * Creates a uniquely named folder under the system's temporary folder when constructed and deletes
 * it with all its contents when destroyed. file() only joins a name onto the stored UTF-8 path.
 */
#include "tests/support/temp_folder.h"

#include "platform/win32/text.h"

#include <windows.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace testsupport {

using platform::win32::toUtf8;
using platform::win32::toWide;

TempFolder::TempFolder() {
    wchar_t base[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, base);
    // GetTempPathW returns 0 on failure and the needed size, which is larger than the buffer, when
    // the path does not fit; in both cases there is no usable base.
    if (length == 0 || length > MAX_PATH) {
        throw std::runtime_error("no temporary folder");
    }
    // The counter is shared by every TempFolder in the process, so together with the process id
    // each attempt tries a name no earlier attempt used.
    static unsigned counter = 0;
    for (unsigned attempt = 0; attempt < 1000; ++attempt) {
        const std::wstring candidate = std::wstring(base, length) + L"zelvo-test-" +
                                       std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
        if (CreateDirectoryW(candidate.c_str(), nullptr)) {
            path_ = toUtf8(candidate);
            return;
        }
        // Only a name clash is worth another try; any other failure ends the loop and throws.
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            break;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempFolder::~TempFolder() {
    const std::filesystem::path root(toWide(path_));
    // A program a test started may still be letting go of the folder (its current folder or its
    // image); give it a few seconds.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(root, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            // Clearing the attributes removes read-only flags that would otherwise stop remove_all
            // from deleting those files.
            SetFileAttributesW(it->path().c_str(), FILE_ATTRIBUTE_NORMAL);
        }
        std::filesystem::remove_all(root, error);
        if (!std::filesystem::exists(root, error) && !error) {
            return;
        }
        Sleep(50);
    }
}

std::string TempFolder::file(const std::string& name) const {
    return path_ + "\\" + name;
}

}  // namespace testsupport
