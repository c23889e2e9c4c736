// Whole-game runs of the screens around the board, driven by scripts on the headless game: a new
// player goes from the tutorial to the menu, the mode choice, the level list, the level popup and
// into a game; the guided tutorial played through to its end.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#ifndef TWINLINK_BINARY
#error "TWINLINK_BINARY must name the game executable"
#endif

namespace {

class Scratch {
  public:
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "twinlink-menu-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

struct RunResult {
    int exitCode = -1;
    std::string output;
};

RunResult runGame(const std::string& args) {
    RunResult r;
    const std::string cmd = std::string("'") + TWINLINK_BINARY + "' " + args + " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    const int status = ::pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

RunResult runScript(const Scratch& dir, const std::string& script,
                    const std::string& size = "1280 --height 720") {
    writeFile(dir.file("run.txt"), script);
    return runGame("--headless --dt 0.033 --seed 5 --width " + size + " --data-dir '" + dir.file("data") +
                   "' --script '" + dir.file("run.txt") + "'");
}

bool isPng(const std::string& path) {
    const std::string bytes = readFile(path);
    return bytes.size() > 8 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
}

}  // namespace

TEST(MenuFlow, ANewPlayerGoesFromTheMenuThroughTheLevelListIntoLevelOne) {
    Scratch dir;
    ASSERT_FALSE(dir.path().empty());
    const RunResult r = runScript(dir,
                                  "# a fresh store: the menu sends a new player to the tutorial\n"
                                  "wait 0.5\n"
                                  "expect_scene Help\n"
                                  "tap BackButton\n"
                                  "wait 2\n"
                                  "expect_scene Main\n"
                                  "screenshot " +
                                      dir.file("menu.png") +
                                      "\n"
                                      "tap PlayButton\n"
                                      "wait 0.6\n"
                                      "tap NormalButton\n"
                                      "wait 1.5\n"
                                      "expect_scene LevelSence\n"
                                      "tap Level2\n"  // locked: nothing opens
                                      "wait 0.5\n"
                                      "tap Level1\n"
                                      "wait 0.6\n"
                                      "screenshot " +
                                      dir.file("popup.png") +
                                      "\n"
                                      "tap PlayLevelButton\n"
                                      "wait 2\n"
                                      "expect_scene GamePlay\n"
                                      "dump " +
                                      dir.file("game.json") +
                                      "\n"
                                      "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(isPng(dir.file("menu.png")));
    EXPECT_TRUE(isPng(dir.file("popup.png")));
    const auto dump = nlohmann::json::parse(readFile(dir.file("game.json")));
    EXPECT_EQ(dump["scene"], "GamePlay");
    EXPECT_EQ(dump["level"], 1);
    EXPECT_EQ(dump["mode"], 0);
    EXPECT_EQ(dump["score"], 0);
    EXPECT_GT(dump["tiles"].get<int>(), 0);
}

TEST(MenuFlow, TheGuidedTutorialPlayedToItsEndReturnsToTheMenuForGood) {
    Scratch dir;
    const RunResult r = runScript(dir,
                                  "wait 0.5\n"
                                  "expect_scene Help\n"
                                  "tap_cell 8 6\n"
                                  "tap_cell 8 12\n"
                                  "wait 1\n"
                                  "tap_cell 1 15\n"  // out of turn: refused
                                  "tap_cell 1 2\n"
                                  "tap_cell 1 15\n"
                                  "wait 1\n"
                                  "tap_cell 1 3\n"
                                  "tap_cell 1 14\n"
                                  "wait 1\n"
                                  "tap_cell 1 5\n"
                                  "tap_cell 1 12\n"
                                  "wait 1\n"
                                  "dump " +
                                      dir.file("paired.json") +
                                      "\n"
                                      "tap TutorialFinger\n"  // the hint
                                      "wait 0.3\n"
                                      "tap PairCell1\n"
                                      "tap PairCell2\n"
                                      "wait 1\n"
                                      "tap TutorialFinger\n"  // the shuffle
                                      "wait 0.3\n"
                                      "screenshot " +
                                      dir.file("back.png") +
                                      "\n"
                                      "tap TutorialFinger\n"  // back to the menu
                                      "wait 2\n"
                                      "expect_scene Main\n"
                                      "wait 2\n"
                                      "expect_scene Main\n"
                                      "quit\n",
                                  "1200 --height 540");  // a phone's aspect
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto dump = nlohmann::json::parse(readFile(dir.file("paired.json")));
    ASSERT_TRUE(dump.contains("map")) << dump.dump();
    for (const auto& [row, col] :
         {std::pair{8, 6}, {8, 12}, {1, 2}, {1, 15}, {1, 3}, {1, 14}, {1, 5}, {1, 12}})
        EXPECT_EQ(dump["map"][row][col], -1) << row << "," << col;
    EXPECT_TRUE(isPng(dir.file("back.png")));

    // The next start stays on the menu.
    const RunResult again = runScript(dir, "wait 2\nexpect_scene Main\nquit\n");
    EXPECT_EQ(again.exitCode, 0) << again.output;
}
