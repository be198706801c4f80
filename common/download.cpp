#include "common/download.h"

#include <array>
#include <memory>

namespace common {

namespace {

std::string FileNameOf(const std::string& path) {
    auto slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool DownloadToFile(platform::Services& s, const std::string& url, const std::string& localPath) {
    // Declared in this order so that, on every path, the file closes first, then the address,
    // then the root handle.
    std::unique_ptr<platform::InternetSession> session = s.internet.open(FileNameOf(s.system.executablePath()));
    std::unique_ptr<platform::InternetStream> stream = session ? session->openUrl(url) : nullptr;
    std::unique_ptr<platform::RawFile> file = s.files.createRaw(localPath);

    bool readFailed = false;
    std::array<char, 1024> buffer;
    for (;;) {
        std::optional<std::size_t> count = stream ? stream->read(buffer.data(), buffer.size()) : std::nullopt;
        if (!count) {
            readFailed = true;
            break;
        }
        if (*count == 0) {
            break;
        }
        file->write(buffer.data(), *count);
    }
    const bool fetched = session && stream && !readFailed;
    if (!fetched) {
        s.system.trace("Download failed: " + url + " -> " + localPath + ": " + s.internet.lastError());
    }
    return fetched;
}

}  // namespace common
