/*
 * Checks the test HTTP server's own behaviour, using the Win32 internet layer's HEAD request as a
 * probe. A stopped server must free its port for a new server, and a forced status must give way
 * to the table of served paths again.
 */
#include "tests/support/http_server.h"

#include "platform/win32/internet.h"

#include <gtest/gtest.h>

namespace {

using testsupport::HttpServer;

// The end-to-end harness takes a mirror down and brings it up again on its fixed port.
TEST(HttpServerTest, StoppedServerLeavesItsPortFree) {
    platform::win32::Win32Internet internet;
    std::uint16_t port = 0;
    {
        HttpServer first;
        port = first.port();
        first.serve("/a", "a");
        ASSERT_TRUE(internet.head(first.url("/a")));
    }
    // With the first server's scope ended, a HEAD to its old port must fail.
    EXPECT_FALSE(internet.head("http://127.0.0.1:" + std::to_string(port) + "/a"));

    // Asking for the same port shows that it can be bound again.
    HttpServer second(port);
    EXPECT_EQ(second.port(), port);
    second.serve("/a", "a");
    EXPECT_TRUE(internet.head(second.url("/a")));
}

TEST(HttpServerTest, AnswerFromTableEndsTheForcedStatus) {
    platform::win32::Win32Internet internet;
    HttpServer server;
    server.serve("/a", "a");
    // Every request now gets 503, so HEAD fails even for a path that is served.
    server.answerEverythingWith(503);
    EXPECT_FALSE(internet.head(server.url("/a")));
    server.answerFromTable();
    EXPECT_TRUE(internet.head(server.url("/a")));
}

}  // namespace
