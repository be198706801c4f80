/*
 * Declares the Win32 implementation of the platform System interface; in system.cpp the path
 * queries return an empty string on failure, and protectedFolders throws without shell32.
 */
#pragma once
#include "platform/system.h"

namespace platform::win32 {

class Win32System : public System {
public:
    bool isWow64() override;
    std::string currentDirectory() override;
    std::string systemDirectory() override;
    std::string executablePath() override;
    void sleep(unsigned milliseconds) override;
    std::string lower(const std::string& text) override;
    std::string upper(const std::string& text) override;
    std::string fromAnsi(const std::string& text) override;
    void trace(const std::string& line) override;
    std::vector<std::string> protectedFolders() override;
};

}  // namespace platform::win32
