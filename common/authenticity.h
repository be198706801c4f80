#pragma once
#include <memory>
#include <span>
#include <string>

#include "platform/services.h"
#include "zelvo_settings.h"

namespace common {

// True when the digest table has an entry for fileName (ASCII letters compared without regard to
// case): a file the settings vouch for.
bool HasDigest(const std::string& fileName, std::span<const settings::Digest> digests = settings::Digests);

// True only when the digest table has an entry for fileName (ASCII letters compared without
// regard to case) and the SHA-256 of the file at path equals it (hex compared without regard to
// case); a name may have several entries, and then any of them will do. A name without an entry, a missing file or one that cannot be read is not authentic.
// Every failed check leaves one trace line naming the file and the reason.
bool IsAuthentic(platform::Services& s, const std::string& path, const std::string& fileName,
                 std::span<const settings::Digest> digests = settings::Digests);

// The same check made through the file held (platform::Files::hold), so that no other program can
// change it between the check and its use: the held file when it passes, nullptr (with the trace
// line) otherwise, also when another program has it open for writing. IsAuthentic is this check,
// released at once. Copy or start what passed
// from the result, while it is held.
std::unique_ptr<platform::CheckedFile> HoldAuthentic(platform::Services& s, const std::string& path,
                                                     const std::string& fileName,
                                                     std::span<const settings::Digest> digests = settings::Digests);

}  // namespace common
