// config_dir in the forms Windows allows: an expandable string is expanded, a value of another
// type counts as no OpenVPN at all.
#include <gtest/gtest.h>

#include "credentials_fixture.h"
#include "harness.h"

namespace e2e::credentials {
namespace {

const wchar_t* const FolderVariable = L"ZELVO_E2E_FOLDER";

// Stores config_dir in the 64-bit view with the given type and bytes.
void setConfigDir(DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, widen(OpenVpnKey).c_str(), 0, nullptr, 0,
                              KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, L"config_dir", 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    RegCloseKey(key);
}

class CredentialsConfigDirForms : public ::testing::Test {
protected:
    void SetUp() override {
        deleteRegistryTree(true, OpenVpnKey);
        deleteRegistryTree(false, OpenVpnKey);
    }
    void TearDown() override {
        program.reset();
        SetEnvironmentVariableW(FolderVariable, nullptr);
        deleteRegistryTree(true, OpenVpnKey);
        deleteRegistryTree(false, OpenVpnKey);
    }
    void start() { program = std::make_unique<Program>(programPath("credentials.exe"), folder.path(), AppTitle); }

    TempFolder folder;
    std::unique_ptr<Program> program;
};

TEST_F(CredentialsConfigDirForms, AnExpandableFolderIsExpanded) {
    const std::filesystem::path configDir = folder.path() / "OpenVPN" / "config";
    std::filesystem::create_directories(configDir);
    writeBytes(configDir / "zelvo-password.txt", "zelvo123\r\nsecret\r\n");
    // The started tool inherits the variable, as OpenVPN's folder would be under %ProgramFiles%.
    ASSERT_TRUE(SetEnvironmentVariableW(FolderVariable, folder.path().wstring().c_str()));
    const std::wstring value = L"%ZELVO_E2E_FOLDER%\\OpenVPN\\config";
    setConfigDir(REG_EXPAND_SZ, value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    start();
    HWND window = program->waitForWindow(Caption);
    ASSERT_NE(window, nullptr) << "no window; a box said: " << messageBoxText(program->waitForMessageBox(1s));
    EXPECT_EQ(windowText(findControl(window, "UsernameText")), "zelvo123");
    click(findControl(window, "CancelBtn"));
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
}

TEST_F(CredentialsConfigDirForms, AValueThatIsNotTextMeansNoOpenVpn) {
    const DWORD number = 1;
    setConfigDir(REG_DWORD, &number, sizeof number);
    start();
    EXPECT_EQ(answerNextBox(*program, IDOK), NotFound);
    EXPECT_EQ(program->waitForExit(), std::optional<DWORD>(0));
}

}  // namespace
}  // namespace e2e::credentials
