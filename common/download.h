#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/services.h"

namespace common {

// Told how a download goes, so that a slow one can show its progress and be cancelled. Every
// part is optional.
struct DownloadObserver {
    // Once the address has opened: the local file's name, and the body's length when the server
    // announced it.
    std::function<void(const std::string& fileName, std::optional<std::uint64_t> length)> started;
    // After every read that brought bytes, with the count received so far; false cancels.
    std::function<bool(std::uint64_t received)> received;
    // Once the download has ended, whatever the outcome, when it had started or waited.
    std::function<void()> ended;
    // While the address opens or a read waits for the server, about every 50 ms, with the local
    // file's name, whether or not `started` has come; false cancels the download at once.
    std::function<bool(const std::string& fileName)> waiting;
};

// The observer that reports a download to a progress display: one with begin(fileName, length),
// advance(received) and waiting(fileName) (each false once the user has cancelled) and end(),
// such as the tools' progress window. The display must outlive the observer.
template <class Progress>
DownloadObserver ObserverOf(Progress& progress) {
    return {
        [&progress](const std::string& name, std::optional<std::uint64_t> length) { progress.begin(name, length); },
        [&progress](std::uint64_t received) { return progress.advance(received); },
        [&progress] { progress.end(); },
        [&progress](const std::string& name) { return progress.waiting(name); },
    };
}

// Fetches the address into the local file, 1024 bytes at a time, under the running program's file
// name as user agent. True when the address opened and every read succeeded. The local file is
// created (or emptied) in every case, so a failed fetch leaves it holding what arrived, often
// nothing; an answer with an error status is a failed fetch and leaves the file empty. A fetch the
// observer cancels is a failed one whose file is deleted.
// A failed fetch leaves one trace line naming the address, the file and the reason.
// Throws platform::IoError when the local file cannot be created or written.
bool DownloadToFile(platform::Services& s, const std::string& url, const std::string& localPath,
                    const DownloadObserver& observer = {});

// Fetches the address into memory as DownloadToFile fetches it into a file (the same user agent,
// observer and trace lines), for what is read at once and kept nowhere: no file another program
// could change or that the user keeps under the same name. The body when the address opened and
// every read succeeded; nullopt when the fetch failed, was cancelled, or the body is longer than
// `limit` bytes (announced or received).
std::optional<std::string> DownloadToMemory(platform::Services& s, const std::string& url, std::uint64_t limit,
                                            const DownloadObserver& observer = {});

}  // namespace common
