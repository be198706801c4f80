// What every Internet implementation does, the fake as WinINet.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "tests/contract/worlds.h"

namespace {

using contract::MakeInternetWorld;

// The body of an opened address, or nullopt when it does not open or a read fails.
std::optional<std::string> Fetch(platform::InternetSession& session, const std::string& url) {
    const auto stream = session.openUrl(url);
    if (!stream) {
        return std::nullopt;
    }
    std::string body;
    char buffer[1024];
    for (;;) {
        const auto count = stream->read(buffer, sizeof buffer);
        if (!count) {
            return std::nullopt;
        }
        if (*count == 0) {
            return body;
        }
        body.append(buffer, *count);
    }
}

TEST(InternetContract, OnlySuccessOpensAndHeadIsTrueOnlyForSuccess) {
    struct Case {
        int status;
        bool opens;
    };
    const Case cases[] = {{200, true}, {204, true}, {403, false}, {404, false}, {500, false}, {503, false}};
    const auto world = MakeInternetWorld();
    const auto session = world->internet().open("ZelvoAgent");
    ASSERT_NE(session, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // A path of its own per case, so that no cached answer stands in for the server's.
        const std::string path = "/status/" + std::to_string(c.status);
        const std::string body = c.status == 204 ? "" : "<html>page for " + std::to_string(c.status) + "</html>";
        world->serve(path, body, c.status);
        EXPECT_EQ(Fetch(*session, world->url(path)), c.opens ? std::optional<std::string>(body) : std::nullopt);
        EXPECT_EQ(world->internet().head(world->url(path)), c.opens);
    }
    EXPECT_EQ(session->openUrl(world->url("/no/such/file.exe")), nullptr);
    EXPECT_FALSE(world->internet().head(world->url("/no/such/file.exe")));
}

// A mirror that moved a file answers with a redirect, which is followed to the file.
TEST(InternetContract, ARedirectIsFollowed) {
    struct Case {
        int status;
        int targetStatus;
        bool opens;
    };
    const Case cases[] = {{301, 200, true}, {302, 200, true}, {302, 404, false}};
    const auto world = MakeInternetWorld();
    const auto session = world->internet().open("ZelvoAgent");
    ASSERT_NE(session, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " to " + std::to_string(c.targetStatus));
        const std::string suffix = std::to_string(c.status) + "-" + std::to_string(c.targetStatus);
        world->serve("/new/servers-" + suffix, "list " + suffix, c.targetStatus);
        world->redirect("/old/servers-" + suffix, "/new/servers-" + suffix, c.status);
        const std::string url = world->url("/old/servers-" + suffix);
        EXPECT_EQ(Fetch(*session, url), c.opens ? std::optional<std::string>("list " + suffix) : std::nullopt);
        EXPECT_EQ(world->internet().head(url), c.opens);
    }
}

// Redirects are followed ten deep and no deeper: a mirror whose redirects lead round in a circle
// ends in a failure, soon, as a download of a missing file does.
TEST(InternetContract, RedirectsAreFollowedTenDeepAndALoopFails) {
    using namespace std::chrono_literals;
    const auto world = MakeInternetWorld();
    const auto session = world->internet().open("ZelvoAgent");
    ASSERT_NE(session, nullptr);
    struct Case {
        int redirects;
        bool opens;
    };
    for (const Case& c : {Case{10, true}, Case{11, false}}) {
        SCOPED_TRACE(c.redirects);
        const std::string chain = "/chain" + std::to_string(c.redirects) + "/";
        for (int hop = 0; hop < c.redirects; ++hop) {
            world->redirect(chain + std::to_string(hop), chain + std::to_string(hop + 1), 302);
        }
        world->serve(chain + std::to_string(c.redirects), "the list", 200);
        EXPECT_EQ(Fetch(*session, world->url(chain + "0")), c.opens ? std::optional<std::string>("the list") : std::nullopt);
        EXPECT_EQ(world->internet().head(world->url(chain + "0")), c.opens);
    }
    world->redirect("/serverlist/updater.txt", "/serverlist/updater.txt", 302);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(session->openUrl(world->url("/serverlist/updater.txt")), nullptr);
    EXPECT_FALSE(world->internet().head(world->url("/serverlist/updater.txt")));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    EXPECT_NE(world->internet().lastError(), "");
}

TEST(InternetContract, NobodyListeningOpensNothing) {
    const auto world = MakeInternetWorld();
    const std::string url = world->deadUrl("/serverlist/servers.txt");
    const auto session = world->internet().open("ZelvoAgent");
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->openUrl(url), nullptr);
    EXPECT_FALSE(world->internet().head(url));
    EXPECT_NE(world->internet().lastError(), "");
}

// A server that accepts and says nothing: the caller is asked while it waits, and its no ends the
// wait at once, long before the time-out. The session serves on as before.
TEST(InternetContract, AWaitForASilentServerIsAskedAboutAndCanBeGivenUp) {
    using namespace std::chrono_literals;
    const auto world = MakeInternetWorld();
    const auto session = world->internet().open("ZelvoAgent");
    ASSERT_NE(session, nullptr);
    int asked = 0;
    session->setWaiting([&] { return ++asked < 3; });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(session->openUrl(world->silentUrl("/serverlist/servers.txt")), nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    EXPECT_EQ(asked, 3);
    EXPECT_NE(world->internet().lastError(), "");

    session->setWaiting([] { return true; });
    world->serve("/serverlist/after.txt", "London 1 = 192.0.2.10\r\n", 200);
    EXPECT_EQ(Fetch(*session, world->url("/serverlist/after.txt")), std::optional<std::string>("London 1 = 192.0.2.10\r\n"));
}

}  // namespace
