/*
 * Checks DownloadToMemory, which fetches a URL into a string up to a byte limit instead of into a
 * file. It reports to the same kind of observer as DownloadToFile and writes nothing to disk. A
 * body that fails, is cancelled or runs past the limit gives no string at all, with one trace line
 * naming the reason.
 */
#include <gtest/gtest.h>

#include "common/download.h"
#include "tests/fakes/fake_services.h"

namespace {

const std::string Url = "http://mirror.test/serverlist/zelvoservers.txt";
constexpr std::uint64_t Limit = 4096;

class DownloadToMemoryTest : public testing::Test {
protected:
    fakes::FakeServices fake;
    platform::Services s = fake.services();
    std::vector<std::string> events;

    void SetUp() override { fake.system.exePath = "C:\\Users\\me\\Downloads\\switcher.exe"; }

    // Records what the observer hears, as "start name length|?", "got n", "end"; cancels once
    // `cancelAt` bytes have arrived (0: never).
    common::DownloadObserver observer(std::uint64_t cancelAt = 0) {
        // The fourth callback, the wait callback, is left empty here.
        return {
            [this](const std::string& name, std::optional<std::uint64_t> length) {
                events.push_back("start " + name + " " + (length ? std::to_string(*length) : "?"));
            },
            [this, cancelAt](std::uint64_t received) {
                events.push_back("got " + std::to_string(received));
                return cancelAt == 0 || received < cancelAt;
            },
            [this] { events.push_back("end"); },
            {},
        };
    }
};

TEST_F(DownloadToMemoryTest, GivesTheWholeBodyAndWritesNoFile) {
    // The body is 23 bytes of text plus 3000, 3023 in all and under the 4096 limit, so progress
    // reads 1024, 2048 and then 3023.
    const std::string body = "London 1 = 192.0.2.10\r\n" + std::string(3000, 'x');
    fake.internet.serve(Url, body);
    EXPECT_EQ(common::DownloadToMemory(s, Url, Limit, observer()), std::optional<std::string>(body));
    EXPECT_EQ(events, (std::vector<std::string>{"start zelvoservers.txt " + std::to_string(body.size()), "got 1024",
                                                "got 2048", "got " + std::to_string(body.size()), "end"}));
    EXPECT_EQ(fake.internet.agents, std::vector<std::string>{"switcher.exe"});
    // An empty file log shows that the body never touched the disk.
    EXPECT_TRUE(fake.files.log.empty());
    EXPECT_TRUE(fake.system.traces.empty());
    EXPECT_EQ(fake.internet.liveStreams, 0);
    EXPECT_EQ(fake.internet.liveSessions, 0);
}

// No part of a body counts: one that failed, was cancelled or is too long is no body at all.
TEST_F(DownloadToMemoryTest, WhatDidNotArriveWholeAndWithinTheLimitIsNothing) {
    struct Case {
        const char* name;
        std::size_t size;
        bool announced;
        int failingRead;
        std::uint64_t cancelAt;
        std::string trace;
    };
    // A body of exactly 4096 bytes passes, while one more byte fails whether the length was
    // announced up front or only found while reading. Unlike the file download, the trace names
    // the URL alone.
    const Case cases[] = {
        {"exactly the limit", Limit, true, 0, 0, ""},
        {"announced beyond the limit", Limit + 1, true, 0, 0, "Download failed: " + Url + ": larger than 4096 bytes"},
        {"sent beyond the limit unannounced", Limit + 1, false, 0, 0,
         "Download failed: " + Url + ": larger than 4096 bytes"},
        {"a read fails", 3000, true, 2, 0, "Download failed: " + Url + ": read 2 failed"},
        {"cancelled", 3000, true, 0, 2048, "Download cancelled: " + Url},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string body(c.size, 'a');
        if (c.announced) fake.internet.serve(Url, body);
        else fake.internet.serveWithoutLength(Url, body);
        fake.internet.failRead(Url, c.failingRead);
        fake.system.traces.clear();
        const std::optional<std::string> got = common::DownloadToMemory(s, Url, Limit, observer(c.cancelAt));
        // An empty expected trace marks the one case that must succeed.
        if (c.trace.empty()) {
            EXPECT_EQ(got, std::optional<std::string>(body));
            EXPECT_TRUE(fake.system.traces.empty());
        } else {
            EXPECT_EQ(got, std::nullopt);
            EXPECT_EQ(fake.system.traces, std::vector<std::string>{c.trace});
        }
        EXPECT_EQ(fake.internet.liveStreams, 0);
    }
    EXPECT_TRUE(fake.files.log.empty());
}

TEST_F(DownloadToMemoryTest, AnAddressThatDoesNotOpenIsNothingAndTheObserverHearsNothing) {
    // A status of 0 makes the URL unreachable, and 404 serves an error page. In both cases the
    // result is empty, and only the start of the trace line is fixed because the reason differs.
    for (int status : {0, 404}) {
        SCOPED_TRACE(status);
        if (status) fake.internet.serve(Url, "<html>Not Found</html>", status);
        else fake.internet.unreachable(Url);
        fake.system.traces.clear();
        EXPECT_EQ(common::DownloadToMemory(s, Url, Limit, observer()), std::nullopt);
        EXPECT_TRUE(events.empty());
        ASSERT_EQ(fake.system.traces.size(), 1u);
        EXPECT_EQ(fake.system.traces[0].rfind("Download failed: " + Url + ": ", 0), 0u);
    }
}

}  // namespace
