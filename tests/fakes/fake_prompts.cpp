/*
 * Records each box with its kind. confirm answers from the queue and falls back to defaultAnswer
 * once the queue is empty, and PrintTo renders a box for test failure messages.
 */
#include "tests/fakes/fake_prompts.h"

namespace fakes {

std::vector<std::string> FakePrompts::texts(Kind kind) const {
    std::vector<std::string> result;
    for (const Prompt& prompt : prompts) {
        if (prompt.kind == kind) {
            result.push_back(prompt.text);
        }
    }
    return result;
}

bool FakePrompts::confirm(std::string_view text) {
    prompts.push_back({Kind::Confirm, std::string(text)});
    // An empty queue still records the box, and defaultAnswer stays as it is for later calls.
    if (answers.empty()) {
        return defaultAnswer;
    }
    bool answer = answers.front();
    answers.pop_front();
    return answer;
}

void PrintTo(const FakePrompts::Prompt& prompt, std::ostream* out) {
    switch (prompt.kind) {
    case FakePrompts::Kind::Info: *out << "Info \""; break;
    case FakePrompts::Kind::Confirm: *out << "Confirm \""; break;
    case FakePrompts::Kind::Error: *out << "Error \""; break;
    }
    for (const char c : prompt.text) {
        const auto byte = static_cast<unsigned char>(c);
        // The byte is checked as unsigned, so a UTF-8 byte such as 0xC3 prints as \xC3 and is not
        // passed through; a tab prints as \x09.
        if (c == '\r') {
            *out << "\\r";
        } else if (c == '\n') {
            *out << "\\n";
        } else if (c == '"' || c == '\\') {
            *out << '\\' << c;
        } else if (byte < 0x20 || byte > 0x7E) {
            constexpr char Hex[] = "0123456789ABCDEF";
            *out << "\\x" << Hex[byte >> 4] << Hex[byte & 0xF];
        } else {
            *out << c;
        }
    }
    *out << '"';
}

}  // namespace fakes
