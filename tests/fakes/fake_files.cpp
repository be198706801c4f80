/*
 * Keeps an in-memory vector of entries, each a file or folder under an absolute path, and answers
 * the platform file calls against it. Each call first makes its path absolute against
 * currentFolder and compares Fold's form of it, so lookups, the refusal sets and the held files
 * all share one key. A folder exists as its own entry, or implicitly while any entry lies beneath
 * it. Errors go through fail, which picks the finding the error carries and throws. Raw and Held
 * keep a reference to the FakeFiles and go back through its entries and refusal sets on every
 * call, so they must not outlive it.
 */
#include "tests/fakes/fake_files.h"

#include <algorithm>
#include <iterator>

#include "platform/errors.h"
#include "tests/fakes/fold.h"
#include "tests/fakes/sha256.h"

namespace fakes {

namespace {

// Win32 error codes the fake raises; Reason gives each its text, and fail passes both on in the
// IoError.
constexpr unsigned long FileNotFound = 2;
constexpr unsigned long PathNotFound = 3;
constexpr unsigned long AccessDenied = 5;
constexpr unsigned long SharingViolation = 32;
constexpr unsigned long DiskFull = 112;

// The system's reasons, as Wine words them.
std::string Reason(unsigned long code) {
    // Any other code gets empty text.
    switch (code) {
    case FileNotFound: return "File not found.";
    case PathNotFound: return "Path not found.";
    case AccessDenied: return "Access is denied.";
    case SharingViolation: return "Sharing violation.";
    case DiskFull: return "Disk full.";
    default: return {};
    }
}

// Windows wildcard matching on folded text: '*' any run of characters, '?' one character.
bool WildcardMatch(std::string_view mask, std::string_view name) {
    if (mask.empty()) {
        return name.empty();
    }
    // A '*' tries every split, from the empty run to the whole rest: for mask "*.txt" and name
    // "a.txt", skip 0 fails and skip 1 matches.
    if (mask.front() == '*') {
        for (std::size_t skip = 0; skip <= name.size(); ++skip) {
            if (WildcardMatch(mask.substr(1), name.substr(skip))) {
                return true;
            }
        }
        return false;
    }
    // A '?' needs exactly one character, so it fails on an empty name; other characters compare
    // exactly, because the caller has already folded both sides.
    if (name.empty() || (mask.front() != '?' && mask.front() != name.front())) {
        return false;
    }
    return WildcardMatch(mask.substr(1), name.substr(1));
}

// The code points of UTF-8 text, with the length of each; a malformed byte stands for itself.
struct CodePoint {
    char32_t value;
    std::size_t length;
};

CodePoint DecodeAt(const std::string& text, std::size_t at) {
    // The lead byte fixes the length: below 0x80 one byte, 0xC0 to 0xDF two, 0xE0 to 0xEF three,
    // 0xF0 and up four; a lone continuation byte counts as one.
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // A sequence cut short by the end of the text is returned as its lead byte alone, with length
    // 1, so the caller still advances.
    if (length == 1 || at + length > text.size()) {
        return {lead, 1};
    }
    // The mask keeps the lead's payload bits: for length 2, 0x7F >> 2 is 0x1F. Each continuation
    // byte then adds its low six bits, so C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
    char32_t value = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        value = (value << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    }
    return {value, length};
}

// Windows-1252: ASCII, Latin-1's printable upper half, and 27 further characters in 0x80 to 0x9F.
bool InWindows1252(char32_t c) {
    // The Unicode values that the code page puts at bytes 0x80 to 0x9F; a character is looked up
    // by its Unicode value, not by its byte.
    static constexpr char32_t Extra[] = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
                                         0x0160, 0x2039, 0x0152, 0x017D, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                         0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};
    return c < 0x80 || (c >= 0xA0 && c <= 0xFF) || std::find(std::begin(Extra), std::end(Extra), c) != std::end(Extra);
}

std::string ThroughWindows1252(const std::string& text) {
    std::string kept;
    for (std::size_t at = 0; at < text.size();) {
        // A malformed byte keeps its own value, so a stray 0x80 to 0x9F becomes '?' while 0xA0 to
        // 0xBF passes through unchanged.
        const CodePoint c = DecodeAt(text, at);
        if (InWindows1252(c.value)) {
            kept += text.substr(at, c.length);
        } else {
            kept += c.value > 0xFFFF ? "??" : "?";
        }
        at += c.length;
    }
    return kept;
}

// True only for a strict descendant whose prefix ends at a backslash: "c:\a" is not under itself,
// and "c:\ab" is not under "c:\a". Both arguments must already be folded.
bool IsUnder(const std::string& foldedPath, const std::string& foldedFolder) {
    return foldedPath.size() > foldedFolder.size() && foldedPath.compare(0, foldedFolder.size(), foldedFolder) == 0 &&
           foldedPath[foldedFolder.size()] == '\\';
}

}  // namespace

// The handle from createRaw. It looks its entry up again on each write, so once the file is
// removed or renamed, the next write fails.
class FakeFiles::Raw : public platform::RawFile {
public:
    Raw(FakeFiles& files, std::string path) : files_(files), path_(std::move(path)) {}

    void write(const char* data, std::size_t size) override {
        Entry* entry = files_.find(path_);
        // A missing entry, a folder or a refused write all raise disk full; fail never returns, so
        // the append runs only on a file.
        if (!entry || entry->folder || files_.refused(files_.refusedWrites_, path_)) {
            files_.fail(platform::FileAction::Write, path_, DiskFull);
        }
        entry->bytes.append(data, size);
    }

private:
    FakeFiles& files_;
    std::string path_;
};

// Puts its folded path into held_ for its lifetime, which makes pinned true. held_ is a multiset,
// so two holds of one file both count.
class FakeFiles::Held : public platform::CheckedFile {
public:
    Held(FakeFiles& files, std::string path) : files_(files), path_(std::move(path)) {
        files_.held_.insert(Fold(path_));
    }
    // Erasing through find removes one instance; erase by key would drop every hold of the path.
    ~Held() override { files_.held_.erase(files_.held_.find(Fold(path_))); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

    const std::string& path() const override { return path_; }

    // The digest is taken before afterHash runs, so a change the hook makes shows in the next
    // read, not in this result.
    std::string sha256() override {
        std::string digest = Sha256Hex(heldBytes());
        if (files_.afterHash) files_.afterHash(path_);
        return digest;
    }

    // Checks the target as FakeFiles::copy does, but reads the source through heldBytes, so a
    // refused read throws instead of returning false.
    bool copyTo(const std::string& to) override {
        if (files_.find(to) || !files_.parentExists(to) || files_.refused(files_.refusedWrites_, to)) {
            return false;
        }
        files_.entries_.push_back({files_.absolute(to), false, heldBytes()});
        files_.log.push_back("copy " + path_ + " -> " + files_.absolute(to));
        return true;
    }

private:
    std::string heldBytes() const {
        if (files_.refused(files_.refusedReads_, path_)) {
            files_.fail(platform::FileAction::Read, path_, SharingViolation);
        }
        // If no file is at the path any more, value() throws std::bad_optional_access.
        return files_.bytes(path_).value();
    }

    FakeFiles& files_;
    std::string path_;
};

std::string FakeFiles::absolute(const std::string& path) const {
    // Rooted means a drive letter or a leading backslash; anything else is joined to
    // currentFolder. With "C:\Start", "a\\b\" becomes "C:\Start\a\b". Dot segments stay as
    // written.
    bool rooted = (path.size() >= 2 && path[1] == ':') || (!path.empty() && path[0] == '\\');
    std::string full = rooted ? path : currentFolder + "\\" + path;
    std::string result;
    for (char c : full) {
        // Doubled separators mean one, except the two that open a network path.
        if (c == '\\' && result.size() > 1 && result.back() == '\\') {
            continue;
        }
        result.push_back(c);
    }
    bool driveRoot = result.size() == 3 && result[1] == ':';
    if (result.size() > 1 && result.back() == '\\' && !driveRoot) {
        result.pop_back();
    }
    return result;
}

FakeFiles::Entry* FakeFiles::find(const std::string& path) {
    // A linear search over folded absolute paths. The pointer points into entries_, and any later
    // push_back invalidates it.
    std::string key = Fold(absolute(path));
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return Fold(e.path) == key; });
    return it == entries_.end() ? nullptr : &*it;
}

const FakeFiles::Entry* FakeFiles::find(const std::string& path) const {
    // The non-const overload changes nothing, so sharing it is sound.
    return const_cast<FakeFiles*>(this)->find(path);
}

// Returns the file, appending an empty one at the end when there is none; a folder at the path
// raises access denied.
FakeFiles::Entry& FakeFiles::fileAt(const std::string& path) {
    if (Entry* entry = find(path)) {
        if (entry->folder) {
            fail(platform::FileAction::Write, path, AccessDenied);
        }
        return *entry;
    }
    entries_.push_back({absolute(path), false, {}});
    return entries_.back();
}

void FakeFiles::addFoldersAbove(const std::string& path) {
    const std::string full = absolute(path);
    // The search starts at index 3 to pass the drive root's backslash: "C:\a\b\f.txt" adds "C:\a"
    // and then "C:\a\b".
    for (auto slash = full.find('\\', 3); slash != std::string::npos; slash = full.find('\\', slash + 1)) {
        addFolder(full.substr(0, slash));
    }
}

bool FakeFiles::folderExists(const std::string& folder) const {
    const std::string full = absolute(folder);
    // "C:" or "C:\" and currentFolder exist without an entry. Any other folder needs its own entry
    // or some entry beneath it.
    const bool driveRoot = full.size() <= 3 && full.size() >= 2 && full[1] == ':';
    if (driveRoot || Fold(full) == Fold(absolute(currentFolder))) {
        return true;
    }
    const Entry* entry = find(full);
    const std::string folded = Fold(full);
    return (entry && entry->folder) ||
           std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return IsUnder(Fold(e.path), folded); });
}

bool FakeFiles::parentExists(const std::string& path) const {
    const std::string full = absolute(path);
    const auto slash = full.rfind('\\');
    // A path with no backslash has no parent to check. A backslash at index 2 makes the parent a
    // drive root, so "C:\f.txt" checks "C:\".
    return slash == std::string::npos || folderExists(full.substr(0, slash == 2 ? 3 : slash));
}

void FakeFiles::fail(platform::FileAction action, const std::string& path, unsigned long code) const {
    // The finding is IsFolder whenever the path is a folder, whatever the code. For path-not-found
    // it is FolderIsFile when the parent is a file and FolderMissing otherwise. In every other
    // case it is None.
    platform::FileFinding finding = platform::FileFinding::None;
    const std::string full = absolute(path);
    const auto slash = full.rfind('\\');
    const std::string folder = slash == std::string::npos ? std::string() : full.substr(0, slash);
    if (folderExists(path)) {
        finding = platform::FileFinding::IsFolder;
    } else if (code == PathNotFound && !folder.empty()) {
        const Entry* entry = find(folder);
        finding = entry && !entry->folder ? platform::FileFinding::FolderIsFile : platform::FileFinding::FolderMissing;
    }
    throw platform::IoError(action, path, code, Reason(code), finding);
}

bool FakeFiles::refused(const std::set<std::string>& set, const std::string& path) const {
    // The sets hold folded absolute paths, so a refusal given through one spelling covers every
    // spelling of that file.
    return set.count(Fold(absolute(path))) != 0;
}

bool FakeFiles::pinned(const std::string& path) const {
    return refused(refusedDeletes_, path) || isHeld(path);
}

bool FakeFiles::isHeld(const std::string& path) const { return held_.count(Fold(absolute(path))) != 0; }

std::vector<FakeFiles::Match> FakeFiles::matches(const std::string& pattern) const {
    // Splits at the last backslash into folder and mask, then cuts each entry under the folder to
    // its first component below it. A deeper entry makes that child a folder of size 0. Each child
    // is listed once, where it first appears. With C:\d\a.txt and C:\d\sub\x, "C:\d\*" gives a.txt
    // with its size, then sub.
    std::string full = absolute(pattern);
    auto slash = full.rfind('\\');
    std::string folder = Fold(full.substr(0, slash == std::string::npos ? 0 : slash));
    std::string mask = Fold(slash == std::string::npos ? full : full.substr(slash + 1));
    std::vector<Match> found;
    for (const Entry& entry : entries_) {
        std::string folded = Fold(entry.path);
        if (!IsUnder(folded, folder)) {
            continue;
        }
        std::string rest = entry.path.substr(folder.size() + 1);
        auto separator = rest.find('\\');
        // The child keeps the entry's own letter case; only the mask test uses the folded name.
        std::string child = rest.substr(0, separator);
        bool isFolder = separator != std::string::npos || entry.folder;
        bool listed = std::any_of(found.begin(), found.end(), [&](const Match& m) { return Fold(m.name) == Fold(child); });
        if (listed || !WildcardMatch(mask, Fold(child))) {
            continue;
        }
        found.push_back({child, isFolder ? 0 : static_cast<std::int64_t>(entry.bytes.size())});
    }
    return found;
}

// A CR is dropped only right before a LF. A last line without LF is kept unless it is empty.
// "a\r\n\r\nb" gives a, "" and b; "a\r\n" gives only a.
std::vector<std::string> FakeFiles::SplitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : bytes) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            lines.push_back(line);
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

void FakeFiles::put(const std::string& path, const std::string& bytes) {
    // Seeding skips the parent checks and refusals. It first makes every folder above, then
    // replaces any file already at the path in place.
    addFoldersAbove(path);
    fileAt(path).bytes = bytes;
}

void FakeFiles::putLines(const std::string& path, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
        // A line "a→b" is stored as "a?b\r\n": U+2192 is above 0xFF and not one of the extra
        // characters.
        bytes += ThroughWindows1252(line) + "\r\n";
    }
    put(path, bytes);
}

void FakeFiles::addFolder(const std::string& path) {
    // Does nothing when the folder already exists, explicitly or implicitly, or when a file has
    // that path, which then stays a file.
    if (!folderExists(path) && !find(path)) {
        entries_.push_back({absolute(path), true, {}});
    }
}

bool FakeFiles::has(const std::string& path) const {
    const Entry* entry = find(path);
    return entry && !entry->folder;
}

std::optional<std::string> FakeFiles::bytes(const std::string& path) const {
    const Entry* entry = find(path);
    // A missing path and a folder both give nullopt.
    if (!entry || entry->folder) {
        return std::nullopt;
    }
    return entry->bytes;
}

std::vector<std::string> FakeFiles::files() const {
    // In entries_ order, which is creation order; a rename keeps an entry's place.
    std::vector<std::string> paths;
    for (const Entry& entry : entries_) {
        if (!entry.folder) {
            paths.push_back(entry.path);
        }
    }
    return paths;
}

// Keyed on the absolute path at the time of the call, so a later change of currentFolder does not
// move a refusal.
void FakeFiles::refuseWrite(const std::string& path) { refusedWrites_.insert(Fold(absolute(path))); }
void FakeFiles::refuseDelete(const std::string& path) { refusedDeletes_.insert(Fold(absolute(path))); }
void FakeFiles::refuseRead(const std::string& path) { refusedReads_.insert(Fold(absolute(path))); }

bool FakeFiles::exists(const std::string& path) { return has(path); }

std::int64_t FakeFiles::sizeOf(const std::string& path) {
    // Goes through matches, so the path acts as a mask: a folder gives 0 and a missing path -1.
    std::vector<Match> found = matches(path);
    return found.empty() ? -1 : found.front().size;
}

std::vector<std::string> FakeFiles::list(const std::string& pattern) {
    std::vector<std::string> names;
    for (const Match& match : matches(pattern)) {
        names.push_back(match.name);
    }
    return names;
}

// Reads through readBytes, so its refusals and errors apply.
std::vector<std::string> FakeFiles::readLines(const std::string& path) { return SplitLines(readBytes(path)); }


// Converts as putLines does, but through writeBytes, so it is logged and the refusals apply.
void FakeFiles::writeLines(const std::string& path, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += ThroughWindows1252(line) + "\r\n";
    }
    writeBytes(path, bytes);
}

std::string FakeFiles::readBytes(const std::string& path) {
    // The order fixes the error: a refused read is a sharing violation even for a missing file.
    // Next, a folder is access denied. Last, a missing file is file-not-found, or path-not-found
    // when its folder is missing too.
    if (refused(refusedReads_, path)) {
        fail(platform::FileAction::Read, path, SharingViolation);
    }
    const Entry* entry = find(path);
    // Windows does not open a folder as a file.
    if ((entry && entry->folder) || (!entry && folderExists(path))) {
        fail(platform::FileAction::Read, path, AccessDenied);
    }
    if (!entry) {
        fail(platform::FileAction::Read, path, parentExists(path) ? FileNotFound : PathNotFound);
    }
    return entry->bytes;
}

void FakeFiles::writeBytes(const std::string& path, const std::string& bytes) {
    // Checks run in order: missing parent, then pinned (sharing violation), then refused write
    // (disk full). An existing file keeps its place in entries_.
    if (!parentExists(path)) {
        fail(platform::FileAction::Write, path, PathNotFound);
    }
    if (pinned(path)) {
        fail(platform::FileAction::Write, path, SharingViolation);
    }
    if (refused(refusedWrites_, path)) {
        fail(platform::FileAction::Write, path, DiskFull);
    }
    fileAt(path).bytes = bytes;
    log.push_back("write " + absolute(path));
}

// Checks as writeBytes does, except that a refused write is access denied here. The file is
// emptied on creation, and the handle keeps the absolute path.
std::unique_ptr<platform::RawFile> FakeFiles::createRaw(const std::string& path) {
    if (!parentExists(path)) {
        fail(platform::FileAction::Write, path, PathNotFound);
    }
    if (pinned(path)) {
        fail(platform::FileAction::Write, path, SharingViolation);
    }
    if (refused(refusedWrites_, path)) {
        fail(platform::FileAction::Write, path, AccessDenied);
    }
    fileAt(path).bytes.clear();
    log.push_back("create " + absolute(path));
    return std::make_unique<Raw>(*this, absolute(path));
}

bool FakeFiles::copy(const std::string& from, const std::string& to) {
    std::optional<std::string> content = bytes(from);
    // Returns false instead of throwing when the source is missing or a folder, its read is
    // refused, the target already has an entry, the target's parent is missing, or the target's
    // write is refused. A pinned source still copies, since it still reads.
    if (!content || refused(refusedReads_, from) || find(to) || !parentExists(to) || refused(refusedWrites_, to)) {
        return false;
    }
    entries_.push_back({absolute(to), false, *content});
    log.push_back("copy " + absolute(from) + " -> " + absolute(to));
    return true;
}

// Moves a file or a whole folder, explicit or implicit: each entry at or under the source gets the
// target as its new prefix, so renaming C:\a to C:\b turns C:\a\x.txt into C:\b\x.txt.
bool FakeFiles::rename(const std::string& from, const std::string& to) {
    std::string source = Fold(absolute(from));
    std::string target = absolute(to);
    bool present = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        std::string folded = Fold(e.path);
        return folded == source || IsUnder(folded, source);
    });
    if (!present || find(to) || !parentExists(to) || pinned(from) || refused(refusedWrites_, to)) {
        return false;
    }
    for (Entry& entry : entries_) {
        std::string folded = Fold(entry.path);
        if (folded == source || IsUnder(folded, source)) {
            // substr cuts off as many characters as the source path has; the rest of the entry's
            // path keeps its case.
            entry.path = target + entry.path.substr(source.size());
        }
    }
    log.push_back("rename " + absolute(from) + " -> " + target);
    return true;
}

bool FakeFiles::remove(const std::string& path) {
    Entry* entry = find(path);
    // Removes only files; a folder or a pinned file gives false.
    if (!entry || entry->folder || pinned(path)) {
        return false;
    }
    // The index comes from the pointer's offset into entries_, which stays valid because nothing
    // is added between find and erase.
    entries_.erase(entries_.begin() + (entry - entries_.data()));
    log.push_back("remove " + absolute(path));
    return true;
}

// Rebuilds entries_ from everything outside the tree plus each pinned file inside it; folder
// entries inside always go, and the path itself counts as inside, so a plain file is removed too.
// It logs even when nothing matched. A tree holding one held file keeps that file, loses its
// folder entries and returns false, and the folder still exists through the kept file.
bool FakeFiles::removeTree(const std::string& path) {
    std::string folder = Fold(absolute(path));
    bool found = false;
    bool allRemoved = true;
    std::vector<Entry> kept;
    for (Entry& entry : entries_) {
        std::string folded = Fold(entry.path);
        if (folded != folder && !IsUnder(folded, folder)) {
            kept.push_back(std::move(entry));
            continue;
        }
        found = true;
        if (!entry.folder && pinned(entry.path)) {
            allRemoved = false;
            kept.push_back(std::move(entry));
        }
    }
    entries_ = std::move(kept);
    log.push_back("removeTree " + absolute(path));
    return found && allRemoved;
}

std::string FakeFiles::sha256(const std::string& path) {
    if (refused(refusedReads_, path)) {
        fail(platform::FileAction::Read, path, SharingViolation);
    }
    // Here a folder or a missing file is file-not-found, unlike in readBytes. afterHash gets the
    // absolute path after the digest is taken.
    std::optional<std::string> content = bytes(path);
    if (!content) {
        fail(platform::FileAction::Read, path, FileNotFound);
    }
    std::string digest = Sha256Hex(*content);
    if (afterHash) afterHash(absolute(path));
    return digest;
}

// Text counts as ANSI when the Windows-1252 pass changes nothing: "café" does, "a→b" does not.
bool FakeFiles::isAnsiText(const std::string& text) { return ThroughWindows1252(text) == text; }

std::unique_ptr<platform::CheckedFile> FakeFiles::hold(const std::string& path) {
    // A folder at the path is access denied and an empty path file-not-found; after that, a
    // refused read is a sharing violation.
    if (!has(path)) {
        fail(platform::FileAction::Read, path, find(path) ? AccessDenied : FileNotFound);
    }
    if (refused(refusedReads_, path)) {
        fail(platform::FileAction::Read, path, SharingViolation);
    }
    return std::make_unique<Held>(*this, absolute(path));
}

bool FakeFiles::sameEntry(const std::string& first, const std::string& second) {
    // Both must exist as a file or a folder, and their folded absolute paths must be equal. With
    // the default currentFolder, "c:\start\A.TXT" and "A.txt" match.
    const bool bothThere = (has(first) || folderExists(first)) && (has(second) || folderExists(second));
    return bothThere && Fold(absolute(first)) == Fold(absolute(second));
}

}  // namespace fakes
