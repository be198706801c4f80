#pragma once
#include <string_view>

namespace platform {

// The suite's modal message boxes, titled with the application title.
class Prompts {
public:
    virtual ~Prompts() = default;
    virtual void setTitle(std::string_view title) = 0;
    // Information icon, one button OK.
    virtual void info(std::string_view text) = 0;
    // Question icon, Yes and No, Yes the default. Only Yes is yes; No and closing are no.
    virtual bool confirm(std::string_view text) = 0;
    // The standard error box for an input/output or registry error.
    virtual void error(std::string_view text) = 0;
};

}  // namespace platform
