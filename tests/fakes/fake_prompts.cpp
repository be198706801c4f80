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
    if (answers.empty()) {
        return defaultAnswer;
    }
    bool answer = answers.front();
    answers.pop_front();
    return answer;
}

}  // namespace fakes
