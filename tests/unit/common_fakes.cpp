// The fakes stand in for Windows in every native test, so their own behaviour is checked here.
#include <gtest/gtest.h>

#include "platform/errors.h"
#include "tests/fakes/fake_services.h"

namespace {

using platform::RegistryAccess;
using platform::RegistryView;

// Patterns match with * and ? regardless of case, and only names directly in the folder: the file
// under sub shows as the entry sub, and x.ovpnbak does not match *.ovpn. Names come back in the
// order they were made, not sorted, and sizeOf gives -1 for a missing file.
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
    // The refusal is given in lower case and still covers the upper-case path; writing lines and
    // raw creation raise IoError, while copy only returns false.
    files.refuseWrite("c:\\f.txt");
    EXPECT_THROW(files.writeLines("C:\\f.txt", {"new"}), platform::IoError);
    EXPECT_THROW(files.createRaw("C:\\f.txt"), platform::IoError);
    EXPECT_FALSE(files.copy("C:\\g.txt", "C:\\f.txt"));
    EXPECT_EQ(files.bytes("C:\\f.txt"), "old\r\n");
}

TEST(FakeFiles, BareNamesAreInTheCurrentFolder) {
    fakes::FakeServices fake;
    fake.setCurrentDirectory("D:\\Tools");
    // A bare name resolves against the current directory set on the services, and each written
    // line ends in CR LF.
    fake.files.writeLines("nocturo.rdy", {"0"});
    EXPECT_EQ(fake.files.bytes("D:\\Tools\\nocturo.rdy"), "0\r\n");
    EXPECT_EQ(fake.system.currentDirectory(), "D:\\Tools");
}

TEST(FakeFiles, RemoveTreeTakesEverythingBelow) {
    fakes::FakeFiles files;
    files.put("C:\\a", "a");
    files.put("C:\\b", "b");
    files.put("C:\\OpenVPN\\bin\\openvpn.exe", "");
    files.put("C:\\OpenVPN\\config\\x.ovpn", "");
    files.put("C:\\OpenVPN2\\keep", "");
    // A trailing backslash is accepted, and C:\OpenVPN2 shares the prefix but lies outside the
    // tree, so it stays. The second call finds nothing left and returns false.
    EXPECT_TRUE(files.removeTree("C:\\OpenVPN\\"));
    EXPECT_EQ(files.files(), (std::vector<std::string>{"C:\\a", "C:\\b", "C:\\OpenVPN2\\keep"}));
    EXPECT_FALSE(files.removeTree("C:\\OpenVPN"));
}

TEST(FakeRegistry, KeysAndNamesIgnoreCaseAndViewsAreApart) {
    fakes::FakeRegistry registry;
    registry.setValue(RegistryView::Wide64, "SOFTWARE\\OpenVPN", "config_dir", "C:\\x");
    registry.setValue(RegistryView::Wide64, "SOFTWARE\\OpenVPN\\sub", "v", "1");
    // Leading and trailing backslashes and letter case in the key path are ignored, a missing
    // value reads as an empty string, and a key opened for reading raises on write.
    auto key = registry.openKey(RegistryView::Wide64, "\\software\\openvpn\\", RegistryAccess::Read, false);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->readString("CONFIG_DIR"), "C:\\x");
    EXPECT_EQ(key->readString("exe_path"), "");
    EXPECT_THROW(key->writeString("x", "y"), platform::RegistryError);  // opened read-only
    // The Default view does not see a key made in the Wide64 view, so opening or deleting it there
    // fails; deleting in Wide64 takes the subkeys with it.
    EXPECT_EQ(registry.openKey(RegistryView::Default, "\\SOFTWARE\\OpenVPN\\", RegistryAccess::All, false), nullptr);
    EXPECT_TRUE(registry.hasKey(RegistryView::Wide64, "SOFTWARE"));
    EXPECT_FALSE(registry.deleteKey(RegistryView::Default, "SOFTWARE\\OpenVPN"));
    EXPECT_TRUE(registry.deleteKey(RegistryView::Wide64, "SOFTWARE\\OpenVPN"));
    EXPECT_FALSE(registry.hasKey(RegistryView::Wide64, "SOFTWARE\\OpenVPN\\sub"));
}

TEST(FakeSystem, MapsAsciiAndLatinLettersButNotSigns) {
    fakes::FakeSystem system;
    // In each call the ASCII letters and the first multi-byte sequence change, while the later
    // sequences pass through byte for byte.
    EXPECT_EQ(system.upper("ab\xC3\xA9\xC3\xB7\xC3\x9F"), "AB\xC3\x89\xC3\xB7\xC3\x9F");
    EXPECT_EQ(system.lower("AB\xC3\x89\xC3\x97"), "ab\xC3\xA9\xC3\x97");
}

TEST(FakePrompts, AnswersFromTheQueueThenTheDefault) {
    fakes::FakePrompts prompts;
    // The one queued answer serves the first confirm and defaultAnswer serves the rest; texts
    // lists the prompts of one kind in the order they were shown.
    prompts.answers = {true};
    prompts.defaultAnswer = false;
    EXPECT_TRUE(prompts.confirm("first?"));
    EXPECT_FALSE(prompts.confirm("second?"));
    prompts.info("note");
    EXPECT_EQ(prompts.texts(fakes::FakePrompts::Kind::Confirm), (std::vector<std::string>{"first?", "second?"}));
    EXPECT_EQ(prompts.texts(fakes::FakePrompts::Kind::Info), std::vector<std::string>{"note"});
}

// A failed comparison of boxes shows what each box says, not the bytes of the object.
TEST(FakePrompts, ABoxPrintsAsItsKindAndItsText) {
    using Prompt = fakes::FakePrompts::Prompt;
    using Kind = fakes::FakePrompts::Kind;
    // Quotes, backslashes and CR LF in the text are escaped, and bytes above ASCII print as \x
    // escapes; a vector of prompts prints inside braces with commas between.
    EXPECT_EQ(testing::PrintToString(Prompt{Kind::Info, "Done.\r\nNot done: \"C:\\x\""}),
              "Info \"Done.\\r\\nNot done: \\\"C:\\\\x\\\"\"");
    EXPECT_EQ(testing::PrintToString(std::vector<Prompt>{{Kind::Confirm, "Go on?"}, {Kind::Error, "caf\xC3\xA9"}}),
              "{ Confirm \"Go on?\", Error \"caf\\xC3\\xA9\" }");
}

}  // namespace
