/*
 * Drives the tweaker form end to end against fake services. The fixture points a 64-bit OpenVPN
 * registration at a fake configuration folder and places Nocturo's files in OpenVPN's program
 * folder. It also records each file's SHA-256 digest and hands those digests to the form. Each
 * test follows the same order: put a configuration into the fake folder, call startTool,
 * optionally fill and apply the form, then check three things. Those are the message boxes shown,
 * the file's bytes and the fake file log (an empty log meaning nothing was touched), and whether
 * the form closed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "common/nocturo.h"
#include "tests/fakes/fake_services.h"
#include "tests/fakes/sha256.h"
#include "tweaker/config_rewrite.h"
#include "tweaker/form.h"

namespace {

using fakes::FakePrompts;
using Lines = std::vector<std::string>;

// The folder the tool starts in unless a test moves it. The template-name test expects the copy of
// the settings to be kept here.
const std::string Start = "C:\\Users\\me\\Downloads";
const std::string ConfigDir = "C:\\Program Files\\OpenVPN\\config";
// A configuration line carrying the pass phrase from settings. The rule test expects it to be
// removed when Nocturo is off.
const std::string Nocturo = "scramble obfuscate " + std::string(settings::NocturoPassPhrase);

std::string config(const std::string& name) { return ConfigDir + "\\" + name; }

// The tweaker with OpenVPN registered in the 64-bit view and Nocturo's files already in place.
class TweakerConfigs : public ::testing::Test {
public:
    // With wow64 set, OpenVPN's keys are looked up in the 64-bit registry view, which is where
    // config_dir and exe_path are stored.
    TweakerConfigs() {
        fake.system.wow64 = true;
        fake.setCurrentDirectory(Start);
        fake.registry.setValue(platform::RegistryView::Wide64, "\\SOFTWARE\\OpenVPN\\", "config_dir", ConfigDir);
        fake.files.addFolder(ConfigDir);
        fake.files.put(Start + "\\nocturo.rdy", "0\r\n");
        // What an activation leaves in OpenVPN's program folder.
        const std::string binDir = "C:\\Program Files\\OpenVPN\\bin";
        fake.registry.setValue(platform::RegistryView::Wide64, "\\SOFTWARE\\OpenVPN\\", "exe_path", binDir + "\\openvpn.exe");
        // Each Nocturo file is written with the text "new ob64-<name>", and its expected digest is
        // the SHA-256 of exactly that text. The tool therefore sees the files as already in place.
        for (std::string_view name : common::NocturoFileNames) {
            names.push_back("ob64-" + std::string(name));
            fake.files.put(binDir + "\\" + std::string(name), "new " + names.back());
            digestTexts.push_back(fakes::Sha256Hex("new " + names.back()));
        }
        // names and digestTexts are filled together above, so index i pairs each name with its
        // digest.
        for (std::size_t i = 0; i < names.size(); ++i) digests.push_back({names[i], digestTexts[i]});
    }
    // Clearing the prompts and the file log first means boxes() and the log show only what this
    // start and its later clicks did. The old form is released before the application it was built
    // on is replaced.
    void startTool() {
        fake.prompts.prompts.clear();
        fake.files.log.clear();
        form.reset();
        application = std::make_unique<ui::Application>(fake.prompts);
        form = std::make_unique<tweaker::TForm1>(*application, services, tweaker::NocturoFacts{digests});
        application->start(*form);
    }
    // The texts of all message boxes shown since the last startTool, in the order they appeared.
    Lines boxes() const {
        Lines texts;
        for (const auto& p : fake.prompts.prompts) texts.push_back(p.text);
        return texts;
    }
    // Applies TCP 443 with Google DNS and MTU 1400, Nocturo as given.
    void apply(bool nocturo) {
        // Row 3, row 1 and row 0 (on) or 1 (off) are the radio positions the comment above names.
        // The tests read the rewritten file to see their effect.
        form->ConfigRadio.peerSelected(3);
        form->DNSRadio.peerSelected(1);
        form->MTUChoice.setText("1400");
        form->NocturoRadio.peerSelected(nocturo ? 0 : 1);
        form->ApplyBtn.click();
    }

    fakes::FakeServices fake;
    // This must stay declared after fake, because members are initialised in declaration order.
    platform::Services services = fake.services();
    std::vector<std::string> names, digestTexts;
    std::vector<settings::Digest> digests;
    std::unique_ptr<ui::Application> application;
    std::unique_ptr<tweaker::TForm1> form;
};

// A CRLF configuration holding every line the tweak needs, with an existing tun-mtu and an inline
// <ca> block.
const std::string Standard =
    "client\r\nproto udp\r\nremote 10.1.2.3 1194\r\nverb 3\r\n\r\ntun-mtu 1500\r\n<ca>\r\nCERT\r\n</ca>\r\n";

TEST_F(TweakerConfigs, StartedFromTheConfigurationFolderItChangesNothing) {
    const std::string box =
        "The Protocol Tweak was started from OpenVPN's configuration folder, where the copy of your settings it keeps "
        "would take the place of the configuration ZELVO-1.ovpn itself. Nothing was changed. Please start the Protocol "
        "Tweak from another folder.";
    // The start folder as Windows may spell it: other letter case, a trailing separator.
    for (const std::string& startFolder : {ConfigDir, std::string("c:\\PROGRAM FILES\\openvpn\\Config\\")}) {
        for (bool nocturo : {true, false}) {
            SCOPED_TRACE(startFolder + (nocturo ? " on" : " off"));
            fake.setCurrentDirectory(startFolder);
            fake.files.put(config("nocturo.rdy"), "0\r\n");
            fake.files.put(config("ZELVO-1.ovpn"), Standard);
            startTool();
            apply(nocturo);
            EXPECT_EQ(boxes(), Lines{box});
            EXPECT_EQ(fake.files.bytes(config("ZELVO-1.ovpn")), Standard);
            // Both the refusal with Nocturo on and the one with it off must leave the file
            // untouched and the form open.
            EXPECT_TRUE(fake.files.log.empty());
            EXPECT_FALSE(form->closed());
        }
    }
}

// "Sample.ovpn" and "sample.ovpn" differ only in case, yet the tool must refuse. The template in
// Start must keep its bytes.
TEST_F(TweakerConfigs, AConfigurationNamedLikeTheInstallersTemplateLeavesTheTemplateAlone) {
    const std::string box =
        "The configuration Sample.ovpn has the name of the ZELVO installer's template, which the copy of your settings "
        "kept in " + Start + " would take the place of. Nothing was changed. Please give the configuration another name.";
    for (bool nocturo : {true, false}) {
        SCOPED_TRACE(nocturo);
        fake.files.put(Start + "\\sample.ovpn", "template");
        fake.files.put(config("Sample.ovpn"), Standard);
        startTool();
        apply(nocturo);
        EXPECT_EQ(boxes(), Lines{box});
        EXPECT_EQ(fake.files.bytes(Start + "\\sample.ovpn"), "template");
        EXPECT_TRUE(fake.files.log.empty());
    }
}

TEST_F(TweakerConfigs, AConfigurationThatCannotBeReadIsNamedAndNoPageIsHalfBuilt) {
    const struct {
        const char* name;
        std::string bytes;
        bool locked;
        std::string box;
    } cases[] = {
        {"locked", Standard, true,
         config("ZELVO-1.ovpn") + " could not be read: another program is using it. Please close that program, then "
                                  "try again. (I/O error 32: Sharing violation.)"},
        {"UTF-16", std::string("\xFF\xFEp\0r\0", 6), false,
         "The configuration ZELVO-1.ovpn is not a plain text file (it may have been saved as Unicode), so it was left "
         "as it was. Please save it as ANSI text and try again."},
        {"carriage returns alone", "proto udp\rremote 10.1.2.3 1194\rverb 3\r", false,
         "The configuration ZELVO-1.ovpn has line ends this tool cannot read (a line ends with a carriage return "
         "alone), so it was left as it was. Please save it with Windows line ends (for example with Notepad), then "
         "try again."},
        {"one carriage return alone among CR LF", "proto udp\r\nremote 10.1.2.3 1194\rverb 3\r\n", false,
         "The configuration ZELVO-1.ovpn has line ends this tool cannot read (a line ends with a carriage return "
         "alone), so it was left as it was. Please save it with Windows line ends (for example with Notepad), then "
         "try again."},
    };
    // Each case begins from an empty fake file store, so ZELVO-2.ovpn from the previous case does
    // not carry over. The start folder is set again after the reset.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake.files = fakes::FakeFiles{};
        fake.setCurrentDirectory(Start);
        fake.files.put(config("ZELVO-1.ovpn"), c.bytes);
        if (c.locked) fake.files.refuseRead(config("ZELVO-1.ovpn"));
        // Alone it is all the tool could show: it ends.
        startTool();
        EXPECT_EQ(boxes(), Lines{c.box});
        EXPECT_TRUE(application->terminated());
        // Chosen among two, the choice page stays.
        fake.files.put(config("ZELVO-2.ovpn"), Standard);
        startTool();
        form->NextBtn.click();
        EXPECT_EQ(boxes(), Lines{c.box});
        EXPECT_TRUE(form->NextBtn.visible());
        EXPECT_FALSE(form->ApplyBtn.visible());
        EXPECT_EQ(form->MTUChoice.text(), "MTUChoice");
        EXPECT_TRUE(fake.files.log.empty());
        EXPECT_EQ(fake.files.bytes(config("ZELVO-1.ovpn")), c.bytes);
    }
}

TEST_F(TweakerConfigs, AFolderNamedLikeAConfigurationIsNotOffered) {
    // A folder ending in .ovpn is skipped. The single real configuration is then chosen without
    // asking, and the Apply page shows at once.
    fake.files.addFolder(config("x.ovpn"));
    fake.files.put(config("ZELVO-1.ovpn"), Standard);
    startTool();
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(form->ChosenConfig, "ZELVO-1.ovpn");
    EXPECT_TRUE(form->ApplyBtn.visible());
}

TEST_F(TweakerConfigs, DoesAllItWasAskedOrSaysWhatItCouldNot) {
    const struct {
        const char* name;
        std::string before;
        std::string after;  // empty: a box, nothing written
        const char* missing;
    } cases[] = {
        {"a UTF-8 mark before proto", "\xEF\xBB\xBFproto udp\r\nremote 10.1.2.3 1194\r\nverb 3\r\n",
         "\xEF\xBB\xBFproto tcp\r\nremote 10.1.2.3 443\r\nverb 3\r\n\r\nredirect-gateway def1\r\ndhcp-option DNS "
         "8.8.8.8\r\ndhcp-option DNS 8.8.4.4\r\n\r\ntun-mtu 1400\r\n",
         nullptr},
        {"verb as the first line", "verb 3\r\nproto udp\r\nremote 10.1.2.3 1194\r\ntun-ipv6\r\n",
         "verb 3\r\n\r\nredirect-gateway def1\r\ndhcp-option DNS 8.8.8.8\r\ndhcp-option DNS 8.8.4.4\r\n\r\ntun-mtu "
         "1400\r\nproto tcp\r\nremote 10.1.2.3 443\r\ntun-ipv6\r\n",
         nullptr},
        {"no verb line", "proto udp\r\nremote 10.1.2.3 1194\r\n", "",
         "no verb line (the DNS and MTU settings follow it)"},
        {"no proto line", "remote 10.1.2.3 1194\r\nverb 3\r\n", "", "no proto line (for the protocol)"},
        {"an empty file", "", "",
         "no proto line (for the protocol), no remote line (for the port) and no verb line (the DNS and MTU settings "
         "follow it)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake.files.put(config("ZELVO-1.ovpn"), c.before);
        startTool();
        apply(false);
        // When any needed line is missing, nothing is written and the form stays open for another
        // choice.
        if (c.missing) {
            EXPECT_EQ(boxes(), Lines{"The settings were not applied: the configuration ZELVO-1.ovpn has " +
                                     std::string(c.missing) +
                                     ". Nothing was changed. Please add the missing line, or choose another "
                                     "configuration."});
            EXPECT_EQ(fake.files.bytes(config("ZELVO-1.ovpn")), c.before);
            EXPECT_TRUE(fake.files.log.empty());
            EXPECT_FALSE(form->closed());
        } else {
            EXPECT_TRUE(boxes().empty());
            EXPECT_EQ(fake.files.bytes(config("ZELVO-1.ovpn")), c.after);
            EXPECT_TRUE(form->closed());
        }
    }
}

TEST_F(TweakerConfigs, TheMtuShownIsTheTunMtuLines) {
    // The MTU field starts from the value on the file's tun-mtu line, even though that line comes
    // before verb here.
    fake.files.put(config("ZELVO-1.ovpn"), "proto udp\r\nremote 10.1.2.3 1194\r\ntun-ipv6\r\ntun-mtu 1400\r\nverb 3\r\n");
    startTool();
    EXPECT_EQ(form->MTUChoice.text(), "1400");
}

TEST_F(TweakerConfigs, ApplyingWhatTheFileAlreadySaysWritesNothing) {
    // The file already has LF line ends and exactly the lines the tweak would produce. The tool
    // must accept it, write nothing and still close.
    const std::string same = "proto tcp\nremote 10.1.2.3 443\nverb 3\n\nredirect-gateway def1\ndhcp-option DNS "
                             "8.8.8.8\ndhcp-option DNS 8.8.4.4\n\ntun-mtu 1400\n";
    fake.files.put(config("ZELVO-1.ovpn"), same);
    startTool();
    apply(false);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(fake.files.bytes(config("ZELVO-1.ovpn")), same);
    EXPECT_TRUE(fake.files.log.empty());
    EXPECT_TRUE(form->closed());
}

TEST(TweakRuleTail, TheUsersOwnTunLinesAfterVerbSurvive) {
    // Designated initialisers need C++20. Rows 0 and 0 leave proto and remote unchanged and add no
    // DNS lines. The expected result also shows that only the tun-mtu value changes (1500 to
    // 1300), that tun-ipv6 and tun-mtu-extra stay, and that with Nocturo off its line is dropped.
    const tweaker::TweakChoice choice{.transportRow = 0, .dnsRow = 0, .mtu = "1300", .nocturo = false};
    const Lines after = common::RuledLines({"proto udp", "remote 10.1.2.3 1194", "verb 3", "", "tun-mtu 1500",
                                            "tun-ipv6", "tun-mtu-extra 32", Nocturo, "<ca>", "CERT", "</ca>"},
                                           tweaker::TweakRule(choice));
    EXPECT_EQ(after, (Lines{"proto udp", "remote 10.1.2.3 1194", "verb 3", "", "tun-mtu 1300", "tun-ipv6",
                            "tun-mtu-extra 32", "<ca>", "CERT", "</ca>"}));
}

}  // namespace
