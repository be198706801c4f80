#include "platform/win32/checked_file.h"

#include "platform/win32/error_text.h"
#include "platform/win32/handles.h"
#include "platform/win32/sha256.h"
#include "platform/win32/text.h"

#include <windows.h>

namespace platform::win32 {

namespace {

class Win32CheckedFile final : public CheckedFile {
public:
    Win32CheckedFile(std::string path, UniqueHandle file) : path_(std::move(path)), file_(std::move(file)) {}

    const std::string& path() const override { return path_; }

    std::string sha256() override { return handleSha256(file_.get(), toWide(path_)); }

    // By path, which while the file is held names these very bytes: nobody can write, move or
    // delete it meanwhile. CopyFile leaves no partial target.
    bool copyTo(const std::string& to) override {
        return CopyFileW(toWide(path_).c_str(), toWide(to).c_str(), TRUE) != FALSE;
    }

private:
    std::string path_;
    UniqueHandle file_;
};

}  // namespace

std::unique_ptr<CheckedFile> holdFile(const std::string& path) {
    const std::wstring wide = toWide(path);
    UniqueHandle file(validOrNull(
        CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr)));
    if (!file) throw lastFileError(FileAction::Read, wide);
    return std::make_unique<Win32CheckedFile>(path, std::move(file));
}

}  // namespace platform::win32
