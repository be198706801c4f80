#pragma once
// Input/output and registry failures travel as exceptions to the one place that shows them:
// the window layer's event dispatch, which puts the text into the standard error box.
#include <stdexcept>
#include <string>

namespace platform {

class SystemError : public std::runtime_error {
public:
    SystemError(const std::string& text, unsigned long code) : std::runtime_error(text), code_(code) {}
    unsigned long code() const { return code_; }

private:
    unsigned long code_;
};

// What was being done with a file when the system refused.
enum class FileAction { Read, Write };

// What the path showed once the system had refused, which says more than the system's reason.
enum class FileFinding {
    None,
    IsFolder,       // the path names a folder, not a file
    FolderMissing,  // the folder the file would be in does not exist
    FolderIsFile,   // a file holds the name of the folder the file would be in
    NameTooLong,    // the name or the whole path is longer than Windows takes
};

// The text of a file error: the file, why it failed in words a user can act on, what to do, and
// the system's error number and reason, e.g. "C:\dir\f.txt could not be written: another program
// is using it. Please close that program, then try again. (I/O error 32: Sharing violation.)".
// The Win32 services and the fakes both build their texts here, so both read alike.
std::string fileErrorText(FileAction action, const std::string& path, unsigned long code, const std::string& reason,
                          FileFinding finding);

// A file could not be opened, read, created or written. The text names the file and carries the
// system error number.
class IoError : public SystemError {
public:
    using SystemError::SystemError;
    IoError(FileAction action, const std::string& path, unsigned long code, const std::string& reason,
            FileFinding finding)
        : SystemError(fileErrorText(action, path, code, reason, finding), code), path_(path) {}
    // The file or folder the error is about; empty for an error raised with a text of its own.
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A registry key or value could not be read or written.
class RegistryError : public SystemError {
public:
    using SystemError::SystemError;
};

inline std::string fileErrorText(FileAction action, const std::string& path, unsigned long code,
                                 const std::string& reason, FileFinding finding) {
    const std::string number = "I/O error " + std::to_string(code) + (reason.empty() ? "" : ": " + reason);
    const bool reading = action == FileAction::Read;
    const auto slash = path.find_last_of('\\');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    std::string why;
    std::string wayOn;
    switch (finding) {
    case FileFinding::IsFolder:
        why = "it is a folder, not a file";
        wayOn = "Please rename or move that folder, then try again.";
        break;
    case FileFinding::FolderMissing:
        why = "the folder " + folder + " does not exist";
        wayOn = "Please create that folder, then try again.";
        break;
    case FileFinding::FolderIsFile:
        why = folder + " is a file, not a folder";
        wayOn = "Please rename or move that file, then try again.";
        break;
    case FileFinding::NameTooLong:
        why = "its name or its path is longer than Windows allows";
        wayOn = "Please give it a shorter name, then try again.";
        break;
    case FileFinding::None:
        switch (code) {
        case 2:
            why = "it does not exist";
            wayOn = "Please check that it is there, then try again.";
            break;
        case 5:
            why = "access to it was denied";
            wayOn = reading ? "Another program may be keeping it to itself, or its permissions may not let you read "
                              "it: please close that program or check its permissions, then try again."
                            : "It may be read-only, another program may be using it, or its permissions may not let "
                              "you change it: please check these, then try again.";
            break;
        case 32:
        case 33:
            why = "another program is using it";
            wayOn = "Please close that program, then try again.";
            break;
        case 39:
        case 112:
            why = "the disk is full";
            wayOn = "Please free some space on the disk, then try again.";
            break;
        default:
            return path + " could not be " + (reading ? "read" : "written") + ": " + number;
        }
        break;
    }
    return path + " could not be " + (reading ? "read" : "written") + ": " + why + ". " + wayOn + " (" + number + ")";
}

}  // namespace platform
