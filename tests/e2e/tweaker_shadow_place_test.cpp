// Where the tweaker keeps its copy of the user's settings, it never takes the place of a
// configuration or of the installer's template.
#include "tweaker_fixture.h"

namespace e2e::tweaking {
namespace {

// A configuration with a certificate block and an MTU line, expected back byte for byte after
// every refusal.
const std::string Config =
    "client\r\nproto udp\r\nremote 10.1.2.3 1194\r\nverb 3\r\n\r\ntun-mtu 1500\r\n<ca>\r\nCERT\r\n</ca>\r\n";

// Returns the 8.3 form of the path, or an empty string if the call fails or the result does not
// fit MAX_PATH.
std::string ShortForm(const std::filesystem::path& path) {
    wchar_t buffer[MAX_PATH];
    const DWORD length = GetShortPathNameW(path.wstring().c_str(), buffer, MAX_PATH);
    return length > 0 && length < MAX_PATH ? narrow(std::wstring(buffer, length)) : std::string();
}

// Uppercases byte by byte through unsigned char, because std::toupper needs non-negative values.
// It is used for case-blind comparison of paths.
std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Three spellings of the registered folder, each with Nocturo off and on, make six runs, each
// started from the configuration folder itself.
TEST_F(TweakerConfigs, StartedFromTheConfigurationFolderItChangesNothing) {
    const std::string box =
        "The Protocol Tweak was started from OpenVPN's configuration folder, where the copy of your settings it keeps "
        "would take the place of the configuration ZELVO-1.ovpn itself. Nothing was changed. Please start the Protocol "
        "Tweak from another folder.";
    const std::string shortForm = ShortForm(configDir());
    ASSERT_FALSE(shortForm.empty());
    // The test needs a short form that differs from the long path, not merely in case. Otherwise
    // the third spelling would repeat the first.
    ASSERT_NE(Upper(shortForm), Upper(configDir().string())) << "the folder has a short form of its own";
    const struct {
        const char* name;
        std::string registered;
    } spellings[] = {
        {"as it is", configDir().string()},
        {"in capitals with a trailing separator", Upper(configDir().string()) + "\\"},
        {"in its short form", shortForm},
    };
    // Nocturo on needs its files in place.
    putNocturoInPlace(configDir());
    for (const auto& spelling : spellings) {
        for (bool nocturo : {false, true}) {
            SCOPED_TRACE(std::string(spelling.name) + (nocturo ? ", Nocturo on" : ", Nocturo off"));
            // Registering a new spelling and writing the configuration again makes each run
            // independent of the one before.
            registerConfigDir(spelling.registered);
            writeBytes(config("ZELVO-1.ovpn"), Config);
            HWND window = start(configDir());
            ASSERT_NE(window, nullptr);
            chooseAndApply(window, nocturo);
            EXPECT_EQ(answerNextBox(*program, IDOK), box);
            EXPECT_TRUE(program->noMessageBoxFor(300ms));
            EXPECT_EQ(readBytes(config("ZELVO-1.ovpn")), Config);
            // The refusal keeps the window open, so exitProgram can close it.
            EXPECT_TRUE(program->running()) << "the window stays open";
            exitProgram(window);
        }
    }
}

// A configuration named sample.ovpn would have its copy kept as the installer's template in the
// start folder. Both the template and the configuration must come back unchanged.
TEST_F(TweakerConfigs, AConfigurationNamedLikeTheTemplateLeavesTheTemplateAlone) {
    const std::string box = "The configuration sample.ovpn has the name of the ZELVO installer's template, which the "
                            "copy of your settings kept in " +
                            startDir().string() +
                            " would take the place of. Nothing was changed. Please give the configuration another name.";
    putNocturoInPlace(startDir());
    for (bool nocturo : {false, true}) {
        SCOPED_TRACE(nocturo ? "Nocturo on" : "Nocturo off");
        writeBytes(startDir() / "sample.ovpn", "the template\r\n");
        writeBytes(config("sample.ovpn"), Config);
        HWND window = start();
        ASSERT_NE(window, nullptr);
        chooseAndApply(window, nocturo);
        EXPECT_EQ(answerNextBox(*program, IDOK), box);
        EXPECT_EQ(readBytes(startDir() / "sample.ovpn"), "the template\r\n");
        EXPECT_EQ(readBytes(config("sample.ovpn")), Config);
        exitProgram(window);
    }
}

}  // namespace
}  // namespace e2e::tweaking
