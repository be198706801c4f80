/*
 * Scripts HTTP answers per URL for code that uses platform::Internet. open() hands out a Session;
 * its openUrl resolves the URL through follow() and wraps a copy of the final Answer in a Stream
 * that serves the body read by read. head() resolves through the same follow(). Sessions and
 * streams count themselves in liveSessions and liveStreams while they live, and every call and
 * failure is recorded on the FakeInternet, which must outlive all of them.
 */
#include "tests/fakes/fake_internet.h"

#include <algorithm>
#include <cstring>

namespace fakes {

namespace {

bool IsSuccess(int status) { return status >= 200 && status < 300; }

bool IsRedirect(int status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

// Win32Internet gives up after this many redirects in a row.
constexpr int MostRedirects = 10;

}  // namespace

class FakeInternet::Stream : public platform::InternetStream {
public:
    // Takes a copy of the answer, so changing answers later does not affect a stream that is
    // already open.
    Stream(FakeInternet& internet, const Answer& answer) : internet_(internet), answer_(answer) {
        ++internet_.liveStreams;
    }
    ~Stream() override { --internet_.liveStreams; }

    std::optional<std::size_t> read(char* buffer, std::size_t capacity) override {
        internet_.readCapacities.push_back(capacity);
        // reads_ counts from 1, so a failingRead of 0 never matches. The failing read still
        // records its capacity and does not advance through the body.
        if (++reads_ == answer_.failingRead) {
            internet_.lastFailure = "read " + std::to_string(reads_) + " failed";
            return std::nullopt;
        }
        // With a 10-byte body, capacity 4 and chunkLimit 3, the reads give 3, 3, 3, 1, and then 0
        // once the body is used up.
        std::size_t count = std::min(capacity, answer_.body.size() - offset_);
        if (internet_.chunkLimit != 0) {
            count = std::min(count, internet_.chunkLimit);
        }
        std::memcpy(buffer, answer_.body.data() + offset_, count);
        offset_ += count;
        return count;
    }

    std::optional<std::uint64_t> length() const override {
        return answer_.announcesLength ? std::optional<std::uint64_t>(answer_.body.size()) : std::nullopt;
    }

private:
    FakeInternet& internet_;
    Answer answer_;
    std::size_t offset_ = 0;
    int reads_ = 0;
};

class FakeInternet::Session : public platform::InternetSession {
public:
    explicit Session(FakeInternet& internet) : internet_(internet) { ++internet_.liveSessions; }
    ~Session() override { --internet_.liveSessions; }

    std::unique_ptr<platform::InternetStream> openUrl(const std::string& url) override {
        // The URL is recorded and onOpenUrl runs before the lookup, so addresses that fail to open
        // appear too.
        internet_.openedUrls.push_back(url);
        if (internet_.onOpenUrl) internet_.onOpenUrl(url);
        const Answer* answer = internet_.follow(url);
        if (!answer) {
            internet_.lastFailure = "cannot connect";
            return nullptr;
        }
        // A redirect whose location is empty also ends up here, with its 3xx status.
        if (!IsSuccess(answer->status)) {
            internet_.lastFailure = "HTTP status " + std::to_string(answer->status);
            return nullptr;
        }
        for (int wait = 0; wait < answer->silentWaits; ++wait) {
            if (waiting_ && !waiting_()) {
                internet_.lastFailure = "the wait for the server was given up";
                return nullptr;
            }
        }
        return std::make_unique<Stream>(internet_, *answer);
    }

private:
    FakeInternet& internet_;
};

void FakeInternet::serve(const std::string& url, const std::string& body, int status) {
    // Replaces the whole answer, which resets failingRead, reachability, the wait count and the
    // length flag. Call serve before failRead, unreachable or answerAfterWaits.
    answers[url] = {body, status, true, 0, {}};
}

void FakeInternet::redirect(const std::string& url, const std::string& to, int status) {
    answers[url] = {"", status, true, 0, to};
}

const FakeInternet::Answer* FakeInternet::follow(const std::string& url) const {
    std::string at = url;
    // hops runs from 0 to MostRedirects, so up to 10 redirects are followed. A chain of 10
    // redirects ending in a real answer resolves, while an 11th redirect gives nullptr, as does a
    // loop between two addresses.
    for (int hops = 0; hops <= MostRedirects; ++hops) {
        auto answer = answers.find(at);
        if (answer == answers.end() || !answer->second.reachable) {
            return nullptr;
        }
        if (!IsRedirect(answer->second.status) || answer->second.location.empty()) {
            return &answer->second;
        }
        at = answer->second.location;
    }
    return nullptr;
}

void FakeInternet::serveWithoutLength(const std::string& url, const std::string& body) {
    serve(url, body);
    // Set after serve, because serve resets announcesLength to true.
    answers[url].announcesLength = false;
}

// On an address without an answer, this inserts a default one (status 200, empty body) marked
// unreachable.
void FakeInternet::unreachable(const std::string& url) { answers[url].reachable = false; }

// On an unserved address this inserts a reachable default answer, so the address then answers 200
// with an empty body; answerAfterWaits does the same.
void FakeInternet::failRead(const std::string& url, int n) { answers[url].failingRead = n; }

void FakeInternet::answerAfterWaits(const std::string& url, int waits) { answers[url].silentWaits = waits; }

std::unique_ptr<platform::InternetSession> FakeInternet::open(const std::string& agent) {
    agents.push_back(agent);
    // The agent is recorded even when the root handle fails.
    if (rootFails) {
        lastFailure = "no root handle";
        return nullptr;
    }
    return std::make_unique<Session>(*this);
}

bool FakeInternet::head(const std::string& url) {
    headUrls.push_back(url);
    const Answer* answer = follow(url);
    // Only an address that nothing answers sets lastFailure; a final answer outside 2xx just
    // returns false.
    if (!answer) {
        lastFailure = "cannot connect";
    }
    return answer && IsSuccess(answer->status);
}

}  // namespace fakes
