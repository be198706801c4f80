#include "common/authenticity.h"

#include "common/text.h"
#include "platform/errors.h"

namespace common {

bool IsAuthentic(platform::Files& files, const std::string& path, const std::string& fileName,
                 std::span<const settings::Digest> digests) {
    if (fileName.empty()) {
        return false;
    }
    for (const settings::Digest& digest : digests) {
        if (digest.sha256.empty() || !EqualsIgnoringAsciiCase(digest.fileName, fileName)) {
            continue;
        }
        if (!files.exists(path)) {
            return false;
        }
        try {
            return EqualsIgnoringAsciiCase(files.sha256(path), digest.sha256);
        } catch (const platform::IoError&) {
            return false;
        }
    }
    return false;
}

}  // namespace common
