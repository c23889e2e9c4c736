// The back key (escape; the phone's back button arrives as the same key) on the headless game:
// it closes the topmost open panel first, opens the pause panel on a board in play and resumes
// from it, and falls through to the scene's own back action only when nothing is open.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "HeadlessRun.h"

namespace {

struct Check {
    std::string scene;
    nlohmann::json backKeyTarget;  // null: nothing open
    int mapState = -1;             // -1: not checked
};

struct Case {
    const char* name;
    const char* options;
    // Steps between dumps; the dump after step i is checked against checks[i].
    std::vector<std::string> steps;
    std::vector<Check> checks;
};

// Map states of the dump.
constexpr int kPlaying = 1, kPause = 5;

// Leaves the tutorial of a fresh store for the menu.
const std::string kToMenu = "wait 0.5\ntap BackButton\nwait 2\nexpect_scene Main\n";

void runCase(const Case& c) {
    ScratchDir dir;
    ASSERT_FALSE(dir.path().empty());
    std::string script;
    for (size_t i = 0; i < c.steps.size(); ++i)
        script += c.steps[i] + "\ndump " + dir.file("step" + std::to_string(i) + ".json") + "\n";
    script += "quit\n";
    const RunResult r = runScript(dir, "run.txt", script, std::string("--dt 0.05 --seed 4 ") + c.options);
    ASSERT_EQ(r.exitCode, 0) << c.name << "\n" << lastBytes(r.output, 3000);
    for (size_t i = 0; i < c.checks.size(); ++i) {
        const auto dump = readJson(dir.file("step" + std::to_string(i) + ".json"));
        ASSERT_TRUE(dump.is_object()) << c.name << " step " << i;
        const Check& k = c.checks[i];
        EXPECT_EQ(dump["scene"], k.scene) << c.name << " step " << i;
        EXPECT_EQ(dump["backKeyTarget"], k.backKeyTarget) << c.name << " step " << i;
        if (k.mapState >= 0) {
            EXPECT_EQ(dump["mapState"], k.mapState) << c.name << " step " << i;
        }
    }
}

const char* kLevel1 = "--scene GamePlay --mode 0 --level 1";

}  // namespace

TEST(BackKey, OnTheBoardItPausesAndResumes) {
    runCase({"pause and resume",
             kLevel1,
             {"wait 1", "key escape\nwait 0.5", "key escape\nwait 0.5"},
             {{"GamePlay", "Canvas", kPlaying}, {"GamePlay", "PauseBar", kPause}, {"GamePlay", "Canvas", kPlaying}}});
}

TEST(BackKey, ClosesTheTopmostPanelOfThePlayScreenFirst) {
    // The shop over a playing board closes without pausing; the settings bar slides back.
    runCase({"shop and settings on the board",
             kLevel1,
             {"wait 1\ntap CoinPlate\nwait 0.5", "key escape\nwait 0.5", "tap SettingsButton\nwait 0.5",
              "key escape\nwait 0.5"},
             {{"GamePlay", "Store", -1},
              {"GamePlay", "Canvas", kPlaying},
              {"GamePlay", "SettingBar", -1},
              {"GamePlay", "Canvas", kPlaying}}});
}

TEST(BackKey, ClosesMenuAndLevelListPopupsBeforeTheSceneAction) {
    runCase({"mode choice, level popup, shop",
             "",
             {kToMenu + "tap PlayButton\nwait 0.6", "key escape\nwait 0.5", "tap ShopButton\nwait 0.5",
              "key escape\nwait 0.5", "tap PlayButton\nwait 0.6\ntap NormalButton\nwait 1.5\ntap Level1\nwait 0.6",
              "key escape\nwait 0.5", "key escape\nwait 1"},
             {{"Main", "ChooseModePopup"},
              {"Main", nullptr},
              {"Main", "Store"},
              {"Main", nullptr},
              {"LevelSence", "LevelRank"},
              {"LevelSence", nullptr},
              {"Main", nullptr}}});
}
