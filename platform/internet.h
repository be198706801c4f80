#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// One opened address (InternetOpenUrl).
class InternetStream {
public:
    virtual ~InternetStream() = default;
    // Reads up to `capacity` bytes; the count read (0 at the end), or nullopt when the read failed.
    // A body that ends before the length the server announced ends in a failed read, and so does
    // one that takes longer than the platform's overall limit for a download. A read returns what
    // has arrived rather than wait to fill the buffer.
    virtual std::optional<std::size_t> read(char* buffer, std::size_t capacity) = 0;
    // The body's length as the server announced it; nullopt when it announced none.
    virtual std::optional<std::uint64_t> length() const { return std::nullopt; }
};

// The root handle (InternetOpen with INTERNET_OPEN_TYPE_PRECONFIG, flags 0). A server that stops
// answering ends the connection, the request or the read as a failure after a time-out. Every
// request (openUrl and Internet::head alike) follows at most 10 redirects and fails at the
// platform's overall limit, while it is sent as well as while its body is read.
class InternetSession {
public:
    virtual ~InternetSession() = default;
    // nullptr when the address cannot be opened, or when the server answers with anything but a
    // success status: an error page is never taken for the file asked for.
    virtual std::unique_ptr<InternetStream> openUrl(const std::string& url) = 0;

    // Asked about every 50 ms, on the calling thread, while opening an address or a read of this
    // session waits for the server, so that the caller can keep its windows alive and offer Cancel;
    // false gives the wait up and the call fails at once. Unset, the calls wait for the server or
    // its time-outs.
    void setWaiting(std::function<bool()> waiting) { waiting_ = std::move(waiting); }

protected:
    std::function<bool()> waiting_;
};

class Internet {
public:
    virtual ~Internet() = default;
    // nullptr when the root handle cannot be opened.
    virtual std::unique_ptr<InternetSession> open(const std::string& agent) = 0;
    // A HEAD request with the user agent "Mozilla/3.0 (compatible; Indy Library)" and the accept
    // header "text/html, */*", through the system's proxy settings as every download; true only
    // when the server answers with a 2xx status.
    virtual bool head(const std::string& url) = 0;
    // What the latest failure of this service, its sessions or streams was, for the trace.
    virtual std::string lastError() = 0;
};

}  // namespace platform
