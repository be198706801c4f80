#pragma once
#include <string>

#include "platform/services.h"

namespace common {

// Fetches the address into the local file, 1024 bytes at a time, under the running program's file
// name as user agent. True when the address opened and every read succeeded. The local file is
// created (or emptied) in every case, so a failed fetch leaves it holding what arrived, often
// nothing; an answer with an error status is a failed fetch and leaves the file empty.
// A failed fetch leaves one trace line naming the address, the file and the reason.
// Throws platform::IoError when the local file cannot be created or written.
bool DownloadToFile(platform::Services& s, const std::string& url, const std::string& localPath);

}  // namespace common
