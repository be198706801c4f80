#include "platform/win32/internet.h"

#include "tests/support/http_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

namespace {

using testsupport::HttpServer;

class InternetTest : public ::testing::Test {
protected:
    // Reads the stream to its end in 1024-byte steps; the number of reads that returned bytes.
    static int readAll(platform::InternetStream& stream, std::string& body) {
        int reads = 0;
        char buffer[1024];
        for (;;) {
            const auto count = stream.read(buffer, sizeof buffer);
            if (!count) {
                ADD_FAILURE() << "read failed";
                return reads;
            }
            if (*count == 0) {
                return reads;
            }
            body.append(buffer, *count);
            ++reads;
        }
    }

    // The address of a server that has just stopped listening.
    static std::string deadAddress(const std::string& path) {
        HttpServer gone;
        const std::string url = gone.url(path);
        gone.stop();
        return url;
    }

    HttpServer server_;
    platform::win32::Win32Internet internet_;
};

TEST_F(InternetTest, OpenedAddressIsReadWholeInChunks) {
    std::string body;
    for (int i = 0; i < 5000; ++i) {
        body += static_cast<char>(i * 7 % 256);
    }
    server_.serve("/serverlist/servers.txt", body);

    const auto session = internet_.open("ZelvoAgent");
    ASSERT_NE(session, nullptr);
    const auto stream = session->openUrl(server_.url("/serverlist/servers.txt"));
    ASSERT_NE(stream, nullptr);
    std::string received;
    EXPECT_GE(readAll(*stream, received), 5);
    EXPECT_EQ(received, body);

    const auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, "/serverlist/servers.txt");
    EXPECT_EQ(requests[0].userAgent, "ZelvoAgent");
}

TEST_F(InternetTest, OnlySuccessStatusesOpen) {
    struct Case {
        int status;
        bool opens;
    };
    const Case cases[] = {{200, true}, {204, true}, {403, false}, {404, false}, {500, false}, {503, false}};
    const auto session = internet_.open("ZelvoAgent");
    ASSERT_NE(session, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // A path of its own per case, so that no cached answer stands in for the server's.
        const std::string path = "/status/" + std::to_string(c.status);
        server_.serve(path, "<html>page for " + std::to_string(c.status) + "</html>", c.status);
        server_.clearRequests();

        EXPECT_EQ(session->openUrl(server_.url(path)) != nullptr, c.opens);
        EXPECT_EQ(server_.requests().size(), 1u);
    }
}

TEST_F(InternetTest, AddressWithNobodyListeningCannotBeOpened) {
    const auto session = internet_.open("ZelvoAgent");
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->openUrl(deadAddress("/serverlist/servers.txt")), nullptr);
}

TEST_F(InternetTest, StreamOutlivesItsSession) {
    server_.serve("/file.bin", "content");
    std::unique_ptr<platform::InternetStream> stream;
    {
        const auto session = internet_.open("ZelvoAgent");
        ASSERT_NE(session, nullptr);
        stream = session->openUrl(server_.url("/file.bin"));
    }
    ASSERT_NE(stream, nullptr);
    std::string received;
    readAll(*stream, received);
    EXPECT_EQ(received, "content");
}

TEST_F(InternetTest, HeadOfServerThatIsDownIsFalse) {
    EXPECT_FALSE(internet_.head(deadAddress("/")));
}

TEST_F(InternetTest, HeadSendsTheProbeHeaders) {
    server_.serve("/serverlist/servers.txt", "list");
    ASSERT_TRUE(internet_.head(server_.url("/serverlist/servers.txt")));

    const auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "HEAD");
    EXPECT_EQ(requests[0].path, "/serverlist/servers.txt");
    EXPECT_EQ(requests[0].userAgent, "Mozilla/3.0 (compatible; Indy Library)");
    EXPECT_EQ(requests[0].accept, "text/html, */*");
}

TEST_F(InternetTest, ABlankInThePathIsSentEscaped) {
    server_.serve("/serverlist/my%20tool.exe", "tool");
    const auto session = internet_.open("ZelvoAgent");
    ASSERT_NE(session, nullptr);
    const auto stream = session->openUrl(server_.url("/serverlist/my tool.exe"));
    ASSERT_NE(stream, nullptr) << internet_.lastError();
    std::string body;
    readAll(*stream, body);
    EXPECT_EQ(body, "tool");
}

TEST_F(InternetTest, ABodyShorterThanAnnouncedEndsInAFailedRead) {
    server_.serveTruncated("/serverlist/updater.txt", std::string(44, 'm'), 24);
    const auto session = internet_.open("ZelvoAgent");
    ASSERT_NE(session, nullptr);
    const auto stream = session->openUrl(server_.url("/serverlist/updater.txt"));
    ASSERT_NE(stream, nullptr);
    std::size_t received = 0;
    char buffer[1024];
    std::optional<std::size_t> count;
    while ((count = stream->read(buffer, sizeof buffer)) && *count > 0) {
        received += *count;
    }
    EXPECT_FALSE(count.has_value()) << "the short body was taken as whole";
    EXPECT_EQ(received, 24u);
    EXPECT_EQ(internet_.lastError(), "the body ended after 24 of 44 announced bytes");
}

// The length the server announced is known before the first read; a body sent slowly still
// arrives whole, read by read.
TEST_F(InternetTest, TheAnnouncedLengthAndASlowBodyArriveWhole) {
    std::string body;
    for (int i = 0; i < 3000; ++i) body += static_cast<char>('a' + i % 26);
    server_.serveSlowly("/files1/OpenVPN64.exe", body, 500, 50);
    const auto session = internet_.open("ZelvoAgent");
    ASSERT_NE(session, nullptr);
    const auto before = std::chrono::steady_clock::now();
    const auto stream = session->openUrl(server_.url("/files1/OpenVPN64.exe"));
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->length(), std::optional<std::uint64_t>(3000));
    std::string received;
    char buffer[1024];
    std::optional<std::size_t> count;
    while ((count = stream->read(buffer, sizeof buffer)) && *count > 0) received.append(buffer, *count);
    EXPECT_TRUE(count.has_value());
    EXPECT_EQ(received, body);
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(250)) << "not sent slowly";
}

// As the programs download, with a progress window that is asked while the server is waited for:
// the reads take what has arrived in the caller's 1024-byte steps, without a thread per read
// (several milliseconds each under Wine, which made a few megabytes take tens of seconds).
TEST_F(InternetTest, AWatchedDownloadTakesWhatHasArrivedInTheCallersSteps) {
    std::string body(4 * 1024 * 1024, '\0');
    for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i * 131 % 251);
    server_.serve("/files1/OpenVPN64.exe", body);
    const auto session = internet_.open("ZelvoAgent");
    ASSERT_NE(session, nullptr);
    int asked = 0;
    session->setWaiting([&] { return ++asked > 0; });
    const auto start = std::chrono::steady_clock::now();
    const auto stream = session->openUrl(server_.url("/files1/OpenVPN64.exe"));
    ASSERT_NE(stream, nullptr);
    std::string received;
    char buffer[1024];
    std::optional<std::size_t> count;
    std::size_t largest = 0;
    while ((count = stream->read(buffer, sizeof buffer)) && *count > 0) {
        received.append(buffer, *count);
        largest = std::max(largest, *count);
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(count.has_value());
    EXPECT_TRUE(received == body) << received.size() << " of " << body.size() << " bytes, or not the same";
    EXPECT_LE(largest, sizeof buffer);
    EXPECT_LT(elapsed, std::chrono::seconds(4)) << "4 MiB over loopback";
}

// A mirror that accepts and then says nothing: every request ends as a failure after the time-out
// (shortened here; the programs use 30 s).
TEST_F(InternetTest, ASilentServerEndsInAFailureAfterTheTimeOut) {
    constexpr unsigned TimeoutMs = 2000;
    platform::win32::Win32Internet internet(TimeoutMs);
    server_.staySilent();
    const auto elapsedSince = [](std::chrono::steady_clock::time_point start) {
        return std::chrono::steady_clock::now() - start;
    };

    auto start = std::chrono::steady_clock::now();
    const auto session = internet.open("ZelvoAgent");
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->openUrl(server_.url("/serverlist/updater.txt")), nullptr);
    EXPECT_LT(elapsedSince(start), std::chrono::seconds(20));
    EXPECT_GE(elapsedSince(start), std::chrono::milliseconds(TimeoutMs - 500));
    EXPECT_NE(internet.lastError(), "");

    start = std::chrono::steady_clock::now();
    EXPECT_FALSE(internet.head(server_.url("/files1/ob32-c_rehash")));
    EXPECT_LT(elapsedSince(start), std::chrono::seconds(20));
    EXPECT_EQ(server_.requests().size(), 2u) << "both requests were sent and left unanswered";
}

// A redirect leads to another HTTP server, never out of HTTP: a Location naming a local file or
// another protocol ends the request as a failure, without a second request anywhere.
TEST_F(InternetTest, ARedirectOutOfHttpFails) {
    HttpServer other;
    other.serve("/serverlist/updater.txt", "the other server's list");
    const auto session = internet_.open("ZelvoAgent");
    ASSERT_NE(session, nullptr);
    struct Case {
        std::string location;
        bool opens;
    };
    const Case cases[] = {
        {"file:///C:/windows/win.ini", false},
        {"ftp://127.0.0.1:" + std::to_string(other.port()) + "/serverlist/updater.txt", false},
        {other.url("/serverlist/updater.txt"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        server_.clearRequests();
        server_.redirect("/serverlist/updater.txt", c.location);
        std::string body;
        const auto stream = session->openUrl(server_.url("/serverlist/updater.txt"));
        if (stream) readAll(*stream, body);
        EXPECT_EQ(stream != nullptr, c.opens) << internet_.lastError();
        EXPECT_EQ(body, c.opens ? "the other server's list" : "");
        EXPECT_EQ(internet_.head(server_.url("/serverlist/updater.txt")), c.opens);
        EXPECT_EQ(server_.requests().size(), 2u) << "one GET and one HEAD";
        EXPECT_EQ(other.requests().size(), c.opens ? 2u : 0u) << "the other server is asked only over HTTP";
        other.clearRequests();
    }
}

// The overall limit holds while a request waits for its answer too, even when the idle time-out
// is longer: the request fails at the limit (shortened here; the programs use 10 minutes).
TEST_F(InternetTest, TheOverallLimitEndsARequestThatIsStillWaitingForItsAnswer) {
    constexpr unsigned IdleMs = 30000;
    constexpr unsigned OverallMs = 2000;
    platform::win32::Win32Internet internet(IdleMs, OverallMs);
    server_.staySilent();
    const auto session = internet.open("ZelvoAgent");
    ASSERT_NE(session, nullptr);
    for (const bool head : {false, true}) {
        SCOPED_TRACE(head ? "HEAD" : "GET");
        const auto start = std::chrono::steady_clock::now();
        if (head) {
            EXPECT_FALSE(internet.head(server_.url("/files1/ob32-c_rehash")));
        } else {
            EXPECT_EQ(session->openUrl(server_.url("/serverlist/updater.txt")), nullptr);
        }
        const auto elapsed = std::chrono::steady_clock::now() - start;
        EXPECT_LT(elapsed, std::chrono::milliseconds(OverallMs + 3000));
        EXPECT_GE(elapsed, std::chrono::milliseconds(OverallMs - 500));
        EXPECT_NE(internet.lastError(), "");
    }
}

// A body that keeps trickling in: every read hands over what has come instead of waiting to fill
// the buffer, and the whole download ends as a failure at the overall limit, long before the last
// byte and although no wait for a byte ever reached the idle time-out (shortened here; the
// programs use 30 s and 10 minutes).
TEST_F(InternetTest, ATricklingBodyArrivesReadByReadAndEndsAtTheOverallLimit) {
    constexpr unsigned IdleMs = 2000;
    constexpr unsigned OverallMs = 1500;
    platform::win32::Win32Internet internet(IdleMs, OverallMs);
    server_.serveSlowly("/serverlist/zelvoservers.txt", std::string(100, 'x'), 1, 100);
    const auto session = internet.open("ZelvoAgent");
    ASSERT_NE(session, nullptr);
    const auto start = std::chrono::steady_clock::now();
    const auto stream = session->openUrl(server_.url("/serverlist/zelvoservers.txt"));
    ASSERT_NE(stream, nullptr);
    char buffer[1024];
    const auto first = stream->read(buffer, sizeof buffer);
    ASSERT_TRUE(first.has_value());
    EXPECT_GE(*first, 1u);
    EXPECT_LT(*first, 10u) << "the read waited for more than had come";
    std::optional<std::size_t> count = first;
    std::size_t received = *first;
    while ((count = stream->read(buffer, sizeof buffer)) && *count > 0) received += *count;
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(count.has_value()) << "the whole body arrived after " << received << " bytes";
    EXPECT_LT(received, 100u);
    EXPECT_LT(elapsed, std::chrono::milliseconds(OverallMs + 1000));
    EXPECT_EQ(internet.lastError(), "the download took longer than 1 s");
}

TEST_F(InternetTest, HeadOfBareHostAsksForTheRoot) {
    server_.serve("/", "home");
    EXPECT_TRUE(internet_.head("http://127.0.0.1:" + std::to_string(server_.port())));
    ASSERT_EQ(server_.requests().size(), 1u);
    EXPECT_EQ(server_.requests()[0].path, "/");
}

}  // namespace
