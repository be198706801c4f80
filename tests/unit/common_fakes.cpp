// The fakes stand in for Windows in every native test, so their own behaviour is checked here.
#include <gtest/gtest.h>

#include "platform/errors.h"
#include "tests/fakes/fake_services.h"
#include "tests/fakes/sha256.h"

namespace {

using platform::RegistryAccess;
using platform::RegistryView;

TEST(FakeSha256, MatchesTheStandardVectors) {
    struct Case {
        std::string bytes;
        std::string digest;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        EXPECT_EQ(fakes::Sha256Hex(c.bytes), c.digest);
    }
}

TEST(FakeFiles, SplitsLinesAtCrLfLfOrTheEnd) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"a\rb\n", {"a\rb"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        fakes::FakeFiles files;
        files.put("C:\\f.txt", c.bytes);
        EXPECT_EQ(files.readLines("c:\\F.TXT"), c.lines);
    }
}

TEST(FakeFiles, ListsMatchesCaseInsensitivelyInTheOrderMade) {
    fakes::FakeFiles files;
    files.put("C:\\Dir\\b.ovpn", "");
    files.put("C:\\Dir\\A.OVPN", "");
    files.put("C:\\Dir\\sub\\c.ovpn", "");
    files.put("C:\\Dir\\x.ovpnbak", "");
    files.put("C:\\Dir\\a1.txt", "12345");
    EXPECT_EQ(files.list("c:\\dir\\*.ovpn"), (std::vector<std::string>{"b.ovpn", "A.OVPN"}));
    EXPECT_EQ(files.list("C:\\Dir\\*"), (std::vector<std::string>{"b.ovpn", "A.OVPN", "sub", "x.ovpnbak", "a1.txt"}));
    EXPECT_EQ(files.list("C:\\Dir\\a?.txt"), std::vector<std::string>{"a1.txt"});
    EXPECT_EQ(files.sizeOf("C:\\Dir\\A1.TXT"), 5);
    EXPECT_EQ(files.sizeOf("C:\\Dir\\none"), -1);
}

TEST(FakeFiles, RefusedWritesKeepTheOldContent) {
    fakes::FakeFiles files;
    files.put("C:\\f.txt", "old\r\n");
    files.refuseWrite("c:\\f.txt");
    EXPECT_THROW(files.writeLines("C:\\f.txt", {"new"}), platform::IoError);
    EXPECT_THROW(files.createRaw("C:\\f.txt"), platform::IoError);
    EXPECT_FALSE(files.copy("C:\\g.txt", "C:\\f.txt"));
    EXPECT_EQ(files.bytes("C:\\f.txt"), "old\r\n");
}

TEST(FakeFiles, BareNamesAreInTheCurrentFolder) {
    fakes::FakeServices fake;
    fake.setCurrentDirectory("D:\\Tools");
    fake.files.writeLines("nocturo.rdy", {"0"});
    EXPECT_EQ(fake.files.bytes("D:\\Tools\\nocturo.rdy"), "0\r\n");
    EXPECT_EQ(fake.system.currentDirectory(), "D:\\Tools");
}

TEST(FakeFiles, CopyRefusesToOverwriteAndRemoveTreeTakesEverythingBelow) {
    fakes::FakeFiles files;
    files.put("C:\\a", "a");
    files.put("C:\\b", "b");
    EXPECT_FALSE(files.copy("C:\\a", "C:\\B"));
    EXPECT_EQ(files.bytes("C:\\b"), "b");
    files.put("C:\\OpenVPN\\bin\\openvpn.exe", "");
    files.put("C:\\OpenVPN\\config\\x.ovpn", "");
    files.put("C:\\OpenVPN2\\keep", "");
    EXPECT_TRUE(files.removeTree("C:\\OpenVPN\\"));
    EXPECT_EQ(files.files(), (std::vector<std::string>{"C:\\a", "C:\\b", "C:\\OpenVPN2\\keep"}));
    EXPECT_FALSE(files.removeTree("C:\\OpenVPN"));
}

TEST(FakeRegistry, KeysAndNamesIgnoreCaseAndViewsAreApart) {
    fakes::FakeRegistry registry;
    registry.setValue(RegistryView::Wide64, "SOFTWARE\\OpenVPN", "config_dir", "C:\\x");
    registry.setValue(RegistryView::Wide64, "SOFTWARE\\OpenVPN\\sub", "v", "1");
    auto key = registry.openKey(RegistryView::Wide64, "\\software\\openvpn\\", RegistryAccess::Read, false);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->readString("CONFIG_DIR"), "C:\\x");
    EXPECT_EQ(key->readString("exe_path"), "");
    EXPECT_THROW(key->writeString("x", "y"), platform::RegistryError);  // opened read-only
    EXPECT_EQ(registry.openKey(RegistryView::Default, "\\SOFTWARE\\OpenVPN\\", RegistryAccess::All, false), nullptr);
    EXPECT_TRUE(registry.hasKey(RegistryView::Wide64, "SOFTWARE"));
    EXPECT_FALSE(registry.deleteKey(RegistryView::Default, "SOFTWARE\\OpenVPN"));
    EXPECT_TRUE(registry.deleteKey(RegistryView::Wide64, "SOFTWARE\\OpenVPN"));
    EXPECT_FALSE(registry.hasKey(RegistryView::Wide64, "SOFTWARE\\OpenVPN\\sub"));
}

TEST(FakeInternet, HeadIsTrueOnlyFor2xx) {
    fakes::FakeInternet internet;
    internet.serve("http://a/ok", "");
    internet.serve("http://a/moved", "", 301);
    internet.serve("http://a/missing", "", 404);
    EXPECT_TRUE(internet.head("http://a/ok"));
    EXPECT_FALSE(internet.head("http://a/moved"));
    EXPECT_FALSE(internet.head("http://a/missing"));
    EXPECT_FALSE(internet.head("http://a/down"));
    EXPECT_EQ(internet.headUrls.size(), 4u);
}

TEST(FakeSystem, MapsAsciiAndLatinLettersButNotSigns) {
    fakes::FakeSystem system;
    EXPECT_EQ(system.upper("ab\xC3\xA9\xC3\xB7\xC3\x9F"), "AB\xC3\x89\xC3\xB7\xC3\x9F");
    EXPECT_EQ(system.lower("AB\xC3\x89\xC3\x97"), "ab\xC3\xA9\xC3\x97");
}

TEST(FakePrompts, AnswersFromTheQueueThenTheDefault) {
    fakes::FakePrompts prompts;
    prompts.answers = {true};
    prompts.defaultAnswer = false;
    EXPECT_TRUE(prompts.confirm("first?"));
    EXPECT_FALSE(prompts.confirm("second?"));
    prompts.info("note");
    EXPECT_EQ(prompts.texts(fakes::FakePrompts::Kind::Confirm), (std::vector<std::string>{"first?", "second?"}));
    EXPECT_EQ(prompts.texts(fakes::FakePrompts::Kind::Info), std::vector<std::string>{"note"});
}

}  // namespace
