// Whole-game runs of the screens around the board, driven by scripts on the headless game: a new
// player goes from the tutorial to the menu, the mode choice, the level list, the level popup and
// into a game; the guided tutorial played through to its end.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "HeadlessRun.h"

namespace {

// The menu runs: a fixed step and seed, at 1280 x 720 unless the size says otherwise.
RunResult runMenuScript(const ScratchDir& dir, const std::string& script,
                        const std::string& size = "1280 --height 720") {
    // The size text lands right after "--width ", so it has to carry the height option as well:
    // "1200 --height 540" gives "--width 1200 --height 540". A bare "1200" would pass no height at
    // all.
    return runScript(dir, "run.txt", script, "--dt 0.033 --seed 5 --width " + size);
}

// The scenes a run built, in order, from the debug lines of --verbose.
std::vector<std::string> scenesBuilt(const std::string& log) {
    std::vector<std::string> out;
    const std::string mark = "scene: building ";
    for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
        const size_t from = at + mark.size();
        out.push_back(log.substr(from, log.find('\n', from) - from));
    }
    return out;
}

}  // namespace

// A first start opens the tutorial without building the menu first (only to leave it); the menu
// is built once the player comes back from the tutorial.
TEST(MenuFlow, AFirstStartBuildsTheTutorialBeforeAnyMenu) {
    ScratchDir dir;
    ASSERT_FALSE(dir.path().empty());
    ScratchDir::write(dir.file("run.txt"),
                      "wait 0.5\nexpect_scene Help\ntap BackButton\nwait 2\nexpect_scene Main\nquit\n");
    const RunResult r =
        runGame("--headless --verbose --dt 0.033 --seed 5 --width 1280 --height 720 --data-dir '" +
                dir.file("data") + "' --script '" + dir.file("run.txt") + "'");
    ASSERT_EQ(r.exitCode, 0) << lastBytes(r.output, 4000);
    const std::vector<std::string> built = scenesBuilt(r.output);
    ASSERT_GE(built.size(), 2u) << lastBytes(r.output, 4000);
    EXPECT_EQ(built.front(), "Help");
    EXPECT_EQ(built.back(), "Main");
}

// The data folder starts empty, which is why the run opens in the Help scene and has to leave it
// before the menu can be used. Level2 is tapped ahead of Level1 on purpose: the level number read
// from the dump at the end tells which of the two taps led into the game.
TEST(MenuFlow, ANewPlayerGoesFromTheMenuThroughTheLevelListIntoLevelOne) {
    ScratchDir dir;
    // The script, both screenshots and the dump are all placed through this folder, so the test
    // stops here without one.
    ASSERT_FALSE(dir.path().empty());
    const RunResult r = runMenuScript(dir,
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
    // The steps inside the script report to this test through the exit code alone, expect_scene
    // included. It is an ASSERT because the checks below read files that a run cut short may not
    // have written.
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Asks only that a picture size can be read from the file; the size itself is not compared
    // with the 1280 x 720 of the run.
    EXPECT_TRUE(pngSize(dir.file("menu.png")));
    EXPECT_TRUE(pngSize(dir.file("popup.png")));
    // parse throws on empty or broken text, which GoogleTest reports as a failure of this test.
    const auto dump = nlohmann::json::parse(ScratchDir::read(dir.file("game.json")));
    EXPECT_EQ(dump["scene"], "GamePlay");
    EXPECT_EQ(dump["level"], 1);
    EXPECT_EQ(dump["mode"], 0);
    // The dump is taken before any pair is tapped, so the score has to be untouched.
    EXPECT_EQ(dump["score"], 0);
    EXPECT_GT(dump["tiles"].get<int>(), 0);
}

// Both runs share one scratch folder, and the second depends on what the first left there: with a
// folder of its own it would start as a new player again and land in the tutorial.
TEST(MenuFlow, TheGuidedTutorialPlayedToItsEndReturnsToTheMenuForGood) {
    ScratchDir dir;
    // The order of the stops matters. The board is dumped before the hint and the shuffle, so the
    // map shows just the four pairs tapped by cell. Main is expected twice, two waits apart,
    // because the menu itself sends a new player to the tutorial: one check on arrival could pass
    // before such a jump.
    const RunResult r = runMenuScript(dir,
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
    const auto dump = nlohmann::json::parse(ScratchDir::read(dir.file("paired.json")));
    // The dump is const, and operator[] on a const json object must not be given an absent key, so
    // the key is checked before the loop uses it.
    ASSERT_TRUE(dump.contains("map")) << dump.dump();
    // Neighbouring entries are the two cells of one tapped pair, as row and column: 8,6 goes with
    // 8,12 and 1,2 with 1,15. A cleared cell holds -1. The first entry has to spell out std::pair,
    // since the bare braces after it give the compiler no type to deduce.
    for (const auto& [row, col] :
         {std::pair{8, 6}, {8, 12}, {1, 2}, {1, 15}, {1, 3}, {1, 14}, {1, 5}, {1, 12}})
        EXPECT_EQ(dump["map"][row][col], -1) << row << "," << col;
    EXPECT_TRUE(pngSize(dir.file("back.png")));

    // The next start stays on the menu.
    const RunResult again = runMenuScript(dir, "wait 2\nexpect_scene Main\nquit\n");
    // Nothing after this reads the run's files, so EXPECT is enough here.
    EXPECT_EQ(again.exitCode, 0) << again.output;
}
