#pragma once
#include <string>

namespace testsupport {

// A fresh folder in the system's temporary folder, deleted with everything in it (read-only files
// too) when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder's full path (UTF-8), without a trailing backslash.
    const std::string& path() const { return path_; }
    // path() + "\" + name
    std::string file(const std::string& name) const;

private:
    std::string path_;
};

}  // namespace testsupport
