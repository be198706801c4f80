// What every Registry implementation does, the fake as Windows.
#include <gtest/gtest.h>

#include <string>

#include "platform/errors.h"
#include "tests/contract/worlds.h"

namespace {

using contract::MakeRegistryWorld;
using platform::RegistryAccess;
using platform::RegistryView;

TEST(RegistryContract, AKeyOnlyForReadingOpensForReadingAlone) {
    const auto world = MakeRegistryWorld();
    const std::string path = world->keyPath("OpenVPN");
    // The value is set before allowOnlyReading, because afterwards the key refuses any change.
    world->setString(RegistryView::Default, path, "config_dir", "C:\\OpenVPN\\config");
    world->allowOnlyReading(RegistryView::Default, path);
    auto& registry = world->registry();

    struct Case {
        const char* name;
        RegistryAccess access;
        bool create;
        bool opens;
    };
    const Case cases[] = {
        {"read", RegistryAccess::Read, false, true},
        {"write", RegistryAccess::Write, false, false},
        {"full access", RegistryAccess::All, false, false},
        {"full access, create", RegistryAccess::All, true, false},
    };
    // Only Read opens the key. Asking for Write or All, with or without create, yields no key at
    // all rather than a key that fails later.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto key = registry.openKey(RegistryView::Default, path, c.access, c.create);
        ASSERT_EQ(key != nullptr, c.opens);
        // Even the key opened for reading must throw RegistryError on writeString and keep the old
        // value.
        if (key) {
            EXPECT_EQ(key->readString("config_dir"), "C:\\OpenVPN\\config");
            EXPECT_THROW(key->writeString("config_dir", "C:\\elsewhere"), platform::RegistryError);
            EXPECT_EQ(key->readString("config_dir"), "C:\\OpenVPN\\config");
        }
    }
}

TEST(RegistryContract, AMissingKeyOpensOnlyWhenMade) {
    const auto world = MakeRegistryWorld();
    const std::string path = world->keyPath("missing");
    auto& registry = world->registry();

    // Without create, neither Read nor All makes the key, so both calls return null.
    EXPECT_EQ(registry.openKey(RegistryView::Default, path, RegistryAccess::Read, false), nullptr);
    EXPECT_EQ(registry.openKey(RegistryView::Default, path, RegistryAccess::All, false), nullptr);
    const auto made = registry.openKey(RegistryView::Default, path, RegistryAccess::All, true);
    ASSERT_NE(made, nullptr);
    // A fresh key has no value, yet readString gives an empty string; hasValue is what tells an
    // absent value from an empty one.
    EXPECT_EQ(made->readString("config_dir"), "");
    EXPECT_FALSE(made->hasValue("config_dir"));
    made->writeString("config_dir", "C:\\x");
    // The name is asked in upper case after being written in lower case, so a match shows value
    // names ignore case.
    EXPECT_TRUE(made->hasValue("CONFIG_DIR")) << "value names ignore case";
    EXPECT_EQ(registry.openKey(RegistryView::Wide64, path, RegistryAccess::Read, false), nullptr)
        << "made in its own view only";
    // deleteKey reports whether a key was there: true the first time, false once it is gone.
    EXPECT_TRUE(registry.deleteKey(RegistryView::Default, path));
    EXPECT_FALSE(registry.deleteKey(RegistryView::Default, path));
}

TEST(RegistryContract, TextReadsAsWindowsGivesItAndOtherTypesReadAsNothing) {
    const auto world = MakeRegistryWorld();
    const std::string path = world->keyPath("OpenVPN");
    // The expected expansion comes from the world, so the test does not depend on which drive the
    // system lies on.
    const std::string drive = world->environmentVariable("SystemDrive");
    ASSERT_FALSE(drive.empty());
    world->setString(RegistryView::Default, path, "plain", "%SystemDrive%\\OpenVPN\\config");
    world->setExpandable(RegistryView::Default, path, "expandable", "%SystemDrive%\\OpenVPN\\config");
    world->setExpandable(RegistryView::Default, path, "undefined", "%ZelvoUndefined%\\config");
    world->setNumber(RegistryView::Default, path, "number", 1630);
    const auto key = world->registry().openKey(RegistryView::Default, path, RegistryAccess::Read, false);
    ASSERT_NE(key, nullptr);

    struct Case {
        const char* name;
        std::string text;
    };
    // Only the expandable value is expanded. A plain string keeps its %...% text, an undefined
    // variable stays as written, and both a DWORD and a missing value read as empty.
    const Case cases[] = {
        {"plain", "%SystemDrive%\\OpenVPN\\config"},
        {"expandable", drive + "\\OpenVPN\\config"},
        {"undefined", "%ZelvoUndefined%\\config"},
        {"number", ""},
        {"missing", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(key->readString(c.name), c.text);
    }
}

}  // namespace
