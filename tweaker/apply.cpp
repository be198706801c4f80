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
        services_.prompts.info(std::string(NoTransportMessage));
        ConfigRadio.setFocus();
        return;
    }
    const TweakChoice choice{.transportRow = ConfigRadio.itemIndex(),
                             .dnsRow = std::max(0, DNSRadio.itemIndex()),
                             .mtu = *mtu,
                             .nocturo = NocturoRadio.itemIndex() == 0};

    // The ShadowConfig first: when it cannot be written the configuration stays as it was. Both
    // are replaced whole or not at all.
    const std::string shadow = shadowConfigPath();
    if (choice.nocturo) {
        services_.files.writeLines(shadow, ShadowConfigLines(choice, ServerAddress));
    } else if (services_.files.exists(shadow)) {
        services_.files.remove(shadow);
    }
    for (std::size_t i = 0; i < ConfigNames.size() && i < ConfigChosen.size(); ++i) {
        if (ConfigChosen[i] == 1)
            common::RewriteConfig(services_.files, common::ConfigPath(ConfigDir, ConfigNames[i]), TweakRule(choice));
    }
    close();
}

}  // namespace tweaker
