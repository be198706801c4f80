#pragma once
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/services.h"
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/progress_window.h"
#include "zelvo_settings.h"

namespace launcher {

// How start-up ended (`UpdateStatus`).
enum class UpdateOutcome { None, ManifestProblem, DownloadProblem, Refused };

// The suite's front door: fetches the manifest and any missing tool, then shows a button per tool.
// The whole window, start-up and click handlers alike, is form.cpp; the program's main block is
// main.cpp.
class TForm1 : public ui::Form {
public:
    // `toolDigests`: the SHA-256 of every tool file the manifest may name.
    TForm1(ui::Application& application, platform::Services& services, std::span<const settings::Digest> toolDigests);
    ~TForm1() override;

    ui::Image Image1{*this, "Image1"};
    ui::Image Image2{*this, "Image2"};
    ui::Label Label1{*this, "Label1"};
    ui::Button ExitBtn{*this, "ExitBtn"};
    // Shown while a slow download runs, before this window exists; its Cancel refuses the update.
    ui::ProgressWindow DownloadProgress{application(), "Downloading updated files"};

    void FormCreate();
    void DisplayButtons();
    void AssignProg(ui::Button& sender);
    void Image1Click();
    void Image2Click();
    void ExitBtnClick();

    std::string StartFolder;
    std::vector<std::string> progPaths;
    std::vector<std::string> progUrls;
    std::vector<std::string> progCaptions;
    UpdateOutcome UpdateStatus = UpdateOutcome::None;

    const std::vector<std::unique_ptr<ui::Button>>& buttons() const { return buttonsArray; }

private:
    bool readManifest(const std::string& path);
    void updateTools();
    bool fetchTool(std::size_t entry);
    bool isGenuineTool(std::size_t entry);
    void ShowUpdateProblem();
    static void FreeButtonArray(std::vector<std::unique_ptr<ui::Button>>& buttons);

    platform::Services& services_;
    std::span<const settings::Digest> toolDigests_;
    // Per entry: the file name as the manifest gives it, trimmed.
    std::vector<std::string> progNames_;
    // Per entry: its tool file could not be written, so its button is disabled.
    std::vector<bool> blocked_;
    std::vector<std::unique_ptr<ui::Button>> buttonsArray;
};

}  // namespace launcher
