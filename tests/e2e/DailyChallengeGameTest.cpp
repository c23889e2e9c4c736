// The daily challenge in the whole game: reached from the menu's mode choice, the same board for
// every player on a date whatever their random stream, free of energy and apart from the saved
// regular game; a won day pays its coins once.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "HeadlessRun.h"
#include "platform/Log.h"
#include "platform/Storage.h"
#include "session/DailyChallenge.h"
#include "common/GameConfig.h"
#include "session/ItemController.h"
#include "session/Save.h"

namespace {

using platform::Storage;

// The route expects a fresh store, which opens on Help, so it leaves that scene before it goes
// through the menu. The scene checks along the way show where a tap did not lead on.
const std::string kToDaily =
    "wait 0.5\n"
    "expect_scene Help\n"
    "tap BackButton\n"
    "wait 2\n"
    "expect_scene Main\n"
    "tap PlayButton\n"
    "wait 0.6\n"
    "tap DailyButton\n"
    "wait 2\n"
    "expect_scene GamePlay\n"
    "wait 3\n";

struct DailyRun {
    RunResult run;
    nlohmann::json dump;
};

// Runs the route, then the steps in `more`, then dumps to game.json, so the returned dump shows
// the state after those steps. `more` must end in a newline, since the dump command follows it
// directly. The exit code is left for the caller to check.
DailyRun playDaily(const ScratchDir& dir, uint32_t seed, const std::string& more = "") {
    DailyRun d;
    d.run = runScript(dir, "daily.txt", kToDaily + more + "dump " + dir.file("game.json") + "\nquit\n",
                      "--dt 0.05 --seed " + std::to_string(seed) + " --width 640 --height 360");
    d.dump = readJson(dir.file("game.json"));
    return d;
}

TEST(DailyChallengeGame, EveryPlayerGetsTheSameBoardAndTheRegularGameIsUntouched) {
    ScratchDir a, b;
    const DailyRun first = playDaily(a, 5);
    const DailyRun second = playDaily(b, 77);
    ASSERT_EQ(first.run.exitCode, 0) << lastBytes(first.run.output, 3000);
    ASSERT_EQ(second.run.exitCode, 0) << lastBytes(second.run.output, 3000);
    ASSERT_TRUE(first.dump.contains("daily")) << first.dump.dump();
    // Runs on either side of midnight have different dates and so may rightly have different
    // boards.
    if (first.dump["daily"] != second.dump["daily"]) GTEST_SKIP() << "the runs straddled midnight";

    const DailyChallenge::Day today = DailyChallenge::today();
    // Today is read after both runs, so the date may have moved on since; the level is compared
    // only when it has not.
    if (first.dump["daily"] == DailyChallenge::dateText(today))
        EXPECT_EQ(first.dump["level"], DailyChallenge::levelFor(today));
    EXPECT_EQ(first.dump["mode"], 0);
    EXPECT_GT(first.dump["tiles"].get<int>(), 0);
    EXPECT_EQ(first.dump["map"], second.dump["map"]) << "two seeds dealt different daily boards";
    // The play screen says that this is the daily challenge, not which level of a mode it plays.
    int dailyLines = 0;
    for (const auto& e : first.dump["ui"]) {
        const std::string name = e.value("name", "");
        EXPECT_NE(name, "LevelText") << e.dump();
        EXPECT_NE(name, "LevelLabel") << e.dump();
        if (name == "DailyText" && !e.value("text", "").empty()) ++dailyLines;
    }
    EXPECT_EQ(dailyLines, 1) << first.dump["ui"].dump();

    platform::Log::setEcho(false);
    // The run is over by now, so its store can be opened here from the scratch folder.
    Storage::openFile(a.file("data") + "/save.db");
    // The fallback of -1 tells a missing key apart from a stored amount.
    EXPECT_EQ(Storage::getInt(ItemController::keyOf(ItemController::energy), -1),
              GameConfig::num_item_energy_start);               // free
    EXPECT_EQ(Storage::getInt(Save::key_can_continue, 0), 0);   // nothing to continue
    EXPECT_EQ(Storage::getString(Save::key_map_data, ""), "");  // no saved board
    Storage::close();
}

TEST(DailyChallengeGame, AWonDayPaysItsCoinsOnceAndKeepsItsRecord) {
    ScratchDir dir;
    // The pair markers stand on the next takeable pair; enough of them clear the board.
    std::string win;
    // A round takes at most one pair, so 80 rounds can clear up to 160 tiles. Rounds left over
    // once the board is empty still run, so the result panel has to stay up through them.
    for (int i = 0; i < 80; ++i) win += "tap PairCell1\nwait_frames 1\ntap PairCell2\nwait 0.6\n";
    const std::string again =
        "tap ResultMenu\nwait 2\nexpect_scene Main\ntap PlayButton\nwait 0.6\ntap DailyButton\nwait 2\n"
        "expect_scene GamePlay\nwait 1\n";
    // The order matters: start.json is taken before the first pair, won.json on the first result
    // panel, and playDaily's own dump after the second win.
    const std::string more = "dump " + dir.file("start.json") + "\n" + win + "wait 1\ndump " +
                             dir.file("won.json") + "\n" + again + win + "wait 1\n";
    const DailyRun d = playDaily(dir, 9, more);
    ASSERT_EQ(d.run.exitCode, 0) << lastBytes(d.run.output, 3000);
    const nlohmann::json start = readJson(dir.file("start.json")), won = readJson(dir.file("won.json"));
    ASSERT_TRUE(won.contains("daily")) << lastBytes(d.run.output, 3000);
    EXPECT_EQ(won["tiles"], 0) << "the board was not cleared";
    EXPECT_EQ(won["mapState"], 4);  // the result panel
    const int stars = won["stars"];
    ASSERT_GE(stars, 1);
    // The 1 is the streak: a fresh store holds no earlier won day, and streakOn is checked for the
    // same value below.
    EXPECT_EQ(won["coins"].get<int>(), start["coins"].get<int>() + DailyChallenge::rewardCoins(stars, 1));
    EXPECT_EQ(won["energy"], start["energy"]);  // no level rewards
    // The same day won again pays nothing more.
    EXPECT_EQ(d.dump["tiles"], 0) << "the second board was not cleared";
    // Past midnight the second board belongs to a new day, which could pay its own coins.
    if (d.dump["daily"] != won["daily"]) GTEST_SKIP() << "the run straddled midnight";
    EXPECT_EQ(d.dump["coins"], won["coins"]);
    EXPECT_EQ(d.dump["energy"], start["energy"]);

    platform::Log::setEcho(false);
    Storage::openFile(dir.file("data") + "/save.db");
    // The text is copied out while the store is open, as it is searched after the close.
    const std::string records = Storage::getString(DailyChallenge::key_records, "");
    // Two wins on one date count as one day.
    EXPECT_EQ(DailyChallenge::streakOn(DailyChallenge::today()), 1);
    EXPECT_EQ(Storage::getInt(Save::key_can_continue, 0), 0);
    EXPECT_EQ(Save::getPlayerCoin(), won["coins"].get<int>());
    Storage::close();
    EXPECT_NE(records.find(won["daily"].get<std::string>()), std::string::npos) << records;
}

TEST(DailyChallengeGame, AWonDaysResultGoesToTheClipboardAsAShareLine) {
    ScratchDir dir;
    std::string win;
    for (int i = 0; i < 80; ++i) win += "tap PairCell1\nwait_frames 1\ntap PairCell2\nwait 0.6\n";
    // won.json is dumped before ShareButton is tapped, so it must lack the shared line that the
    // final dump holds.
    const std::string more = "dump " + dir.file("start.json") + "\n" + win + "wait 1\ndump " + dir.file("won.json") +
                             "\ntap ShareButton\nwait 0.3\n";
    const DailyRun d = playDaily(dir, 9, more);
    ASSERT_EQ(d.run.exitCode, 0) << lastBytes(d.run.output, 3000);
    const nlohmann::json start = readJson(dir.file("start.json")), won = readJson(dir.file("won.json"));
    ASSERT_EQ(won["tiles"], 0) << "the board was not cleared";
    EXPECT_FALSE(won.contains("shared"));
    bool shareShown = false;
    for (const auto& e : won["ui"]) shareShown = shareShown || e.value("name", "") == "ShareButton";
    EXPECT_TRUE(shareShown) << won["ui"].dump();

    ASSERT_TRUE(d.dump.contains("shared")) << lastBytes(d.run.output, 3000);
    const std::string line = d.dump["shared"];
    EXPECT_EQ(d.dump["clipboard"], line);
    // The captures are the date, the three stars and the pair count. A star takes several bytes in
    // UTF-8, so the choice is written as an alternation; a bracket set would match single bytes.
    const std::regex shape("Twinlink daily (\\d{4}-\\d{2}-\\d{2}) ((?:\u2605|\u2606){3}) \\d+:\\d{2} \u00b7 (\\d+) pairs \u00b7 streak 1");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, shape)) << line;
    EXPECT_EQ(m[1].str(), won["daily"].get<std::string>());
    std::string stars;
    // With 2 stars won this builds two filled stars and a hollow one.
    for (int k = 0; k < 3; ++k) stars += k < won["stars"].get<int>() ? "\u2605" : "\u2606";
    EXPECT_EQ(m[2].str(), stars);
    // start.json predates the first pair taken, so 128 tiles there would have to read as 64 pairs.
    EXPECT_EQ(std::stoi(m[3].str()), start["tiles"].get<int>() / 2);  // every pair of the board was taken

    // The toast says where the line went; nothing on screen needs a star the game's font lacks.
    bool toast = false;
    for (const auto& t : d.dump["texts"]) {
        const std::string text = t.value("text", "");
        toast = toast || text == "Result copied to the clipboard";
        EXPECT_EQ(text.find("\u2605"), std::string::npos) << text;
        EXPECT_EQ(text.find("\u2606"), std::string::npos) << text;
    }
    EXPECT_TRUE(toast) << d.dump["texts"].dump();
}

}  // namespace
