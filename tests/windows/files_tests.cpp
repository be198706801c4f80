/*
 * Checks the Win32 file layer against bytes that are read and written straight through the Windows
 * API. Each test works inside a fresh temporary folder held by the fixture, paired with one
 * Win32Files object. Tests set up files with the helper functions and call the file layer. They
 * then compare the raw bytes, the sorted listing of the folder, and any IoError thrown, including
 * its system code and message text. Another program holding a file is imitated by opening it with
 * no sharing before the call and closing the handle afterwards.
 */
#include "platform/win32/files.h"

#include "platform/errors.h"
#include "platform/win32/text.h"
#include "tests/support/temp_folder.h"
#include "tests/windows/helpers.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <winioctl.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using platform::IoError;
using platform::win32::toWide;
using testsupport::TempFolder;
using wintest::readBytes;
using wintest::writeBytes;

using Lines = std::vector<std::string>;

class FilesTest : public ::testing::Test {
protected:
    // The names are sorted so that comparisons do not depend on the order list returns them in.
    // Several tests use the full listing to show that no temporary file is left beside a target.
    std::vector<std::string> entries() {
        auto names = files_.list(folder_.file("*"));
        std::sort(names.begin(), names.end());
        return names;
    }

    // The file system's number for the file itself, which a rewrite in place keeps.
    static std::uint64_t fileIdentity(const std::string& path) {
        // Opened with no access rights and full sharing, so the file's information can be read
        // even while other handles are open on it.
        HANDLE file = CreateFileW(toWide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
        BY_HANDLE_FILE_INFORMATION info{};
        const BOOL ok = GetFileInformationByHandle(file, &info);
        CloseHandle(file);
        EXPECT_TRUE(ok);
        // The index comes in two 32-bit halves, and the high half moves into the upper 32 bits;
        // for example, high 1 and low 5 give 4294967301.
        return (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    }

    void makeFolder(const std::string& path) { ASSERT_TRUE(CreateDirectoryW(toWide(path).c_str(), nullptr)); }

    TempFolder folder_;
    platform::win32::Win32Files files_;
};

TEST_F(FilesTest, TextIsAnsiOnDiskAndUtf8Inside) {
    // The expected disk bytes are this text converted to the ANSI code page. Thirteen wide
    // characters fit the 64-byte buffer even at two bytes each.
    const std::wstring wide = L"caf\u00e9\r\nna\u00efve\r\n";
    BOOL lossy = FALSE;
    std::string ansi(64, '\0');
    // WC_NO_BEST_FIT_CHARS makes a missing character set the lossy flag instead of being swapped
    // for a look-alike, and the test is skipped in that case.
    ansi.resize(static_cast<std::size_t>(WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(),
                                                             static_cast<int>(wide.size()), ansi.data(),
                                                             static_cast<int>(ansi.size()), nullptr, &lossy)));
    if (lossy) {
        GTEST_SKIP() << "the ANSI code page " << GetACP() << " has no e with acute accent";
    }
    // The same two words in UTF-8, with no line ends, as the file layer takes and returns them.
    const Lines lines = {"caf\xC3\xA9", "na\xC3\xAFve"};

    files_.writeLines(folder_.file("user.txt"), lines);
    EXPECT_EQ(readBytes(folder_.file("user.txt")), ansi);
    // The file already equals ansi, so the absence of the UTF-8 lead byte shows the UTF-8 input
    // was not copied to disk unchanged.
    EXPECT_EQ(ansi.find("\xC3"), std::string::npos) << "written as UTF-8";
    // Reading converts back, so the round trip returns the UTF-8 lines with their CR LF stripped.
    EXPECT_EQ(files_.readLines(folder_.file("user.txt")), lines);
}

TEST_F(FilesTest, WriteLinesEndsEveryLineWithCrLf) {
    // An empty line in the middle still gets its own CR LF.
    files_.writeLines(folder_.file("zelvo-password.txt"), {"user", "", "pass"});
    EXPECT_EQ(readBytes(folder_.file("zelvo-password.txt")), "user\r\n\r\npass\r\n");

    // No lines give a zero-byte file, not a lone line end.
    files_.writeLines(folder_.file("empty.txt"), {});
    EXPECT_EQ(readBytes(folder_.file("empty.txt")), "");
}

TEST_F(FilesTest, WriteLinesReplacesTheWholeFileAndLeavesNothingElse) {
    // 4000 old bytes, far longer than the new text, so any tail left by an in-place rewrite would
    // show in the byte comparison.
    writeBytes(folder_.file("config.ovpn"), std::string(4000, 'x') + "\r\nold last line\r\n");
    const auto before = fileIdentity(folder_.file("config.ovpn"));

    files_.writeLines(folder_.file("config.ovpn"), {"client", "proto udp"});

    EXPECT_EQ(readBytes(folder_.file("config.ovpn")), "client\r\nproto udp\r\n");
    // Only the target remains, so the temporary file has taken its place.
    EXPECT_EQ(entries(), Lines{"config.ovpn"});
    // Written aside and swapped in, never rewritten in place: a failure midway cannot cut it short.
    EXPECT_NE(fileIdentity(folder_.file("config.ovpn")), before);
}

TEST_F(FilesTest, FailedWriteLeavesTheOldFileWhole) {
    const std::string target = folder_.file("config.ovpn");
    const std::string old = "client\r\nremote 10.1.2.3 1194\r\n";
    writeBytes(target, old);
    // Another program holds the file open and shares nothing: it cannot be replaced.
    HANDLE holder = CreateFileW(toWide(target).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);

    // The replacement cannot be swapped in while the holder shares nothing, so writeLines throws.
    EXPECT_THROW(files_.writeLines(target, {"half"}), IoError);

    CloseHandle(holder);
    // Checked only after the holder closes, because readBytes itself cannot open a file held with
    // no sharing.
    EXPECT_EQ(readBytes(target), old);
    // The temporary file from the failed write is gone as well.
    EXPECT_EQ(entries(), Lines{"config.ovpn"});
}

TEST_F(FilesTest, WriteIntoMissingFolderThrowsWithTheSystemError) {
    // The subfolder is never created, so Windows reports ERROR_PATH_NOT_FOUND.
    const std::string target = folder_.file("missing\\config.ovpn");
    try {
        files_.writeLines(target, {"client"});
        FAIL() << "no IoError";
    } catch (const IoError& error) {
        EXPECT_EQ(error.code(), static_cast<unsigned long>(ERROR_PATH_NOT_FOUND));
        // rfind with start position 0 matches only at index 0, so a result of 0 means the text
        // begins with this sentence.
        EXPECT_EQ(std::string(error.what()).rfind(target + " could not be written: the folder " +
                                                      folder_.file("missing") + " does not exist.",
                                                  0),
                  0u)
            << error.what();
        // The system's number, 3 for ERROR_PATH_NOT_FOUND, follows the plain-language sentence.
        EXPECT_NE(std::string(error.what()).find("(I/O error 3: "), std::string::npos) << error.what();
    }
    // The failed write leaves the folder entirely empty.
    EXPECT_EQ(entries(), Lines{});
}

// The text names the file, says why and what to do, and ends with the system's number and its
// own message.
TEST_F(FilesTest, ErrorTextCarriesNumberAndSystemMessage) {
    const std::string held = folder_.file("held.txt");
    writeBytes(held, "x");
    HANDLE holder = CreateFileW(toWide(held).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    const struct {
        std::string path;
        DWORD code;
        std::string words;
    } cases[] = {
        {folder_.file("ipconfig.txt"), ERROR_FILE_NOT_FOUND,
         " could not be read: it does not exist. Please check that it is there, then try again. (I/O error 2: "},
        {held, ERROR_SHARING_VIOLATION,
         " could not be read: another program is using it. Please close that program, then try again. (I/O error "
         "32: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            files_.readLines(c.path);
            ADD_FAILURE() << "no IoError";
        } catch (const IoError& error) {
            const std::string text = error.what();
            const std::string prefix = c.path + c.words;
            EXPECT_EQ(error.code(), static_cast<unsigned long>(c.code));
            // At least one character must sit between the prefix and the closing parenthesis, so
            // some system message is present.
            ASSERT_GT(text.size(), prefix.size() + 1) << text;
            EXPECT_EQ(text.substr(0, prefix.size()), prefix);
            EXPECT_EQ(text.back(), ')') << "the system's message without its line end";
        }
    }
    CloseHandle(holder);
}

// The temporary file of a rewrite is named after its target; a long name is cut short for it, so
// a file whose name is near the 255 characters Windows allows can be rewritten too.
TEST_F(FilesTest, AFileWithALongNameIsRewritten) {
    // 246 characters plus ".ovpn" make a 251-character name, within four of the limit.
    const std::string target = folder_.file(std::string(246, 'n') + ".ovpn");
    writeBytes(target, "client\r\n");
    // The file layer's writeBytes is called here, not the helper, so the rewrite path under test
    // is what runs.
    files_.writeBytes(target, "client\r\nverb 3\r\n");
    EXPECT_EQ(readBytes(target), "client\r\nverb 3\r\n");
    EXPECT_EQ(entries(), Lines{std::string(246, 'n') + ".ovpn"}) << "no temporary file left";
}

TEST_F(FilesTest, RenameAndRemove) {
    writeBytes(folder_.file("sample.ovpn"), "client\r\n");
    writeBytes(folder_.file("taken.ovpn"), "other\r\n");

    // rename does not overwrite an existing target; it returns false and both files stay.
    EXPECT_FALSE(files_.rename(folder_.file("sample.ovpn"), folder_.file("taken.ovpn")));
    EXPECT_TRUE(files_.rename(folder_.file("sample.ovpn"), folder_.file("ZELVO-1.ovpn")));
    EXPECT_EQ(entries(), (Lines{"ZELVO-1.ovpn", "taken.ovpn"}));

    EXPECT_TRUE(files_.remove(folder_.file("taken.ovpn")));
    // Removing a file that is already gone returns false rather than throwing.
    EXPECT_FALSE(files_.remove(folder_.file("taken.ovpn")));
    EXPECT_EQ(entries(), Lines{"ZELVO-1.ovpn"});
}

// Folders three levels deep with files at each level, so removeTree must empty each folder before
// it can delete it.
TEST_F(FilesTest, RemoveTreeDeletesNestedFolder) {
    const std::string root = folder_.file("OpenVPN");
    makeFolder(root);
    makeFolder(root + "\\bin");
    makeFolder(root + "\\config");
    makeFolder(root + "\\config\\deeper");
    writeBytes(root + "\\bin\\openvpn.exe", "program");
    writeBytes(root + "\\config\\deeper\\ZELVO-1.ovpn", "client\r\n");
    writeBytes(root + "\\Uninstall.exe", "program");

    EXPECT_TRUE(files_.removeTree(root));
    EXPECT_EQ(GetFileAttributesW(toWide(root).c_str()), INVALID_FILE_ATTRIBUTES);
    // A second call on a tree that no longer exists returns false.
    EXPECT_FALSE(files_.removeTree(root));
}

TEST_F(FilesTest, SizeOfFirstMatchingEntry) {
    writeBytes(folder_.file("OpenVPN64.exe"), "");
    {
        // Grows the empty file to 1811264 bytes by moving its end, without writing any data.
        HANDLE file = CreateFileW(toWide(folder_.file("OpenVPN64.exe")).c_str(), GENERIC_WRITE, 0, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        LARGE_INTEGER size;
        size.QuadPart = 1811264;
        SetFilePointerEx(file, size, nullptr, FILE_BEGIN);
        SetEndOfFile(file);
        CloseHandle(file);
    }
    makeFolder(folder_.file("folder"));

    EXPECT_EQ(files_.sizeOf(folder_.file("OpenVPN64.exe")), 1811264);
    // A wildcard gives the size of the first entry it matches; the only .exe here is this file.
    EXPECT_EQ(files_.sizeOf(folder_.file("*.exe")), 1811264);
    // -1 stands for no matching entry.
    EXPECT_EQ(files_.sizeOf(folder_.file("OpenVPN32.exe")), -1);
    EXPECT_EQ(files_.sizeOf(folder_.file("folder")), 0) << "a folder entry matches too";
}

TEST_F(FilesTest, SizeOfBeyondFourGigabytes) {
    // 5 GiB plus 7 is 5368709127 bytes, so the size needs the high 32-bit half and a low half that
    // is not zero.
    const std::int64_t size = (std::int64_t{5} << 30) + 7;
    HANDLE file = CreateFileW(toWide(folder_.file("big.bin")).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0,
                              nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD returned = 0;
    // Sparse, so the test takes no disk space where the file system allows it.
    DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
    LARGE_INTEGER end;
    end.QuadPart = size;
    // If the file cannot reach that length, the test is skipped rather than failed.
    const bool sized = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    CloseHandle(file);
    if (!sized) {
        GTEST_SKIP() << "no room for a file of 5 GiB";
    }
    EXPECT_EQ(files_.sizeOf(folder_.file("big.bin")), size);
}

TEST_F(FilesTest, ListMatchesExtensionInAnyCaseAndEveryEntryKind) {
    writeBytes(folder_.file("ZELVO-1.ovpn"), "");
    writeBytes(folder_.file("ZELVO-2.OVPN"), "");
    writeBytes(folder_.file("notes.txt"), "");
    makeFolder(folder_.file("folder.ovpn"));
    writeBytes(folder_.file("hidden.ovpn"), "");
    SetFileAttributesW(toWide(folder_.file("hidden.ovpn")).c_str(), FILE_ATTRIBUTE_HIDDEN);

    // The pattern must match an upper-case .OVPN, a folder and a hidden file alike.
    auto found = files_.list(folder_.file("*.ovpn"));
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (Lines{"ZELVO-1.ovpn", "ZELVO-2.OVPN", "folder.ovpn", "hidden.ovpn"}));

    EXPECT_EQ(entries(), (Lines{"ZELVO-1.ovpn", "ZELVO-2.OVPN", "folder.ovpn", "hidden.ovpn", "notes.txt"}))
        << "no . or .. entries";
    EXPECT_EQ(files_.list(folder_.file("*.crt")), Lines{});
    // A pattern inside a missing folder gives an empty list, not an exception.
    EXPECT_EQ(files_.list(folder_.file("missing\\*.ovpn")), Lines{});
}

TEST_F(FilesTest, CreateRawEmptiesAndWritesBytesUnchanged) {
    // 3000 old bytes first, so a createRaw that did not empty the file would leave them after the
    // new 8.
    writeBytes(folder_.file("download.exe"), std::string(3000, 'o'));
    // The length is given explicitly because the bytes include a NUL; the CR, LF, 0x1A and 0xFF
    // bytes would show any text-mode change.
    const std::string bytes("MZ\0\r\n\x1A\xFF\n", 8);
    {
        const auto raw = files_.createRaw(folder_.file("download.exe"));
        // Two writes, so the second must continue where the first stopped.
        raw->write(bytes.data(), 4);
        raw->write(bytes.data() + 4, bytes.size() - 4);
    }
    // Compared only after raw has gone out of scope at the end of the block.
    EXPECT_EQ(readBytes(folder_.file("download.exe")), bytes);
    EXPECT_THROW(files_.createRaw(folder_.file("missing\\download.exe")), IoError);
}

TEST_F(FilesTest, ExistsOnlyForFiles) {
    writeBytes(folder_.file("nocturo.rdy"), "");
    makeFolder(folder_.file("config"));
    EXPECT_TRUE(files_.exists(folder_.file("nocturo.rdy")));
    // A folder of that name does not count as existing.
    EXPECT_FALSE(files_.exists(folder_.file("config")));
    EXPECT_FALSE(files_.exists(folder_.file("missing.rdy")));
}

}  // namespace
