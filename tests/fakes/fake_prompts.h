#pragma once
#include <deque>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prompts.h"

namespace fakes {

// Answers confirmation boxes from a queue and records every box.
class FakePrompts : public platform::Prompts {
public:
    enum class Kind { Info, Confirm, Error };
    struct Prompt {
        Kind kind;
        std::string text;
        bool operator==(const Prompt&) const = default;
    };

    std::string title;
    std::vector<Prompt> prompts;
    std::deque<bool> answers;    // taken from the front, one per confirm()
    bool defaultAnswer = false;  // when the queue is empty

    // The texts of the boxes of one kind, in order.
    std::vector<std::string> texts(Kind kind) const;

    void setTitle(std::string_view text) override { title = text; }
    void info(std::string_view text) override { prompts.push_back({Kind::Info, std::string(text)}); }
    bool confirm(std::string_view text) override;
    void error(std::string_view text) override { prompts.push_back({Kind::Error, std::string(text)}); }
};

// How a failed comparison shows a box: its kind and its text, quoted, line ends and bytes outside
// printable ASCII escaped.
void PrintTo(const FakePrompts::Prompt& prompt, std::ostream* out);

}  // namespace fakes
