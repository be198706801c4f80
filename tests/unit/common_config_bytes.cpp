/*
 * Tests how ReadConfig splits a configuration's bytes into an optional UTF-8 mark and a list of
 * lines. It also tests how RewriteConfig refuses UTF-16 files, files holding a NUL and files with
 * a lone carriage return. When no line changes it skips the write; otherwise it writes every line
 * back ending in CR LF. Each test builds its own FakeFiles, so the write log it inspects holds
 * only that test's calls. UdpToTcp is the rule most tests pass: it swaps one exact line and
 * returns every other line unchanged as a one-element list.
 */
#include <gtest/gtest.h>

#include <random>

#include "common/config_files.h"
#include "common/config_lines.h"
#include "tests/fakes/fake_files.h"

namespace {

using Lines = std::vector<std::string>;

const std::string ConfigDir = "C:\\Program Files\\OpenVPN\\config";
const std::string Path = ConfigDir + "\\ZELVO-1.ovpn";

TEST(ReadConfig, LinesAreTheFilesOwnBytesBehindAnyUtf8Mark) {
    const struct {
        const char* name;
        std::string bytes;
        // nullopt means ReadConfig must refuse the bytes as not text.
        std::optional<common::ConfigText> text;
    } cases[] = {
        {"CR LF and a last line without end", "proto udp\r\nverb 3", common::ConfigText{"", {"proto udp", "verb 3"}}},
        {"LF", "proto udp\n\nverb 3\n", common::ConfigText{"", {"proto udp", "", "verb 3"}}},
        {"a lone CR is a byte of its line", "proto\rudp\r\n", common::ConfigText{"", {"proto\rudp"}}},
        {"a lone CR at the very end stays", "proto udp\r\nverb 3\r", common::ConfigText{"", {"proto udp", "verb 3\r"}}},
        {"the UTF-8 mark is no part of the first line", "\xEF\xBB\xBFproto udp\r\n",
         common::ConfigText{"\xEF\xBB\xBF", {"proto udp"}}},
        {"bytes no code page maps stay", "# \x82\xA0\xE9\x81\r\n", common::ConfigText{"", {"# \x82\xA0\xE9\x81"}}},
        {"empty", "", common::ConfigText{"", {}}},
        {"UTF-16 little endian", std::string("\xFF\xFEp\0r\0", 6), std::nullopt},
        {"UTF-16 big endian", std::string("\xFE\xFF\0p\0r", 6), std::nullopt},
        {"a NUL byte", std::string("proto udp\r\nver\0b 3\r\n", 20), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fakes::FakeFiles files;
        files.put(Path, c.bytes);
        const std::optional<common::ConfigText> text = common::ReadConfig(files, Path);
        // When presence differs, the ASSERT ends the test, so the dereferences below never see an
        // empty optional.
        ASSERT_EQ(text.has_value(), c.text.has_value());
        if (!text) continue;
        EXPECT_EQ(text->mark, c.text->mark);
        EXPECT_EQ(text->lines, c.text->lines);
    }
}

Lines UdpToTcp(const std::string& line) { return {line == "proto udp" ? "proto tcp" : line}; }

TEST(RewriteConfig, ANonTextFileIsNeitherRuledNorWritten) {
    fakes::FakeFiles files;
    // Builds UTF-16 little endian by hand: an FF FE mark, then each ASCII character followed by a
    // zero byte.
    std::string utf16 = "\xFF\xFE";
    for (char c : std::string("proto udp\r\n")) utf16 += std::string{c, '\0'};
    files.put(Path, utf16);
    bool ruled = false;
    EXPECT_EQ(common::RewriteConfig(files, Path,
                                    [&](const std::string& line) {
                                        ruled = true;
                                        return Lines{line};
                                    }),
              common::RewriteResult::NotText);
    // The rule must not even run, and an empty files.log shows that no write was attempted.
    EXPECT_FALSE(ruled);
    EXPECT_EQ(files.bytes(Path), utf16);
    EXPECT_TRUE(files.log.empty());
}

// A carriage return alone runs lines together, where no rule can find them: the file is left as it
// is and the caller told, wherever the CR stands.
TEST(RewriteConfig, AFileWithALoneCarriageReturnIsNeitherRuledNorWritten) {
    // The lone CR stands between lines, between CR LF lines, and as the very last byte. ReadConfig
    // keeps that last one as part of its line, yet RewriteConfig still refuses the file.
    for (const std::string bytes : {"proto udp\rverb 3\r", "client\r\nproto udp\rverb 3\r\n", "proto udp\r\nverb 3\r"}) {
        SCOPED_TRACE(bytes);
        fakes::FakeFiles files;
        files.put(Path, bytes);
        bool ruled = false;
        EXPECT_EQ(common::RewriteConfig(files, Path,
                                        [&](const std::string& line) {
                                            ruled = true;
                                            return UdpToTcp(line);
                                        }),
                  common::RewriteResult::LoneCarriageReturn);
        EXPECT_FALSE(ruled);
        EXPECT_EQ(files.bytes(Path), bytes);
        EXPECT_TRUE(files.log.empty());
    }
}

TEST(RewriteConfig, AFileWhoseLinesStayIsNotWritten) {
    fakes::FakeFiles files;
    files.put(Path, "proto tcp\nremote 10.1.2.3 443");
    // The file already says proto tcp, so every line comes back the same and nothing is written.
    // The LF line end and the unended last line therefore stay as they were rather than becoming
    // CR LF.
    EXPECT_EQ(common::RewriteConfig(files, Path, UdpToTcp), common::RewriteResult::Unchanged);
    EXPECT_EQ(files.bytes(Path), "proto tcp\nremote 10.1.2.3 443");
    EXPECT_TRUE(files.log.empty());
}

TEST(RewriteConfig, KeepsTheMarkAndWritesCrLf) {
    fakes::FakeFiles files;
    files.put(Path, "\xEF\xBB\xBFproto udp\nremote 10.1.2.3 443");
    // Once one line changes the whole file is written: the mark comes back first, LF becomes CR
    // LF, and the last line gains the CR LF it lacked.
    EXPECT_EQ(common::RewriteConfig(files, Path, UdpToTcp), common::RewriteResult::Written);
    EXPECT_EQ(files.bytes(Path), "\xEF\xBB\xBFproto tcp\r\nremote 10.1.2.3 443\r\n");
}

// Whatever bytes the kept lines hold (any but a line end and NUL), they come back as they were.
TEST(RewriteConfig, KeptLinesComeBackByteForByte) {
    // A fixed seed makes every round the same on each run, so a failing round can be reproduced
    // from the round number in the message.
    std::mt19937 random(20261216);
    for (int round = 0; round < 200; ++round) {
        Lines lines;
        const int count = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < count; ++i) {
            std::string line = i == 0 ? "# " : "";
            const int length = static_cast<int>(random() % 40);
            for (int k = 0; k < length; ++k) {
                // Bytes run from 1 to 255, never 0, and CR or LF becomes 'x', so no line holds a
                // line end or a NUL.
                char c = static_cast<char>(1 + random() % 255);
                line.push_back(c == '\n' || c == '\r' ? 'x' : c);
            }
            lines.push_back(line);
        }
        // One exact proto udp line is inserted at a random place, so at least one line changes and
        // the file is really written; the expected text swaps every such line, just as the rule
        // does.
        lines.insert(lines.begin() + static_cast<long>(random() % lines.size()), "proto udp");
        std::string before, after;
        for (const std::string& line : lines) {
            before += line + "\r\n";
            after += (line == "proto udp" ? "proto tcp" : line) + "\r\n";
        }
        fakes::FakeFiles files;
        files.put(Path, before);
        // The return value is not checked here; only the bytes written are.
        common::RewriteConfig(files, Path, UdpToTcp);
        ASSERT_EQ(files.bytes(Path), after) << "round " << round;
    }
}

TEST(LoadConfigArray, AFolderNamedLikeAConfigurationIsNone) {
    fakes::FakeFiles files;
    // Folders named like configurations, with either letter case of the extension, are left out;
    // only the file is listed.
    files.addFolder(ConfigDir + "\\x.ovpn");
    files.put(ConfigDir + "\\ZELVO-1.ovpn", "");
    files.addFolder(ConfigDir + "\\y.OVPN");
    EXPECT_EQ(common::LoadConfigArray(files, ConfigDir).ConfigNames, Lines{"ZELVO-1.ovpn"});
}

TEST(NotTextMessage, NamesTheFile) {
    EXPECT_EQ(common::NotTextMessage("ZELVO-1.ovpn"),
              "The configuration ZELVO-1.ovpn is not a plain text file (it may have been saved as Unicode), so it was "
              "left as it was. Please save it as ANSI text and try again.");
}

}  // namespace
