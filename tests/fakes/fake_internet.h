#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/internet.h"

namespace fakes {

// Scripted answers per URL. An address without an answer is unreachable. A redirect is followed to
// its target, for openUrl and head alike, as WinINet does. An answer with a status outside 2xx
// opens as nullptr, as the platform's does.
class FakeInternet : public platform::Internet {
public:
    struct Answer {
        std::string body;
        int status = 200;
        bool reachable = true;
        int failingRead = 0;  // the n-th read of a stream of this address fails (1 = the first); 0 none
        std::string location;  // where a redirect leads
        bool announcesLength = true;  // the stream tells the body's length
        int silentWaits = 0;  // how often the server keeps an opening caller waiting before it answers
    };

    std::map<std::string, Answer> answers;
    // The root handle cannot be opened.
    bool rootFails = false;
    // The most bytes one read gives, below the caller's capacity; 0 for no limit.
    std::size_t chunkLimit = 0;

    std::vector<std::string> agents;       // every open(), in order
    std::vector<std::string> openedUrls;   // every openUrl(), in order
    std::vector<std::string> headUrls;     // every head(), in order
    std::vector<std::size_t> readCapacities;
    // Runs as an address is opened: a test acts there as the user would during that download.
    std::function<void(const std::string& url)> onOpenUrl;
    int liveSessions = 0;                  // handles not yet closed
    int liveStreams = 0;

    void serve(const std::string& url, const std::string& body, int status = 200);
    // Served as a server that announces no length (a chunked answer).
    void serveWithoutLength(const std::string& url, const std::string& body);
    void unreachable(const std::string& url);
    // The address answers with the redirect status and a Location naming the other address.
    void redirect(const std::string& url, const std::string& to, int status = 302);
    void failRead(const std::string& url, int n);
    // The server answers the address only after keeping the caller waiting `waits` times.
    void answerAfterWaits(const std::string& url, int waits);

    std::unique_ptr<platform::InternetSession> open(const std::string& agent) override;
    bool head(const std::string& url) override;
    std::string lastError() override { return lastFailure; }

    // What lastError() reports: set on every failure the fake models.
    std::string lastFailure;

private:
    class Session;
    // The answer at the end of the address's redirects; nullptr when nothing answers there.
    const Answer* follow(const std::string& url) const;
    class Stream;
};

}  // namespace fakes
