// Both languages in the whole game: at 1280 x 720 and 390 x 844, in English and in Vietnamese,
// the menu and its panels, the shop's pages, the level list, the play screen and its panels, the
// tutorial and the demo are walked through, and no text the game draws leaves the panel it sits
// on. And the first start follows the system's preferred language; a choice made in the settings
// is stored and wins over the system's language afterwards.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "HeadlessRun.h"
#include "platform/Log.h"
#include "platform/Storage.h"
#include "session/Save.h"

namespace {

using nlohmann::json;
using platform::Storage;

struct Screen {
    const char* language;
    int width, height;
};

std::string nameOf(const Screen& s) {
    return std::string(s.language) + "_" + std::to_string(s.width) + "x" + std::to_string(s.height);
}

// Sets an environment variable for the runs of one test and puts the old value back after.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (had_)
            ::setenv(name_.c_str(), old_.c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }

  private:
    std::string name_, old_;
    bool had_ = false;
};

std::string pairs(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "tap PairCell1\nwait_frames 1\ntap PairCell2\nwait 0.6\n";
    return s;
}

class LanguageLayout : public ::testing::TestWithParam<Screen> {
  protected:
    void SetUp() override {
        platform::Log::setEcho(false);
        std::filesystem::create_directories(dir.file("data"));
        Storage::openFile(dir.file("data") + "/save.db");
        Save::setTutorial(1);
        Save::setLanguage(GetParam().language);
        Save::setPlayerCoin(12);
        Storage::persist();
        Storage::close();
    }

    // Runs the script, in which "DUMP name" writes a state dump, and checks every dump.
    void walk(const std::string& script, const std::string& options, const std::vector<std::string>& mustShow,
              const std::vector<std::string>& neverShown = {}) {
        std::string text, names;
        std::vector<std::string> dumps;
        size_t start = 0;
        while (start < script.size()) {
            size_t end = script.find('\n', start);
            if (end == std::string::npos) end = script.size();
            const std::string line = script.substr(start, end - start);
            if (line.rfind("DUMP ", 0) == 0) {
                dumps.push_back(line.substr(5));
                text += "dump " + dir.file(dumps.back() + ".json") + "\n";
            } else {
                text += line + "\n";
            }
            start = end + 1;
        }
        const Screen& s = GetParam();
        const RunResult r = runScript(
            dir, "walk.txt", text + "quit\n",
            options + " --width " + std::to_string(s.width) + " --height " + std::to_string(s.height));
        ASSERT_EQ(r.exitCode, 0) << lastBytes(r.output, 3000);
        std::vector<std::string> shown;
        for (const std::string& d : dumps) {
            const json j = readJson(dir.file(d + ".json"));
            ASSERT_TRUE(j.is_object() && j.contains("texts")) << d;
            EXPECT_FALSE(j["texts"].empty()) << d;
            for (const json& t : j["texts"]) {
                shown.push_back(t["text"]);
                const auto& b = t["box"];
                const auto& p = t["panel_box"];
                const float x = b[0], y = b[1], w = b[2], h = b[3];
                const float px = p[0], py = p[1], pw = p[2], ph = p[3];
                // A rendered line is taller than its letters (room for accents and descenders):
                // a little of that room may hang over the panel's edge, nothing of the width.
                const float side = 1.0f, room = std::max(2.0f, 0.15f * h);
                const bool inside =
                    x >= px - side && x + w <= px + pw + side && y >= py - room && y + h <= py + ph + room;
                EXPECT_TRUE(inside) << nameOf(s) << " " << d << ": \"" << t["text"].get<std::string>()
                                    << "\" (" << t["object"].get<std::string>() << ") at " << b.dump()
                                    << " leaves its panel " << t["panel"].get<std::string>() << " "
                                    << p.dump();
            }
        }
        // The texts are the language's own: each of these was drawn somewhere.
        for (const std::string& must : mustShow)
            EXPECT_NE(std::find(shown.begin(), shown.end(), must), shown.end()) << nameOf(s) << ": " << must;
        // ... and no text of the other language is drawn anywhere.
        for (const std::string& never : neverShown)
            EXPECT_EQ(std::find(shown.begin(), shown.end(), never), shown.end()) << nameOf(s) << ": " << never;
    }

    bool vietnamese() const { return std::string(GetParam().language) == "vi"; }
    ScratchDir dir;
};

TEST_P(LanguageLayout, MenuPanelsShopAndLevelList) {
    walk(
        "wait 0.5\nDUMP menu\n"
        "tap PlayButton\nwait 0.6\nDUMP mode\ntap ModeCloseX\nwait 0.5\n"
        "tap StatsButton\nwait 0.6\nDUMP stats\ntap StatsCloseX\nwait 0.5\n"
        "tap MenuSettingsButton\nwait 0.6\nDUMP settings\n"
        "tap ResetProgressButton\nwait 0.3\nDUMP reset\ntap ResetCancelButton\nwait 0.2\n"
        "tap SettingsCloseX\nwait 0.5\n"
        "tap ShopButton\nwait 0.8\nDUMP shop_items\n"
        "tap TabPictures\nwait 0.3\nDUMP shop_pictures\n"
        "tap PreviewButton\nwait 0.5\nDUMP shop_preview\ntap PreviewCloseButton\nwait 0.3\n"
        "tap TabCoins\nwait 0.3\nDUMP shop_coins\n"
        "tap TabNoAds\nwait 0.3\nDUMP shop_noads\n"
        "tap StoreCloseButton\nwait 0.6\n"
        "wait 31\nDUMP demo\ntap_xy 5 5\nwait 0.5\n"
        "tap PlayButton\nwait 0.6\ntap NormalButton\nwait 2\nDUMP levels\n"
        "tap Level1\nwait 0.6\nDUMP level_popup\n",
        "--dt 0.1 --seed 3",
        vietnamese() ? std::vector<std::string>{"Chơi", "Chọn chế độ", "Thống kê", "Cài đặt", "Cửa hàng",
                                                "Nạp thẻ điện thoại", "Chế độ thường"}
                     : std::vector<std::string>{"Play", "Choose a mode", "Statistics", "Settings", "Shop",
                                                "Phone card top-up", "Normal mode"},
        vietnamese() ? std::vector<std::string>{"Play"} : std::vector<std::string>{});
}

TEST_P(LanguageLayout, PlayScreenPauseSettingsBarAndWin) {
    walk(
        "wait 1\nDUMP hud\n"
        "tap PauseButton\nwait 0.5\nDUMP pause\ntap ResumeButton\nwait 0.5\n"
        "tap SettingsButton\nwait 0.6\nDUMP bar\ntap SettingsButton\nwait 0.6\n" +
            pairs(70) + "wait 2\nDUMP result\n",
        "--dt 0.1 --seed 5 --scene GamePlay --mode normal --level 1",
        vietnamese() ? std::vector<std::string>{"Tạm dừng", "Qua màn!"}
                     : std::vector<std::string>{"Paused", "Level complete!"});
}

TEST_P(LanguageLayout, TimeUpRecoverOfferAndGameOver) {
    walk("wait 222\nDUMP recover\ntap GiveUpButton\nwait 1.5\nDUMP fail\n",
         "--dt 0.1 --seed 7 --scene GamePlay --mode hard2 --level 37",
         vietnamese() ? std::vector<std::string>{"Chơi tiếp nhé?", "Thua rồi"}
                      : std::vector<std::string>{"Keep playing?", "Game over"});
}

// The guided tutorial step by step (its board is the same every time), each caption checked.
TEST_P(LanguageLayout, TutorialCaptions) {
    walk(
        "wait 0.5\nDUMP pick\ntap_cell 8 6\nwait 0.3\nDUMP twin\ntap_cell 8 12\nwait 1\nDUMP edge\n"
        "tap_cell 1 2\nwait 0.3\nDUMP other_end\ntap_cell 1 15\nwait 1\ntap_cell 1 3\ntap_cell 1 14\nwait 1\n"
        "tap_cell 1 5\ntap_cell 1 12\nwait 1\nDUMP hint\ntap TutorialFinger\nwait 0.3\nDUMP hint_pair\n"
        "tap PairCell1\ntap PairCell2\nwait 1\nDUMP shuffle\ntap TutorialFinger\nwait 0.3\nDUMP done\n",
        "--dt 0.05 --seed 2 --scene Help",
        vietnamese()
            ? std::vector<std::string>{"Giờ chạm vào ô giống nó. Hai ô được nối khi có đường nối gồm tối "
                                       "đa ba đoạn thẳng.",
                                       "Bạn đã sẵn sàng! Chạm nút quay lại để về menu."}
            : std::vector<std::string>{"Now tap its twin. Two tiles join when a line with at most three "
                                       "straight parts links them.",
                                       "You are ready to play! Tap back to go to the menu."});
}

INSTANTIATE_TEST_SUITE_P(BothLanguagesBothShapes, LanguageLayout,
                         ::testing::Values(Screen{"en", 1280, 720}, Screen{"vi", 1280, 720},
                                           Screen{"en", 390, 844}, Screen{"vi", 390, 844}),
                         [](const ::testing::TestParamInfo<Screen>& info) { return nameOf(info.param); });

// The text of the menu's Play button in a state dump; empty when it is not drawn.
std::string playCaption(const json& dump) {
    if (!dump.contains("texts")) return "";
    for (const json& t : dump["texts"])
        if (t["object"] == "Canvas/MainMenu/PlayButton/Text") return t["text"];
    return "";
}

// A store in which only the tutorial was seen (so a start shows the menu first).
void tutorialSeen(const ScratchDir& dir) {
    std::filesystem::create_directories(dir.file("data"));
    Storage::openFile(dir.file("data") + "/save.db");
    Save::setTutorial(1);
    Storage::close();
}

TEST(LanguageChoice, FirstStartFollowsTheSystemThenTheStoredChoiceWins) {
    platform::Log::setEcho(false);
    ScratchDir dir;
    const ScopedEnv locale("SDL_PREFERRED_LOCALES", "vi_VN,en_US");
    const std::string options = "--dt 0.1 --seed 1 --scene Main";
    // First start: no language stored (the tutorial was seen, so the menu comes first), and the
    // system prefers Vietnamese.
    tutorialSeen(dir);
    RunResult r = runScript(dir, "first.txt",
                            "wait 0.5\ndump " + dir.file("first.json") +
                                "\ntap MenuSettingsButton\nwait 0.6\ntap LanguageEnglish\nwait 1\n"
                                "expect_scene Main\ndump " +
                                dir.file("chosen.json") + "\nquit\n",
                            options);
    ASSERT_EQ(r.exitCode, 0) << lastBytes(r.output, 3000);
    EXPECT_EQ(playCaption(readJson(dir.file("first.json"))), "Chơi");
    EXPECT_EQ(playCaption(readJson(dir.file("chosen.json"))), "Play");  // the menu was built again
    // The player is still in the settings, now in English.
    bool settingsShown = false;
    const json chosen = readJson(dir.file("chosen.json"));
    for (const json& e : chosen["ui"])
        settingsShown = settingsShown || (e["name"] == "SettingsPopup" && e["alpha"].get<float>() > 0.5f);
    EXPECT_TRUE(settingsShown) << "choosing a language closed the settings";
    // The next start: the system still prefers Vietnamese; the stored choice wins.
    r = runScript(dir, "second.txt", "wait 0.5\ndump " + dir.file("second.json") + "\nquit\n", options);
    ASSERT_EQ(r.exitCode, 0) << lastBytes(r.output, 3000);
    EXPECT_EQ(playCaption(readJson(dir.file("second.json"))), "Play");
    Storage::openFile(dir.file("data") + "/save.db");
    EXPECT_EQ(Save::getLanguage(), "en");
    Storage::close();
}

TEST(LanguageChoice, WithoutAKnownSystemLanguageTheGameStartsInEnglish) {
    platform::Log::setEcho(false);
    ScratchDir dir;
    const ScopedEnv locale("SDL_PREFERRED_LOCALES", "fr_FR,de");
    tutorialSeen(dir);
    const RunResult r = runScript(dir, "first.txt", "wait 0.5\ndump " + dir.file("first.json") + "\nquit\n",
                                  "--dt 0.1 --seed 1 --scene Main");
    ASSERT_EQ(r.exitCode, 0) << lastBytes(r.output, 3000);
    EXPECT_EQ(playCaption(readJson(dir.file("first.json"))), "Play");
}

}  // namespace
