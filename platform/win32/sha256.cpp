/*
 * Computes a file's SHA-256 as 64 lower-case hex characters, through CNG functions taken from
 * bcrypt.dll at run time. handleSha256 rewinds the handle and builds a Sha256 over the loaded
 * function table. It feeds the hash the file in 64 KiB reads until ReadFile reports zero bytes,
 * then finishes and formats the 32-byte digest. fileSha256 opens the path and hands the handle on.
 * A failed open, seek or read throws lastFileError for the path, while a missing bcrypt.dll or any
 * failed CNG call throws ERROR_NOT_SUPPORTED for it.
 */
#include "platform/win32/sha256.h"

#include "platform/win32/error_text.h"
#include "platform/win32/handles.h"
#include "platform/win32/system_dll.h"

#include <windows.h>
#include <bcrypt.h>

#include <vector>

namespace platform::win32 {

namespace {

// The seven CNG functions used here; bcrypt() yields a table only when every one of them is found.
#define BCRYPT_FUNCTIONS(F)          \
    F(BCryptOpenAlgorithmProvider)  \
    F(BCryptCloseAlgorithmProvider) \
    F(BCryptGetProperty)            \
    F(BCryptCreateHash)             \
    F(BCryptHashData)               \
    F(BCryptFinishHash)             \
    F(BCryptDestroyHash)

SYSTEM_DLL_TABLE(BCryptApi, BCRYPT_FUNCTIONS);

const BCryptApi* bcrypt() {
    return systemDllTable<BCryptApi>(L"bcrypt.dll");
}

// Success and informational NTSTATUS codes are non-negative, which is the test NT_SUCCESS makes.
bool ok(NTSTATUS status) {
    return status >= 0;
}

// One SHA-256 computation; the provider and the hash object are released on every path.
class Sha256 {
public:
    explicit Sha256(const BCryptApi& api) : api_(api) {
        if (!ok(api_.BCryptOpenAlgorithmProvider(&algorithm_, BCRYPT_SHA256_ALGORITHM, nullptr, 0))) {
            algorithm_ = nullptr;
            return;
        }
        // Vista needs the caller to supply the hash object's memory.
        DWORD objectSize = 0;
        ULONG written = 0;
        // A failure here returns with the provider still open and hash_ null, so ready() is false
        // and the destructor closes the provider.
        if (!ok(api_.BCryptGetProperty(algorithm_, BCRYPT_OBJECT_LENGTH, reinterpret_cast<PUCHAR>(&objectSize),
                                       sizeof objectSize, &written, 0))) {
            return;
        }
        object_.resize(objectSize);
        if (!ok(api_.BCryptCreateHash(algorithm_, &hash_, object_.data(), objectSize, nullptr, 0, 0))) {
            hash_ = nullptr;
        }
    }
    // The hash is destroyed in the body, before the members are, so object_ still holds the hash
    // object's memory while BCryptDestroyHash runs.
    ~Sha256() {
        if (hash_ != nullptr) {
            api_.BCryptDestroyHash(hash_);
        }
        if (algorithm_ != nullptr) {
            api_.BCryptCloseAlgorithmProvider(algorithm_, 0);
        }
    }
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    bool ready() const { return hash_ != nullptr; }
    bool add(const unsigned char* data, DWORD size) {
        return ok(api_.BCryptHashData(hash_, const_cast<PUCHAR>(data), size, 0));
    }
    bool finish(unsigned char (&digest)[32]) { return ok(api_.BCryptFinishHash(hash_, digest, sizeof digest, 0)); }

private:
    // Held by reference, so the table must outlive this object; systemDllTable keeps it in static
    // storage.
    const BCryptApi& api_;
    BCRYPT_ALG_HANDLE algorithm_ = nullptr;
    BCRYPT_HASH_HANDLE hash_ = nullptr;
    std::vector<UCHAR> object_;
};

}  // namespace

std::string fileSha256(const std::wstring& path) {
    UniqueHandle file(validOrNull(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr)));
    if (!file) {
        throw lastFileError(FileAction::Read, path);
    }
    return handleSha256(file.get(), path);
}

std::string handleSha256(HANDLE file, const std::wstring& path) {
    LARGE_INTEGER start{};
    // Hashing always starts from the first byte, whatever the handle's position was.
    if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) {
        throw lastFileError(FileAction::Read, path);
    }
    const BCryptApi* api = bcrypt();
    if (api == nullptr) {
        throw fileError(FileAction::Read, path, ERROR_NOT_SUPPORTED);
    }
    Sha256 hash(*api);
    if (!hash.ready()) {
        throw fileError(FileAction::Read, path, ERROR_NOT_SUPPORTED);
    }
    // A successful ReadFile that reports zero bytes marks the end of the file; each non-empty
    // chunk is hashed as it is read.
    std::vector<unsigned char> buffer(64 * 1024);
    for (;;) {
        DWORD count = 0;
        if (!ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &count, nullptr)) {
            throw lastFileError(FileAction::Read, path);
        }
        if (count == 0) {
            break;
        }
        if (!hash.add(buffer.data(), count)) {
            throw fileError(FileAction::Read, path, ERROR_NOT_SUPPORTED);
        }
    }
    unsigned char digest[32];
    if (!hash.finish(digest)) {
        throw fileError(FileAction::Read, path, ERROR_NOT_SUPPORTED);
    }
    static const char digits[] = "0123456789abcdef";
    std::string text;
    // Each byte gives two digits, high half first: 0xA7 becomes "a7", so the 32 bytes give 64
    // characters.
    for (unsigned char byte : digest) {
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

}  // namespace platform::win32
