#pragma once
#include <string>

#include "common/download.h"
#include "platform/services.h"

namespace common {

// Fetches the address into the local file (as DownloadToFile does, progress included) and keeps
// the file only when it arrived whole and `genuine()` then holds for it. Anything else is deleted
// at once: a file left behind would count as present at every later start and never be fetched
// again. True when the file is kept. (A template, so that the check costs no function object.)
template <class Check>
bool FetchVerified(platform::Services& s, const std::string& url, const std::string& localPath, Check genuine,
                   const DownloadObserver& observer) {
    if (DownloadToFile(s, url, localPath, observer) && genuine()) return true;
    s.files.remove(localPath);
    return false;
}

}  // namespace common
