#pragma once
#include <memory>
#include <string>

#include "platform/files.h"

namespace platform::win32 {

// Opens the file for reading, shared with readers only (no FILE_SHARE_WRITE, no FILE_SHARE_DELETE),
// so that nobody writes, renames or deletes it while it is held. Windows still starts a program
// from its path meanwhile: the loader asks only for read sharing. Throws IoError when the open is
// refused. `path` is a full path.
std::unique_ptr<CheckedFile> holdFile(const std::string& path);

}  // namespace platform::win32
