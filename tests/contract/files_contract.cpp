// What every Files implementation does, the fake as Windows.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "tests/contract/worlds.h"

namespace {

using contract::MakeFilesWorld;
using platform::IoError;
using Lines = std::vector<std::string>;

// Win32 error numbers that IoError::code must carry: file not found, path not found and access
// denied.
constexpr unsigned long FileNotFound = 2;
constexpr unsigned long PathNotFound = 3;
constexpr unsigned long AccessDenied = 5;

// Only LF ends a line, and a CR directly before it goes with it; a CR anywhere else stays in the
// text. A final line with no end still counts, a final end adds no empty line, "\r\n" alone is one
// empty line, and an empty file has no lines.
TEST(FilesContract, ReadLinesSplitsAtCrLfLfOrTheEnd) {
    struct Case {
        const char* name;
        std::string bytes;
        Lines lines;
    };
    const Case cases[] = {
        {"CR LF", "client\r\ndev tun\r\n", {"client", "dev tun"}},
        {"LF", "client\ndev tun\n", {"client", "dev tun"}},
        {"last line without end", "client\r\ndev tun", {"client", "dev tun"}},
        {"one line without end", "a", {"a"}},
        {"mixed ends", "a\nb\r\nc", {"a", "b", "c"}},
        {"empty lines kept", "a\r\n\r\n\nb\r\n", {"a", "", "", "b"}},
        {"lone CR stays in the line", "a\rb\r\n", {"a\rb"}},
        {"one empty line", "\r\n", {""}},
        {"empty file", "", {}},
    };
    // One world serves every case. Each put replaces the bytes of the same file, so no case sees
    // another's content.
    const auto world = MakeFilesWorld();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world->put(world->path("config.ovpn"), c.bytes);
        EXPECT_EQ(world->files().readLines(world->path("config.ovpn")), c.lines);
    }
}

// writeLines ends every line with CR LF, the last one included, and stores the text in the ANSI
// code page; readLines turns it back into UTF-8. Each character the page lacks becomes one '?', so
// the round trip loses those characters.
TEST(FilesContract, TextIsTheAnsiCodePageOnDiskAndUtf8Inside) {
    const auto world = MakeFilesWorld();
    // The expected bytes hold only for code page 1252, so on any other page the test is skipped
    // rather than failed.
    if (world->ansiCodePage() != 1252) {
        GTEST_SKIP() << "the cases are those of Windows-1252; the ANSI code page is " << world->ansiCodePage();
    }
    struct Case {
        const char* name;
        Lines written;
        std::string onDisk;
        Lines readBack;
    };
    const Case cases[] = {
        {"ASCII", {"user", "", "pass"}, "user\r\n\r\npass\r\n", {"user", "", "pass"}},
        {"accents, euro, sharp s", {"caf\xC3\xA9", "\xE2\x82\xAC\xC3\x9F"}, "caf\xE9\r\n\x80\xDF\r\n",
         {"caf\xC3\xA9", "\xE2\x82\xAC\xC3\x9F"}},
        {"Cyrillic: the default character", {"\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C"}, "??????\r\n",
         {"??????"}},
        {"nothing", {}, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same file is written in every case; writing no lines leaves it empty instead of
        // keeping the previous case's bytes.
        world->files().writeLines(world->path("zelvo-password.txt"), c.written);
        EXPECT_EQ(world->bytes(world->path("zelvo-password.txt")), c.onDisk);
        EXPECT_EQ(world->files().readLines(world->path("zelvo-password.txt")), c.readBack);
    }
    // Bytes placed on disk directly in the code page are also turned into UTF-8, so reading does
    // not depend on writeLines having made the file.
    world->put(world->path("user.txt"), "Gr\xFC\xDF" "e\r\n");
    EXPECT_EQ(world->files().readLines(world->path("user.txt")), Lines{"Gr\xC3\xBC\xC3\x9F" "e"});
}

// isAnsiText is true only when every character has an exact form in the code page. A character
// that would become '?', or be swapped for a look-alike by best-fit mapping, makes it false. Empty
// text counts as ANSI.
TEST(FilesContract, AnsiTextIsOnlyWhatTheCodePageHoldsExactly) {
    const auto world = MakeFilesWorld();
    if (world->ansiCodePage() != 1252) {
        GTEST_SKIP() << "the cases are those of Windows-1252; the ANSI code page is " << world->ansiCodePage();
    }
    struct Case {
        const char* name;
        std::string text;
        bool ansi;
    };
    const Case cases[] = {
        {"ASCII", "zelvo1 pass!", true},
        {"euro, umlaut, sharp s", "\xE2\x82\xAC\xC3\xA4\xC3\x9F", true},
        {"empty", "", true},
        {"Cyrillic: default character", "\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C", false},
        {"emoji: default characters", "pw\xF0\x9F\x98\x80", false},
        {"l with stroke: a best-fit l", "\xC5\x82", false},
        {"fullwidth A: a best-fit A", "\xEF\xBC\xA1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(world->files().isAnsiText(c.text), c.ansi);
    }
}

// Windows makes no folder on the way: every way of writing into a missing folder fails.
TEST(FilesContract, NothingIsWrittenIntoAFolderThatDoesNotExist) {
    const auto world = MakeFilesWorld();
    auto& files = world->files();
    const std::string source = world->path("ta.key");
    world->put(source, "key");
    // The target lies in a folder that was never made. Every writing call is tried on it, and
    // afterwards the folder is still absent and the source is unchanged.
    const std::string target = world->path("missing\\config.ovpn");

    // The error names the file and the folder that is not there.
    const std::string text = target + " could not be written: the folder " + world->path("missing") +
                             " does not exist. Please create that folder, then try again. (I/O error 3";
    try {
        files.writeLines(target, {"client"});
        ADD_FAILURE() << "writeLines: no IoError";
    } catch (const IoError& error) {
        EXPECT_EQ(error.code(), PathNotFound);
        EXPECT_EQ(error.path(), target);
        // rfind from position 0 matches only at the start of the message, so the check requires
        // the message to begin with the text and lets the rest of the number and any further words
        // follow.
        EXPECT_EQ(std::string(error.what()).rfind(text, 0), 0u) << error.what();
    }
    try {
        files.createRaw(target);
        ADD_FAILURE() << "createRaw: no IoError";
    } catch (const IoError& error) {
        EXPECT_EQ(error.code(), PathNotFound);
        EXPECT_EQ(std::string(error.what()).rfind(text, 0), 0u) << error.what();
    }
    // copy and rename report the same failure by returning false instead of throwing.
    EXPECT_FALSE(files.copy(source, target));
    EXPECT_FALSE(files.rename(source, target));

    EXPECT_FALSE(files.exists(target));
    // list returns bare names, not paths, and a result of only ta.key shows that neither a folder
    // nor a file was left behind.
    EXPECT_EQ(files.list(world->path("*")), Lines{"ta.key"});
    EXPECT_EQ(world->bytes(source), "key");
}

TEST(FilesContract, AFolderStaysWhenItsLastFileGoes) {
    const auto world = MakeFilesWorld();
    auto& files = world->files();
    world->makeFolder(world->path("config"));
    world->put(world->path("config\\ZELVO-1.ovpn"), "client\r\n");

    // Removing the folder's only file leaves the folder in place, so the next write into it
    // succeeds and ends its line with CR LF.
    EXPECT_TRUE(files.remove(world->path("config\\ZELVO-1.ovpn")));
    files.writeLines(world->path("config\\ZELVO-2.ovpn"), {"client"});
    EXPECT_EQ(world->bytes(world->path("config\\ZELVO-2.ovpn")), "client\r\n");
}

TEST(FilesContract, AFileHeldOpenCanBeReadButNotReplacedOrDeleted) {
    const auto world = MakeFilesWorld();
    auto& files = world->files();
    const std::string held = world->path("openvpn.exe");
    const std::string old = "client\r\nremote 10.1.2.3 1194\r\n";
    world->put(held, old);
    world->put(world->path("new.exe"), "new");
    // holdOpen keeps the file open on another holder's behalf. Every call that would change the
    // file must fail, the writers by throwing and the others by returning false, while readLines
    // still returns the old text.
    world->holdOpen(held);

    EXPECT_THROW(files.writeLines(held, {"half"}), IoError);
    EXPECT_THROW(files.createRaw(held), IoError);
    EXPECT_FALSE(files.remove(held));
    EXPECT_FALSE(files.rename(held, world->path("moved.exe")));
    EXPECT_FALSE(files.copy(world->path("new.exe"), held));

    EXPECT_EQ(files.readLines(held), (Lines{"client", "remote 10.1.2.3 1194"}));
    EXPECT_EQ(world->bytes(held), old);
    // Two .exe files, the held one and new.exe, show that the failed calls left no copy, temporary
    // file or moved file.
    EXPECT_EQ(files.list(world->path("*.exe")).size(), 2u) << "nothing left beside it";
}

// A checked file: what was hashed through it is what is copied from it, and nobody can write,
// replace, move or delete it while it is held. Readers, a running program among them, may share it.
TEST(FilesContract, AHeldFileKeepsItsBytesUntilItIsReleased) {
    const auto world = MakeFilesWorld();
    auto& files = world->files();
    const std::string checked = world->path("OpenVPN64.exe");
    world->put(checked, "abc");
    world->put(world->path("planted.exe"), "planted");
    world->put(world->path("taken.exe"), "taken");
    world->put(world->path("running.exe"), "running");
    world->holdOpen(world->path("running.exe"));
    // hold must share the file with a holder that only reads or runs it, so holding it here may
    // not throw.
    EXPECT_NO_THROW(files.hold(world->path("running.exe"))) << "shared with a running program";

    // hold returns an owning pointer, and the file stays locked for as long as that pointer lives.
    // The expected digest is the same vector as the "abc" case of the SHA-256 test below.
    auto held = files.hold(checked);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->path(), checked);
    EXPECT_EQ(held->sha256(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_THROW(files.writeLines(checked, {"planted"}), IoError);
    EXPECT_THROW(files.createRaw(checked), IoError);
    EXPECT_FALSE(files.remove(checked));
    EXPECT_FALSE(files.rename(checked, world->path("moved.exe")));
    EXPECT_FALSE(files.copy(world->path("planted.exe"), checked));
    EXPECT_EQ(world->bytes(checked), "abc");

    // copyTo writes the held bytes to a new file. It fails without touching an existing target,
    // and into a missing folder it creates nothing, so bytes there reads back as nullopt.
    EXPECT_TRUE(held->copyTo(world->path("copy.exe")));
    EXPECT_EQ(world->bytes(world->path("copy.exe")), "abc");
    EXPECT_EQ(held->sha256(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad") << "hashed again";
    EXPECT_FALSE(held->copyTo(world->path("taken.exe")));
    EXPECT_EQ(world->bytes(world->path("taken.exe")), "taken");
    EXPECT_FALSE(held->copyTo(world->path("nowhere\\copy.exe")));
    EXPECT_EQ(world->bytes(world->path("nowhere\\copy.exe")), std::nullopt);

    // Dropping the pointer releases the file, so a rename that failed while it was held now
    // succeeds.
    held.reset();
    EXPECT_TRUE(files.rename(checked, world->path("moved.exe"))) << "free again once released";
}

// Both a missing path and a folder throw IoError; neither gives back a null pointer.
TEST(FilesContract, OnlyAnExistingFileCanBeHeld) {
    const auto world = MakeFilesWorld();
    world->makeFolder(world->path("config"));
    EXPECT_THROW(world->files().hold(world->path("missing.exe")), IoError);
    EXPECT_THROW(world->files().hold(world->path("config")), IoError);
}

TEST(FilesContract, CopyRefusesToOverwrite) {
    const auto world = MakeFilesWorld();
    auto& files = world->files();
    world->put(world->path("ta.key"), "new key");
    world->put(world->path("existing.key"), "old key");

    // The target differs from existing.key only in case and still counts as existing, so names
    // compare without regard to case. copy returns false and the old bytes stay.
    EXPECT_FALSE(files.copy(world->path("ta.key"), world->path("EXISTING.KEY")));
    EXPECT_EQ(world->bytes(world->path("existing.key")), "old key");

    EXPECT_TRUE(files.copy(world->path("ta.key"), world->path("copy.key")));
    EXPECT_EQ(world->bytes(world->path("copy.key")), "new key");
    // A missing source also gives false, not an exception.
    EXPECT_FALSE(files.copy(world->path("missing.key"), world->path("other.key")));
}

// 55 bytes is the longest message whose end byte and 8-byte length still fit in its single 64-byte
// block (55 + 1 + 8 = 64). At 64 bytes the padding needs a block of its own. The million-byte
// case, as its name says, spans many reads, so the hash state must carry across chunks.
TEST(FilesContract, Sha256OfTheStandardVectors) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* digest;
    };
    const Case cases[] = {
        {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"two blocks", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"55 bytes: the length fits the block", std::string(55, 'a'),
         "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {"64 bytes: a block of padding alone", std::string(64, 'a'),
         "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {"a million a's, read in many chunks", std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    const auto world = MakeFilesWorld();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world->put(world->path("file.bin"), c.bytes);
        EXPECT_EQ(world->files().sha256(world->path("file.bin")), c.digest);
    }
    // A missing file throws IoError instead of yielding a digest.
    EXPECT_THROW(world->files().sha256(world->path("missing.bin")), IoError);
}

// readBytes and writeBytes convert nothing: every byte a file can hold comes back as it was.
TEST(FilesContract, BytesGoInAndComeBackUnconverted) {
    const auto world = MakeFilesWorld();
    auto& files = world->files();
    const std::string path = world->path("config.ovpn");
    world->put(path, "proto udp\nverb 3\r\n\r\n");
    EXPECT_EQ(files.readBytes(path), "proto udp\nverb 3\r\n\r\n");
    files.writeBytes(path, "\tclient\n");
    EXPECT_EQ(world->bytes(path), "\tclient\n");
    std::string all;
    for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
    // A three-byte prefix followed by every byte value from 0 to 255 must come back as written, so
    // nothing is stripped at the start and no byte, zero and CR included, is translated.
    files.writeBytes(path, "\xEF\xBB\xBF" + all);
    EXPECT_EQ(files.readBytes(path), "\xEF\xBB\xBF" + all);
    // Writing an empty string creates a file with no bytes; the write is not skipped.
    files.writeBytes(world->path("new.ovpn"), "");
    EXPECT_EQ(world->bytes(world->path("new.ovpn")), "");
}

// Every error names its file, says why in words and what to do, and keeps the system's number.
TEST(FilesContract, ReadingBytesFailsOnAFolderOrNothingAndWritingOnAHeldFile) {
    const auto world = MakeFilesWorld();
    auto& files = world->files();
    world->makeFolder(world->path("x.ovpn"));
    world->put(world->path("config"), "a file, not a folder");
    // A folder in place of the file fails with access denied, a missing file with file not found,
    // a missing parent with path not found, and a parent that is a file with path not found but
    // with a message that names that file. Each message must start with the path followed by the
    // row's text.
    const struct {
        const char* name;
        bool write;
        unsigned long code;
        std::string text;  // after the path
    } failures[] = {
        {"x.ovpn", false, AccessDenied,
         " could not be read: it is a folder, not a file. Please rename or move that folder, then try again. (I/O "
         "error 5"},
        {"x.ovpn", true, AccessDenied,
         " could not be written: it is a folder, not a file. Please rename or move that folder, then try again. (I/O "
         "error 5"},
        {"missing.ovpn", false, FileNotFound,
         " could not be read: it does not exist. Please check that it is there, then try again. (I/O error 2"},
        {"missing\\ZELVO-1.ovpn", false, PathNotFound,
         " could not be read: the folder " + world->path("missing") +
             " does not exist. Please create that folder, then try again. (I/O error 3"},
        {"config\\ZELVO-1.ovpn", true, PathNotFound,
         " could not be written: " + world->path("config") +
             " is a file, not a folder. Please rename or move that file, then try again. (I/O error 3"},
    };
    for (const auto& c : failures) {
        SCOPED_TRACE(std::string(c.name) + (c.write ? " written" : " read"));
        const std::string path = world->path(c.name);
        try {
            if (c.write) {
                files.writeBytes(path, "new");
            } else {
                files.readBytes(path);
            }
            // Every row must throw, so reaching this line means the call returned normally.
            ADD_FAILURE() << "no IoError";
        } catch (const IoError& error) {
            EXPECT_EQ(error.code(), c.code);
            EXPECT_EQ(error.path(), path);
            EXPECT_EQ(std::string(error.what()).rfind(path + c.text, 0), 0u) << error.what();
        }
    }
    EXPECT_EQ(files.list(world->path("x.ovpn*")), Lines{"x.ovpn"}) << "no temporary file left beside the folder";
    const std::string held = world->path("held.ovpn");
    world->put(held, "old");
    world->holdOpen(held);
    // Writing over a held file throws and keeps its old bytes. The pattern then matches only
    // x.ovpn and held.ovpn, so no stray file sits beside either of them.
    EXPECT_THROW(files.writeBytes(held, "new"), IoError);
    EXPECT_EQ(world->bytes(held), "old");
    EXPECT_EQ(files.list(world->path("*.ovpn*")).size(), 2u) << "nothing left beside it";
}

// sameEntry compares the entries that two paths name, not their text. Case and a trailing
// separator make no difference, two files with equal bytes are still different entries, and a path
// with nothing behind it is not the same entry even as itself.
TEST(FilesContract, SameEntryHoweverThePathIsWritten) {
    const auto world = MakeFilesWorld();
    auto& files = world->files();
    world->makeFolder(world->path("config"));
    world->put(world->path("config\\ZELVO-1.ovpn"), "client\r\n");
    world->put(world->path("ZELVO-1.ovpn"), "client\r\n");
    const std::string folder = world->path("config");
    std::string upper = folder;
    // Upper-casing the whole folder path reaches the same entry through different text. toupper is
    // given the byte as unsigned char because a negative char is outside the range it accepts.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const struct {
        const char* name;
        std::string first;
        std::string second;
        bool same;
    } cases[] = {
        {"the same folder", folder, folder, true},
        {"in capitals", folder, upper, true},
        {"with a trailing separator", folder, folder + "\\", true},
        {"a file in capitals", world->path("config\\ZELVO-1.ovpn"), upper + "\\zelvo-1.OVPN", true},
        {"a file and its copy", world->path("config\\ZELVO-1.ovpn"), world->path("ZELVO-1.ovpn"), false},
        {"a folder and a file", folder, world->path("ZELVO-1.ovpn"), false},
        {"nothing there", world->path("missing"), world->path("missing"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files.sameEntry(c.first, c.second), c.same);
    }
}

}  // namespace
