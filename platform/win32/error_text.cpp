/*
 * Turns Windows error codes into the program's error texts and exceptions. systemMessage asks
 * FormatMessage for the system's own wording, and errorText joins the kind, the number and that
 * wording. fileError also looks at the path again after the failure, so the IoError can say the
 * name is too long, the path is a folder, or a folder on the way is missing or is a file.
 */
#include "platform/win32/error_text.h"

#include "platform/win32/text.h"

namespace platform::win32 {

namespace {

std::string systemMessage(DWORD code) {
    wchar_t* buffer = nullptr;
    // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system allocate the text, so the buffer's address
    // goes where the text would go and is later freed with LocalFree. Language 0 lets the system
    // choose the language, and inserts are ignored because no arguments are given.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    if (length == 0 || buffer == nullptr) {
        return {};
    }
    std::wstring message(buffer, length);
    LocalFree(buffer);
    // System messages end in CR LF, sometimes after a blank; these are cut so the text can follow
    // a colon.
    while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' ')) {
        message.pop_back();
    }
    return toUtf8(message);
}

bool isFolder(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

FileFinding findingFor(const std::wstring& path, DWORD code) {
    const auto slash = path.find_last_of(L'\\');
    const std::wstring folder = slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
    // For "C:\dir\name.txt" the backslash is at 6, so folder is "C:\dir" and nameLength is 15 - 7
    // = 8. A path without a backslash counts whole as the name.
    const std::size_t nameLength = path.size() - (slash == std::wstring::npos ? 0 : slash + 1);
    // Windows gives no one number for a name too long: "not found" and "invalid name" are usual.
    const bool tooLong = path.size() >= MAX_PATH || nameLength > 255;
    if (code == ERROR_FILENAME_EXCED_RANGE ||
        (tooLong && (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND || code == ERROR_INVALID_NAME)))
        return FileFinding::NameTooLong;
    // A folder found at the path now is reported whatever the code was.
    if (isFolder(GetFileAttributesW(path.c_str()))) return FileFinding::IsFolder;
    // The parent folder is checked only when a part of the path was not found. An absent parent
    // gives FolderMissing, and one that is present but not a folder gives FolderIsFile.
    if (code == ERROR_PATH_NOT_FOUND && !folder.empty()) {
        const DWORD attributes = GetFileAttributesW(folder.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) return FileFinding::FolderMissing;
        if (!isFolder(attributes)) return FileFinding::FolderIsFile;
    }
    return FileFinding::None;
}

}  // namespace

std::string errorText(const char* kind, DWORD code) {
    std::string text = std::string(kind) + " error " + std::to_string(code);
    const std::string message = systemMessage(code);
    if (!message.empty()) {
        // When the system has no message for the code, the text ends at the number.
        text += ": " + message;
    }
    return text;
}

RegistryError registryError(DWORD code) {
    return RegistryError(errorText("Registry", code), code);
}

IoError fileError(FileAction action, const std::wstring& path, DWORD code) {
    return IoError(action, toUtf8(path), code, systemMessage(code), findingFor(path, code));
}

IoError lastFileError(FileAction action, const std::wstring& path) {
    const DWORD code = GetLastError();
    return fileError(action, path, code);
}

}  // namespace platform::win32
