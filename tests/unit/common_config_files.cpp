/*
 * Tests listing configurations, turning their names into display names, rewriting through a rule
 * that may drop or add lines, decoding lines through the system's code page, and writing the
 * credentials file. RewriteConfigTest gives each test a fresh FakeFiles holding one four-line CR
 * LF configuration whose last line has no end. The failure tests use the fake's refuseWrite and
 * refuseRead to force an IoError, then check that the stored bytes are still the original ones.
 */
#include <gtest/gtest.h>

#include "common/config_files.h"
#include "common/config_lines.h"
#include "platform/errors.h"
#include "tests/fakes/fake_files.h"
#include "tests/fakes/fake_services.h"

namespace {

const std::string ConfigDir = "C:\\Program Files\\OpenVPN\\config";

TEST(LoadConfigArray, AnEmptyFolderGivesNoNamesAndOneChoice) {
    fakes::FakeFiles files;
    files.addFolder(ConfigDir);
    files.put(ConfigDir + "\\notes.txt", "");
    common::ConfigList list = common::LoadConfigArray(files, ConfigDir);
    EXPECT_TRUE(list.ConfigNames.empty());
    // ConfigChosen still holds one 0 when no name is listed, whereas two names give two.
    EXPECT_EQ(list.ConfigChosen, std::vector<int>{0});
}

TEST(LoadConfigArray, ListsEveryOvpnEntryInSearchOrder) {
    fakes::FakeFiles files;
    files.put(ConfigDir + "\\ZELVO-1.ovpn", "");
    files.put(ConfigDir + "\\ta.key", "");
    files.put(ConfigDir + "\\Home.OVPN", "");
    files.put(ConfigDir + "\\old.ovpn.bak", "");
    files.addFolder(ConfigDir + "\\folder.ovpn");  // a folder is no configuration
    files.put(ConfigDir + "\\sub\\inner.ovpn", "");
    files.put("C:\\Elsewhere\\other.ovpn", "");
    common::ConfigList list = common::LoadConfigArray(files, ConfigDir);
    // Only entries directly in the folder whose names end in .ovpn, in either case, are listed, in
    // the order the fake returns them. The .ovpn.bak file, the file in the subfolder, the file
    // elsewhere and the folder are all left out.
    EXPECT_EQ(list.ConfigNames, (std::vector<std::string>{"ZELVO-1.ovpn", "Home.OVPN"}));
    EXPECT_EQ(list.ConfigChosen, (std::vector<int>{0, 0}));
}

TEST(ConfigDisplayName, IsTheNameUpToTheFirstLowerCaseExtension) {
    EXPECT_EQ(common::ConfigDisplayName("ZELVO-1.ovpn"), "ZELVO-1");
    // Only a lower-case ".ovpn" is cut, so a capital extension gives an empty name, as does a name
    // that is only the extension. Cutting happens at the first ".ovpn", so "a.ovpn.ovpn" gives
    // "a".
    EXPECT_EQ(common::ConfigDisplayName("ZELVO-1.OVPN"), "");
    EXPECT_EQ(common::ConfigDisplayName("a.ovpn.ovpn"), "a");
    EXPECT_EQ(common::ConfigDisplayName(".ovpn"), "");
}

class RewriteConfigTest : public testing::Test {
protected:
    fakes::FakeFiles files;
    const std::string path = ConfigDir + "\\ZELVO-1.ovpn";
    const std::string original = "client\r\nremote 10.1.2.3 1194\r\nremote-cert-tls server\r\nverb 3";

    void SetUp() override { files.put(path, original); }
};

TEST_F(RewriteConfigTest, WritesWhatTheRuleYieldsForEachLineInOrder) {
    common::RewriteConfig(files, path, [](const std::string& line) -> std::vector<std::string> {
        if (common::IsRemoteLine(line)) {
            // The remote line becomes two lines, client becomes none and every other line stays.
            // The expected bytes show the output follows input order and the unended last line
            // gains CR LF.
            return {"remote 192.0.2.1 443", "scramble obfuscate x"};
        }
        if (line == "client") {
            return {};
        }
        return {line};
    });
    EXPECT_EQ(files.bytes(path),
              "remote 192.0.2.1 443\r\nscramble obfuscate x\r\nremote-cert-tls server\r\nverb 3\r\n");
}

TEST_F(RewriteConfigTest, AFailedWriteLeavesTheOldFileWhole) {
    // With the write refused, the call throws IoError and the stored file keeps its original
    // bytes.
    files.refuseWrite(path);
    EXPECT_THROW(common::RewriteConfig(files, path, [](const std::string&) { return std::vector<std::string>{}; }),
                 platform::IoError);
    EXPECT_EQ(files.bytes(path), original);
}

TEST_F(RewriteConfigTest, AFileThatCannotBeReadIsNeitherRuledNorWritten) {
    // A refused read throws before the rule sees any line, and nothing is written.
    files.refuseRead(path);
    bool ruled = false;
    EXPECT_THROW(common::RewriteConfig(files, path,
                                       [&](const std::string& line) {
                                           ruled = true;
                                           return std::vector<std::string>{line};
                                       }),
                 platform::IoError);
    EXPECT_FALSE(ruled);
    EXPECT_EQ(files.bytes(path), original);
    EXPECT_TRUE(files.log.empty());
}

// The code page's decoder, made visible: each decoded line is bracketed.
struct BracketingSystem : fakes::FakeSystem {
    // Wrapping each decoded line in angle brackets shows which lines went through fromAnsi. The
    // ANSI case's lines did; the line behind the UTF-8 mark did not and comes back as it is.
    std::string fromAnsi(const std::string& text) override { return "<" + text + ">"; }
};

TEST(ReadConfigLines, DecodesTheLinesOfTextAndGivesNothingForAFileThatIsNot) {
    struct Case {
        const char* title;
        std::string bytes;
        std::optional<std::vector<std::string>> lines;
    };
    const Case cases[] = {
        {"ANSI text, line by line", "client\r\nremote a 1194\nverb 3", {{"<client>", "<remote a 1194>", "<verb 3>"}}},
        {"behind a UTF-8 mark, as it is", "\xEF\xBB\xBFremote \xC3\xA9 1194\r\n", {{"remote \xC3\xA9 1194"}}},
        {"UTF-16, little end first", std::string("\xFF\xFEr\0\r\0\n\0", 8), std::nullopt},
        {"UTF-16, big end first", std::string("\xFE\xFF\0r\0\r\0\n", 8), std::nullopt},
        {"a NUL byte", std::string("client\r\n\0", 9), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        fakes::FakeServices fake;
        BracketingSystem system;
        // The services are built from the fake's parts with only the system swapped for
        // BracketingSystem, so ReadConfigLines decodes through it.
        platform::Services services{fake.registry, fake.internet, fake.files,  fake.shell,
                                    fake.processes, system,       fake.prompts, fake.adapters};
        fake.files.put(ConfigDir + "\\a.ovpn", c.bytes);
        EXPECT_EQ(common::ReadConfigLines(services, ConfigDir + "\\a.ovpn"), c.lines);
    }
}

TEST(CredentialsFile, HoldsExactlyTheTwoLines) {
    fakes::FakeFiles files;
    files.put(ConfigDir + "\\zelvo-password.txt", "old\r\nsecret\r\nthird line\r\n");
    common::WriteCredentialsFile(files, ConfigDir, "zelvo123", "pass word");
    // The old content is replaced, not added to: only the user name and password remain, each
    // ended by CR LF, and the space inside the password is kept.
    EXPECT_EQ(files.bytes(ConfigDir + "\\zelvo-password.txt"), "zelvo123\r\npass word\r\n");
    EXPECT_EQ(common::CredentialsPath(ConfigDir), ConfigDir + "\\zelvo-password.txt");
}

TEST(CredentialsFile, AFailedWriteRaisesAndKeepsTheOldFile) {
    fakes::FakeFiles files;
    files.put(ConfigDir + "\\zelvo-password.txt", "old\r\nsecret\r\n");
    files.refuseWrite(ConfigDir + "\\zelvo-password.txt");
    // With the write refused, the call throws IoError and the earlier credentials stay in place.
    EXPECT_THROW(common::WriteCredentialsFile(files, ConfigDir, "zelvo123", "new"), platform::IoError);
    EXPECT_EQ(files.bytes(ConfigDir + "\\zelvo-password.txt"), "old\r\nsecret\r\n");
}

}  // namespace
