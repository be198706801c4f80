#pragma once
#include <string>
#include <vector>

namespace platform {

class System {
public:
    virtual ~System() = default;
    // True when this PC runs 64-bit Windows (always true for the 64-bit build).
    virtual bool isWow64() = 0;
    virtual std::string currentDirectory() = 0;
    // The system folder (System32), where the system's own programs are started from by full path.
    virtual std::string systemDirectory() = 0;
    // The running executable's full path.
    virtual std::string executablePath() = 0;
    virtual void sleep(unsigned milliseconds) = 0;
    // Locale-aware case mapping of the whole text (accented letters change too).
    virtual std::string lower(const std::string& text) = 0;
    virtual std::string upper(const std::string& text) = 0;
    // Text in the system's ANSI code page (a fetched list) as the program's UTF-8, converted as
    // Files::readLines converts a text file.
    virtual std::string fromAnsi(const std::string& text) = 0;
    // One line for whoever watches the program's debug output: the trace of failures that the
    // tools do not show (a failed download or check), so that they can be diagnosed.
    virtual void trace(const std::string& line) = 0;
    // The folders that must never be deleted whole, full paths without a closing backslash: the
    // Windows and system folders, the Program Files folders, every known shell folder of this user
    // and of all users, the profiles folder and each user profile in it.
    virtual std::vector<std::string> protectedFolders() = 0;
};

}  // namespace platform
