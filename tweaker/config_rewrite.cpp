/*
 * Builds the line rule that rewrites a chosen configuration in place, the message for lines that
 * rule could not find, and the ShadowConfig's content and recognition. TweakRule returns a
 * stateful rule: it remembers whether the first verb line has passed, so it must see one file's
 * lines in order, once. While it runs it writes what it met into findings, which
 * MissingLinesMessage reads afterwards. ShadowConfigLines and IsOwnShadowConfig both rest on
 * common::StandardLayout.
 */
#include "tweaker/config_rewrite.h"

#include "common/config_layout.h"
#include "common/config_lines.h"
#include "common/text.h"

namespace tweaker {

namespace {

// The lines the suite itself keeps after the verb line; a rewrite writes them anew.
bool IsSuiteTailLine(const std::string& line) {
    // Scramble lines are dropped here as well as before the verb line, so none survive a rewrite.
    return line.empty() || line == common::RedirectGatewayLine || common::IsLineOfKind(line, common::DhcpOptionKind) ||
           common::IsMtuLine(line) || common::Contains(line, "scramble");
}

std::vector<std::string> DnsAndMtuBlock(const TweakChoice& choice) {
    std::vector<std::string> block = {""};
    // Dns row 0 adds neither the redirect nor DNS lines, leaving the block as an empty line
    // followed by the MTU line.
    if (choice.dnsRow != 0) {
        block.emplace_back(common::RedirectGatewayLine);
        for (std::string& line : common::DnsLines(choice.dnsRow)) block.push_back(std::move(line));
        block.emplace_back();
    }
    block.push_back(common::MtuLine(choice.mtu));
    return block;
}

}  // namespace

common::LineRule TweakRule(const TweakChoice& choice, TweakFindings* findings) {
    // With Nocturo on, the transport row is ignored and every rewrite gets udp 443.
    const std::string protocol = choice.nocturo ? "udp" : common::TransportProtocol(choice.transportRow);
    const std::string port = choice.nocturo ? "443" : common::TransportPort(choice.transportRow);
    const std::vector<std::string> block = DnsAndMtuBlock(choice);
    const bool nocturo = choice.nocturo;
    bool verbSeen = false;
    // The flag is captured by value and the lambda is mutable, so each copy of the rule keeps its
    // own verbSeen.
    return [=](const std::string& line) mutable -> std::vector<std::string> {
        if (common::IsLineOfKind(line, common::ProtoKind)) {
            if (findings) findings->proto = true;
            return {"proto " + protocol};
        }
        if (common::IsRemoteLine(line)) {
            if (findings) findings->remote = true;
            std::vector<std::string> out = {common::RemoteLine(common::RemoteAddress(line), port)};
            if (nocturo) out.push_back(common::NocturoLine());
            return out;
        }
        // Checked before the verb test, so a later verb line is kept as is and gets no second
        // block.
        if (verbSeen) {
            if (IsSuiteTailLine(line)) return {};
            return {line};
        }
        std::vector<std::string> out;
        if (!common::Contains(line, "scramble")) out.push_back(line);
        if (common::IsLineOfKind(line, common::VerbKind)) {
            verbSeen = true;
            if (findings) findings->verb = true;
            out.insert(out.end(), block.begin(), block.end());
        }
        return out;
    };
}

std::string MissingLinesMessage(const std::string& fileName, const TweakFindings& findings) {
    const struct {
        bool missing;
        const char* text;
    } lines[] = {{!findings.proto, "no proto line (for the protocol)"},
                 {!findings.remote, "no remote line (for the port)"},
                 {!findings.verb, "no verb line (the DNS and MTU settings follow it)"}};
    int count = 0;
    for (const auto& line : lines) count += line.missing ? 1 : 0;
    if (count == 0) return {};
    std::string list;
    int listed = 0;
    for (const auto& line : lines) {
        if (!line.missing) continue;
        // With all three missing, the second item gets ", " and the third " and ", giving "a, b
        // and c"; two give "a and b".
        if (listed > 0) list += ++listed == count ? " and " : ", ";
        else ++listed;
        list += line.text;
    }
    return "The settings were not applied: the configuration " + fileName + " has " + list +
           ". Nothing was changed. Please add the missing line, or choose another configuration.";
}

std::vector<std::string> ShadowConfigLines(const TweakChoice& choice, const std::string& ServerAddress) {
    std::vector<std::string> lines = {std::string(ShadowConfigMark)};
    const std::vector<std::string> layout =
        common::StandardLayout(choice.transportRow, ServerAddress, choice.dnsRow, choice.mtu);
    lines.insert(lines.end(), layout.begin(), layout.end());
    return lines;
}

bool IsOwnShadowConfig(const std::vector<std::string>& lines) {
    // The mark alone is enough, even when the rest was edited.
    if (!lines.empty() && lines.front() == ShadowConfigMark) return true;
    const common::ConfigSettings settings = common::ReadSettings(lines);
    // A file qualifies only when re-rendering the layout from its own settings reproduces it line
    // for line.
    return settings.transportRow && !settings.nocturo &&
           lines == common::StandardLayout(settings.transportRow, settings.address, settings.dnsRow, settings.mtu);
}

}  // namespace tweaker
