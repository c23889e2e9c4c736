// How the screens of the game pace a windowed loop, read from state dumps of headless runs: a
// screen waiting for a tap rests, the menu's decorations ask only for the ambient rate, a game
// with only its timer running rests between the clock's seconds. A headless run with a fixed
// step still steps and presents every frame.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "HeadlessRun.h"

namespace {

nlohmann::json runAndDump(const ScratchDir& dir, const std::string& steps, const std::string& options) {
    const std::string dump = dir.file("pace.json");
    const RunResult r = runScript(dir, "pace.txt", steps + "\ndump " + dump + "\nquit\n",
                                  "--dt 0.02 --seed 5 --width 1280 --height 720 " + options);
    EXPECT_EQ(r.exitCode, 0) << lastBytes(r.output, 3000);
    return readJson(dump);
}

}  // namespace

TEST(FramePacingScript, ScreensAskForTheFramesTheyNeed) {
    struct Case {
        const char* screen;
        std::string steps, options, pace;
    };
    const Case cases[] = {
        {"level list", "wait 2", "--scene LevelSence", "rest"},
        // The clock's next second is a scheduled change: between seconds the screen rests.
        {"game with only its timer running", "wait 2", "--scene GamePlay --mode 0 --level 1", "rest"},
        {"pause panel", "wait 2\ntap PauseButton\nwait 2", "--scene GamePlay --mode 0 --level 1", "rest"},
        {"menu (breathing title, parade)", "wait 0.5\ntap BackButton\nwait 3", "", "ambient"},
        // A panel over the menu: its decorations beneath rest.
        {"shop over the menu", "wait 0.5\ntap BackButton\nwait 2\ntap ShopButton\nwait 2", "", "rest"},
        {"settings over the menu", "wait 0.5\ntap BackButton\nwait 2\ntap MenuSettingsButton\nwait 2", "",
         "rest"},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        const nlohmann::json d = runAndDump(dir, c.steps, c.options);
        ASSERT_TRUE(d.is_object()) << c.screen;
        EXPECT_EQ(d.value("pace", ""), c.pace) << c.screen << " in scene " << d.value("scene", "");
    }
}

TEST(FramePacingScript, AFixedStepRunPresentsEveryFrame) {
    // The level list at rest: a windowed loop would draw nothing, a run with --dt draws every frame.
    ScratchDir dir;
    const nlohmann::json d = runAndDump(dir, "wait_frames 40", "--scene LevelSence");
    ASSERT_TRUE(d.is_object());
    EXPECT_EQ(d.value("pace", ""), "rest");
    EXPECT_EQ(d.value("frame", -1), 41);
    // Every frame but the first, in which the screen is switched in (not shown), and the one being
    // dumped (presented after the dump).
    EXPECT_EQ(d.value("presented", -1), 39);
}
