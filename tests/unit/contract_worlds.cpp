// The fakes' side of the contract tables in tests/contract.
#include <string>
#include <vector>

#include "tests/contract/worlds.h"
#include "tests/fakes/fake_files.h"
#include "tests/fakes/fake_internet.h"
#include "tests/fakes/fake_registry.h"
#include "tests/fakes/fake_services.h"
#include "tests/fakes/fold.h"

namespace contract {

namespace {

// Windows-1252's characters at 0x80 to 0x9F (0 where the code page has none).
constexpr char32_t High1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                   0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Encodes one code point as UTF-8 in one, two or three bytes. Only code points below 0x10000 are
// handled, and that covers every value FromAnsi can return. Example: 0x20AC gives 0xE0|2 = 0xE2,
// then 0x80|0x02 = 0x82, then 0x80|0x2C = 0xAC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Bytes 0x80 to 0x9F are looked up in High1252, and every other byte is its own code point, so
// 0xE4 stays 0xE4. A byte the table leaves without a character gives 0.
char32_t FromAnsi(unsigned char byte) { return byte >= 0x80 && byte < 0xA0 ? High1252[byte - 0x80] : byte; }

// The fake keeps text as the UTF-8 a reader gets back; the world speaks of the bytes on disk.
std::string AnsiToUtf8(const std::string& ansi) {
    // Each byte becomes one UTF-8 sequence. A byte without a character therefore becomes a NUL
    // character in the text.
    std::string text;
    for (unsigned char byte : ansi) {
        AppendUtf8(text, FromAnsi(byte));
    }
    return text;
}

// Reverses AnsiToUtf8. At each position it tries the UTF-8 of every byte from 0x80 to 0xFF and
// takes the first that matches; text that matches none is copied one byte at a time, so ASCII
// passes through unchanged. Example: 0xC3 0xA4 matches byte 0xE4 and becomes that single byte.
std::string Utf8ToAnsi(const std::string& text) {
    std::string ansi;
    for (std::size_t at = 0; at < text.size();) {
        bool found = false;
        for (unsigned byte = 0x80; byte < 0x100 && !found; ++byte) {
            std::string encoded;
            AppendUtf8(encoded, FromAnsi(static_cast<unsigned char>(byte)));
            // The zero check keeps a byte without a character from matching, since its encoding
            // would be a lone NUL byte.
            if (FromAnsi(static_cast<unsigned char>(byte)) != 0 && text.compare(at, encoded.size(), encoded) == 0) {
                ansi += static_cast<char>(byte);
                at += encoded.size();
                found = true;
            }
        }
        if (!found) {
            ansi += text[at++];
        }
    }
    return ansi;
}

// A files world over one FakeFiles that starts with the temp folder. put and bytes translate
// between the Windows-1252 bytes the contract speaks of and the UTF-8 the fake keeps, which
// matches what ansiCodePage reports.
class FakeFilesWorld : public FilesWorld {
public:
    FakeFilesWorld() { files_.addFolder(Folder); }
    platform::Files& files() override { return files_; }
    std::string path(const std::string& name) const override { return std::string(Folder) + "\\" + name; }
    void put(const std::string& path, const std::string& bytes) override { files_.put(path, AnsiToUtf8(bytes)); }
    std::optional<std::string> bytes(const std::string& path) override {
        const auto text = files_.bytes(path);
        return text ? std::optional<std::string>(Utf8ToAnsi(*text)) : std::nullopt;
    }
    void makeFolder(const std::string& path) override { files_.addFolder(path); }
    // Holding a file open is played by making every delete of that path fail.
    void holdOpen(const std::string& path) override { files_.refuseDelete(path); }
    unsigned ansiCodePage() const override { return 1252; }

private:
    static constexpr const char* Folder = "C:\\Users\\test\\AppData\\Local\\Temp\\zelvo";
    fakes::FakeFiles files_;
};

// A registry world over one FakeRegistry. setNumber drops the number itself, because the fake only
// records that a value of a non-string type is there.
class FakeRegistryWorld : public RegistryWorld {
public:
    platform::Registry& registry() override { return registry_; }
    std::string keyPath(const std::string& name) const override { return "\\SOFTWARE\\ZelvoTests\\" + name + "\\"; }
    void setString(platform::RegistryView view, const std::string& path, const std::string& name,
                   const std::string& value) override {
        registry_.setValue(view, path, name, value);
    }
    void setExpandable(platform::RegistryView view, const std::string& path, const std::string& name,
                       const std::string& value) override {
        registry_.setExpandableValue(view, path, name, value);
    }
    void setNumber(platform::RegistryView view, const std::string& path, const std::string& name,
                   unsigned long) override {
        registry_.setNonStringValue(view, path, name);
    }
    // Looks the variable up by its folded name. A name that is not found gives an empty string.
    std::string environmentVariable(const std::string& name) const override {
        const auto variable = registry_.environment.find(fakes::Fold(name));
        return variable == registry_.environment.end() ? std::string() : variable->second;
    }
    void allowOnlyReading(platform::RegistryView view, const std::string& path) override {
        registry_.allowOnlyReading(view, path);
    }

private:
    fakes::FakeRegistry registry_;
};

// An internet world over one FakeInternet, where every path is served under the single base that
// url gives.
class FakeInternetWorld : public InternetWorld {
public:
    platform::Internet& internet() override { return internet_; }
    std::string url(const std::string& path) const override { return "http://127.0.0.1:8080" + path; }
    void serve(const std::string& path, const std::string& body, int status) override {
        internet_.serve(url(path), body, status);
    }
    void redirect(const std::string& path, const std::string& toPath, int status) override {
        internet_.redirect(url(path), url(toPath), status);
    }
    // This URL differs in port from url(), and this world never serves or redirects it, so the
    // fake has nothing at it.
    std::string deadUrl(const std::string& path) override { return "http://127.0.0.1:9" + path; }
    // Serves a body but answers only after 1000000 waits, so a client that gives up sooner never
    // gets it. The returned URL is the one served.
    std::string silentUrl(const std::string& path) override {
        internet_.serve(url(path), "never sent");
        internet_.answerAfterWaits(url(path), 1000000);
        return url(path);
    }

private:
    fakes::FakeInternet internet_;
};

// The arguments a program's C runtime makes of its parameters: blanks part them, double quotes
// keep blanks inside one and go.
std::vector<std::string> Arguments(const std::string& parameters) {
    std::vector<std::string> arguments;
    std::string argument;
    bool quoted = false;
    bool inArgument = false;
    for (char c : parameters) {
        // A quote flips quoting and is dropped, but it still marks an argument, so "" on its own
        // yields one empty argument. Example: a "b c" gives a and b c.
        if (c == '"') {
            quoted = !quoted;
            inArgument = true;
        } else if (c == ' ' && !quoted) {
            // A run of blanks gives no empty arguments, since a blank pushes only after a
            // character or a quote.
            if (inArgument) arguments.push_back(argument);
            argument.clear();
            inArgument = false;
        } else {
            argument += c;
            inArgument = true;
        }
    }
    if (inArgument) arguments.push_back(argument);
    return arguments;
}

// Fake programs are files whose contents name their behaviour; onRun plays them.
class FakeShellWorld : public ShellWorld {
public:
    // The lambda captures this, so the world must outlive every run the shell plays, and a copy
    // would still play through the original.
    FakeShellWorld() {
        fake_.files.addFolder(Folder);
        fake_.shell.onRun = [this](const fakes::FakeShell::Run& run) { return play(run); };
    }
    platform::Shell& shell() override { return fake_.shell; }
    platform::Processes& processes() override { return fake_.processes; }
    platform::Files& files() override { return fake_.files; }
    std::string path(const std::string& name) const override { return std::string(Folder) + "\\" + name; }
    // Each name carries the behaviour's number and a running count, so two programs with the same
    // behaviour in the same folder get distinct files. For a behaviour of value 2, the first call
    // makes standin-2-1.exe holding "MZ 2", and play reads the number from the fourth character.
    std::string program(Program behaviour, const std::string& folder) override {
        const std::string name = "standin-" + std::to_string(static_cast<int>(behaviour)) + "-" +
                                 std::to_string(++made_) + ".exe";
        const std::string at = path(folder.empty() ? name : folder + "\\" + name);
        fake_.files.put(at, "MZ " + std::to_string(static_cast<int>(behaviour)));
        return at;
    }
    void put(const std::string& path, const std::string& bytes) override { fake_.files.put(path, bytes); }
    std::optional<std::string> bytes(const std::string& path) override { return fake_.files.bytes(path); }
    void holdOpen(const std::string& path) override { fake_.files.refuseDelete(path); }

private:
    static constexpr const char* Folder = "C:\\Users\\test\\AppData\\Local\\Temp\\zelvo";

    // Chooses the outcome from the program file's contents. Says writes a fixed line, Echoes
    // writes the program path and then each parsed argument on its own CR LF line, and every other
    // behaviour writes nothing. The output file is written whenever the run names one, even with
    // empty output. Only Runs hangs.
    fakes::FakeShell::Outcome play(const fakes::FakeShell::Run& run) {
        const std::optional<std::string> contents = fake_.files.bytes(run.program);
        // A shell that plays a missing program gets one that ends at once, and the tests say so.
        const auto behaviour = contents ? static_cast<Program>(std::stoi(contents->substr(3))) : Program::Ends;
        std::string output;
        if (behaviour == Program::Says) {
            output = "said\r\n";
        } else if (behaviour == Program::Echoes) {
            output = run.program + "\r\n";
            for (const std::string& argument : Arguments(run.parameters)) output += argument + "\r\n";
        }
        if (!run.outputFile.empty()) fake_.files.put(run.outputFile, output);
        return behaviour == Program::Runs ? fakes::FakeShell::Outcome::Hangs : fakes::FakeShell::Outcome::Ends;
    }

    fakes::FakeServices fake_;
    // The count of programs made so far, which keeps every name unique.
    int made_ = 0;
};

}  // namespace

// The contract tests call these factories, and each call makes a fresh fake world.
std::unique_ptr<FilesWorld> MakeFilesWorld() { return std::make_unique<FakeFilesWorld>(); }
std::unique_ptr<RegistryWorld> MakeRegistryWorld() { return std::make_unique<FakeRegistryWorld>(); }
std::unique_ptr<InternetWorld> MakeInternetWorld() { return std::make_unique<FakeInternetWorld>(); }
std::unique_ptr<ShellWorld> MakeShellWorld() { return std::make_unique<FakeShellWorld>(); }

}  // namespace contract
