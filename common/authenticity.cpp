#include "common/authenticity.h"

#include <algorithm>

#include "common/text.h"
#include "platform/errors.h"

namespace common {

namespace {

const settings::Digest* FindDigest(const std::string& fileName, std::span<const settings::Digest> digests) {
    const auto digest = std::find_if(digests.begin(), digests.end(), [&fileName](const settings::Digest& d) {
        return !fileName.empty() && !d.sha256.empty() && EqualsIgnoringAsciiCase(d.fileName, fileName);
    });
    return digest == digests.end() ? nullptr : &*digest;
}

}  // namespace

bool HasDigest(const std::string& fileName, std::span<const settings::Digest> digests) {
    return FindDigest(fileName, digests) != nullptr;
}

bool IsAuthentic(platform::Services& s, const std::string& path, const std::string& fileName,
                 std::span<const settings::Digest> digests) {
    return HoldAuthentic(s, path, fileName, digests) != nullptr;
}

std::unique_ptr<platform::CheckedFile> HoldAuthentic(platform::Services& s, const std::string& path,
                                                     const std::string& fileName,
                                                     std::span<const settings::Digest> digests) {
    const settings::Digest* digest = FindDigest(fileName, digests);
    std::unique_ptr<platform::CheckedFile> held;
    std::string reason;
    if (digest == nullptr) {
        reason = "no digest for the name \"" + fileName + "\"";
    } else if (!s.files.exists(path)) {
        reason = "the file is missing";
    } else {
        try {
            held = s.files.hold(path);
            const std::string actual = held->sha256();
            if (!EqualsIgnoringAsciiCase(actual, digest->sha256)) reason = "its SHA-256 is " + actual;
        } catch (const platform::IoError& error) {
            reason = error.what();
        }
    }
    if (reason.empty()) return held;
    s.system.trace("Digest check failed: " + path + ": " + reason);
    return nullptr;
}

}  // namespace common
