#pragma once
#include <functional>
#include <string>

#include "common/download.h"
#include "platform/services.h"

namespace common {

// Fetches the address into the local file (as DownloadToFile does, progress included) and keeps
// the file only when it arrived whole and `genuine` then holds for it. Anything else is deleted
// at once: a file left behind would count as present at every later start and never be fetched
// again. True when the file is kept.
bool FetchVerified(platform::Services& s, const std::string& url, const std::string& localPath,
                   const std::function<bool()>& genuine, const DownloadObserver& observer);

}  // namespace common
