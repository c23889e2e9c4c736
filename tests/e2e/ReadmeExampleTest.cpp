// The README's headless examples, run as they are written there: the command lines of its "sh"
// block and its example script, on a fresh data folder. Only the binary's path and the scratch
// folders are put in place of the README's.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "HeadlessRun.h"

namespace {

std::string readme() { return ScratchDir::read("README.md"); }

// The lines of the fenced block that contains `marker`, without the fences.
std::vector<std::string> blockWith(const std::string& text, const std::string& marker) {
    std::istringstream in(text);
    std::vector<std::string> block;
    bool inside = false, found = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("```", 0) == 0) {
            if (inside && found) return block;
            inside = !inside;
            block.clear();
            continue;
        }
        if (!inside) continue;
        block.push_back(line);
        if (line.find(marker) != std::string::npos) found = true;
    }
    return {};
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Runs a shell command line and waits for it.
RunResult runShell(const std::string& command) {
    RunResult r;
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    const int status = ::pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string lineWith(const std::vector<std::string>& lines, const std::string& marker) {
    for (const auto& l : lines)
        if (l.find(marker) != std::string::npos) return l;
    return {};
}

}  // namespace

TEST(ReadmeExample, TheScriptExampleRunsAsWrittenOnAFreshDataFolder) {
    const std::string text = readme();
    ASSERT_FALSE(text.empty()) << "README.md not found in the working directory";
    const std::vector<std::string> script = blockWith(text, "# play.txt");
    ASSERT_FALSE(script.empty()) << "the README has no block with the play.txt script";
    const std::vector<std::string> commands = blockWith(text, "--script play.txt");
    std::string command = lineWith(commands, "--script play.txt");
    ASSERT_FALSE(command.empty()) << "the README has no command line that runs play.txt";

    ScratchDir dir;
    ASSERT_FALSE(dir.path().empty());
    std::string body;
    for (const auto& l : script) body += l + "\n";
    ScratchDir::write(dir.file("play.txt"), body);
    replaceAll(command, "build/twinlink", std::string("'") + TWINLINK_BINARY + "'");
    replaceAll(command, "/tmp/tl", dir.file("data"));
    // The README's paths are relative to the folder the command runs in.
    const RunResult r = runShell("cd '" + dir.path() + "' && " + command);
    ASSERT_EQ(r.exitCode, 0) << command << "\n" << lastBytes(r.output, 3000);
    const auto dump = readJson(dir.file("out/after-pair.json"));
    ASSERT_TRUE(dump.is_object()) << "the script's dump was not written";
    EXPECT_EQ(dump["scene"], "GamePlay");
    EXPECT_EQ(dump["level"], 1);
    EXPECT_TRUE(pngSize(dir.file("out/after-pair.png")));
}

TEST(ReadmeExample, TheGalleryCommandRunsAsWritten) {
    const std::vector<std::string> commands = blockWith(readme(), "--scene Gallery");
    std::string command = lineWith(commands, "--scene Gallery");
    ASSERT_FALSE(command.empty());
    ScratchDir dir;
    ASSERT_FALSE(dir.path().empty());
    replaceAll(command, "build/twinlink", std::string("'") + TWINLINK_BINARY + "'");
    replaceAll(command, "/tmp/gallery.png", dir.file("gallery.png"));
    const RunResult r = runShell("cd '" + dir.path() + "' && export XDG_DATA_HOME='" + dir.file("xdg") + "' && " + command);
    ASSERT_EQ(r.exitCode, 0) << command << "\n" << lastBytes(r.output, 3000);
    EXPECT_TRUE(pngSize(dir.file("gallery.png")));
}
