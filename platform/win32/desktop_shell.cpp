/*
 * Opens an address through the shell of the desktop's own process. It finds the desktop window
 * among the shell windows over COM, then walks from that window's browser to its view's background
 * object and on to the application object, whose ShellExecute it calls. The oleaut32 functions
 * that make the BSTRs this call takes are looked up at run time. Reference and AutomationText
 * release their COM object and their string when they go out of scope, so every early return frees
 * what was already had.
 */
#include "platform/win32/desktop_shell.h"

#include <windows.h>
// Before the shell's interfaces, so that IShellDispatch2::ShellExecute is renamed as its calls are.
#include <shellapi.h>
#include <exdisp.h>
#include <servprov.h>
#include <shldisp.h>
#include <shobjidl.h>

#include "platform/win32/shell_dlls.h"
#include "platform/win32/system_dll.h"

namespace platform::win32 {

namespace {

#define OLEAUT32_FUNCTIONS(F) \
    F(SysAllocString)         \
    F(SysFreeString)

SYSTEM_DLL_TABLE(AutomationApi, OLEAUT32_FUNCTIONS);

// Spelled out here, so that no GUID library is linked for them.
const CLSID ShellWindowsClass = {0x9ba05972, 0xf6a8, 0x11cf, {0xa4, 0x42, 0x00, 0xa0, 0xc9, 0x0a, 0x8f, 0x39}};
const IID ShellWindowsIid = {0x85cb6900, 0x4d95, 0x11cf, {0x96, 0x0c, 0x00, 0x80, 0xc7, 0xf4, 0xee, 0x85}};
const IID ServiceProviderIid = {0x6d5140c1, 0x7436, 0x11ce, {0x80, 0x34, 0x00, 0xaa, 0x00, 0x60, 0x09, 0xfa}};
const GUID TopLevelBrowserService = {0x4c96be40, 0x915c, 0x11cf, {0x99, 0xd3, 0x00, 0xaa, 0x00, 0x4a, 0xe8, 0x37}};
const IID ShellBrowserIid = {0x000214e2, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID DispatchIid = {0x00020400, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID FolderViewDualIid = {0xe7a1af80, 0x4d96, 0x11cf, {0x96, 0x0c, 0x00, 0x80, 0xc7, 0xf4, 0xee, 0x85}};
const IID ShellDispatch2Iid = {0xa4c6892c, 0x3ba9, 0x11d2, {0x9d, 0xea, 0x00, 0xc0, 0x4f, 0xb1, 0x61, 0x62}};

// One reference, released when it goes.
template <typename Interface>
class Reference {
public:
    Reference() = default;
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;
    ~Reference() {
        if (object_ != nullptr) object_->Release();
    }
    Interface* operator->() const { return object_; }
    Interface** out() { return &object_; }
    void** outVoid() { return reinterpret_cast<void**>(&object_); }
    explicit operator bool() const { return object_ != nullptr; }

private:
    Interface* object_ = nullptr;
};

// A BSTR of the text, freed when it goes; empty when none could be had.
class AutomationText {
public:
    // A null result from SysAllocString is kept as it is; openThroughDesktop checks get() before
    // using the text.
    AutomationText(const AutomationApi& api, const wchar_t* text) : api_(api), text_(api.SysAllocString(text)) {}
    AutomationText(const AutomationText&) = delete;
    AutomationText& operator=(const AutomationText&) = delete;
    ~AutomationText() { api_.SysFreeString(text_); }
    BSTR get() const { return text_; }

private:
    const AutomationApi& api_;
    BSTR text_;
};

// The desktop's shell object: the desktop window's browser, its view's background, and the
// application object behind it, whose ShellExecute runs in the desktop's process.
bool DesktopShell(Reference<IShellDispatch2>& shell) {
    Reference<IShellWindows> windows;
    // CLSCTX_LOCAL_SERVER asks a running server process for the object instead of making it in
    // this process.
    if (FAILED(createComInstance(ShellWindowsClass, ShellWindowsIid, windows.outVoid(), CLSCTX_LOCAL_SERVER))) {
        return false;
    }
    // One empty VARIANT serves for both location arguments. SWC_DESKTOP asks for the desktop
    // window, and SWFO_NEEDDISPATCH asks for its dispatch object back.
    VARIANT nowhere{};
    long window = 0;
    Reference<IDispatch> desktop;
    // Anything but S_OK counts as not found, S_FALSE included, and so does a null dispatch object.
    if (windows->FindWindowSW(&nowhere, &nowhere, SWC_DESKTOP, &window, SWFO_NEEDDISPATCH, desktop.out()) != S_OK ||
        !desktop) {
        return false;
    }
    Reference<IServiceProvider> services;
    Reference<IShellBrowser> browser;
    Reference<IShellView> view;
    Reference<IDispatch> background;
    Reference<IShellFolderViewDual> folderView;
    Reference<IDispatch> application;
    // Because && short-circuits, each step runs only when the one before it succeeded. The pointer
    // checks cover calls that succeed yet give no object. Whichever step stops the chain, the
    // local References are released on return, and `shell` keeps the last object for the caller.
    return SUCCEEDED(desktop->QueryInterface(ServiceProviderIid, services.outVoid())) &&
           SUCCEEDED(services->QueryService(TopLevelBrowserService, ShellBrowserIid, browser.outVoid())) &&
           SUCCEEDED(browser->QueryActiveShellView(view.out())) && view &&
           SUCCEEDED(view->GetItemObject(SVGIO_BACKGROUND, DispatchIid, background.outVoid())) && background &&
           SUCCEEDED(background->QueryInterface(FolderViewDualIid, folderView.outVoid())) &&
           SUCCEEDED(folderView->get_Application(application.out())) && application &&
           SUCCEEDED(application->QueryInterface(ShellDispatch2Iid, shell.outVoid())) && shell;
}

}  // namespace

bool openThroughDesktop(const std::wstring& address) {
    const AutomationApi* automation = systemDllTable<AutomationApi>(L"oleaut32.dll");
    if (automation == nullptr) return false;
    Reference<IShellDispatch2> shell;
    if (!DesktopShell(shell)) return false;
    // Both BSTRs must outlive the ShellExecute call, because `operation` borrows the string owned
    // by `open` without freeing it.
    const AutomationText file(*automation, address.c_str());
    const AutomationText open(*automation, L"open");
    if (file.get() == nullptr || open.get() == nullptr) return false;
    // `none` is VT_EMPTY; it is passed for the two arguments the open does not use.
    VARIANT none{};
    VARIANT operation{};
    operation.vt = VT_BSTR;
    operation.bstrVal = open.get();
    VARIANT show{};
    // The window of whatever is opened is shown with SW_SHOWNORMAL.
    show.vt = VT_I4;
    show.lVal = SW_SHOWNORMAL;
    return SUCCEEDED(shell->ShellExecute(file.get(), none, none, operation, show));
}

}  // namespace platform::win32
