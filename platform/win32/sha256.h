#pragma once
#include <windows.h>

#include <string>

namespace platform::win32 {

// The SHA-256 of a file's bytes in lower-case hex, through CNG (bcrypt.dll, loaded from the system
// folder when first used). Throws IoError when the file cannot be read or hashed.
std::string fileSha256(const std::wstring& path);
// The same for the bytes of a file already open for reading, from its first byte; the path names
// it in an error.
std::string handleSha256(HANDLE file, const std::wstring& path);

}  // namespace platform::win32
