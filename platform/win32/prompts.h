#pragma once
#include <string>
#include <string_view>

#include "platform/prompts.h"

namespace platform::win32 {

// The standard message box, owned by the active window of the thread.
class Win32Prompts : public Prompts {
public:
    void setTitle(std::string_view title) override;
    void info(std::string_view text) override;
    bool confirm(std::string_view text) override;
    void error(std::string_view text) override;

private:
    int show(std::string_view text, unsigned style);

    std::string title_;
};

}  // namespace platform::win32
