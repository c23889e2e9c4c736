// What the game prints: info and more severe lines by default, debug lines with --verbose or
// TWINLINK_LOG=debug, and never a saved board, whatever the level.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "HeadlessRun.h"

namespace {

// A game of level 1 left through the pause panel's Menu button, which saves the board.
const std::string kSaveAndLeave =
    "wait 1\n"
    "tap PauseButton\n"
    "wait 0.5\n"
    "tap PauseMenu\n"
    "wait 2\n"
    "quit\n";

// Runs that game on a fresh data folder, with `env` (variable assignments) before the binary.
RunResult playAndSave(const std::string& env, const std::string& options) {
    ScratchDir dir;
    ScratchDir::write(dir.file("run.txt"), kSaveAndLeave);
    const std::string cmd = env + " '" + TWINLINK_BINARY +
                            "' --headless --dt 0.05 --seed 3 --scene GamePlay --mode 0 --level 1 " + options +
                            " --data-dir '" + dir.file("data") + "' --script '" + dir.file("run.txt") + "' 2>&1";
    RunResult r;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    const int status = ::pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

bool printsABoard(const std::string& output) {
    return output.find("map_data") != std::string::npos || output.find("map_frozen") != std::string::npos;
}

}  // namespace

TEST(LogOutput, ByDefaultNoDebugLineAndNoBoardIsPrinted) {
    const RunResult r = playAndSave("", "");
    ASSERT_EQ(r.exitCode, 0) << lastBytes(r.output, 3000);
    EXPECT_EQ(r.output.find("debug: "), std::string::npos) << lastBytes(r.output, 3000);
    EXPECT_FALSE(printsABoard(r.output)) << lastBytes(r.output, 3000);
    EXPECT_LT(r.output.size(), 600u) << r.output;  // a quiet run: a few lines at most
}

TEST(LogOutput, TheOptionAndTheEnvironmentVariableChooseTheLevel) {
    struct Case {
        const char* env;
        const char* option;
        bool debugShown;
    } cases[] = {
        {"", "--verbose", true},
        {"", "-v", true},
        {"TWINLINK_LOG=debug", "", true},
        {"TWINLINK_LOG=DEBUG", "", true},
        {"TWINLINK_LOG=info", "", false},
        {"TWINLINK_LOG=error", "", false},
        {"TWINLINK_LOG=nonsense", "", false},
        {"TWINLINK_LOG=error", "--verbose", true},
    };
    for (const Case& c : cases) {
        const RunResult r = playAndSave(c.env, c.option);
        ASSERT_EQ(r.exitCode, 0) << c.env << " " << c.option << "\n" << lastBytes(r.output, 3000);
        EXPECT_EQ(r.output.find("debug: game saved: level 1") != std::string::npos, c.debugShown)
            << c.env << " " << c.option;
        EXPECT_FALSE(printsABoard(r.output)) << c.env << " " << c.option;
    }
    const RunResult help = runGame("--help");
    EXPECT_NE(help.output.find("--verbose"), std::string::npos);
    EXPECT_NE(help.output.find("TWINLINK_LOG"), std::string::npos);
}
