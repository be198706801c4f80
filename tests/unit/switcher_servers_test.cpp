/*
 * Tests the server-switching helpers with one table of cases per function. ServerNameOf finds a
 * server's name in "name = address" lines by its address. MovedRemoteLine puts a new address into
 * an OpenVPN remote line. ReadsAsRemoteLine tells which lines OpenVPN takes as remote lines, and
 * RemoteAddressOf reads the address from such a line. Every loop wraps its check in SCOPED_TRACE,
 * so a failure names the case that broke.
 */
#include <gtest/gtest.h>

#include "switcher/servers.h"

namespace {

// The text ServerNameOf is expected to return when no line matches, the list is empty or the
// address is empty.
const std::string NoServer = "No valid server has been chosen for this configuration";

TEST(ServerNameOf, NamesTheLastLineHoldingTheAddressFollowedByABlank) {
    struct Case {
        const char* title;
        std::vector<std::string> lines;
        std::string address;
        std::string name;
    };
    const Case cases[] = {
        {"plain", {"London 1 = 192.0.2.10", "Paris = 192.0.2.5"}, "192.0.2.5", "Paris "},
        {"a longer address that ends the same matches too, the last wins",
         {"Short = 1.2.3.4", "Long = 11.2.3.4"}, "1.2.3.4", "Long "},
        {"the blank keeps a longer address that starts the same out",
         {"London 1 = 192.0.2.1", "London 10 = 192.0.2.10"}, "192.0.2.1", "London 1 "},
        {"the address may stand inside the line", {"Odd 192.0.2.9 here = 192.0.2.99"}, "192.0.2.9", "Odd 192.0.2.9 here "},
        {"a host name", {"Bern = vpn1.example.net"}, "vpn1.example.net", "Bern "},
        {"no line holds it", {"London 1 = 192.0.2.10"}, "192.0.2.77", NoServer},
        {"an empty list", {}, "192.0.2.10", NoServer},
        {"a remote line without an address names no server", {"London 1 = 192.0.2.10"}, "", NoServer},
        {"a matching line without ' =' gives an empty name", {"192.0.2.10 x"}, "192.0.2.10", ""},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE adds the case title to any failure message raised inside this iteration.
        SCOPED_TRACE(c.title);
        EXPECT_EQ(switcher::ServerNameOf(c.lines, c.address), c.name);
    }
}

TEST(MovedRemoteLine, KeepsWhatFollowedTheOldAddress) {
    struct Case {
        std::string line;
        std::string moved;
    };
    const Case cases[] = {
        {"remote 192.0.2.7 1194", "remote 10.1.1.1 1194"},
        {"remote 192.0.2.7 443 tcp", "remote 10.1.1.1 443 tcp"},
        {"remote 192.0.2.7     8008", "remote 10.1.1.1 8008"},
        {"remote   192.0.2.7  443   tcp  ", "remote 10.1.1.1 443   tcp"},
        {"remote 192.0.2.7", "remote 10.1.1.1"},
        {"remote 192.0.2.7   ", "remote 10.1.1.1"},
        {"remote", "remote 10.1.1.1"},
        // Other forms OpenVPN reads keep every byte but the address.
        {"remote\t192.0.2.7 1194", "remote\t10.1.1.1 1194"},
        {"  remote 192.0.2.7   1194  # home", "  remote 10.1.1.1   1194  # home"},
        {"\tremote\t192.0.2.7\t443\ttcp", "\tremote\t10.1.1.1\t443\ttcp"},
        {"remote 192.0.2.7\t1194", "remote 10.1.1.1\t1194"},
        {"  remote", "  remote 10.1.1.1"},
        {"remote\t", "remote 10.1.1.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(switcher::MovedRemoteLine(c.line, "10.1.1.1"), c.moved);
    }
}

TEST(ReadsAsRemoteLine, TakesTheLinesOpenVpnTakesAsRemoteLines) {
    struct Case {
        std::string line;
        bool remote;
        std::string address;
    };
    // Only the lowercase word "remote" counts, after any leading spaces or tabs, and only if a
    // blank, a tab or the line's end follows it. "remote-cert-tls", "remotely", "REMOTE" and a "#"
    // comment are all rejected, and so are empty and blank lines.
    const Case cases[] = {
        {"remote 192.0.2.7 1194", true, "192.0.2.7"},
        {"remote\t192.0.2.7 1194", true, "192.0.2.7"},
        {"  remote 192.0.2.7 1194", true, "192.0.2.7"},
        {"\t remote \t192.0.2.7\t1194", true, "192.0.2.7"},
        {"remote 192.0.2.7\t1194", true, "192.0.2.7"},
        {"remote", true, ""},
        {"  remote  ", true, ""},
        {"remote-cert-tls server", false, ""},
        {"  remote-random", false, ""},
        {"REMOTE 192.0.2.7", false, ""},
        {"# remote 192.0.2.7", false, ""},
        {"remotely 192.0.2.7", false, ""},
        {"", false, ""},
        {"   ", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(switcher::ReadsAsRemoteLine(c.line), c.remote);
        // The address is checked only for lines taken as remote lines. A bare "remote" is expected
        // to give an empty address.
        if (c.remote) {
            EXPECT_EQ(switcher::RemoteAddressOf(c.line), c.address);
        }
    }
}

}  // namespace
