// The play screen's shape: a window resized or a phone turned during a level lays the screen out
// as a fresh start at the new shape lays it out, and the level goes on where it was; and at phone
// sizes the board's cells are as large as the screen allows.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "HeadlessRun.h"

namespace {

using nlohmann::json;

struct Shape {
    int width, height;
};

std::string sizeOptions(const Shape& s) {
    return " --width " + std::to_string(s.width) + " --height " + std::to_string(s.height);
}

const char* kLevelOptions = "--scene GamePlay --mode 0 --level 1 --dt 0.05 --seed 7";

// The interface rectangle of the active object named `name`, or null.
json rectOf(const json& dump, const std::string& name) {
    for (const json& e : dump["ui"])
        if (e["name"] == name) return e["rect"];
    return nullptr;
}

void expectNear(const json& a, const json& b, const std::string& what) {
    ASSERT_TRUE(a.is_array() && b.is_array()) << what;
    ASSERT_EQ(a.size(), b.size()) << what;
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_NEAR(a[i].get<double>(), b[i].get<double>(), 0.01) << what << " [" << i << "] " << a << " vs " << b;
}

struct Turn {
    Shape from, to;
};

class TurnDuringALevel : public ::testing::TestWithParam<Turn> {};

TEST_P(TurnDuringALevel, LaysTheScreenOutAsAFreshStartAndKeepsThePlay) {
    const Turn& t = GetParam();
    ScratchDir fresh, turned;
    const RunResult f = runScript(fresh, "fresh.txt", "wait 1\ndump " + fresh.file("fresh.json") + "\nquit\n",
                                  kLevelOptions + sizeOptions(t.to));
    ASSERT_EQ(f.exitCode, 0) << lastBytes(f.output, 3000);
    const std::string script = "wait 1\ntap PairCell1\nwait_frames 1\ntap PairCell2\nwait 1\n"
                               "dump " + turned.file("before.json") + "\n"
                               "resize " + std::to_string(t.to.width) + " " + std::to_string(t.to.height) + "\n"
                               "wait_frames 1\ndump " + turned.file("after.json") + "\n"
                               "tap PairCell1\nwait_frames 1\ntap PairCell2\nwait 1\n"
                               "dump " + turned.file("taken.json") + "\nquit\n";
    const RunResult r = runScript(turned, "turn.txt", script, kLevelOptions + sizeOptions(t.from));
    ASSERT_EQ(r.exitCode, 0) << lastBytes(r.output, 3000);
    const json start = readJson(fresh.file("fresh.json"));
    const json before = readJson(turned.file("before.json"));
    const json after = readJson(turned.file("after.json"));
    const json taken = readJson(turned.file("taken.json"));
    ASSERT_TRUE(start.is_object() && before.is_object() && after.is_object() && taken.is_object());
    EXPECT_EQ(after["screen"], start["screen"]);

    // The board's cells and the bar's pieces stand where a fresh start at this shape puts them.
    ASSERT_TRUE(start.contains("layout") && after.contains("layout"));
    EXPECT_EQ(after["layout"]["turned"], start["layout"]["turned"]);
    EXPECT_NEAR(after["layout"]["cellPixels"].get<double>(), start["layout"]["cellPixels"].get<double>(), 0.01);
    expectNear(after["layout"]["firstCell"], start["layout"]["firstCell"], "first cell");
    expectNear(after["layout"]["lastCell"], start["layout"]["lastCell"], "last cell");
    for (const char* name : {"PauseButton", "ScorePlate", "SettingsButton", "EnergyPlate", "CoinPlate",
                             "ShuffleButton", "HintButton", "TimeBar", "TimeIcon"})
        expectNear(rectOf(after, name), rectOf(start, name), name);

    // The play is where it was: the same board, score and clock (two frames on: the resize, the dump).
    EXPECT_EQ(after["map"], before["map"]);
    EXPECT_EQ(after["score"], before["score"]);
    EXPECT_EQ(before["tiles"], 126);
    EXPECT_NEAR(after["timeRemain"].get<double>(), before["timeRemain"].get<double>(), 2 * 0.05 + 1e-3);

    // And a pair is taken on the turned screen.
    EXPECT_EQ(taken["tiles"], 124);
}

INSTANTIATE_TEST_SUITE_P(BothWays, TurnDuringALevel,
                         ::testing::Values(Turn{{390, 844}, {844, 390}}, Turn{{844, 390}, {390, 844}},
                                           Turn{{1280, 720}, {1000, 900}}),
                         [](const ::testing::TestParamInfo<Turn>& info) {
                             const Turn& t = info.param;
                             return std::to_string(t.from.width) + "x" + std::to_string(t.from.height) + "_to_" +
                                    std::to_string(t.to.width) + "x" + std::to_string(t.to.height);
                         });

// At phone sizes the board takes what the screen and the top bar leave: its cells are at least
// this many window points (CSS pixels in the browser) wide, every cell and the middle of the ring
// are on screen, and the board stays below the bar's pieces; the time bar's stars leave its
// figures free.
struct CellTarget {
    Shape screen;
    double minCell;
};

class CellSize : public ::testing::TestWithParam<CellTarget> {};

TEST_P(CellSize, TheBoardTakesTheRoomTheScreenLeaves) {
    const CellTarget& k = GetParam();
    ScratchDir dir;
    const RunResult r =
        runScript(dir, "size.txt", "wait 1\ndump " + dir.file("play.json") + "\nquit\n", kLevelOptions + sizeOptions(k.screen));
    ASSERT_EQ(r.exitCode, 0) << lastBytes(r.output, 3000);
    const json j = readJson(dir.file("play.json"));
    ASSERT_TRUE(j.is_object() && j.contains("layout"));
    const double cell = j["layout"]["cellPixels"].get<double>();
    EXPECT_GE(cell, k.minCell);
    // The tiles' outer edges and a ring's width beyond them lie on screen and below the bar.
    const double ring = cell * 0.7;
    const double x0 = std::min(j["layout"]["firstCell"][0].get<double>(), j["layout"]["lastCell"][0].get<double>());
    const double x1 = std::max(j["layout"]["firstCell"][0].get<double>(), j["layout"]["lastCell"][0].get<double>());
    const double y0 = std::min(j["layout"]["firstCell"][1].get<double>(), j["layout"]["lastCell"][1].get<double>());
    const double y1 = std::max(j["layout"]["firstCell"][1].get<double>(), j["layout"]["lastCell"][1].get<double>());
    EXPECT_GE(x0 - ring, 0);
    EXPECT_LE(x1 + ring, k.screen.width);
    EXPECT_GE(y0 - ring, 0);
    double barBottom = k.screen.height;
    for (const char* name : {"PauseButton", "ScorePlate", "ShuffleButton", "HintButton", "TimeBar", "CoinPlate"}) {
        const json rc = rectOf(j, name);
        ASSERT_TRUE(rc.is_array()) << name;
        barBottom = std::min(barBottom, rc[1].get<double>());
    }
    EXPECT_LE(y1 + ring, barBottom + 0.5);
    // A tap on a tile never lands where a button of the bar takes presses.
    for (const json& e : j["ui"])
        if (e.contains("hit") && e["path"].get<std::string>().rfind("Canvas/TopBar/", 0) == 0)
            EXPECT_LE(y1 + cell / 2, e["hit"][1].get<double>() + 0.5) << e["path"] << " takes presses over the tiles";
    // The time bar is long enough for its figures and its stars apart.
    const json figures = rectOf(j, "TimeText");
    ASSERT_TRUE(figures.is_array());
    for (const char* star : {"Star1", "Star2", "Star3"}) {
        const json rc = rectOf(j, star);
        ASSERT_TRUE(rc.is_array()) << star;
        EXPECT_GE(rc[0].get<double>(), figures[0].get<double>() + figures[2].get<double>() - 1)
            << star << " over the time's figures " << figures << ": " << rc;
    }
}

INSTANTIATE_TEST_SUITE_P(PhoneAndDesktop, CellSize,
                         ::testing::Values(CellTarget{{390, 844}, 43}, CellTarget{{844, 390}, 36},
                                           CellTarget{{360, 640}, 33}, CellTarget{{820, 1180}, 60},
                                           CellTarget{{1280, 720}, 65}),
                         [](const ::testing::TestParamInfo<CellTarget>& info) {
                             return std::to_string(info.param.screen.width) + "x" +
                                    std::to_string(info.param.screen.height);
                         });

}  // namespace
