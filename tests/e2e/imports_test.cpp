#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "harness.h"
#include "tests/support/pe_imports.h"

namespace e2e {
namespace {

// The programs run elevated from a download folder: at load time they may import only DLLs that
// Windows always takes from the system folder (KnownDLLs), plus comctl32 v6 through the manifest.
// Everything else is loaded at run time from the system folder.
const std::set<std::string> Allowed = {"kernel32.dll", "user32.dll", "gdi32.dll",  "advapi32.dll", "shell32.dll",
                                       "ole32.dll",    "oleaut32.dll", "comdlg32.dll", "shlwapi.dll", "msvcrt.dll",
                                       "ws2_32.dll",   "comctl32.dll"};

TEST(Imports, ProgramsImportOnlySystemDllsThatCannotBePlanted) {
    for (const char* exe : {"credentials.exe", "launcher.exe"}) {
        SCOPED_TRACE(exe);
        const auto dlls = testsupport::importedDlls(programPath(exe).string());
        EXPECT_FALSE(dlls.empty());
        for (std::string dll : dlls) {
            std::transform(dll.begin(), dll.end(), dll.begin(), [](unsigned char c) { return std::tolower(c); });
            EXPECT_TRUE(Allowed.count(dll)) << dll;
        }
    }
}

}  // namespace
}  // namespace e2e
