#pragma once
#include "platform/files.h"

#include <string>
#include <vector>

namespace platform::win32 {

// One entry of a folder, as a search of it finds it.
struct FolderEntry {
    std::wstring name;
    bool isFolder = false;
};

// The entries a search pattern ("C:\\Users\\*") matches, without "." and ".."; none when the
// pattern matches nothing or cannot be searched. Every walk through a folder is this one.
std::vector<FolderEntry> folderEntries(const std::wstring& pattern);

class Win32Files : public Files {
public:
    bool exists(const std::string& path) override;
    std::int64_t sizeOf(const std::string& path) override;
    std::vector<std::string> list(const std::string& pattern) override;
    std::vector<std::string> readLines(const std::string& path) override;
    void writeLines(const std::string& path, const std::vector<std::string>& lines) override;
    std::unique_ptr<RawFile> createRaw(const std::string& path) override;
    bool copy(const std::string& from, const std::string& to) override;
    bool rename(const std::string& from, const std::string& to) override;
    bool remove(const std::string& path) override;
    bool removeTree(const std::string& path) override;
    std::string sha256(const std::string& path) override;
    bool isAnsiText(const std::string& text) override;

    std::unique_ptr<CheckedFile> hold(const std::string& path) override;
    std::string readBytes(const std::string& path) override;
    void writeBytes(const std::string& path, const std::string& bytes) override;
    bool sameEntry(const std::string& first, const std::string& second) override;
};

}  // namespace platform::win32
