#include "common/authenticity.h"

#include <algorithm>

#include "common/text.h"
#include "platform/errors.h"

namespace common {

namespace {

bool Refuse(platform::Services& s, const std::string& path, const std::string& reason) {
    s.system.trace("Digest check failed: " + path + ": " + reason);
    return false;
}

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
    if (digest == nullptr) {
        Refuse(s, path, "no digest for the name \"" + fileName + "\"");
        return nullptr;
    }
    if (!s.files.exists(path)) {
        Refuse(s, path, "the file is missing");
        return nullptr;
    }
    std::unique_ptr<platform::CheckedFile> held;
    std::string actual;
    try {
        held = s.files.hold(path);
        actual = held->sha256();
    } catch (const platform::IoError& error) {
        Refuse(s, path, error.what());
        return nullptr;
    }
    if (!EqualsIgnoringAsciiCase(actual, digest->sha256)) {
        Refuse(s, path, "its SHA-256 is " + actual);
        return nullptr;
    }
    return held;
}

}  // namespace common
