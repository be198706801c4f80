#include "launcher/form.h"

#include <optional>
#include <string_view>

#include "common/authenticity.h"
#include "common/download.h"
#include "common/mirror_paths.h"
#include "common/paths.h"
#include "common/suite_files.h"
#include "common/text.h"
#include "common/verified_fetch.h"
#include "common/web.h"
#include "platform/errors.h"

namespace launcher {

namespace {

constexpr int FirstButtonTop = 120;
constexpr int ButtonSpacing = 40;
constexpr int ButtonsInDesignedWindow = 5;

// The manifest's lines, or nothing when it is no 8-bit text (UTF-16 with either mark, or any NUL
// byte). It is ANSI text; a UTF-8 byte-order mark says the rest is UTF-8 and is no part of the title.
std::optional<std::vector<std::string>> ManifestLines(platform::Services& s, const std::string& bytes) {
    constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
    if (common::StartsWith(bytes, "\xFF\xFE") || common::StartsWith(bytes, "\xFE\xFF") ||
        common::Contains(bytes, {"\0", 1}))
        return std::nullopt;
    if (common::StartsWith(bytes, Utf8Mark)) return common::SplitLines(std::string_view(bytes).substr(Utf8Mark.size()));
    return common::SplitLines(s.system.fromAnsi(bytes));
}

// The file error names the file and says what to do.
std::string ToolFileProblem(const platform::IoError& error) {
    return "Vantigo could not update one of its tools. " + std::string(error.what()) +
           "\n\nThe other tools can be used meanwhile. Start Vantigo again to update this one.";
}

}  // namespace

TForm1::TForm1(ui::Application& application, platform::Services& services,
               std::span<const settings::Digest> toolDigests)
    : ui::Form(application), services_(services), toolDigests_(toolDigests) {
    setCaption("Vantigo");
    setBounds(0, 0, 434, 393);
    setPosition(ui::FormPosition::ScreenCenter);
    setBorderStyle(ui::BorderStyle::Sizeable);
    setBorderIcons({.systemMenu = true, .minimize = true, .maximize = true});
    setColor(ui::clWhite);
    setAutoScroll(true);
    setFont(ui::Font{.name = "Tahoma", .height = -11});

    Image1.setBounds(8, 8, 81, 81);
    Image1.setPicture("LOGO");
    Image1.onClick = [this] { Image1Click(); };

    Image2.setBounds(377, 8, 33, 33);
    Image2.setPicture("HELP");
    Image2.setShowHint(true);
    Image2.onClick = [this] { Image2Click(); };

    Label1.setBounds(104, 40, 282, 25);
    Label1.setCaption("ZELVO Vantigo");
    Label1.setFont(ui::Font{.name = "Tahoma", .height = -21, .bold = true, .color = ui::clGray});
    Label1.setColor(ui::clGrayText);
    Label1.setTransparent(true);

    ExitBtn.setBounds(297, 320, 89, 25);
    ExitBtn.setCaption("Exit");
    ExitBtn.setTabOrder(0);
    ExitBtn.onClick = [this] { ExitBtnClick(); };

    onCreate = [this] { FormCreate(); };
}

TForm1::~TForm1() { FreeButtonArray(buttonsArray); }

void TForm1::FormCreate() {
    application().setHintHidePause(20000);
    Image2.setHint(common::SupportTicketHint());
    UpdateStatus = UpdateOutcome::None;
    StartFolder = services_.system.currentDirectory();

    const std::string manifest = common::JoinPath(StartFolder, common::ManifestFile.name);
    if (!common::DownloadToFile(services_, common::MirrorUrl(common::ThirdMirrorIndex, common::MirrorPath(common::ManifestFile)), manifest,
                                common::ObserverOf(DownloadProgress))) {
        UpdateStatus = DownloadProgress.cancelled() ? UpdateOutcome::Refused : UpdateOutcome::ManifestProblem;
        ShowUpdateProblem();
    } else {
        services_.system.sleep(600);
        if (readManifest(manifest)) {
            updateTools();
            DisplayButtons();
        } else {
            UpdateStatus = UpdateOutcome::ManifestProblem;
            ShowUpdateProblem();
        }
    }
    if (UpdateStatus != UpdateOutcome::None) application().terminate();
}

// Line 1 is the title; then pairs of file name and button caption until the end of the file. A
// line ends at CR LF, LF or a lone CR. False when the file is no text.
bool TForm1::readManifest(const std::string& path) {
    const std::optional<std::vector<std::string>> read = ManifestLines(services_, services_.files.readBytes(path));
    if (!read) return false;
    const std::vector<std::string>& lines = *read;
    if (lines.empty()) return true;
    Label1.setCaption(lines[0]);
    setCaption(lines[0]);
    for (std::size_t next = 1; next < lines.size(); next += 2) {
        const std::string name = common::Trim(lines[next]);
        const std::string caption = next + 1 < lines.size() ? common::Trim(lines[next + 1]) : std::string();
        // A name that is not a plain file name is never joined to a folder or an address.
        const bool plain = common::IsPlainFileName(name);
        progNames_.push_back(name);
        progPaths.push_back(plain ? common::JoinPath(StartFolder, name) : std::string());
        progUrls.push_back(plain ? common::MirrorUrl(common::ThirdMirrorIndex, common::MirrorPath(common::ToolFile, name)) : std::string());
        progCaptions.push_back(caption);
    }
    blocked_.assign(progPaths.size(), false);
    return true;
}

// A present tool that fails its check counts as missing: after a new release the old file would
// otherwise be refused at its button forever. A tool file that cannot be written (a folder of its
// name, a file another program holds or runs) is named and its button disabled; the others still
// get theirs, and the window stays.
void TForm1::updateTools() {
    bool allowed = false;
    for (std::size_t i = 0; i < progPaths.size(); ++i) {
        if (!progPaths[i].empty() && services_.files.exists(progPaths[i]) && isGenuineTool(i)) continue;
        if (!allowed) {
            allowed = services_.prompts.confirm(
                "Vantigo needs to download some updated files to work properly. Allow Download?");
            if (!allowed) {
                UpdateStatus = UpdateOutcome::Refused;
                ShowUpdateProblem();
                return;
            }
        }
        bool fetched = false;
        try {
            fetched = fetchTool(i);
        } catch (const platform::IoError& error) {
            blocked_[i] = true;
            services_.prompts.info(ToolFileProblem(error));
            continue;
        }
        if (!fetched) {
            // Cancelling a download is refusing it.
            UpdateStatus = DownloadProgress.cancelled() ? UpdateOutcome::Refused : UpdateOutcome::DownloadProblem;
            ShowUpdateProblem();
            if (UpdateStatus == UpdateOutcome::Refused) return;
        }
    }
}

// A fetched tool counts only when it is the genuine file.
bool TForm1::fetchTool(std::size_t entry) {
    return !progPaths[entry].empty() &&
           common::FetchVerified(services_, progUrls[entry], progPaths[entry], [this, entry] { return isGenuineTool(entry); },
                                 common::ObserverOf(DownloadProgress));
}

bool TForm1::isGenuineTool(std::size_t entry) {
    return !progPaths[entry].empty() &&
           common::IsAuthentic(services_, progPaths[entry], progNames_[entry], toolDigests_);
}

void TForm1::ShowUpdateProblem() {
    switch (UpdateStatus) {
    case UpdateOutcome::ManifestProblem:
        services_.prompts.info("Problem with " + std::string(common::ManifestFile.mirrorName) + ". Please contact ZELVO");
        break;
    case UpdateOutcome::DownloadProblem:
        services_.prompts.info("Problem with function update. Please contact ZELVO");
        break;
    case UpdateOutcome::Refused:
        services_.prompts.info("Unable to run Vantigo without the updated files");
        break;
    case UpdateOutcome::None:
        break;
    }
}

void TForm1::DisplayButtons() {
    FreeButtonArray(buttonsArray);
    for (std::size_t i = 0; i < progCaptions.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        if (n > ButtonsInDesignedWindow) {
            setHeight(height() + ButtonSpacing);
            ExitBtn.setTop(ExitBtn.top() + ButtonSpacing);
        }
        auto button = std::make_unique<ui::Button>(*this, "ToolButton" + std::to_string(i));
        button->setBounds(35, FirstButtonTop + ButtonSpacing * static_cast<int>(i), 250, 25);
        button->setTag(static_cast<int>(i));
        button->setCaption(progCaptions[i]);
        button->setEnabled(!blocked_[i]);
        ui::Button& self = *button;
        button->onClick = [this, &self] { AssignProg(self); };
        buttonsArray.push_back(std::move(button));
    }
}

void TForm1::FreeButtonArray(std::vector<std::unique_ptr<ui::Button>>& buttons) { buttons.clear(); }

// What the shell opens with the launcher's rights is what was checked: the tool is held from its
// check until the shell has started it, so no other program can change, rename or replace it in
// between. A tool that has gone since start-up is fetched and checked again, or not opened.
void TForm1::AssignProg(ui::Button& sender) {
    const auto entry = static_cast<std::size_t>(sender.tag());
    if (entry >= progPaths.size() || progPaths[entry].empty()) return;
    if (!services_.files.exists(progPaths[entry]) && !fetchTool(entry)) {
        if (!DownloadProgress.cancelled()) services_.prompts.info("Problem with function update. Please contact ZELVO");
        return;
    }
    const std::unique_ptr<platform::CheckedFile> tool =
        common::HoldAuthentic(services_, progPaths[entry], progNames_[entry], toolDigests_);
    if (!tool) {
        services_.prompts.info("This tool file could not be verified and was not opened: " + progNames_[entry]);
        return;
    }
    services_.shell.open(tool->path(), handle());
}

void TForm1::Image1Click() { common::OpenWebPage(services_, std::string(settings::HomePage), handle()); }

void TForm1::Image2Click() { common::OpenWebPage(services_, common::SupportTicketPage(), handle()); }

void TForm1::ExitBtnClick() { close(); }

}  // namespace launcher
