#include "platform/win32/internet.h"

#include "platform/win32/off_thread.h"
#include "platform/win32/system_dll.h"
#include "platform/win32/text.h"

#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>

namespace platform::win32 {

namespace {

#define WININET_FUNCTIONS(F)      \
    F(InternetOpenW)              \
    F(InternetReadFile)           \
    F(InternetQueryDataAvailable) \
    F(InternetCloseHandle)        \
    F(InternetCrackUrlW)          \
    F(InternetCombineUrlW)        \
    F(InternetConnectW)           \
    F(InternetSetOptionW)         \
    F(HttpOpenRequestW)           \
    F(HttpSendRequestW)           \
    F(HttpQueryInfoW)

SYSTEM_DLL_TABLE(WinInetApi, WININET_FUNCTIONS);

const WinInetApi* winInet() {
    return systemDllTable<WinInetApi>(L"wininet.dll");
}

struct InternetCloser {
    void operator()(HINTERNET handle) const noexcept { winInet()->InternetCloseHandle(handle); }
};
using InternetHandle = std::unique_ptr<void, InternetCloser>;

std::string failure(const std::string& what, DWORD code) { return what + " failed with error " + std::to_string(code); }

// Windows hands the root handle's time-outs down to its children; Wine does not (a request to a
// silent server set up that way waits for minutes). Set on every handle, they hold on both, which
// is also why requests are not made with InternetOpenUrl, whose handles cannot be reached.
void setTimeouts(const WinInetApi& api, HINTERNET handle, unsigned timeoutMs) {
    DWORD value = timeoutMs;
    for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT,
                         INTERNET_OPTION_DATA_SEND_TIMEOUT, INTERNET_OPTION_DATA_RECEIVE_TIMEOUT}) {
        api.InternetSetOptionW(handle, option, &value, sizeof value);
    }
}

// The HTTP status, or 0 when the answer has none.
DWORD statusOf(const WinInetApi& api, HINTERNET request) {
    DWORD status = 0;
    DWORD size = sizeof status;
    if (!api.HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr)) {
        return 0;
    }
    return status;
}

// The address a redirect leads to, made whole against the address that answered with it (a
// Location may name a path alone); nullopt when there is none.
std::optional<std::wstring> redirectTarget(const WinInetApi& api, HINTERNET request, const std::wstring& from) {
    DWORD size = 0;
    api.HttpQueryInfoW(request, HTTP_QUERY_LOCATION, nullptr, &size, nullptr);
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0) return std::nullopt;
    std::wstring location(size / sizeof(wchar_t) + 1, L'\0');
    if (!api.HttpQueryInfoW(request, HTTP_QUERY_LOCATION, location.data(), &size, nullptr)) return std::nullopt;
    location.resize(size / sizeof(wchar_t));
    DWORD length = 0;
    api.InternetCombineUrlW(from.c_str(), location.c_str(), nullptr, &length, ICU_NO_ENCODE);
    if (length == 0) return std::nullopt;
    std::wstring target(length + 1, L'\0');
    if (!api.InternetCombineUrlW(from.c_str(), location.c_str(), target.data(), &length, ICU_NO_ENCODE)) {
        return std::nullopt;
    }
    target.resize(length);
    return target;
}

bool isRedirect(DWORD status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The Content-Length the server announced, if any.
std::optional<std::uint64_t> announcedLength(const WinInetApi& api, HINTERNET request) {
    wchar_t text[32] = {};
    DWORD size = sizeof text;
    if (!api.HttpQueryInfoW(request, HTTP_QUERY_CONTENT_LENGTH, text, &size, nullptr)) {
        return std::nullopt;
    }
    std::uint64_t length = 0;
    bool digits = false;
    for (const wchar_t* c = text; *c != L'\0'; ++c) {
        if (*c < L'0' || *c > L'9' || length > (UINT64_MAX - 9) / 10) {
            return std::nullopt;
        }
        length = length * 10 + static_cast<std::uint64_t>(*c - L'0');
        digits = true;
    }
    return digits ? std::optional(length) : std::nullopt;
}

// One sent HTTP request: the connection and the request handles, closed request first.
struct SentRequest {
    InternetHandle connection;
    InternetHandle request;
};

// Connects to the address's server and sends one request, every handle bounded by the time-out.
// nullopt, with the reason in `error`, when any step fails.
std::optional<SentRequest> sendOnce(const WinInetApi& api, HINTERNET root, const std::wstring& address,
                                    const wchar_t* verb, const wchar_t* const* acceptTypes, DWORD flags,
                                    unsigned timeoutMs, std::string& error) {
    URL_COMPONENTSW parts{};
    parts.dwStructSize = sizeof parts;
    // Non-zero lengths with no buffers: the parts come back as pointers into `address`.
    parts.dwHostNameLength = 1;
    parts.dwUrlPathLength = 1;
    parts.dwExtraInfoLength = 1;
    if (!api.InternetCrackUrlW(address.c_str(), 0, 0, &parts) ||
        (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) ||
        parts.dwHostNameLength == 0) {
        error = "not an HTTP address: " + toUtf8(address);
        return std::nullopt;
    }
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    std::wstring object = std::wstring(parts.lpszUrlPath, parts.dwUrlPathLength) +
                          std::wstring(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (object.empty()) {
        object = L"/";
    }
    // A request line cannot carry a blank; a tool's file name may.
    for (std::size_t at = object.find(L' '); at != std::wstring::npos; at = object.find(L' ', at)) {
        object.replace(at, 1, L"%20");
    }
    if (parts.nScheme == INTERNET_SCHEME_HTTPS) {
        flags |= INTERNET_FLAG_SECURE;
    }

    SentRequest sent;
    sent.connection.reset(
        api.InternetConnectW(root, host.c_str(), parts.nPort, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0));
    if (!sent.connection) {
        error = failure("InternetConnect", GetLastError());
        return std::nullopt;
    }
    setTimeouts(api, sent.connection.get(), timeoutMs);
    sent.request.reset(api.HttpOpenRequestW(sent.connection.get(), verb, object.c_str(), nullptr, nullptr,
                                            const_cast<const wchar_t**>(acceptTypes), flags, 0));
    if (!sent.request) {
        error = failure("HttpOpenRequest", GetLastError());
        return std::nullopt;
    }
    setTimeouts(api, sent.request.get(), timeoutMs);
    if (!api.HttpSendRequestW(sent.request.get(), nullptr, 0, nullptr, 0)) {
        error = failure("HttpSendRequest", GetLastError());
        return std::nullopt;
    }
    return sent;
}

using Clock = std::chrono::steady_clock;

// A mirror whose redirects lead round in a circle fails after these many, where WinINet under
// Wine would follow them for ever.
constexpr int MostRedirects = 10;

std::string tookLongerThan(unsigned overallMs) {
    return "the download took longer than " + std::to_string(overallMs / 1000) + " s";
}

// Sends the request and follows its redirects, at most MostRedirects of them, until the deadline:
// the request that answered with a success status, or nullopt with the reason in `error`.
std::optional<SentRequest> sendRequest(const WinInetApi& api, HINTERNET root, const std::string& url,
                                       const wchar_t* verb, const wchar_t* const* acceptTypes, DWORD flags,
                                       unsigned timeoutMs, Clock::time_point deadline, unsigned overallMs,
                                       std::string& error) {
    std::wstring address = toWide(url);
    for (int redirects = 0;; ++redirects) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            error = tookLongerThan(overallMs);
            return std::nullopt;
        }
        std::optional<SentRequest> sent =
            sendOnce(api, root, address, verb, acceptTypes, flags | INTERNET_FLAG_NO_AUTO_REDIRECT,
                     static_cast<unsigned>(std::min<long long>(timeoutMs, left)), error);
        if (!sent) {
            if (Clock::now() >= deadline) error = tookLongerThan(overallMs);
            return std::nullopt;
        }
        const DWORD status = statusOf(api, sent->request.get());
        if (isRedirect(status)) {
            if (redirects == MostRedirects) {
                error = "more than " + std::to_string(MostRedirects) + " redirects from " + url;
                return std::nullopt;
            }
            std::optional<std::wstring> target = redirectTarget(api, sent->request.get(), address);
            if (!target) {
                error = "HTTP status " + std::to_string(status) + " without a usable Location";
                return std::nullopt;
            }
            address = std::move(*target);
            continue;
        }
        if (status < 200 || status > 299) {
            error = "HTTP status " + std::to_string(status);
            return std::nullopt;
        }
        return sent;
    }
}

const char* const GivenUp = "the wait for the server was given up";

// One address's request and reads, shared with the thread that waits for the server, which may
// run on after the caller has given the wait up: no handle closes while a call still uses it.
struct Exchange {
    std::shared_ptr<void> root;
    std::string url;
    bool head = false;
    unsigned timeoutMs = 0;
    unsigned overallMs = 0;
    Clock::time_point deadline;
    std::optional<SentRequest> sent;
    std::string buffer;
    // What the caller asked for, read when nothing is said to have arrived (the body's end).
    std::size_t asked = 0;
    DWORD count = 0;
    bool succeeded = false;
    bool timedOut = false;
    std::string error;
};

// A GET with flags 0: the system's cache rules apply. An error page is never taken for the file.
// The probe's HEAD asks the server itself, past any cache.
void send(void* shared) {
    Exchange& exchange = *static_cast<Exchange*>(shared);
    static const wchar_t* const probeAccept[] = {L"text/html, */*", nullptr};
    exchange.sent = sendRequest(*winInet(), exchange.root.get(), exchange.url, exchange.head ? L"HEAD" : L"GET",
                                exchange.head ? probeAccept : nullptr,
                                exchange.head ? INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE : 0,
                                exchange.timeoutMs, exchange.deadline, exchange.overallMs, exchange.error);
    exchange.succeeded = exchange.sent.has_value();
}

// Sends the exchange's request on the worker's thread, the caller's wait bounded by the deadline
// as well as by `waiting`: a server that answers byte by byte, or redirect after redirect, never
// holds the caller past it. True once the request has been answered with success.
bool sendWithin(WaitingWorker& worker, const std::shared_ptr<Exchange>& exchange,
                const std::function<bool()>& waiting, std::string& lastError) {
    const Clock::time_point deadline = exchange->deadline;
    const bool ended = worker.run(send, exchange, [&waiting, deadline] {
        return Clock::now() < deadline && (!waiting || waiting());
    });
    if (!ended) {
        lastError = Clock::now() >= deadline ? tookLongerThan(exchange->overallMs) : GivenUp;
        return false;
    }
    if (!exchange->succeeded) lastError = exchange->error;
    return exchange->succeeded;
}

// Reading no more than has arrived returns at once, so the caller hears of every byte (its
// progress window, its Cancel) however slowly they come; up to the buffer's size of it, so what a
// fast server sent comes in few calls.
void readWhatArrives(void* shared) {
    Exchange& exchange = *static_cast<Exchange*>(shared);
    const WinInetApi& api = *winInet();
    HINTERNET request = exchange.sent->request.get();
    exchange.succeeded = false;
    DWORD available = 0;
    if (!api.InternetQueryDataAvailable(request, &available, 0, 0)) {
        exchange.timedOut = Clock::now() >= exchange.deadline;
        exchange.error = failure("InternetQueryDataAvailable", GetLastError());
        return;
    }
    const std::size_t size = std::min<std::size_t>(available > 0 ? available : exchange.asked, exchange.buffer.size());
    if (!api.InternetReadFile(request, exchange.buffer.data(), static_cast<DWORD>(size), &exchange.count)) {
        exchange.error = failure("InternetReadFile", GetLastError());
        return;
    }
    exchange.succeeded = true;
}

// The most one read takes of what has arrived; the caller's reads take it in their own sizes.
constexpr std::size_t ReadAhead = 64 * 1024;

class Win32InternetStream : public InternetStream {
public:
    // The exchange keeps the root handle open: closing a root handle closes its children too.
    Win32InternetStream(std::shared_ptr<Exchange> exchange, WaitingWorker worker, std::shared_ptr<std::string> lastError,
                        std::function<bool()> waiting, unsigned overallMs)
        : exchange_(std::move(exchange)), worker_(std::move(worker)), lastError_(std::move(lastError)),
          waiting_(std::move(waiting)), announced_(announcedLength(*winInet(), exchange_->sent->request.get())),
          overallMs_(overallMs) {}

    std::optional<std::size_t> read(char* buffer, std::size_t capacity) override {
        // A read given up may still be under way on its thread, in the one exchange.
        if (givenUp_) {
            *lastError_ = GivenUp;
            return std::nullopt;
        }
        if (taken_ < arrived_.size()) return take(buffer, capacity);
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(exchange_->deadline - Clock::now()).count();
        if (left <= 0) {
            *lastError_ = tookTooLong();
            return std::nullopt;
        }
        // Each wait for data ends by the overall limit too, not only after the idle time-out: a
        // server that sends a byte now and then would otherwise hold the program for ever.
        setTimeouts(*winInet(), exchange_->sent->request.get(),
                    static_cast<unsigned>(std::min<long long>(exchange_->timeoutMs, left)));
        exchange_->asked = std::min<std::size_t>(capacity, MAXDWORD);
        exchange_->buffer.resize(std::max(exchange_->asked, ReadAhead));
        if (!worker_.run(readWhatArrives, exchange_, waiting_)) {
            givenUp_ = true;
            *lastError_ = GivenUp;
            return std::nullopt;
        }
        if (!exchange_->succeeded) {
            *lastError_ = exchange_->timedOut ? tookTooLong() : exchange_->error;
            return std::nullopt;
        }
        const DWORD count = exchange_->count;
        received_ += count;
        // A connection closed early looks like the end of the body: only the length tells.
        if (count == 0 && announced_ && received_ < *announced_) {
            *lastError_ = "the body ended after " + std::to_string(received_) + " of " +
                          std::to_string(*announced_) + " announced bytes";
            return std::nullopt;
        }
        arrived_.assign(exchange_->buffer.data(), count);
        taken_ = 0;
        return take(buffer, capacity);
    }

    std::optional<std::uint64_t> length() const override { return announced_; }

private:
    std::size_t take(char* buffer, std::size_t capacity) {
        const std::size_t count = std::min(capacity, arrived_.size() - taken_);
        std::copy_n(arrived_.data() + taken_, count, buffer);
        taken_ += count;
        return count;
    }

    std::string tookTooLong() const { return tookLongerThan(overallMs_); }

    std::shared_ptr<Exchange> exchange_;
    WaitingWorker worker_;
    std::shared_ptr<std::string> lastError_;
    std::function<bool()> waiting_;
    std::optional<std::uint64_t> announced_;
    // What the last read from the server brought, and how much of it the caller has taken.
    std::string arrived_;
    std::size_t taken_ = 0;
    std::uint64_t received_ = 0;
    unsigned overallMs_;
    bool givenUp_ = false;
};

class Win32InternetSession : public InternetSession {
public:
    Win32InternetSession(std::shared_ptr<void> root, unsigned timeoutMs, unsigned overallMs,
                         std::shared_ptr<std::string> lastError)
        : root_(std::move(root)), timeoutMs_(timeoutMs), overallMs_(overallMs), lastError_(std::move(lastError)) {}

    std::unique_ptr<InternetStream> openUrl(const std::string& url) override {
        auto exchange = std::make_shared<Exchange>();
        exchange->root = root_;
        exchange->url = url;
        exchange->timeoutMs = timeoutMs_;
        exchange->overallMs = overallMs_;
        exchange->deadline = Clock::now() + std::chrono::milliseconds(overallMs_);
        // The address's one thread: it sends the request, then does the stream's reads.
        WaitingWorker worker;
        if (!sendWithin(worker, exchange, waiting_, *lastError_)) return nullptr;
        return std::make_unique<Win32InternetStream>(std::move(exchange), std::move(worker), lastError_, waiting_,
                                                     overallMs_);
    }

private:
    std::shared_ptr<void> root_;
    unsigned timeoutMs_;
    unsigned overallMs_;
    std::shared_ptr<std::string> lastError_;
};

}  // namespace

Win32Internet::Win32Internet(unsigned timeoutMs, unsigned overallMs)
    : timeoutMs_(timeoutMs), overallMs_(overallMs), lastError_(std::make_shared<std::string>()) {}

std::unique_ptr<InternetSession> Win32Internet::open(const std::string& agent) {
    const WinInetApi* api = winInet();
    if (api == nullptr) {
        *lastError_ = "wininet.dll could not be loaded";
        return nullptr;
    }
    HINTERNET root = api->InternetOpenW(toWide(agent).c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (root == nullptr) {
        *lastError_ = failure("InternetOpen", GetLastError());
        return nullptr;
    }
    setTimeouts(*api, root, timeoutMs_);
    return std::make_unique<Win32InternetSession>(std::shared_ptr<void>(root, InternetCloser()), timeoutMs_,
                                                  overallMs_, lastError_);
}

bool Win32Internet::head(const std::string& url) {
    const WinInetApi* api = winInet();
    if (api == nullptr) {
        *lastError_ = "wininet.dll could not be loaded";
        return false;
    }
    // The system's proxy settings, as every download has them: a probe that went round a proxy
    // the network requires would fail where the downloads succeed.
    HINTERNET root = api->InternetOpenW(L"Mozilla/3.0 (compatible; Indy Library)", INTERNET_OPEN_TYPE_PRECONFIG,
                                        nullptr, nullptr, 0);
    if (root == nullptr) {
        *lastError_ = failure("InternetOpen", GetLastError());
        return false;
    }
    setTimeouts(*api, root, timeoutMs_);
    auto exchange = std::make_shared<Exchange>();
    exchange->root = std::shared_ptr<void>(root, InternetCloser());
    exchange->url = url;
    exchange->head = true;
    exchange->timeoutMs = timeoutMs_;
    exchange->overallMs = overallMs_;
    exchange->deadline = Clock::now() + std::chrono::milliseconds(overallMs_);
    WaitingWorker worker;
    return sendWithin(worker, exchange, {}, *lastError_);
}

std::string Win32Internet::lastError() { return *lastError_; }

}  // namespace platform::win32
