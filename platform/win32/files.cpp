/*
 * Implements the program's file access with the wide-character Windows API, converting each UTF-8
 * path with toWide first. Reads take whole files in 64 KiB pieces, and line files are read and
 * written in the ANSI code page with CR LF line ends. Each writeBytes and writeLines call goes
 * through TemporaryFile: the bytes go to a new file beside the target, are flushed, and only then
 * is that file moved over the target, so a failure before the move leaves the target as it was.
 * Folder searches, tree removal through the shell, and identity by volume and file index are also
 * here.
 */
#include "platform/win32/files.h"

#include "platform/win32/checked_file.h"
#include "platform/win32/error_text.h"
#include "platform/win32/handles.h"
#include "platform/win32/sha256.h"
#include "platform/win32/shell_dlls.h"
#include "platform/win32/text.h"

#include <windows.h>

#include <algorithm>
#include <optional>

namespace platform::win32 {

namespace {

void writeAll(HANDLE file, const std::wstring& path, const char* data, std::size_t size) {
    while (size > 0) {
        // WriteFile takes a DWORD count, so at most 1 GiB goes per call. The loop advances by what
        // was actually written and sends the rest.
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, data, chunk, &written, nullptr)) {
            throw lastFileError(FileAction::Write, path);
        }
        data += written;
        size -= written;
    }
}

std::string readAll(const std::wstring& path) {
    // Write sharing lets the program read a file that another program still has open for writing.
    UniqueHandle file(validOrNull(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                              OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr)));
    if (!file) {
        throw lastFileError(FileAction::Read, path);
    }
    std::string bytes;
    char buffer[64 * 1024];
    for (;;) {
        DWORD count = 0;
        if (!ReadFile(file.get(), buffer, sizeof buffer, &count, nullptr)) {
            throw lastFileError(FileAction::Read, path);
        }
        // A successful read of zero bytes is the end of the file.
        if (count == 0) {
            return bytes;
        }
        bytes.append(buffer, count);
    }
}

// Lines end at LF or CR LF; a last line without an end is a line, and the end of the file after a
// line end starts no further line.
std::vector<std::string> splitLines(const std::string& bytes, std::string (*toUtf8)(std::string_view)) {
    // For example, "a\r\nb\n" gives "a" and "b", "a\n\nb" gives "a", "" and "b", and empty input
    // gives no lines. A lone CR inside a line stays in it.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const auto feed = bytes.find('\n', start);
        if (feed == std::string::npos) {
            lines.push_back(toUtf8(std::string_view(bytes).substr(start)));
            break;
        }
        auto end = feed;
        // The check `end > start` keeps an empty line from looking at the byte before it.
        if (end > start && bytes[end - 1] == '\r') {
            --end;
        }
        lines.push_back(toUtf8(std::string_view(bytes).substr(start, end - start)));
        start = feed + 1;
    }
    return lines;
}

// The temporary name for the target: its name and ".tmp~<attempt>", the name cut short where it
// would pass the 255 characters Windows allows a name, so that any file can be rewritten.
std::wstring temporaryName(const std::wstring& target, unsigned attempt) {
    constexpr std::size_t LongestName = 255;
    const std::wstring suffix = L".tmp~" + toWide(std::to_string(attempt));
    const auto slash = target.find_last_of(L'\\');
    const std::size_t nameStart = slash == std::wstring::npos ? 0 : slash + 1;
    std::size_t end = target.size();
    // Take a 250-character name with ".tmp~1": 250 + 6 = 256 is more than 255, so end becomes
    // nameStart + 249 and the whole name is exactly 255 characters.
    if (end - nameStart + suffix.size() > LongestName) {
        end = nameStart + LongestName - suffix.size();
        // Never half of a character outside the Basic Multilingual Plane.
        if (target[end - 1] >= 0xD800 && target[end - 1] <= 0xDBFF) --end;
    }
    return target.substr(0, end) + suffix;
}

// The temporary file of an atomic rewrite: deleted again unless it has replaced its target.
// Its failures are told as the target's, the file the user knows.
class TemporaryFile {
public:
    // A new file beside the target, named after it.
    explicit TemporaryFile(const std::wstring& target) : target_(target) {
        // Up to 1000 numbered names are tried. CREATE_NEW refuses an existing name, which moves on
        // to the next number, while any other failure is thrown at once as the target's error.
        // When all 1000 names exist, ERROR_FILE_EXISTS is thrown.
        for (unsigned attempt = 1; attempt <= 1000; ++attempt) {
            path_ = temporaryName(target, attempt);
            handle_.reset(validOrNull(CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                                  FILE_ATTRIBUTE_NORMAL, nullptr)));
            if (handle_) {
                return;
            }
            const DWORD error = GetLastError();
            if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
                throw fileError(FileAction::Write, target_, error);
            }
        }
        throw fileError(FileAction::Write, target_, ERROR_FILE_EXISTS);
    }
    ~TemporaryFile() {
        // The handle is closed before the delete. After replace() the temporary's name no longer
        // exists, so committed_ keeps it from being deleted.
        handle_.reset();
        if (!committed_) {
            DeleteFileW(path_.c_str());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    void write(const std::string& bytes) {
        writeAll(handle_.get(), target_, bytes.data(), bytes.size());
        // The bytes are flushed to disk before the move makes them the target's.
        if (!FlushFileBuffers(handle_.get())) {
            throw lastFileError(FileAction::Write, target_);
        }
    }

    void replace() {
        // The file was opened with no sharing, which would block the move, so the handle closes
        // first.
        handle_.reset();
        // REPLACE_EXISTING overwrites the target, and WRITE_THROUGH returns only once the move has
        // reached the disk. On failure committed_ stays false, and the destructor deletes the
        // temporary.
        if (!MoveFileExW(path_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            throw lastFileError(FileAction::Write, target_);
        }
        committed_ = true;
    }

private:
    std::wstring target_;
    std::wstring path_;
    UniqueHandle handle_;
    bool committed_ = false;
};

// What makes a file or folder itself, whatever name leads to it.
struct EntryIdentity {
    // The volume serial number and the two halves of the file index; equal triples mean two paths
    // lead to one entry, as with hard links or different spellings.
    DWORD volume;
    DWORD indexHigh;
    DWORD indexLow;
    bool operator==(const EntryIdentity&) const = default;
};

std::optional<EntryIdentity> identityOf(const std::wstring& path) {
    // No access asked for: the identity can be read even from a file another program holds
    // open without sharing. Backup semantics open folders too.
    UniqueHandle entry(validOrNull(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                               nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)));
    BY_HANDLE_FILE_INFORMATION information;
    // A path that cannot be opened or queried has no identity.
    if (!entry || !GetFileInformationByHandle(entry.get(), &information)) {
        return std::nullopt;
    }
    return EntryIdentity{information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow};
}

class Win32RawFile : public RawFile {
public:
    Win32RawFile(std::wstring path, UniqueHandle file) : path_(std::move(path)), file_(std::move(file)) {}

    void write(const char* data, std::size_t size) override { writeAll(file_.get(), path_, data, size); }

private:
    std::wstring path_;
    UniqueHandle file_;
};

}  // namespace

bool Win32Files::exists(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(toWide(path).c_str());
    // True only for a file; a folder or a path whose attributes cannot be read gives false.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::int64_t Win32Files::sizeOf(const std::string& path) {
    WIN32_FIND_DATAW entry;
    // The size is read from the search entry without opening the file, and -1 means nothing
    // matched. The halves join into one 64-bit value: high 1 and low 0 give 4294967296.
    UniqueFind search(validOrNull(FindFirstFileW(toWide(path).c_str(), &entry)));
    if (!search) {
        return -1;
    }
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow);
}

std::vector<FolderEntry> folderEntries(const std::wstring& pattern) {
    std::vector<FolderEntry> entries;
    WIN32_FIND_DATAW entry;
    UniqueFind search(validOrNull(
        FindFirstFileExW(pattern.c_str(), FindExInfoStandard, &entry, FindExSearchNameMatch, nullptr, 0)));
    // A search that cannot start gives an empty list, the same as no match.
    if (!search) {
        return entries;
    }
    do {
        const std::wstring_view name = entry.cFileName;
        if (name != L"." && name != L"..") {
            entries.push_back(FolderEntry{std::wstring(name), (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
        }
    } while (FindNextFileW(search.get(), &entry));
    return entries;
}

std::vector<std::string> Win32Files::list(const std::string& pattern) {
    std::vector<std::string> names;
    for (const FolderEntry& entry : folderEntries(toWide(pattern))) {
        names.push_back(toUtf8(entry.name));
    }
    return names;
}

std::vector<std::string> Win32Files::readLines(const std::string& path) {
    return splitLines(readAll(toWide(path)), ansiToUtf8);
}

void Win32Files::writeLines(const std::string& path, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const auto& line : lines) {
        // Every line, the last included, gets CR LF, so splitLines reads back the same number of
        // lines.
        bytes += utf8ToAnsi(line);
        bytes += "\r\n";
    }
    writeBytes(path, bytes);
}

std::unique_ptr<RawFile> Win32Files::createRaw(const std::string& path) {
    const std::wstring wide = toWide(path);
    // CREATE_ALWAYS empties any existing file. Unlike writeBytes, there is no temporary file: the
    // data goes straight into the target while readers may share it.
    UniqueHandle file(validOrNull(
        CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)));
    if (!file) {
        throw lastFileError(FileAction::Write, wide);
    }
    return std::make_unique<Win32RawFile>(wide, std::move(file));
}

bool Win32Files::copy(const std::string& from, const std::string& to) {
    // TRUE makes the copy fail when `to` already exists.
    return CopyFileW(toWide(from).c_str(), toWide(to).c_str(), TRUE) != FALSE;
}

bool Win32Files::rename(const std::string& from, const std::string& to) {
    // Without flags, MoveFileW does not replace an existing target.
    return MoveFileW(toWide(from).c_str(), toWide(to).c_str()) != FALSE;
}

bool Win32Files::remove(const std::string& path) {
    return DeleteFileW(toWide(path).c_str()) != FALSE;
}

bool Win32Files::removeTree(const std::string& path) {
    const std::wstring relative = toWide(path);
    // An empty path is refused before it is resolved to a full path.
    if (relative.empty()) {
        return false;
    }
    // The shell's file operations want full paths.
    const DWORD needed = GetFullPathNameW(relative.c_str(), 0, nullptr, nullptr);
    // Called with no buffer, GetFullPathNameW returns the length it needs including the zero. The
    // second call returns the length without it, so a result of `needed` or more means the full
    // path grew in between.
    if (needed == 0) {
        return false;
    }
    std::wstring from(needed, L'\0');
    const DWORD length = GetFullPathNameW(relative.c_str(), needed, from.data(), nullptr);
    if (length == 0 || length >= needed) {
        return false;
    }
    // A list of one name: the name's zero, then the zero that ends the list (from c_str()).
    from.resize(length + 1);
    const ShellApi* shell = shellApi();
    if (!shell) return false;
    SHFILEOPSTRUCTW operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    // There is no progress window, no question and no error box, so failures come back only
    // through the result. Without FOF_ALLOWUNDO the delete does not go to the Recycle Bin.
    operation.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR | FOF_NOERRORUI;
    // An operation the shell reports as aborted counts as failure even when the call returns 0.
    return shell->SHFileOperationW(&operation) == 0 && !operation.fAnyOperationsAborted;
}

std::string Win32Files::sha256(const std::string& path) {
    return fileSha256(toWide(path));
}

bool Win32Files::isAnsiText(const std::string& text) { return isExactAnsi(text); }

std::unique_ptr<CheckedFile> Win32Files::hold(const std::string& path) { return holdFile(path); }

std::string Win32Files::readBytes(const std::string& path) { return readAll(toWide(path)); }

void Win32Files::writeBytes(const std::string& path, const std::string& bytes) {
    const std::wstring target = toWide(path);
    // If write() or replace() throws, the temporary's destructor deletes it and the target keeps
    // its old bytes.
    TemporaryFile temporary(target);
    temporary.write(bytes);
    temporary.replace();
}

bool Win32Files::sameEntry(const std::string& first, const std::string& second) {
    const std::optional<EntryIdentity> a = identityOf(toWide(first));
    const std::optional<EntryIdentity> b = identityOf(toWide(second));
    // When either path has no identity the answer is false, even for two equal strings.
    return a && b && *a == *b;
}

}  // namespace platform::win32
