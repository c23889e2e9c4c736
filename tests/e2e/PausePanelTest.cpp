// The pause panel covers the board: paused, two different deals look exactly the same.
#include <gtest/gtest.h>

#include <string>

#include "HeadlessRun.h"

namespace {

// The screenshot of level 1 dealt with the seed, paused or not.
std::string shot(const ScratchDir& dir, int seed, bool paused) {
    const std::string png = dir.file("seed" + std::to_string(seed) + (paused ? "-paused" : "") + ".png");
    const std::string script =
        std::string("wait 1\n") + (paused ? "tap PauseButton\nwait 0.5\n" : "wait 0.5\n") + "screenshot " + png + "\n";
    const RunResult r = runScript(dir, "run" + std::to_string(seed) + ".txt", script,
                                  "--dt 0.05 --seed " + std::to_string(seed) +
                                      " --width 390 --height 844 --scene GamePlay --mode 0 --level 1");
    EXPECT_EQ(r.exitCode, 0) << lastBytes(r.output, 2000);
    return ScratchDir::read(png);
}

}  // namespace

TEST(PausePanel, HidesTheBoard) {
    ScratchDir dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string a = shot(dir, 1, false), b = shot(dir, 2, false);
    ASSERT_FALSE(a.empty());
    ASSERT_NE(a, b) << "two seeds should deal different boards";
    const std::string pa = shot(dir, 1, true), pb = shot(dir, 2, true);
    ASSERT_FALSE(pa.empty());
    EXPECT_EQ(pa, pb) << "the paused screen shows something of the board";
}
