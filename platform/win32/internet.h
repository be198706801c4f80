#pragma once
#include "platform/internet.h"

namespace platform::win32 {

// WinINet, loaded from the system folder when first used (it is no KnownDLL).
class Win32Internet : public Internet {
public:
    std::unique_ptr<InternetSession> open(const std::string& agent) override;
    bool head(const std::string& url) override;
};

}  // namespace platform::win32
