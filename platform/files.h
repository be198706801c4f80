#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// A file being written as raw bytes (a download). Closed when destroyed.
class RawFile {
public:
    virtual ~RawFile() = default;
    // Throws IoError when the bytes cannot be written.
    virtual void write(const char* data, std::size_t size) = 0;
};

// A file held open so that other programs may read it but not write, replace, rename or delete it
// until this object goes: the bytes hashed through it are the bytes copied from it, and the bytes
// a program started from its path runs while it is held.
class CheckedFile {
public:
    virtual ~CheckedFile() = default;
    // The full path it was opened at.
    virtual const std::string& path() const = 0;
    // The SHA-256 of the held bytes in lower-case hex. Throws IoError when they cannot be read.
    virtual std::string sha256() = 0;
    // Writes the held bytes into a new file, refusing to overwrite an existing one. False on
    // failure, and then no file is left at `to`.
    virtual bool copyTo(const std::string& to) = 0;
};

// The file system, with Windows paths ("C:\dir\name"); names compare case-insensitively.
// Text is UTF-8 inside the program; text files are in the system's ANSI code page on disk.
class Files {
public:
    virtual ~Files() = default;
    // True when a file (not a folder) exists at the path.
    virtual bool exists(const std::string& path) = 0;
    // The size of the first directory entry matching the path (wildcards allowed, every
    // attribute accepted), or -1 when nothing matches.
    virtual std::int64_t sizeOf(const std::string& path) = 0;
    // Names (without folder) of the entries matching a wildcard pattern, in search order, every
    // attribute accepted; "." and ".." are never listed.
    virtual std::vector<std::string> list(const std::string& pattern) = 0;
    // The file's lines: a line ends at CR LF, LF or the end of the file (a last line without a
    // line end is a line). Throws IoError when the file cannot be opened or read.
    virtual std::vector<std::string> readLines(const std::string& path) = 0;
    // Writes the lines, each ending with CR LF. An existing file is replaced atomically through a
    // temporary file in the same folder: on failure the old content stays whole. Throws IoError.
    virtual void writeLines(const std::string& path, const std::vector<std::string>& lines) = 0;
    // Creates the file, or empties an existing one, for raw bytes. Throws IoError.
    virtual std::unique_ptr<RawFile> createRaw(const std::string& path) = 0;
    // Copies a file, refusing to overwrite an existing target; false on failure.
    virtual bool copy(const std::string& from, const std::string& to) = 0;
    virtual bool rename(const std::string& from, const std::string& to) = 0;
    virtual bool remove(const std::string& path) = 0;
    // Deletes a folder with everything in it, silently; false on failure.
    virtual bool removeTree(const std::string& path) = 0;
    // The SHA-256 of the file's bytes in lower-case hex. Throws IoError when it cannot be read.
    virtual std::string sha256(const std::string& path) = 0;
    // True when the text converts to the ANSI code page of the text files exactly: no character
    // replaced by a look-alike or by the default character.
    virtual bool isAnsiText(const std::string& text) = 0;

    // Checked use of a file that other programs could change: opens the file for reading, sharing
    // it with readers only. Throws IoError when it is missing, is a folder, or another program has
    // it open for writing or deleting.
    virtual std::unique_ptr<CheckedFile> hold(const std::string& path) = 0;

    // Configurations, byte for byte: a tool that changes some lines of one must give the others
    // back exactly as they were, whatever the code page cannot hold.
    // The file's bytes, unconverted. Throws IoError when it cannot be opened or read.
    virtual std::string readBytes(const std::string& path) = 0;
    // Replaces the file's content with the bytes, atomically as writeLines does. Throws IoError.
    virtual void writeBytes(const std::string& path, const std::string& bytes) = 0;
    // True when both paths name the same existing file or folder, however each is written:
    // letter case, short (8.3) or long names, a trailing separator, a relative path.
    virtual bool sameEntry(const std::string& first, const std::string& second) = 0;
};

}  // namespace platform
