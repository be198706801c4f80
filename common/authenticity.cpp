/*
 * Checks a file against the SHA-256 table in the settings. HoldAuthentic does the work, keeping
 * the file held while it hashes it; IsAuthentic calls it and drops the held file at once, and
 * HasDigest only looks for an entry.
 */
#include "common/authenticity.h"

#include <algorithm>

#include "common/text.h"
#include "platform/errors.h"

namespace common {

namespace {

bool IsEntryFor(const settings::Digest& d, const std::string& fileName) {
    // An entry with an empty name or an empty digest never counts, so such a row cannot vouch for
    // any file.
    return !fileName.empty() && !d.sha256.empty() && EqualsIgnoringAsciiCase(d.fileName, fileName);
}

// True when one of the name's entries is this digest.
bool Vouches(std::span<const settings::Digest> digests, const std::string& fileName, const std::string& actual) {
    return std::any_of(digests.begin(), digests.end(), [&](const settings::Digest& d) {
        return IsEntryFor(d, fileName) && EqualsIgnoringAsciiCase(actual, d.sha256);
    });
}

}  // namespace

bool HasDigest(const std::string& fileName, std::span<const settings::Digest> digests) {
    return std::any_of(digests.begin(), digests.end(),
                       [&fileName](const settings::Digest& d) { return IsEntryFor(d, fileName); });
}

bool IsAuthentic(platform::Services& s, const std::string& path, const std::string& fileName,
                 std::span<const settings::Digest> digests) {
    return HoldAuthentic(s, path, fileName, digests) != nullptr;
}

std::unique_ptr<platform::CheckedFile> HoldAuthentic(platform::Services& s, const std::string& path,
                                                     const std::string& fileName,
                                                     std::span<const settings::Digest> digests) {
    std::unique_ptr<platform::CheckedFile> held;
    std::string reason;
    // The checks run cheapest first, the table before the file system and existence before
    // opening, so only a named, present file is hashed.
    if (!HasDigest(fileName, digests)) {
        reason = "no digest for the name \"" + fileName + "\"";
    } else if (!s.files.exists(path)) {
        reason = "the file is missing";
    } else {
        try {
            held = s.files.hold(path);
            const std::string actual = held->sha256();
            if (!Vouches(digests, fileName, actual)) reason = "its SHA-256 is " + actual;
        } catch (const platform::IoError& error) {
            reason = error.what();
        }
    }
    // On any failure the held file, if one was opened, is released when nullptr is returned and
    // held goes out of scope.
    if (reason.empty()) return held;
    s.system.trace("Digest check failed: " + path + ": " + reason);
    return nullptr;
}

}  // namespace common
