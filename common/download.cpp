#include "common/download.h"

#include <array>
#include <memory>

namespace common {

namespace {

std::string FileNameOf(const std::string& path) {
    auto slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Tells the observer that the download ended on every path out, an error included.
class EndNotice {
public:
    explicit EndNotice(const DownloadObserver& observer) : observer_(observer) {}
    ~EndNotice() {
        if (observer_.ended) observer_.ended();
    }
    EndNotice(const EndNotice&) = delete;
    EndNotice& operator=(const EndNotice&) = delete;

private:
    const DownloadObserver& observer_;
};

}  // namespace

bool DownloadToFile(platform::Services& s, const std::string& url, const std::string& localPath,
                    const DownloadObserver& observer) {
    // Declared in this order so that, on every path, the file closes first, then the address,
    // then the root handle.
    std::unique_ptr<platform::InternetSession> session = s.internet.open(FileNameOf(s.system.executablePath()));
    std::unique_ptr<platform::InternetStream> stream = session ? session->openUrl(url) : nullptr;
    std::unique_ptr<platform::RawFile> file = s.files.createRaw(localPath);

    std::optional<EndNotice> endNotice;
    if (stream) {
        endNotice.emplace(observer);
        if (observer.started) observer.started(FileNameOf(localPath), stream->length());
    }
    bool readFailed = false;
    bool cancelled = false;
    std::uint64_t received = 0;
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
        received += *count;
        if (observer.received && !observer.received(received)) {
            cancelled = true;
            break;
        }
    }
    if (cancelled) {
        // Half a file must never pass for the whole one at a later start.
        file.reset();
        s.files.remove(localPath);
        s.system.trace("Download cancelled: " + url + " -> " + localPath);
        return false;
    }
    const bool fetched = session && stream && !readFailed;
    if (!fetched) {
        s.system.trace("Download failed: " + url + " -> " + localPath + ": " + s.internet.lastError());
    }
    return fetched;
}

}  // namespace common
