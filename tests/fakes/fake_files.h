#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/files.h"

namespace fakes {

// An in-memory file system keyed by Windows paths, compared without regard to ASCII case. A path
// without a drive or leading backslash is taken in currentFolder. Seeding a file makes the folders
// above it; a folder stays when its files go, as on disk. As on Windows, writing, creating, copying
// or renaming into a folder that does not exist fails ("path not found"); drive roots and the
// current folder always exist. Entries are listed in the order they were first made. Text files
// hold Windows-1252, as on a Western European PC: writeLines and putLines store each character
// that code page cannot hold as "?" (two for one outside the Basic Multilingual Plane), as
// Windows does; the bytes kept are the UTF-8 of what a reader would get back.
class FakeFiles : public platform::Files {
public:
    std::string currentFolder = "C:\\Start";

    // Every change made through the interface, in order: "create P", "write P", "copy A -> B",
    // "rename A -> B", "remove P", "removeTree P".
    std::vector<std::string> log;

    // Seeding and inspection: not logged, and the refusals below do not apply to them. put and
    // putLines make the folders above the file.
    void put(const std::string& path, const std::string& bytes);
    void putLines(const std::string& path, const std::vector<std::string>& lines);  // each + CR LF
    void addFolder(const std::string& path);
    bool has(const std::string& path) const;
    std::optional<std::string> bytes(const std::string& path) const;
    std::vector<std::string> files() const;  // full paths of all files, in order

    // Failures: a refused write makes createRaw, writeLines and a copy or rename onto the path fail
    // (a full disk); a refused delete is a file another program holds open (a running program):
    // it still reads, but remove, removeTree, a rename away from it, writeLines and createRaw
    // fail; a refused read makes readLines and sha256 fail.
    void refuseWrite(const std::string& path);
    void refuseDelete(const std::string& path);
    void refuseRead(const std::string& path);

    // Another program's turn right after every SHA-256 the tool takes (of a path or of a held
    // file), with that path: the moment between a check and the use of what was checked.
    std::function<void(const std::string&)> afterHash;
    // True while a CheckedFile of the path is held.
    bool isHeld(const std::string& path) const;

    bool exists(const std::string& path) override;
    std::int64_t sizeOf(const std::string& path) override;
    std::vector<std::string> list(const std::string& pattern) override;
    std::vector<std::string> readLines(const std::string& path) override;
    // The fake keeps no code pages: console output reads back as it was put.
    void writeLines(const std::string& path, const std::vector<std::string>& lines) override;
    std::unique_ptr<platform::RawFile> createRaw(const std::string& path) override;
    bool copy(const std::string& from, const std::string& to) override;
    bool rename(const std::string& from, const std::string& to) override;
    bool remove(const std::string& path) override;
    bool removeTree(const std::string& path) override;
    std::string sha256(const std::string& path) override;
    bool isAnsiText(const std::string& text) override;
    // As on Windows: while held, the file reads, but writeLines, createRaw, remove, removeTree and
    // a rename away from it fail. Released when the CheckedFile goes, which must be before this.
    std::unique_ptr<platform::CheckedFile> hold(const std::string& path) override;

    // The bytes as stored: the fake keeps no code pages, so they are also what readLines gives.
    std::string readBytes(const std::string& path) override;
    void writeBytes(const std::string& path, const std::string& bytes) override;
    // The fake knows no short names: the same entry is the same full path in any letter case.
    bool sameEntry(const std::string& first, const std::string& second) override;

    // Splits bytes into lines as readLines does: at CR LF, LF or the end.
    static std::vector<std::string> SplitLines(const std::string& bytes);

private:
    struct Entry {
        std::string path;  // as first given, made absolute
        bool folder = false;
        std::string bytes;
    };
    class Raw;
    class Held;

    std::string absolute(const std::string& path) const;
    Entry* find(const std::string& path);
    const Entry* find(const std::string& path) const;
    Entry& fileAt(const std::string& path);
    void addFoldersAbove(const std::string& path);
    bool folderExists(const std::string& folder) const;
    bool parentExists(const std::string& path) const;
    // Raises the error Windows would, its text built as the Win32 services build theirs.
    [[noreturn]] void fail(platform::FileAction action, const std::string& path, unsigned long code) const;
    bool refused(const std::set<std::string>& set, const std::string& path) const;
    // Refused deletes and held files: nothing may replace, move or delete them.
    bool pinned(const std::string& path) const;
    struct Match {
        std::string name;
        std::int64_t size;
    };
    std::vector<Match> matches(const std::string& pattern) const;

    std::vector<Entry> entries_;
    std::set<std::string> refusedWrites_;
    std::set<std::string> refusedDeletes_;
    std::set<std::string> refusedReads_;
    std::multiset<std::string> held_;
};

}  // namespace fakes
