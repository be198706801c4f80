#include "common/download.h"

#include <array>
#include <memory>

namespace common {

namespace {

std::string FileNameOf(const std::string& path) {
    auto slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Tells the observer that the download ended, on every path out once it has heard of it.
class EndNotice {
public:
    explicit EndNotice(const DownloadObserver& observer) : observer_(observer) {}
    ~EndNotice() {
        if (heard_ && observer_.ended) observer_.ended();
    }
    EndNotice(const EndNotice&) = delete;
    EndNotice& operator=(const EndNotice&) = delete;
    void heard() { heard_ = true; }

private:
    const DownloadObserver& observer_;
    bool heard_ = false;
};

// How a fetch ended.
enum class Outcome { Fetched, Failed, Cancelled, TooLarge };

// Where the arriving bytes go. `open` runs once the address has been tried, before the first read,
// so that a file is created (or emptied) whether or not the address opened; `close` runs on every
// path out, before the handles close.
struct Sink {
    std::function<void()> open;
    std::function<void(const char* data, std::size_t size)> write;
    std::function<void()> close;
    // The most bytes the sink takes; a body beyond it is no body at all.
    std::optional<std::uint64_t> limit;
};

class SinkCloser {
public:
    explicit SinkCloser(Sink& sink) : sink_(sink) {}
    ~SinkCloser() {
        if (sink_.close) sink_.close();
    }
    SinkCloser(const SinkCloser&) = delete;
    SinkCloser& operator=(const SinkCloser&) = delete;

private:
    Sink& sink_;
};

Outcome Fetch(platform::Services& s, const std::string& url, const std::string& shownName, Sink& sink,
              const DownloadObserver& observer) {
    // Declared in this order so that, on every path, the sink closes first, then the address, then
    // the root handle, and the observer hears last.
    EndNotice endNotice(observer);
    bool cancelled = false;
    std::unique_ptr<platform::InternetSession> session = s.internet.open(FileNameOf(s.system.executablePath()));
    if (session && observer.waiting) {
        session->setWaiting([&] {
            endNotice.heard();
            cancelled = cancelled || !observer.waiting(shownName);
            return !cancelled;
        });
    }
    std::unique_ptr<platform::InternetStream> stream = session ? session->openUrl(url) : nullptr;
    if (sink.open) sink.open();
    SinkCloser closer(sink);
    if (cancelled) return Outcome::Cancelled;
    if (!session || !stream) return Outcome::Failed;

    const std::optional<std::uint64_t> length = stream->length();
    if (sink.limit && length && *length > *sink.limit) return Outcome::TooLarge;
    endNotice.heard();
    if (observer.started) observer.started(shownName, length);
    std::uint64_t received = 0;
    std::array<char, 1024> buffer;
    for (;;) {
        std::optional<std::size_t> count = stream->read(buffer.data(), buffer.size());
        if (!count) return cancelled ? Outcome::Cancelled : Outcome::Failed;
        if (*count == 0) return Outcome::Fetched;
        received += *count;
        if (sink.limit && received > *sink.limit) return Outcome::TooLarge;
        sink.write(buffer.data(), *count);
        if (observer.received && !observer.received(received)) return Outcome::Cancelled;
    }
}

// One trace line for every fetch that did not bring the whole body.
void TraceOutcome(platform::Services& s, Outcome outcome, const std::string& what, std::optional<std::uint64_t> limit) {
    switch (outcome) {
    case Outcome::Fetched:
        break;
    case Outcome::Cancelled:
        s.system.trace("Download cancelled: " + what);
        break;
    case Outcome::TooLarge:
        s.system.trace("Download failed: " + what + ": larger than " + std::to_string(limit.value_or(0)) + " bytes");
        break;
    case Outcome::Failed:
        s.system.trace("Download failed: " + what + ": " + s.internet.lastError());
        break;
    }
}

}  // namespace

bool DownloadToFile(platform::Services& s, const std::string& url, const std::string& localPath,
                    const DownloadObserver& observer) {
    std::unique_ptr<platform::RawFile> file;
    Sink sink{[&] { file = s.files.createRaw(localPath); },
              [&](const char* data, std::size_t size) { file->write(data, size); }, [&] { file.reset(); },
              std::nullopt};
    const Outcome outcome = Fetch(s, url, FileNameOf(localPath), sink, observer);
    // Half a file must never pass for the whole one at a later start.
    if (outcome == Outcome::Cancelled) s.files.remove(localPath);
    TraceOutcome(s, outcome, url + " -> " + localPath, std::nullopt);
    return outcome == Outcome::Fetched;
}

std::optional<std::string> DownloadToMemory(platform::Services& s, const std::string& url, std::uint64_t limit,
                                            const DownloadObserver& observer) {
    std::string body;
    Sink sink{{}, [&](const char* data, std::size_t size) { body.append(data, size); }, {}, limit};
    const Outcome outcome = Fetch(s, url, FileNameOf(url), sink, observer);
    TraceOutcome(s, outcome, url, limit);
    if (outcome != Outcome::Fetched) return std::nullopt;
    return body;
}

}  // namespace common
