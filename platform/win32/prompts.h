#pragma once
#include "platform/prompts.h"

namespace platform::win32 {

// The standard message box, owned by the active window of the thread.
class Win32Prompts : public Prompts {
public:
    void setTitle(const std::string& title) override;
    void info(const std::string& text) override;
    bool confirm(const std::string& text) override;
    void error(const std::string& text) override;

private:
    int show(const std::string& text, unsigned style);

    std::string title_;
};

}  // namespace platform::win32
