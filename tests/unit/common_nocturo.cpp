#include <gtest/gtest.h>

#include "common/nocturo.h"
#include "platform/errors.h"
#include "tests/fakes/fake_services.h"
#include "tests/fakes/sha256.h"

namespace {

const std::string StartFolder = "C:\\Start";
const std::string BinDir = "C:\\Program Files\\OpenVPN\\bin";
const std::string Marker = "C:\\Start\\nocturo.rdy";

const std::vector<std::string> Names = {
    "c_rehash", "libeay32.dll", "liblzo2-2.dll", "libpkcs11-helper-1.dll", "ssleay32.dll",
    "openvpn-gui.exe", "openssl.exe", "openvpn.exe", "openvpnserv.exe"};

// A PC with OpenVPN installed (each target holds "old <name>") and a digest table for the files
// put into StartFolder.
struct Pc {
    fakes::FakeServices fake;
    platform::Services s = fake.services();
    std::vector<std::pair<std::string, std::string>> known;  // file name, digest
    std::vector<settings::Digest> table;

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
            known.emplace_back(prefix + name, fakes::Sha256Hex(content));
        }
    }

    bool Activate() {
        table.clear();
        for (const auto& [name, digest] : known) {
            table.push_back({name, digest});
        }
        table.push_back({"", ""});
        return common::ActivateNocturo(s, StartFolder, BinDir, table);
    }

    std::vector<std::string> Logged(const std::string& operation) const {
        std::vector<std::string> entries;
        for (const std::string& entry : fake.files.log) {
            if (entry.rfind(operation + " ", 0) == 0) {
                entries.push_back(entry);
            }
        }
        return entries;
    }
};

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

TEST(ActivateNocturo, ReplacesAllNineOfThePcsWidthInTableOrderAndWritesTheMarker) {
    for (bool wow64 : {true, false}) {
        SCOPED_TRACE(wow64 ? "64-bit Windows" : "32-bit Windows");
        Pc pc(wow64);
        pc.PutSources("ob64-");
        pc.PutSources("ob32-");
        std::string prefix = wow64 ? "ob64-" : "ob32-";

        EXPECT_TRUE(pc.Activate());

        std::vector<std::string> copies;
        for (const std::string& name : Names) {
            EXPECT_EQ(pc.fake.files.bytes(BinDir + "\\" + name), "new " + prefix + name);
            copies.push_back("copy " + StartFolder + "\\" + prefix + name + " -> " + BinDir + "\\" + name);
        }
        EXPECT_EQ(pc.Logged("copy"), copies);
        EXPECT_EQ(pc.fake.files.bytes(Marker), "0\r\n");
    }
}

TEST(ActivateNocturo, ATargetHeldOpenStaysOldWhileTheRestAreReplaced) {
    Pc pc(true);
    pc.PutSources("ob64-");
    pc.fake.files.refuseDelete(BinDir + "\\openvpn.exe");

    EXPECT_TRUE(pc.Activate());

    for (const std::string& name : Names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(pc.fake.files.bytes(BinDir + "\\" + name),
                  name == "openvpn.exe" ? "old openvpn.exe" : "new ob64-" + name);
    }
    EXPECT_EQ(pc.fake.files.bytes(Marker), "0\r\n");
}

TEST(ActivateNocturo, MissingTargetsAreSimplyCopied) {
    Pc pc(false);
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

        EXPECT_TRUE(pc.fake.files.log.empty());
        EXPECT_EQ(pc.fake.files.bytes(BinDir + "\\openvpn.exe"), "old openvpn.exe");
        EXPECT_FALSE(pc.fake.files.has(Marker));
    }
}

TEST(ActivateNocturo, AMarkerThatCannotBeWrittenRaises) {
    Pc pc(false);
    pc.PutSources("ob32-");
    pc.fake.files.refuseWrite(Marker);
    EXPECT_THROW(pc.Activate(), platform::IoError);
}

}  // namespace
