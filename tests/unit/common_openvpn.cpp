/*
 * Tests how ReadConfigDir finds OpenVPN's config folder in the registry, how the install and bin
 * folders are derived from it, and how ReadOpenVpnValue behaves when its key is missing. Each
 * ReadConfigDir case builds a fresh FakeServices and seeds one or both registry views. It then
 * checks four things: the return value, the out-string, the Info prompts shown and which views
 * were opened. When nothing is found, the expected out-string is the key path itself, so
 * ReadConfigDir overwrites its out-parameter on failure as well as on success. The folder tests
 * call only pure string functions and need no fakes.
 */
#include <gtest/gtest.h>

#include "common/openvpn.h"
#include "platform/errors.h"
#include "tests/fakes/fake_services.h"

namespace {

using platform::RegistryAccess;
using platform::RegistryView;
using Kind = fakes::FakePrompts::Kind;

// Key is checked both as the path every open uses and as what ReadConfigDir leaves in its
// out-parameter when no folder is found.
const std::string Key = "\\SOFTWARE\\OpenVPN\\";
// Expected as the only Info prompt on every not-found case, and as no prompt at all when found, so
// the text must match exactly.
const std::string Missing = "No version of OpenVPN found on your device. Please install OpenVPN from ZELVO.";

TEST(ReadConfigDir, LooksInTheWideViewFirstThenTheDefaultView) {
    // A nullopt view gets no key at all, which is distinct from the two sentinel strings described
    // on the fields.
    struct Case {
        std::string name;
        bool wow64;
        std::optional<std::string> wide;     // config_dir in the 64-bit view; "" key without the value, "=" empty value
        std::optional<std::string> narrow;   // in the default view
        bool found;
        std::string configDir;
    };
    const std::string Wide = "C:\\Program Files\\OpenVPN\\config";
    const std::string Narrow = "C:\\Program Files (x86)\\OpenVPN\\config";
    // Trace of the fifth case: wow64 is true and the 64-bit view holds the key but no config_dir,
    // so the lookup falls through to the default view and returns Narrow. A missing or empty value
    // is treated like a missing key.
    const Case cases[] = {
        {"found in the 64-bit view", true, Wide, Narrow, true, Wide},
        {"only in the default view: found in step 3", true, std::nullopt, Narrow, true, Narrow},
        {"32-bit Windows", false, std::nullopt, Narrow, true, Narrow},
        {"32-bit Windows never looks at the 64-bit view", false, Wide, std::nullopt, false, Key},
        {"a 64-bit key without the value: the default view's folder", true, "", Narrow, true, Narrow},
        {"an empty value in the 64-bit view: the default view's folder", true, "=", Narrow, true, Narrow},
        {"no view gives a folder", true, "", "=", false, Key},
        {"32-bit Windows, key without the value", false, std::nullopt, "", false, Key},
        {"neither view", true, std::nullopt, std::nullopt, false, Key},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fake per case keeps registry contents, prompts and the open log from leaking
        // between cases.
        fakes::FakeServices fake;
        platform::Services s = fake.services();
        fake.system.wow64 = c.wow64;
        // Both views are seeded by the same sentinel rules, Wide64 from c.wide and Default from
        // c.narrow.
        for (auto [view, value] : {std::pair{RegistryView::Wide64, c.wide}, std::pair{RegistryView::Default, c.narrow}}) {
            if (value && value->empty()) {
                fake.registry.addKey(view, Key);
            } else if (value && *value == "=") {
                fake.registry.setValue(view, Key, "config_dir", "");
            } else if (value) {
                fake.registry.setValue(view, Key, "config_dir", *value);
            }
        }
        // Starting from "stale" proves the function overwrites the string in every case rather
        // than leaving it alone on failure.
        std::string ConfigDir = "stale";
        EXPECT_EQ(common::ReadConfigDir(s, ConfigDir), c.found);
        EXPECT_EQ(ConfigDir, c.configDir);
        EXPECT_EQ(fake.prompts.texts(Kind::Info), c.found ? std::vector<std::string>{} : std::vector<std::string>{Missing});
        // The 64-bit view is opened exactly when the system reports WOW64, so 32-bit Windows
        // ignores a folder stored there.
        EXPECT_EQ(fake.registry.viewOpened(RegistryView::Wide64), c.wow64);
    }
}

// With an empty registry, both opens are still attempted. The 64-bit view is opened read-only and
// the default view with full access, and neither open creates the key.
TEST(ReadConfigDir, OpensReadOnlyInTheWideViewAndWithFullAccessInTheDefaultViewWithoutCreating) {
    fakes::FakeServices fake;
    platform::Services s = fake.services();
    fake.system.wow64 = true;
    std::string ConfigDir;
    common::ReadConfigDir(s, ConfigDir);
    // Exactly two opens, one per view, with no retry.
    ASSERT_EQ(fake.registry.opens.size(), 2u);
    EXPECT_EQ(fake.registry.opens[0].view, RegistryView::Wide64);
    EXPECT_EQ(fake.registry.opens[0].access, RegistryAccess::Read);
    EXPECT_EQ(fake.registry.opens[1].view, RegistryView::Default);
    EXPECT_EQ(fake.registry.opens[1].access, RegistryAccess::All);
    for (const auto& open : fake.registry.opens) {
        EXPECT_EQ(open.path, Key);
        EXPECT_FALSE(open.create);
    }
    // Asking for full access must not leave a new key behind in the default view.
    EXPECT_FALSE(fake.registry.hasKey(RegistryView::Default, Key));
}

// The expected value shows the REG_EXPAND_SZ string being expanded with the fake's environment. A
// number under config_dir counts as absent and makes the lookup move on to the next view.
TEST(ReadConfigDir, TakesAnExpandableFolderAndCountsAValueOfAnotherTypeAsNotFound) {
    struct Case {
        const char* title;
        bool wow64;
        bool wideNumber;        // config_dir in the 64-bit view is a number
        bool defaultNumber;     // and in the default view
        bool defaultExpandable; // the default view holds %SystemDrive%\OpenVPN\config as REG_EXPAND_SZ
        bool found;
        std::string configDir;
    };
    const std::string Expanded = "C:\\OpenVPN\\config";
    const Case cases[] = {
        {"expandable folder", false, false, false, true, true, Expanded},
        {"a number in the default view", false, false, true, false, false, Key},
        {"a number in the 64-bit view: the default view's folder", true, true, false, true, true, Expanded},
        {"numbers in both views", true, true, true, false, false, Key},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        fakes::FakeServices fake;
        platform::Services s = fake.services();
        fake.system.wow64 = c.wow64;
        // A non-string value in the 64-bit view does not end the search: in the third case the
        // default view's expanded folder still wins.
        if (c.wideNumber) fake.registry.setNonStringValue(RegistryView::Wide64, Key, "config_dir");
        if (c.defaultNumber) fake.registry.setNonStringValue(RegistryView::Default, Key, "config_dir");
        if (c.defaultExpandable)
            fake.registry.setExpandableValue(RegistryView::Default, Key, "config_dir", "%SystemDrive%\\OpenVPN\\config");
        std::string ConfigDir;
        EXPECT_EQ(common::ReadConfigDir(s, ConfigDir), c.found);
        EXPECT_EQ(ConfigDir, c.configDir);
        EXPECT_EQ(fake.prompts.texts(Kind::Info), c.found ? std::vector<std::string>{} : std::vector<std::string>{Missing});
    }
}

// InstallDir keeps everything before the first "config", matched case-sensitively, or returns ""
// when there is none. BinDir appends "bin" directly to that result. For example,
// "D:\configs\OpenVPN\config" matches at index 3 inside "configs", giving "D:\" and "D:\bin". With
// no match, the result is just "bin".
TEST(OpenVpnFolders, InstallDirIsCutBeforeTheFirstConfig) {
    struct Case {
        std::string configDir;
        std::string installDir;
        std::string binDir;
    };
    const Case cases[] = {
        {"C:\\Program Files\\OpenVPN\\config", "C:\\Program Files\\OpenVPN\\", "C:\\Program Files\\OpenVPN\\bin"},
        {"D:\\configs\\OpenVPN\\config", "D:\\", "D:\\bin"},  // the first occurrence counts
        {"C:\\OpenVPN\\Config", "", "bin"},                     // case-sensitive
        {"", "", "bin"},
        {"\\SOFTWARE\\OpenVPN\\", "", "bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configDir);
        EXPECT_EQ(common::InstallDir(c.configDir), c.installDir);
        EXPECT_EQ(common::BinDir(c.configDir), c.binDir);
    }
}

// This call reads "SOFTWARE\OpenVPN", which has no leading backslash, unlike Key. A failed open
// must return false and leave the caller's value untouched.
TEST(ReadOpenVpnValue, LeavesTheValueAloneWhenTheKeyDoesNotOpen) {
    fakes::FakeRegistry registry;
    std::string value = "kept";
    EXPECT_FALSE(common::ReadOpenVpnValue(registry, RegistryView::Default, RegistryAccess::All, false, "exe_path", value));
    EXPECT_EQ(value, "kept");
    registry.setValue(RegistryView::Default, "SOFTWARE\\OpenVPN", "exe_path", "C:\\OpenVPN\\bin\\openvpn.exe");
    EXPECT_TRUE(common::ReadOpenVpnValue(registry, RegistryView::Default, RegistryAccess::All, false, "exe_path", value));
    EXPECT_EQ(value, "C:\\OpenVPN\\bin\\openvpn.exe");
}

}  // namespace
