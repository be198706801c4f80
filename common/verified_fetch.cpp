/*
 * Downloads a file and keeps it only when the download completed and the given check passes;
 * otherwise the local file is removed.
 */
#include "common/verified_fetch.h"

namespace common {

bool FetchVerified(platform::Services& s, const std::string& url, const std::string& localPath,
                   const std::function<bool()>& genuine, const DownloadObserver& observer) {
    if (DownloadToFile(s, url, localPath, observer) && genuine()) return true;
    s.files.remove(localPath);
    return false;
}

}  // namespace common
