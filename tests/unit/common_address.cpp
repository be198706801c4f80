#include <gtest/gtest.h>

#include <string>

#include "common/address.h"

namespace {

TEST(IsServerAddress, TakesHostNamesAndDottedAddressesOnly) {
    struct Case {
        std::string text;
        bool address;
    };
    const Case cases[] = {
        {"192.0.2.5", true},
        {"0.0.0.0", true},
        {"255.255.255.255", true},
        {"vpn.example.com", true},
        {"nl-ams-3.zelvo.test", true},
        {"server1", true},
        {"a1.b2.c3", true},
        {std::string(63, 'a') + ".test", true},
        // Cut short, too long, out of range or padded numbers.
        {"192.0.2", false},
        {"192.0.2.5.7", false},
        {"192.0.2.256", false},
        {"192.0.02.1", false},
        {"192.0.2.", false},
        {".192.0.2.5", false},
        {"1", false},
        // Typed with a port or as a web address.
        {"198.51.100.7 443", false},
        {"198.51.100.7:443", false},
        {"http://vpn.example.com/", false},
        // Markup and list lines that did not split.
        {"\"/status\">Status", false},
        {"=192.0.2.5", false},
        {"Paris =192.0.2.5", false},
        {"a\rb", false},
        // Host name rules.
        {"", false},
        {"-vpn.test", false},
        {"vpn-.test", false},
        {"vpn..test", false},
        {"vpn.test.", false},
        {"v_pn.test", false},
        {"v\xC3\xA9pn.test", false},
        {std::string(64, 'a') + ".test", false},
        {std::string(251, 'a').insert(63, ".").insert(127, ".").insert(191, "."), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(common::IsServerAddress(c.text), c.address);
    }
}

}  // namespace
