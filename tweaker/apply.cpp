#include <algorithm>

#include "common/config_files.h"
#include "tweaker/config_rewrite.h"
#include "tweaker/form.h"
#include "tweaker/mtu.h"

namespace tweaker {

namespace {

constexpr std::string_view NoTransportMessage =
    "Please choose a protocol and port for this configuration before you apply the settings.";

}  // namespace

void TForm1::ApplyBtnClick() {
    const std::optional<std::string> mtu = CheckedMtu(MTUChoice.text());
    if (!mtu) {
        services_.prompts.info(MtuMessage);
        MTUChoice.setFocus();
        return;
    }
    // Without a transport the remote line would lose its port and OpenVPN could not connect.
    if (ConfigRadio.itemIndex() < 0) {
        services_.prompts.info(NoTransportMessage);
        ConfigRadio.setFocus();
        return;
    }
    const TweakChoice choice{.transportRow = ConfigRadio.itemIndex(),
                             .dnsRow = std::max(0, DNSRadio.itemIndex()),
                             .mtu = *mtu,
                             .nocturo = NocturoRadio.itemIndex() == 0};

    if (const std::string conflict = shadowConflict(); !conflict.empty()) {
        services_.prompts.info(conflict);
        return;
    }
    // The chosen configuration is read and ruled before anything is written: a choice that cannot
    // go into it leaves every file as it was.
    const std::optional<common::ConfigText> text = readConfig(ChosenConfig);
    if (!text) return;
    TweakFindings findings;
    const std::vector<std::string> lines = common::RuledLines(text->lines, TweakRule(choice, &findings));
    if (const std::string missing = MissingLinesMessage(ChosenConfig, findings); !missing.empty()) {
        services_.prompts.info(missing);
        return;
    }

    const std::string shadow = shadowConfigPath();
    if (const std::string inTheWay = shadowInTheWay(shadow); !inTheWay.empty()) {
        services_.prompts.info(inTheWay);
        return;
    }
    // A marker can outlive the files it stands for: the Nocturo line goes only into a configuration
    // for an OpenVPN that understands it.
    if (choice.nocturo && !nocturoInPlace() && !offerActivation()) return;

    // The ShadowConfig first: when it cannot be written the configuration stays as it was. Both
    // are replaced whole or not at all.
    if (choice.nocturo) {
        common::WriteConfig(services_.files, shadow, ShadowConfigLines(choice, ServerAddress));
    } else if (services_.files.exists(shadow)) {
        services_.files.remove(shadow);
    }
    common::WriteChangedConfig(services_.files, common::ConfigPath(ConfigDir, ChosenConfig), *text, lines);
    close();
}

}  // namespace tweaker
