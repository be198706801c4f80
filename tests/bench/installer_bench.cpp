// installer_bench <runs>: the installer's own time from the Next click to the Finish button, at the
// product's pace, on a 64-bit machine without OpenVPN, the Nocturo question declined. Prints
//   pauses <ms>     the pauses the installer makes on that path, summed from its own calls at
//                   the product's pace (the form run once with fakes, where pauses take no time)
//   installer <ms>  the median wall time from Next to Finish less the two questions' answering
//                   and less the stand-in OpenVPN installer's run, timed apart before each run
//   wall <ms>, standin <ms>, answering <ms>   medians of the parts taken out, for reading
//   installation <ms> <pauses ms>   Next to the Nocturo question (less the stand-in), and its pauses
//   fill <ms> <pauses ms>           the question answered to Finish, and its pauses
// Each run is one line "run <wall> <standin> <answering> <installation> <fill>" on stderr.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/mirror_paths.h"
#include "common/nocturo.h"
#include "harness.h"
#include "installer/form.h"
#include "tests/fakes/fake_services.h"
#include "tests/fakes/sha256.h"
#include "tests/support/http_server.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using e2e::fixture;
using e2e::readBytes;
using e2e::writeBytes;

// The window's caption and the title of its message boxes.
const std::string Caption = "ZELVO OpenVPN Installer";
const std::string Installer = "OpenVPN64.exe";
const std::string ServerListText = "London 1 = 192.0.2.10\r\nParis 2 = 192.0.2.20\r\n";
const std::string Template = "client\r\nproto udp\r\nremote 192.0.2.1 1194\r\nverb 3\r\n";
const fs::path NewInstall = "C:\\Program Files\\OpenVPN";
const fs::path Desktop = "C:\\users\\Public\\Desktop";
const std::string OpenVpnKey = "SOFTWARE\\OpenVPN";
const std::string GuiKey = "SOFTWARE\\OpenVPN-GUI";
// Often enough that a question or the Finish button is seen within a few milliseconds, seldom
// enough that looking does not take the installer's time.
constexpr auto Poll = std::chrono::milliseconds(5);

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The pauses on the path, as the installer asks for them: each one is counted, none takes time.
struct Floor {
    double installation = 0;  // before the Nocturo question
    double fill = 0;          // after it
    int steps = 0;            // pauses before the question, one per step of the bar
};

[[noreturn]] void fail(const std::string& why) { throw std::runtime_error("installer_bench: " + why); }

Floor pausesOnThePath() {
    fakes::FakeServices fake;
    platform::Services services = fake.services();
    const std::string start = "C:\\Start";
    fake.setCurrentDirectory(start);
    fake.system.wow64 = true;
    std::vector<std::string> names = {Installer};
    fake.files.put(start + "\\" + Installer, std::string(1811264, 'i'));
    for (std::string_view name : common::NocturoFileNames) {
        names.push_back(std::string(common::NocturoPrefix(true)) + std::string(name));
        fake.files.put(start + "\\" + names.back(), "MZ " + names.back());
    }
    std::vector<std::string> hashes;
    std::vector<settings::Digest> digests;
    hashes.reserve(names.size());
    for (const std::string& name : names)
        digests.push_back({name, hashes.emplace_back(fakes::Sha256Hex(*fake.files.bytes(start + "\\" + name)))});
    digests.push_back({"", ""});
    fake.files.put(start + "\\sample.ovpn", Template);
    fake.files.put(start + "\\ta.key", "tls key");
    fake.files.put(start + "\\zelvo-ca.crt", "certificate");
    fake.internet.serve(std::string(common::DownloadMirrors[0]) + "serverlist/zelvoservers.txt", ServerListText);
    fake.shell.onRun = [&](const fakes::FakeShell::Run&) {
        fake.registry.setValue(platform::RegistryView::Wide64, "\\SOFTWARE\\OpenVPN", "config_dir", NewInstall.string() + "\\config");
        fake.files.addFolder(NewInstall.string() + "\\config");
        return fakes::FakeShell::Outcome::Ends;
    };
    fake.prompts.answers = {true, false};

    ui::Application application(fake.prompts);
    installer::TForm1 form(application, services, digests, 100);
    Floor floor;
    application.setPauseObserver([&](unsigned pause) {
        if (fake.prompts.prompts.size() < 2) {
            floor.installation += pause;
            ++floor.steps;
        } else {
            floor.fill += pause;
        }
    });
    application.start(form);
    form.ServerList.setItemIndex(0);
    form.UserNameText.setText("zelvo12345");
    form.PasswordTxt.setText("secret");
    form.NextBtn.click();
    if (!form.FinishBtn.visible() || fake.prompts.prompts.size() != 2) fail("the installation with fakes did not reach Finish");
    return floor;
}

void cleanMachine() {
    for (bool wide : {true, false}) {
        e2e::deleteRegistryTree(wide, OpenVpnKey);
        e2e::deleteRegistryTree(wide, GuiKey);
    }
    std::error_code ignored;
    fs::remove_all(NewInstall, ignored);
    fs::remove(Desktop / "OpenVPN GUI.lnk", ignored);
    fs::remove(Desktop / "Start ZELVO.lnk", ignored);
}

// The stand-in installs as it does when the installer starts it: the same file, the same
// arguments, a fresh machine. Its time is its own, not the installer's.
double standinRun(const fs::path& folder) {
    cleanMachine();
    const std::wstring program = (folder / Installer).wstring();
    std::wstring line = L"\"" + program + L"\" /S";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION started{};
    const auto begin = Clock::now();
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        fail("the stand-in did not start");
    WaitForSingleObject(started.hProcess, INFINITE);
    const double took = ms(Clock::now() - begin);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    cleanMachine();
    return took;
}

struct Run {
    double wall = 0;          // Next clicked to Finish seen
    double answering = 0;     // the questions seen to answered
    double installation = 0;  // Next clicked to the Nocturo question seen, less the first answering
    double fill = 0;          // the Nocturo question answered to Finish seen
};

// Waits for the program's next message box, answers it, and adds the time from seeing it to
// answering to `answering`. Returns the moment the box was seen.
Clock::time_point answerBox(e2e::Program& program, int id, const std::string& text, double& answering) {
    const auto limit = Clock::now() + std::chrono::seconds(150);
    HWND box = nullptr;
    std::string shown;
    // A box can show a moment before its text is set.
    while (Clock::now() < limit) {
        box = program.waitForMessageBox(std::chrono::milliseconds(0));
        if (box && !(shown = e2e::messageBoxText(box)).empty()) break;
        Sleep(Poll.count());
    }
    const auto seen = Clock::now();
    if (shown != text) fail("expected the question \"" + text + "\", saw \"" + shown + "\"");
    // Posted, not waited for: from here the time is the installer's again.
    PostMessageW(GetDlgItem(box, id), BM_CLICK, 0, 0);
    answering += ms(Clock::now() - seen);
    while (IsWindow(box) && Clock::now() < limit) Sleep(Poll.count());
    return seen;
}

Run installerRun(const fs::path& folder, int expectedSteps) {
    cleanMachine();
    testsupport::HttpServer mirror(47801);
    mirror.serve("/serverlist/zelvoservers.txt", ServerListText);
    e2e::Program program(e2e::programPath("installer_at_product_pace.exe"), folder, Caption);
    HWND window = program.waitForWindow(Caption, std::chrono::seconds(60));
    if (!window) fail("no installer window");
    e2e::chooseComboItem(e2e::findControl(window, "ServerList"), 0);
    e2e::setText(e2e::findControl(window, "UserNameText"), "zelvo12345");
    e2e::setText(e2e::findControl(window, "PasswordTxt"), "secret");
    HWND bar = e2e::findControl(window, "ProgressBar1");
    HWND finish = e2e::findControl(window, "FinishBtn");

    Run run;
    const auto next = Clock::now();
    e2e::click(e2e::findControl(window, "NextBtn"));
    answerBox(program, IDYES, "64-bit versions of OpenVPN will be uninstalled. Continue with installation?", run.answering);
    const double confirming = run.answering;
    const auto question =
        answerBox(program, IDNO, "Do you wish to install the files required for ZELVO Nocturo?", run.answering);
    run.installation = ms(question - next) - confirming;
    const int steps = e2e::progressPosition(bar);
    const auto answered = Clock::now();
    const auto limit = answered + std::chrono::seconds(60);
    while (!e2e::isVisible(finish) && Clock::now() < limit) Sleep(Poll.count());
    const auto finished = Clock::now();
    if (!e2e::isVisible(finish)) fail("no Finish button");
    if (steps != expectedSteps)
        fail("not the path the pauses were summed on: " + std::to_string(steps) + " steps before the question, " +
             std::to_string(expectedSteps) + " expected");
    run.fill = ms(finished - answered);
    run.wall = ms(finished - next);
    e2e::click(finish);
    program.waitForExit();
    cleanMachine();
    return run;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int runs = argc > 1 ? std::max(1, _wtoi(argv[1])) : 3;
    try {
        const Floor floor = pausesOnThePath();
        e2e::TempFolder folder;
        for (std::string_view name : common::NocturoFileNames) {
            const std::string prefixed = std::string(common::NocturoPrefix(true)) + std::string(name);
            writeBytes(folder.path() / prefixed, readBytes(fixture("nocturo/" + prefixed)));
        }
        writeBytes(folder.path() / Installer, readBytes(fixture("installer/" + Installer)));
        writeBytes(folder.path() / "sample.ovpn", Template);
        writeBytes(folder.path() / "ta.key", "tls key\r\n");
        writeBytes(folder.path() / "zelvo-ca.crt", "certificate\r\n");

        std::vector<double> own, wall, standin, answering, installation, fill;
        for (int i = 0; i < runs; ++i) {
            const double standinMs = standinRun(folder.path());
            const Run run = installerRun(folder.path(), floor.steps);
            std::fprintf(stderr, "run %.0f %.0f %.0f %.0f %.0f\n", run.wall, standinMs, run.answering, run.installation,
                         run.fill);
            own.push_back(run.wall - run.answering - standinMs);
            wall.push_back(run.wall);
            standin.push_back(standinMs);
            answering.push_back(run.answering);
            installation.push_back(run.installation - standinMs);
            fill.push_back(run.fill);
        }
        std::printf("pauses %.0f\ninstaller %.0f\nwall %.0f\nstandin %.0f\nanswering %.0f\n", floor.installation + floor.fill,
                    median(own), median(wall), median(standin), median(answering));
        std::printf("installation %.0f %.0f\nfill %.0f %.0f\n", median(installation), floor.installation, median(fill),
                    floor.fill);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
