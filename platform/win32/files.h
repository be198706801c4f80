#pragma once
#include "platform/files.h"

namespace platform::win32 {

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
