// The play screen's shape: a window resized or a phone turned during a level lays the screen out
// as a fresh start at the new shape lays it out, and the level goes on where it was; and at phone
// sizes the board's cells are as large as the screen allows.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>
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

// A screen turned with a panel open (or the tutorial under way) is laid out as a fresh start at the
// new shape lays out that screen with that panel open, and the panel is still open.
struct OpenScreen {
    std::string name;
    std::string options;  // where the game starts
    std::string open;     // the script that opens the screen and its panel
    std::string shows;    // an object the open panel shows
};

void PrintTo(const OpenScreen& s, std::ostream* os) {
    *os << s.name;
}

// From the tutorial (a new player's first screen) to the menu.
const std::string kToMenu = "wait 0.5\ntap BackButton\nwait 1.5\nexpect_scene Main\n";

// Pieces that move on their own (the menu's breathing logo and Play button, its parade, the
// tutorial's tapping hand, a toast rising): their rectangles depend on the moment of the dump.
bool movesOnItsOwn(const std::string& path) {
    for (const char* p : {"Canvas/MainSceneUI", "Canvas/MainMenu/Logo", "Canvas/MainMenu/PlayButton", "Canvas/ToastPool"})
        if (path.rfind(p, 0) == 0) return true;
    return path.find("TutorialFinger") != std::string::npos || path.find("Pointer") != std::string::npos;
}

class TurnWithAPanelOpen : public ::testing::TestWithParam<OpenScreen> {};

TEST_P(TurnWithAPanelOpen, LaysItOutAsAFreshStartWithThePanelStillOpen) {
    const OpenScreen& s = GetParam();
    for (const Turn& t : {Turn{{390, 844}, {844, 390}}, Turn{{844, 390}, {390, 844}}}) {
        const std::string shape = std::to_string(t.to.width) + "x" + std::to_string(t.to.height);
        ScratchDir fresh, turned;
        const RunResult f = runScript(fresh, "fresh.txt", s.open + "wait 1\ndump " + fresh.file("fresh.json") + "\nquit\n",
                                      s.options + sizeOptions(t.to));
        ASSERT_EQ(f.exitCode, 0) << lastBytes(f.output, 3000);
        const RunResult r = runScript(turned, "turn.txt",
                                      s.open + "resize " + std::to_string(t.to.width) + " " + std::to_string(t.to.height) +
                                          "\nwait 1\ndump " + turned.file("after.json") + "\nquit\n",
                                      s.options + sizeOptions(t.from));
        ASSERT_EQ(r.exitCode, 0) << lastBytes(r.output, 3000);
        const json start = readJson(fresh.file("fresh.json"));
        const json after = readJson(turned.file("after.json"));
        ASSERT_TRUE(start.is_object() && after.is_object());
        EXPECT_EQ(after["scene"], start["scene"]) << shape;
        bool shown = false;
        for (const json& e : after["ui"]) shown = shown || (e["name"] == s.shows && e["alpha"].get<double>() > 0.5);
        EXPECT_TRUE(shown) << shape << ": " << s.shows << " open after the turn";
        // Every piece a fresh start shows stands where the fresh start puts it.
        size_t compared = 0;
        for (const json& e : start["ui"]) {
            const std::string path = e["path"];
            if (e["alpha"].get<double>() <= 0.5 || movesOnItsOwn(path)) continue;
            const json* same = nullptr;
            for (const json& a : after["ui"])
                if (a["path"] == path) same = &a;
            ASSERT_TRUE(same) << shape << ": " << path << " is missing after the turn";
            ++compared;
            for (size_t i = 0; i < 4; ++i)
                ASSERT_NEAR((*same)["rect"][i].get<double>(), e["rect"][i].get<double>(), 1.0)
                    << shape << ": " << path << " " << (*same)["rect"] << " vs a fresh start's " << e["rect"];
        }
        EXPECT_GT(compared, 5u) << shape;
        // A board (the tutorial's, a level's) has the cells a fresh start gives it.
        if (start.contains("layout")) {
            ASSERT_TRUE(after.contains("layout")) << shape;
            EXPECT_EQ(after["layout"]["turned"], start["layout"]["turned"]) << shape;
            EXPECT_NEAR(after["layout"]["cellPixels"].get<double>(), start["layout"]["cellPixels"].get<double>(), 0.01)
                << shape;
            expectNear(after["layout"]["firstCell"], start["layout"]["firstCell"], shape + " first cell");
            expectNear(after["layout"]["lastCell"], start["layout"]["lastCell"], shape + " last cell");
            // The tutorial's hand points at its tile at the size a fresh start gives it.
            if (start["layout"].contains("hand")) {
                ASSERT_TRUE(after["layout"].contains("hand")) << shape;
                expectNear(after["layout"]["hand"], start["layout"]["hand"], shape + " the tutorial's hand");
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, TurnWithAPanelOpen,
    ::testing::Values(
        OpenScreen{"Tutorial", "--dt 0.05 --seed 7", "wait 0.5\n", "TutorialPlate"},
        OpenScreen{"MenuStatistics", "--dt 0.05 --seed 7", kToMenu + "tap StatsButton\nwait 0.6\n", "StatsPopup"},
        OpenScreen{"MenuShopCoins", "--dt 0.05 --seed 7", kToMenu + "tap ShopButton\nwait 0.6\ntap TabCoins\nwait 0.6\n",
                   "CardForm"},
        OpenScreen{"LevelListPopup", "--dt 0.05 --seed 7",
                   kToMenu + "tap PlayButton\nwait 0.6\ntap NormalButton\nwait 1.5\ntap Level1\nwait 0.6\n", "LevelRank"},
        OpenScreen{"PlayPause", kLevelOptions, "wait 1\ntap PauseButton\nwait 0.6\n", "PauseBar"},
        OpenScreen{"PlayLost", "--scene GamePlay --mode 2 --level 35 --dt 1 --seed 5",
                   "wait 1\ntap PairCell1\ntap PairCell2\nwait 212\ntap GiveUpButton\nwait 1\n", "FailBar"},
        OpenScreen{"PlayShopPictures", kLevelOptions, "wait 1\ntap CoinPlate\nwait 0.6\ntap TabPictures\nwait 0.6\n",
                   "PagePictures"}),
    [](const ::testing::TestParamInfo<OpenScreen>& i) { return i.param.name; });

// How far a horizontal list is scrolled, 0 (its start) to 1 (its end), from the rectangles of its
// view and its content.
double scrolled(const json& dump, const std::string& view) {
    const json v = rectOf(dump, view), c = rectOf(dump, "LevelContent");
    if (!v.is_array() || !c.is_array()) return -1;
    const double overflow = c[2].get<double>() - v[2].get<double>();
    return overflow > 0 ? (v[0].get<double>() - c[0].get<double>()) / overflow : 0;
}

TEST(TurnWithAListScrolled, TheLevelListStaysWhereItWasScrolled) {
    ScratchDir dir;
    const std::string script = kToMenu + "tap PlayButton\nwait 0.6\ntap NormalButton\nwait 1.5\ntap ScrollRight\nwait 1\n"
                               "dump " + dir.file("before.json") + "\nresize 844 390\nwait 1\ndump " + dir.file("after.json") +
                               "\nquit\n";
    const RunResult r = runScript(dir, "scroll.txt", script, "--dt 0.05 --seed 7" + sizeOptions({390, 844}));
    ASSERT_EQ(r.exitCode, 0) << lastBytes(r.output, 3000);
    const json before = readJson(dir.file("before.json"));
    const json after = readJson(dir.file("after.json"));
    ASSERT_TRUE(before.is_object() && after.is_object());
    const double was = scrolled(before, "LevelScroll");
    EXPECT_GT(was, 0.05) << "the arrow scrolled the list";
    EXPECT_NEAR(scrolled(after, "LevelScroll"), was, 0.01);
    EXPECT_EQ(after["screen"][0], 844);
}

}  // namespace
