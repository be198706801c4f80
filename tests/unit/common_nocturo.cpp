/*
 * Checks the Nocturo file handling. NocturoFilesPresent and NocturoFilesGenuine look for the set
 * of nine files in a start folder whose prefix matches the PC's width, ob64- when the wow64 flag
 * is set and ob32- otherwise, and verify it against a table of SHA-256 digests. ActivateNocturo
 * and PutNocturoInPlace copy that set over OpenVPN's bin folder, moving each target aside to a
 * .pre-nocturo backup and putting every old file back if one cannot be replaced. Only a full
 * success writes the marker file. The tests also cover leftover backups, sources changed after
 * their check and a marker that cannot be written.
 */
#include <gtest/gtest.h>

#include "common/nocturo.h"
#include "platform/errors.h"
#include "tests/fakes/fake_services.h"
#include "tests/fakes/sha256.h"

namespace {

const std::string StartFolder = "C:\\Start";
const std::string BinDir = "C:\\Program Files\\OpenVPN\\bin";
const std::string Marker = "C:\\Start\\nocturo.rdy";

// Target names in the order that copies are expected to follow.
const std::vector<std::string> Names = {
    "c_rehash", "libeay32.dll", "liblzo2-2.dll", "libpkcs11-helper-1.dll", "ssleay32.dll",
    "openvpn-gui.exe", "openssl.exe", "openvpn.exe", "openvpnserv.exe"};

TEST(NocturoFileNames, StartUpTakesTheScriptAndLibrariesFirstThenTheProgramsEachByName) {
    const std::vector<std::string_view> expected = {
        "c_rehash",    "libeay32.dll",    "liblzo2-2.dll", "libpkcs11-helper-1.dll", "ssleay32.dll",
        "openssl.exe", "openvpn-gui.exe", "openvpn.exe",   "openvpnserv.exe"};
    // The fetch order differs from Names only in putting openssl.exe before openvpn-gui.exe.
    EXPECT_EQ(std::vector<std::string_view>(common::NocturoFetchOrder.begin(), common::NocturoFetchOrder.end()),
              expected);
    EXPECT_EQ(std::vector<std::string>(common::NocturoFileNames.begin(), common::NocturoFileNames.end()), Names);
}

// A PC with OpenVPN installed (each target holds "old <name>") and a digest table for the files
// put into StartFolder.
struct Pc {
    fakes::FakeServices fake;
    platform::Services s = fake.services();
    std::vector<std::pair<std::string, std::string>> known;  // file name, digest
    std::vector<settings::Digest> table;

    // Every target starts out holding "old <name>", so a test can tell an untouched file from a
    // replaced one.
    explicit Pc(bool wow64) {
        fake.system.wow64 = wow64;
        for (const std::string& name : Names) {
            fake.files.put(BinDir + "\\" + name, "old " + name);
        }
    }

    // Puts one width's set into StartFolder (each holds "new <prefixed name>") with its digests.
    void PutSources(const std::string& prefix) {
        for (const std::string& name : Names) {
            std::string content = "new " + prefix + name;
            fake.files.put(StartFolder + "\\" + prefix + name, content);
            // The digest is taken of the content as first written, so a file changed later no
            // longer matches its table entry.
            known.emplace_back(prefix + name, fakes::Sha256Hex(content));
        }
    }

    const std::vector<settings::Digest>& Table() {
        // The table is rebuilt from known on each call, so sets added after an earlier call are
        // included.
        table.clear();
        for (const auto& [name, digest] : known) {
            table.push_back({name, digest});
        }
        table.push_back({"", ""});
        return table;
    }

    bool Activate() { return common::ActivateNocturo(s, StartFolder, BinDir, Table()); }

    std::vector<std::string> Logged(const std::string& operation) const {
        std::vector<std::string> entries;
        for (const std::string& entry : fake.files.log) {
            // Keeps only the log entries whose text starts with the operation name and a blank,
            // such as the copy entries.
            if (entry.rfind(operation + " ", 0) == 0) {
                entries.push_back(entry);
            }
        }
        return entries;
    }
};

// With wow64 set, only a complete ob64- set counts, and one missing file spoils it; once wow64 is
// cleared, the complete ob32- set counts instead.
TEST(NocturoFilesPresent, OnlyWithTheWholeSetOfThePcsWidth) {
    Pc pc(true);
    pc.PutSources("ob32-");
    EXPECT_FALSE(common::NocturoFilesPresent(pc.s, StartFolder));
    pc.PutSources("ob64-");
    EXPECT_TRUE(common::NocturoFilesPresent(pc.s, StartFolder));
    pc.fake.files.remove(StartFolder + "\\ob64-openvpnserv.exe");
    EXPECT_FALSE(common::NocturoFilesPresent(pc.s, StartFolder));
    pc.fake.system.wow64 = false;
    EXPECT_TRUE(common::NocturoFilesPresent(pc.s, StartFolder));
}

TEST(NocturoFilesGenuine, OnlyTheWholeSetOfThePcsWidthWithMatchingDigestsAndItChangesNothing) {
    struct Case {
        std::string name;
        bool wow64;
        std::string prefix;  // the set put into StartFolder
        void (*spoil)(fakes::FakeFiles&);
        bool genuine;
        std::string trace;  // the start of the one trace line expected, or empty
    };
    // The check goes through the names in table order and reports only the first failure, so with
    // only the ob32- set the trace names ob64-c_rehash. A changed file reports its digest, and a
    // missing one says so.
    const Case cases[] = {
        {"64-bit set on 64-bit Windows", true, "ob64-", [](fakes::FakeFiles&) {}, true, ""},
        {"32-bit set on 32-bit Windows", false, "ob32-", [](fakes::FakeFiles&) {}, true, ""},
        {"only the other width's set", true, "ob32-", [](fakes::FakeFiles&) {}, false,
         "Digest check failed: C:\\Start\\ob64-c_rehash: "},
        {"one file changed after download", true, "ob64-",
         [](fakes::FakeFiles& f) { f.put("C:\\Start\\ob64-openvpn.exe", "planted"); }, false,
         "Digest check failed: C:\\Start\\ob64-openvpn.exe: its SHA-256 is "},
        {"one file missing", false, "ob32-", [](fakes::FakeFiles& f) { f.remove("C:\\Start\\ob32-ssleay32.dll"); },
         false, "Digest check failed: C:\\Start\\ob32-ssleay32.dll: the file is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pc pc(c.wow64);
        pc.PutSources(c.prefix);
        c.spoil(pc.fake.files);
        pc.fake.files.log.clear();

        EXPECT_EQ(common::NocturoFilesGenuine(pc.s, StartFolder, pc.Table()), c.genuine);

        // An empty file log and no marker show that the check only reads and changes nothing.
        EXPECT_TRUE(pc.fake.files.log.empty());
        EXPECT_FALSE(pc.fake.files.has(Marker));
        if (c.trace.empty()) {
            EXPECT_TRUE(pc.fake.system.traces.empty());
        } else {
            ASSERT_EQ(pc.fake.system.traces.size(), 1u);
            EXPECT_EQ(pc.fake.system.traces[0].rfind(c.trace, 0), 0u) << pc.fake.system.traces[0];
        }
    }
}

TEST(ActivateNocturo, ReplacesAllNineOfThePcsWidthInTableOrderAndWritesTheMarker) {
    for (bool wow64 : {true, false}) {
        SCOPED_TRACE(wow64 ? "64-bit Windows" : "32-bit Windows");
        Pc pc(wow64);
        pc.PutSources("ob64-");
        pc.PutSources("ob32-");
        // Both sets are present, so the copies must take only the set of this width.
        std::string prefix = wow64 ? "ob64-" : "ob32-";

        EXPECT_TRUE(pc.Activate());

        std::vector<std::string> copies;
        for (const std::string& name : Names) {
            EXPECT_EQ(pc.fake.files.bytes(BinDir + "\\" + name), "new " + prefix + name);
            copies.push_back("copy " + StartFolder + "\\" + prefix + name + " -> " + BinDir + "\\" + name);
        }
        EXPECT_EQ(pc.Logged("copy"), copies);
        // The marker holds the single line "0".
        EXPECT_EQ(pc.fake.files.bytes(Marker), "0\r\n");
    }
}

// A running OpenVPN holds its files open: one that cannot be replaced fails the whole activation,
// and OpenVPN's folder is left as it was, never a mix of old and new files.
TEST(ActivateNocturo, AFileThatCannotBeReplacedPutsEveryOldFileBack) {
    struct Case {
        std::string name;
        std::string held;  // the target another program holds open
        std::string refusedWrite;  // a target the disk refuses to write
        common::NocturoActivation outcome;
        std::string trace;  // the last trace line
    };
    // A held target refuses deletion, so it cannot be moved aside, and every file already replaced
    // is put back. When writes to a target are refused, neither the new nor the old file lands, so
    // that target is left absent with its backup holding the old content; this is the LeftMixed
    // outcome.
    const Case cases[] = {
        {"the first held", "c_rehash", "", common::NocturoActivation::NotReplaced,
         "Nocturo: cannot replace " + BinDir + "\\c_rehash"},
        {"the fifth of nine held", "ssleay32.dll", "", common::NocturoActivation::NotReplaced,
         "Nocturo: cannot replace " + BinDir + "\\ssleay32.dll"},
        {"the last held", "openvpnserv.exe", "", common::NocturoActivation::NotReplaced,
         "Nocturo: cannot replace " + BinDir + "\\openvpnserv.exe"},
        {"moved aside, then neither the new nor the old can be written", "", "openvpn.exe",
         common::NocturoActivation::LeftMixed,
         "Nocturo: cannot put back " + BinDir + "\\openvpn.exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pc pc(true);
        pc.PutSources("ob64-");
        if (!c.held.empty()) pc.fake.files.refuseDelete(BinDir + "\\" + c.held);
        if (!c.refusedWrite.empty()) pc.fake.files.refuseWrite(BinDir + "\\" + c.refusedWrite);

        EXPECT_EQ(common::PutNocturoInPlace(pc.s, StartFolder, BinDir, pc.Table()), c.outcome);

        for (const std::string& name : Names) {
            SCOPED_TRACE(name);
            const auto bytes = pc.fake.files.bytes(BinDir + "\\" + name);
            // Only the refused target lacks a file; every other target is back to its old content
            // with no backup left.
            if (name == c.refusedWrite) {
                EXPECT_EQ(bytes, std::nullopt);
                EXPECT_EQ(pc.fake.files.bytes(BinDir + "\\" + name + ".pre-nocturo"), "old " + name);
            } else {
                EXPECT_EQ(bytes, "old " + name);
                EXPECT_FALSE(pc.fake.files.has(BinDir + "\\" + name + ".pre-nocturo"));
            }
        }
        EXPECT_FALSE(pc.fake.files.has(Marker));
        ASSERT_FALSE(pc.fake.system.traces.empty());
        EXPECT_EQ(pc.fake.system.traces.back(), c.trace);
    }
}

// What is copied is what was checked: another program that tries to swap a source right after
// its check is refused while the activation holds it.
TEST(ActivateNocturo, ASourceSwappedRightAfterItsCheckIsNotWhatLands) {
    Pc pc(false);
    pc.PutSources("ob32-");
    std::vector<std::string> refused;
    // Runs after each source is hashed and tries to rename the source away or overwrite it; a path
    // is added to refused only when both attempts fail.
    pc.fake.files.afterHash = [&](const std::string& path) {
        fakes::FakeFiles& files = pc.fake.files;
        const bool renamed = files.rename(path, path + ".away");
        bool written = !renamed;
        try {
            files.writeLines(path, {"MZ planted"});
        } catch (const platform::IoError&) {
            written = false;
        }
        if (!renamed && !written) refused.push_back(path);
    };

    EXPECT_TRUE(pc.Activate());

    // All nine sources were refused, so each was held from its check until it was copied, and the
    // content that landed is the checked content.
    EXPECT_EQ(refused.size(), Names.size());
    for (const std::string& name : Names) {
        EXPECT_EQ(pc.fake.files.bytes(BinDir + "\\" + name), "new ob32-" + name) << name;
        EXPECT_FALSE(pc.fake.files.isHeld(StartFolder + "\\ob32-" + name)) << "released at the end";
    }
}

// Backups left behind by an activation that was broken off, or kept by a running program.
TEST(ActivateNocturo, EarlierBackupsAreClearedFirst) {
    Pc pc(true);
    pc.PutSources("ob64-");
    // Sets up what an activation broken off midway leaves: a stale backup of openvpn.exe, and
    // libeay32.dll present only as its backup.
    pc.fake.files.put(BinDir + "\\openvpn.exe.pre-nocturo", "stale");
    pc.fake.files.remove(BinDir + "\\libeay32.dll");
    pc.fake.files.put(BinDir + "\\libeay32.dll.pre-nocturo", "old libeay32.dll");

    EXPECT_TRUE(pc.Activate());

    for (const std::string& name : Names) {
        EXPECT_EQ(pc.fake.files.bytes(BinDir + "\\" + name), "new ob64-" + name) << name;
        EXPECT_FALSE(pc.fake.files.has(BinDir + "\\" + name + ".pre-nocturo")) << name;
    }

    Pc held(true);
    held.PutSources("ob64-");
    held.fake.files.put(BinDir + "\\openvpn.exe.pre-nocturo", "kept by a running program");
    // A backup that cannot be deleted ends the activation as NotReplaced, leaves every target old
    // and keeps the backup's content.
    held.fake.files.refuseDelete(BinDir + "\\openvpn.exe.pre-nocturo");
    EXPECT_EQ(common::PutNocturoInPlace(held.s, StartFolder, BinDir, held.Table()), common::NocturoActivation::NotReplaced);
    for (const std::string& name : Names) {
        EXPECT_EQ(held.fake.files.bytes(BinDir + "\\" + name), "old " + name) << name;
    }
    EXPECT_EQ(held.fake.files.bytes(BinDir + "\\openvpn.exe.pre-nocturo"), "kept by a running program");
    EXPECT_FALSE(held.fake.files.has(Marker));
}

TEST(ActivateNocturo, MissingTargetsAreSimplyCopied) {
    Pc pc(false);
    // A target that does not exist needs no backup, and the new file is copied in.
    pc.fake.files.remove(BinDir + "\\openvpn.exe");
    pc.PutSources("ob32-");
    EXPECT_TRUE(pc.Activate());
    EXPECT_EQ(pc.fake.files.bytes(BinDir + "\\openvpn.exe"), "new ob32-openvpn.exe");
}

TEST(ActivateNocturo, ASourceThatFailsTheCheckLeavesEverythingAsItWas) {
    struct Case {
        std::string name;
        void (*spoil)(fakes::FakeFiles&);
    };
    const Case cases[] = {
        {"changed after download", [](fakes::FakeFiles& f) { f.put("C:\\Start\\ob32-openvpnserv.exe", "planted"); }},
        {"missing", [](fakes::FakeFiles& f) { f.remove("C:\\Start\\ob32-libeay32.dll"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pc pc(false);
        pc.PutSources("ob32-");
        c.spoil(pc.fake.files);
        pc.fake.files.log.clear();

        EXPECT_FALSE(pc.Activate());

        // An empty file log shows that no target was moved or copied once a source failed its
        // check.
        EXPECT_TRUE(pc.fake.files.log.empty());
        EXPECT_EQ(pc.fake.files.bytes(BinDir + "\\openvpn.exe"), "old openvpn.exe");
        EXPECT_FALSE(pc.fake.files.has(Marker));
    }
}

TEST(ActivateNocturo, AMarkerThatCannotBeWrittenRaises) {
    Pc pc(false);
    pc.PutSources("ob32-");
    // A refused marker write raises IoError rather than making Activate return false.
    pc.fake.files.refuseWrite(Marker);
    EXPECT_THROW(pc.Activate(), platform::IoError);
}

}  // namespace
