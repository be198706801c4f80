#include "platform/win32/checked_file.h"

#include "platform/win32/error_text.h"
#include "platform/win32/handles.h"
#include "platform/win32/sha256.h"
#include "platform/win32/text.h"

#include <windows.h>

namespace platform::win32 {

namespace {

std::wstring fullPath(const std::wstring& path) {
    const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return path;
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) return path;
    full.resize(length);
    return full;
}

// Every byte of `from`, from its first, appended to `to`.
bool copyBytes(HANDLE from, HANDLE to) {
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(from, start, nullptr, FILE_BEGIN)) return false;
    char buffer[64 * 1024];
    for (;;) {
        DWORD count = 0;
        if (!ReadFile(from, buffer, sizeof buffer, &count, nullptr)) return false;
        if (count == 0) return true;
        for (DWORD done = 0; done < count;) {
            DWORD written = 0;
            if (!WriteFile(to, buffer + done, count - done, &written, nullptr) || written == 0) return false;
            done += written;
        }
    }
}

class Win32CheckedFile final : public CheckedFile {
public:
    Win32CheckedFile(std::string path, UniqueHandle file) : path_(std::move(path)), file_(std::move(file)) {}

    const std::string& path() const override { return path_; }

    std::string sha256() override { return handleSha256(file_.get()); }

    bool copyTo(const std::string& to) override {
        const std::wstring target = toWide(to);
        UniqueHandle out(validOrNull(
            CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr)));
        if (!out) return false;
        if (copyBytes(file_.get(), out.get()) && FlushFileBuffers(out.get())) return true;
        out.reset();
        DeleteFileW(target.c_str());
        return false;
    }

private:
    std::string path_;
    UniqueHandle file_;
};

}  // namespace

std::unique_ptr<CheckedFile> holdFile(const std::string& path) {
    const std::wstring full = fullPath(toWide(path));
    UniqueHandle file(validOrNull(CreateFileW(full.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr)));
    if (!file) return nullptr;
    return std::make_unique<Win32CheckedFile>(toUtf8(full), std::move(file));
}

}  // namespace platform::win32
