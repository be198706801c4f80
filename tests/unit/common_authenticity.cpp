#include <gtest/gtest.h>

#include "common/authenticity.h"
#include "tests/fakes/fake_files.h"

namespace {

// SHA-256 of "abc".
const std::string AbcDigest = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
const std::string AbcDigestUpper = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";

const settings::Digest Table[] = {
    {"OpenVPN64.exe", AbcDigestUpper},
    {"ob32-openvpn.exe", "0000000000000000000000000000000000000000000000000000000000000000"},
    {"", ""},
};

TEST(IsAuthentic, NeedsADigestForTheNameAndMatchingBytes) {
    struct Case {
        std::string name;
        std::string path;
        std::string fileName;
        bool authentic;
    };
    const Case cases[] = {
        {"match, hex and name case ignored", "C:\\Start\\OpenVPN64.exe", "openvpn64.EXE", true},
        {"mismatch", "C:\\Start\\ob32-openvpn.exe", "ob32-openvpn.exe", false},
        {"name without digest", "C:\\Start\\OpenVPN64.exe", "OpenVPN32.exe", false},
        {"empty name never matches the closing entry", "C:\\Start\\OpenVPN64.exe", "", false},
        {"missing file", "C:\\Start\\missing.exe", "OpenVPN64.exe", false},
        {"unreadable file", "C:\\Start\\locked.exe", "OpenVPN64.exe", false},
    };
    fakes::FakeFiles files;
    files.put("C:\\Start\\OpenVPN64.exe", "abc");
    files.put("C:\\Start\\ob32-openvpn.exe", "abc");
    files.put("C:\\Start\\locked.exe", "abc");
    files.refuseRead("C:\\Start\\locked.exe");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(common::IsAuthentic(files, c.path, c.fileName, Table), c.authentic);
    }
}

TEST(IsAuthentic, TheBuiltInPlaceholdersPassNothing) {
    fakes::FakeFiles files;
    files.put("C:\\Start\\OpenVPN64.exe", "abc");
    EXPECT_FALSE(common::IsAuthentic(files, "C:\\Start\\OpenVPN64.exe", "OpenVPN64.exe"));
}

}  // namespace
