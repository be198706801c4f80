// Configurations come back byte for byte on a PC whose ANSI code page is double-byte: the lines
// the tweaker keeps hold whatever bytes the user put there, in any code page or none. Runs where
// the code page is Japanese (932; Wine takes it from LC_ALL, see the e2e_tests_code_page test).
#include <random>

#include "tweaker_fixture.h"

namespace e2e::tweaking {
namespace {

// Comment lines of random bytes, the same for the same sequence number: anything but NUL and the
// line ends.
std::vector<std::string> RandomComments(unsigned sequence, int count) {
    std::mt19937 random(sequence);
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        std::string line = "# ";
        const int length = static_cast<int>(random() % 48);
        for (int k = 0; k < length; ++k) {
            char c = static_cast<char>(1 + random() % 255);
            line.push_back(c == '\n' || c == '\r' ? '.' : c);
        }
        lines.push_back(line);
    }
    return lines;
}

TEST_F(TweakerConfigs, KeptLinesComeBackByteForByteInADoubleByteCodePage) {
    if (GetACP() != 932) GTEST_SKIP() << "needs the Japanese code page; this one is " << GetACP();
    for (unsigned sequence : {1u, 2u, 3u}) {
        SCOPED_TRACE(sequence);
        std::vector<std::string> kept = {
            "# \x93\xFA\x96\x7B",                  // Shift-JIS
            "# \xE6\x97\xA5\xE6\x9C\xAC caf\xC3\xA9",  // UTF-8
            "# a lead byte alone at the end \x81",
            "# a lead byte before a blank \x82 x",
        };
        for (std::string& line : RandomComments(sequence, 60)) kept.push_back(std::move(line));
        std::string before = "proto udp\r\nremote 10.1.2.3 1194\r\n";
        std::string after = "proto tcp\r\nremote 10.1.2.3 443\r\n";
        for (const std::string& line : kept) {
            before += line + "\r\n";
            after += line + "\r\n";
        }
        before += "verb 3\r\n";
        after += "verb 3\r\n" + GoogleBlock;
        writeBytes(config("ZELVO-1.ovpn"), before);
        HWND window = start();
        ASSERT_NE(window, nullptr);
        chooseAndApply(window, false);
        EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
        const std::string written = readBytes(config("ZELVO-1.ovpn"));
        EXPECT_EQ(written, after);
        if (written != after) break;
    }
}

}  // namespace
}  // namespace e2e::tweaking
