/*
 * Tests FetchVerified, which downloads a URL to a local path, runs a caller-supplied check and
 * reports progress through a DownloadObserver. Each case starts with an old file at the local
 * path. After any failure, no file is left there, not even the old one.
 */
#include <gtest/gtest.h>

#include "common/verified_fetch.h"
#include "tests/fakes/fake_services.h"

namespace {

const std::string Url = "http://mirror.test/serverlist/tool.exe";
const std::string Local = "C:\\Start\\tool.exe";

// A fetched file is kept only when it arrived whole and then passes its check; the check is never
// asked of a file that did not arrive.
TEST(FetchVerifiedTest, KeepsOnlyAWholeFileThatPassesItsCheck) {
    struct Case {
        const char* name;
        bool reachable;
        bool genuine;
        bool kept;
        int checks;
    };
    const Case cases[] = {
        {"whole and genuine", true, true, true, 1},
        {"whole but not genuine", true, false, false, 1},
        {"unreachable", false, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes::FakeServices fake;
        platform::Services s = fake.services();
        fake.files.put(Local, "old");
        if (c.reachable) fake.internet.serve(Url, "new tool");
        int checks = 0;
        // The check takes no arguments and runs at most once, and only after the whole download
        // has arrived. Passing {} as the observer must work without any callbacks.
        const bool kept = common::FetchVerified(s, Url, Local, [&] { ++checks; return c.genuine; }, {});
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(fake.files.bytes(Local), c.kept ? std::optional<std::string>("new tool") : std::nullopt);
        EXPECT_EQ(checks, c.checks);
    }
}

TEST(FetchVerifiedTest, ReportsProgressThroughTheObserver) {
    fakes::FakeServices fake;
    platform::Services s = fake.services();
    fake.internet.serve(Url, std::string(3000, 'x'));
    std::string started;
    std::uint64_t received = 0;
    int ended = 0;
    // The first callback receives the last URL segment and an optional size. The second receives a
    // byte count and returns whether to go on. The third runs once at the end.
    const common::DownloadObserver observer{
        [&](const std::string& name, std::optional<std::uint64_t>) { started = name; },
        [&](std::uint64_t bytes) { received = bytes; return true; },
        [&] { ++ended; },
        [](const std::string&) { return true; },
    };
    EXPECT_TRUE(common::FetchVerified(s, Url, Local, [] { return true; }, observer));
    EXPECT_EQ(started, "tool.exe");
    // The last byte count reported equals the full 3000-byte body.
    EXPECT_EQ(received, 3000u);
    EXPECT_EQ(ended, 1);
}

}  // namespace
