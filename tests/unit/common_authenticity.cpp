/*
 * Tests common::IsAuthentic and common::HasDigest against a small digest table defined here. It
 * also checks that the real settings table covers every file the tools download and every file the
 * suite table requires to pass. The fake file system holds four files whose bytes are all "abc",
 * so AbcDigest, in either letter case, is the only digest that can match them. Each case clears
 * the fake's traces first, so any recorded trace belongs to that check alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

#include "common/authenticity.h"
#include "common/nocturo.h"
#include "common/suite_files.h"
#include "tests/fakes/fake_services.h"

namespace {

// SHA-256 of "abc".
const std::string AbcDigest = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
// The same digest in capitals. The table uses it for OpenVPN64.exe, so the first case shows that
// hex digits are compared without regard to letter case.
const std::string AbcDigestUpper = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";

// The entry with an empty name and an empty digest closes the table; the cases and HasDigest check
// that an empty file name never matches it.
const settings::Digest Table[] = {
    {"OpenVPN64.exe", AbcDigestUpper},
    {"ob32-openvpn.exe", "0000000000000000000000000000000000000000000000000000000000000000"},
    // A name with two entries: either digest will do.
    {"ta.key", "1111111111111111111111111111111111111111111111111111111111111111"},
    {"ta.key", AbcDigest},
    {"zelvo-ca.crt", "1111111111111111111111111111111111111111111111111111111111111111"},
    {"zelvo-ca.crt", "2222222222222222222222222222222222222222222222222222222222222222"},
    {"", ""},
};

TEST(IsAuthentic, NeedsADigestForTheNameAndMatchingBytes) {
    struct Case {
        std::string name;
        std::string path;
        std::string fileName;
        bool authentic;
        std::string trace;  // the trace line of a failed check
    };
    const Case cases[] = {
        {"match, hex and name case ignored", "C:\\Start\\OpenVPN64.exe", "openvpn64.EXE", true, ""},
        {"mismatch", "C:\\Start\\ob32-openvpn.exe", "ob32-openvpn.exe", false,
         "Digest check failed: C:\\Start\\ob32-openvpn.exe: its SHA-256 is " + AbcDigest},
        {"name without digest", "C:\\Start\\OpenVPN64.exe", "OpenVPN32.exe", false,
         "Digest check failed: C:\\Start\\OpenVPN64.exe: no digest for the name \"OpenVPN32.exe\""},
        {"empty name never matches the closing entry", "C:\\Start\\OpenVPN64.exe", "", false,
         "Digest check failed: C:\\Start\\OpenVPN64.exe: no digest for the name \"\""},
        {"the second of a name's digests", "C:\\Start\\ta.key", "ta.key", true, ""},
        {"none of a name's digests", "C:\\Start\\ta.key", "zelvo-ca.crt", false,
         "Digest check failed: C:\\Start\\ta.key: its SHA-256 is " + AbcDigest},
        {"missing file", "C:\\Start\\missing.exe", "OpenVPN64.exe", false,
         "Digest check failed: C:\\Start\\missing.exe: the file is missing"},
        {"unreadable file", "C:\\Start\\locked.exe", "OpenVPN64.exe", false,
         "Digest check failed: C:\\Start\\locked.exe: C:\\Start\\locked.exe could not be read: another program is "
         "using it. Please close that program, then try again. (I/O error 32: Sharing violation.)"},
    };
    fakes::FakeServices fake;
    platform::Services s = fake.services();
    fakes::FakeFiles& files = fake.files;
    files.put("C:\\Start\\OpenVPN64.exe", "abc");
    files.put("C:\\Start\\ob32-openvpn.exe", "abc");
    files.put("C:\\Start\\locked.exe", "abc");
    files.put("C:\\Start\\ta.key", "abc");
    // locked.exe exists but reading it is refused, which the expected trace reports as a sharing
    // violation rather than a missing file.
    files.refuseRead("C:\\Start\\locked.exe");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.system.traces.clear();
        EXPECT_EQ(common::IsAuthentic(s, c.path, c.fileName, Table), c.authentic);
        // A passing check leaves no trace at all; a failing one leaves exactly one line.
        EXPECT_EQ(fake.system.traces, c.trace.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.trace});
    }
}

TEST(HasDigest, OnlyNamesTheTableVouchesFor) {
    EXPECT_TRUE(common::HasDigest("openvpn64.EXE", Table));
    EXPECT_TRUE(common::HasDigest("ob32-openvpn.exe", Table));
    EXPECT_FALSE(common::HasDigest("sample.ovpn", Table));
    EXPECT_FALSE(common::HasDigest("", Table)) << "the closing entry names nothing";
}

// A program file, or a file that becomes part of OpenVPN's configuration, without an entry could
// never pass the check, so a tool would refuse it for good.
TEST(IsAuthentic, TheDigestTableNamesEveryFileAToolDownloads) {
    std::vector<std::string> downloaded = {"OpenVPN64.exe", "OpenVPN32.exe"};
    for (bool wow64 : {true, false}) {
        // Each of the two prefixes, for wow64 true and false, goes before every Nocturo file name.
        // With the two OpenVPN installers the list must hold 20 names, so NocturoFileNames must
        // hold nine.
        for (std::string_view name : common::NocturoFileNames) {
            downloaded.push_back(std::string(common::NocturoPrefix(wow64)) + std::string(name));
        }
    }
    ASSERT_EQ(downloaded.size(), 20u);
    // Lowers ASCII letters only and leaves every other byte as it is, so table names and file
    // names compare without regard to case.
    const auto folded = [](std::string_view text) {
        std::string result(text);
        for (char& c : result) {
            c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
        return result;
    };
    for (const std::string& name : downloaded) {
        SCOPED_TRACE(name);
        const auto entries = std::count_if(std::begin(settings::Digests), std::end(settings::Digests),
                                           [&](const settings::Digest& d) { return folded(d.fileName) == folded(name); });
        // Each downloaded file needs exactly one entry, unlike the three names below, which need
        // at least one.
        EXPECT_EQ(entries, 1);
    }
    for (const char* name : {"sample.ovpn", "ta.key", "zelvo-ca.crt"}) {
        SCOPED_TRACE(name);
        // Only the table side is folded here; the names listed are already lower case, so they can
        // still match.
        EXPECT_GE(std::count_if(std::begin(settings::Digests), std::end(settings::Digests),
                                [&](const settings::Digest& d) { return folded(d.fileName) == name; }),
                  1);
    }
}

// The suite's table of files: every program is used only once it passes its check, and every
// named file that must pass one has its digest in the settings.
TEST(SuiteFiles, EveryProgramAndEveryFileThatMustPassItsCheckHasItsDigest) {
    for (const common::SuiteFile* file : common::SuiteFiles) {
        SCOPED_TRACE(common::MirrorPath(*file));
        // A program must require a digest; a file that is not a program may or may not.
        EXPECT_TRUE(file->digestRequired || !file->program);
        // When a digest is required, a file with an empty name is exempt; any other name must be
        // found by the one-argument HasDigest.
        EXPECT_TRUE(!file->digestRequired || file->name.empty() || common::HasDigest(std::string(file->name)));
    }
}

}  // namespace
