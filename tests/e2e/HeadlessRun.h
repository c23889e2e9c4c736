// Running the headless game binary from a test: the command line through the shell, a script file
// in a scratch folder, and reading back what the run wrote (screenshots, state dumps).
#pragma once
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "platform/ScratchDir.h"

#ifndef TWINLINK_BINARY
#error "TWINLINK_BINARY must name the game executable"
#endif

struct RunResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

// Runs a shell command line (stderr joined to stdout) and waits for it to end.
inline RunResult runShell(const std::string& command) {
    RunResult r;
    const std::string cmd = command + " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    const int status = ::pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Runs the game with the arguments (already quoted for the shell) and waits for it to end.
inline RunResult runGame(const std::string& args) {
    return runShell(std::string("'") + TWINLINK_BINARY + "' " + args);
}

// Writes the script to `name` in the folder and runs it on the headless game with the options;
// the game keeps its data in the folder's "data".
inline RunResult runScript(const ScratchDir& dir, const std::string& name, const std::string& script,
                           const std::string& options) {
    ScratchDir::write(dir.file(name), script);
    return runGame("--headless " + options + " --data-dir '" + dir.file("data") + "' --script '" +
                   dir.file(name) + "'");
}

// The last `bytes` characters of a long text (a game's log), for failure messages.
inline std::string lastBytes(const std::string& text, size_t bytes) {
    return text.size() > bytes ? text.substr(text.size() - bytes) : text;
}

// A state dump; a discarded value when the file is missing or not JSON.
inline nlohmann::json readJson(const std::string& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false);
}

// Width and height of a PNG file, from its header chunk; nothing when the file is not a PNG.
inline std::optional<std::pair<int, int>> pngSize(const std::string& path) {
    const std::string bytes = ScratchDir::read(path);
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return std::nullopt;
    auto be = [&](size_t at) {
        return static_cast<int>((static_cast<unsigned char>(bytes[at]) << 24) |
                                (static_cast<unsigned char>(bytes[at + 1]) << 16) |
                                (static_cast<unsigned char>(bytes[at + 2]) << 8) |
                                static_cast<unsigned char>(bytes[at + 3]));
    };
    return std::make_pair(be(16), be(20));
}
