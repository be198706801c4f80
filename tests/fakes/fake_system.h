#pragma once
#include <string>
#include <vector>

#include "platform/system.h"

namespace fakes {

// A PC of a chosen width that never sleeps. Case mapping covers ASCII and the Latin-1 letters
// (UTF-8 encoded), which is what the tools' user names need.
class FakeSystem : public platform::System {
public:
    bool wow64 = false;
    std::string currentDir = "C:\\Start";
    std::string exePath = "C:\\Start\\tool.exe";
    std::string systemDir = "C:\\Windows\\system32";
    std::vector<unsigned> sleeps;
    std::vector<std::string> traces;  // every trace line, in order
    std::vector<std::string> protectedList = {"C:\\Windows", "C:\\Program Files", "C:\\Program Files (x86)",
                                              "C:\\Users", "C:\\Users\\Public", "C:\\Users\\Public\\Documents",
                                              "C:\\Users\\ann"};

    bool isWow64() override { return wow64; }
    std::string currentDirectory() override { return currentDir; }
    std::string systemDirectory() override { return systemDir; }
    std::string executablePath() override { return exePath; }
    void sleep(unsigned milliseconds) override { sleeps.push_back(milliseconds); }
    std::string lower(const std::string& text) override;
    std::string upper(const std::string& text) override;
    // The fake keeps no code pages, as its files do not.
    std::string fromAnsi(const std::string& text) override { return text; }
    void trace(const std::string& line) override { traces.push_back(line); }
    std::vector<std::string> protectedFolders() override { return protectedList; }
};

}  // namespace fakes
