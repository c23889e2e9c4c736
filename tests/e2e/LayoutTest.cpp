// Every screen and popup at every screen shape a phone, tablet or desktop window has: scripts walk
// the tutorial, the menu, the shop (each tab, the purchase confirmation, the card form), the mode
// choice, the level list and its popup, the play screen with its pause and settings panels, a
// won game, a lost game with its recovery offer, the message box and the advertisement card; each
// stop is dumped (the interface elements with their rectangles) and checked: no touch target off
// the screen, no two touch targets' press areas overlapping, on a phone-sized screen no press
// area under a fingertip's 44 pixels either way and no text under 11 pixels, no text outside the
// panel it sits on. The screenshots stay in layout-shots/WIDTHxHEIGHT beside the game binary for
// review.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "HeadlessRun.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct ScreenSize {
    int w, h;
};

std::string sizeName(const ScreenSize& s) {
    return std::to_string(s.w) + "x" + std::to_string(s.h);
}

void PrintTo(const ScreenSize& s, std::ostream* os) {
    *os << sizeName(s);
}

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    static Box of(const json& a) { return {a[0].get<float>(), a[1].get<float>(), a[2].get<float>(), a[3].get<float>()}; }
    float right() const { return x + w; }
    float top() const { return y + h; }
    Box intersect(const Box& o) const {
        const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        const float x1 = std::min(right(), o.right()), y1 = std::min(top(), o.top());
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    // Inside `o`, allowing `tx` and `ty` pixels over its edges.
    bool inside(const Box& o, float tx, float ty) const {
        return x >= o.x - tx && right() <= o.right() + tx && y >= o.y - ty && top() <= o.top() + ty;
    }
};

std::string describe(const json& e) {
    std::ostringstream s;
    s << e["path"].get<std::string>() << " " << e["rect"].dump();
    if (e.contains("text")) s << " \"" << e["text"].get<std::string>() << "\" " << e["textBox"].dump();
    return s.str();
}

bool isAncestorPath(const std::string& a, const std::string& b) {
    return b.size() > a.size() && b.compare(0, a.size(), a) == 0 && b[a.size()] == '/';
}

// The faults of one stop, one line each.
std::vector<std::string> layoutFaults(const json& dump, float minTarget, float minText) {
    std::vector<std::string> faults;
    const Box screen{0, 0, dump["screen"][0].get<float>(), dump["screen"][1].get<float>()};
    const json& ui = dump["ui"];
    struct Target {
        std::string path;
        Box box;
    };
    std::vector<Target> targets;
    std::map<std::string, Box> rects;
    for (const json& e : ui) rects[e["path"].get<std::string>()] = Box::of(e["rect"]);
    // A panel slid off the screen whole (a bar that hides by moving away) takes its buttons with it.
    auto slidAway = [&](const json& e) {
        const std::string path = e["path"].get<std::string>();
        const size_t cut = path.rfind('/');
        if (cut == std::string::npos) return false;
        auto it = rects.find(path.substr(0, cut));
        if (it == rects.end()) return false;
        const Box on = it->second.intersect(screen);
        return on.w < 1 || on.h < 1;
    };
    for (const json& e : ui) {
        if (e["alpha"].get<float>() <= 0.01f) continue;
        Box box = Box::of(e["rect"]);
        const bool clipped = e.contains("clip");
        if (clipped) box = box.intersect(Box::of(e["clip"]));
        // Scrolled out of its list: not on show.
        if (clipped && (box.w < 1 || box.h < 1)) continue;
        if (slidAway(e)) continue;
        const bool touch = e.value("button", false) || e.value("input", false) || e.value("scroll", false);
        if (touch && e.value("reachable", false)) {
            // Whole on screen; a list's content only where its view shows it.
            if (!box.inside(screen, 1, 1)) faults.push_back("off the screen: " + describe(e));
            // Where it takes presses (a small button's area grows past its picture), on the screen.
            const Box hit = (e.contains("hit") ? Box::of(e["hit"]) : box).intersect(screen);
            const bool wholeInList = !clipped || Box::of(e["rect"]).inside(Box::of(e["clip"]), 0.5f, 0.5f);
            if (wholeInList && (hit.w < minTarget - 0.5f || hit.h < minTarget - 0.5f))
                faults.push_back("smaller than a finger: " + describe(e) + " takes presses in " +
                                 e.value("hit", json::array()).dump());
            if (!e.value("scroll", false)) targets.push_back({e["path"].get<std::string>(), hit});
        }
        if (e.value("missingGlyphs", 0) > 0) faults.push_back("letters the font does not have: " + describe(e));
        if (e.contains("textBox") && !clipped) {
            const Box text = Box::of(e["textBox"]);
            const float px = e["fontPixels"].get<float>();
            // The line box of a font is taller than its letters: a quarter of the size each way. A
            // panel's frame is no place for letters: a text stays in the area inside it.
            const json* on = e.contains("panel") ? &ui[e["panel"].get<size_t>()] : nullptr;
            const Box panel = !on ? screen : on->contains("inner") ? Box::of((*on)["inner"]) : Box::of((*on)["rect"]);
            // Under the letters' line only the marks below it (a descender, the dot of "ọ") go
            // lower than its baseline, so a frame may come no nearer than the line's lower edge.
            const bool onFrame = on && on->contains("inner") && text.y < panel.y - 1;
            if (!text.inside(panel, 2, px * 0.25f + 1) || onFrame)
                faults.push_back("text out of its panel " +
                                 (e.contains("panel") ? ui[e["panel"].get<size_t>()]["path"].get<std::string>()
                                                      : std::string("(screen)")) +
                                 ": " + describe(e));
            if (!text.inside(screen, 1, px * 0.25f + 1)) faults.push_back("text off the screen: " + describe(e));
            if (px < minText - 0.01f && text.w >= 1)
                faults.push_back("text under " + std::to_string(static_cast<int>(minText)) + " pixels: " + describe(e));
        }
    }
    // The tutorial's caption stays in the band the board leaves for the top bar (48 of the 320
    // world units down the screen), clear of a line over the board's top row.
    for (const json& e : ui)
        if (e["name"] == "TutorialPlate" && Box::of(e["rect"]).y < screen.h * (1 - 48.0f / 320.0f) - 1)
            faults.push_back("the caption reaches down over the board: " + describe(e));
    // A button drawn after a text on the same panel hides what it covers of the text's letters.
    for (size_t b = 0; b < ui.size(); ++b) {
        const json& button = ui[b];
        if (!button.value("button", false) || !button.value("reachable", false) ||
            button["alpha"].get<float>() <= 0.01f || button.contains("clip") || slidAway(button))
            continue;
        const Box cover = Box::of(button["rect"]);
        for (size_t t = 0; t < b; ++t) {
            const json& e = ui[t];
            if (!e.contains("textBox") || e.contains("clip") || e["alpha"].get<float>() <= 0.01f) continue;
            if (e.value("panel", json()) != button.value("panel", json())) continue;
            if (isAncestorPath(e["path"], button["path"]) || isAncestorPath(button["path"], e["path"])) continue;
            const Box line = Box::of(e["textBox"]);
            const float px = e["fontPixels"].get<float>();
            const Box letters{line.x + 2, line.y + px * 0.25f, line.w - 4, line.h - px * 0.5f};
            const Box o = letters.intersect(cover);
            if (o.w > 2 && o.h > 2) faults.push_back("a button covers a text: " + describe(button) + " over " + describe(e));
        }
    }
    for (size_t i = 0; i < targets.size(); ++i)
        for (size_t j = i + 1; j < targets.size(); ++j) {
            const Target &a = targets[i], &b = targets[j];
            if (isAncestorPath(a.path, b.path) || isAncestorPath(b.path, a.path)) continue;
            const Box o = a.box.intersect(b.box);
            if (o.w > 2 && o.h > 2) faults.push_back("touch targets overlap: " + a.path + " and " + b.path);
        }
    return faults;
}

// The texts under `prefix` drawn smaller than the smallest text under `reference` (after the scale
// of the panels around them), one line each.
std::vector<std::string> textsSmallerThan(const json& dump, const std::string& prefix, const std::string& reference) {
    float smallest = 1e9f;
    for (const json& e : dump["ui"])
        if (e.contains("drawnPixels") && e["path"].get<std::string>().rfind(reference, 0) == 0 &&
            e["alpha"].get<float>() > 0.01f)
            smallest = std::min(smallest, e["drawnPixels"].get<float>());
    std::vector<std::string> small;
    for (const json& e : dump["ui"])
        if (e.contains("drawnPixels") && e["path"].get<std::string>().rfind(prefix, 0) == 0 &&
            e["drawnPixels"].get<float>() < smallest - 0.5f)
            small.push_back(std::to_string(e["drawnPixels"].get<float>()) + " px, under the " +
                            std::to_string(smallest) + " px of " + reference + ": " + describe(e));
    return small;
}

// Touch targets on a phone-sized screen (CSS pixels on the web) are at least 44 pixels each way,
// the size a fingertip hits without missing.
float minTouchTarget(const ScreenSize& s) {
    return std::min(s.w, s.h) <= 480 ? 44.0f : 0.0f;
}

// And no text there is smaller than 11 pixels, what a player reads at arm's length.
float minTextSize(const ScreenSize& s) {
    return std::min(s.w, s.h) <= 480 ? 11.0f : 0.0f;
}

class Layout : public ::testing::TestWithParam<ScreenSize> {
  protected:
    void SetUp() override {
        shots = fs::path(TWINLINK_BINARY).parent_path() / "layout-shots" / sizeName(GetParam());
        std::error_code ec;
        fs::create_directories(shots, ec);
    }

    // The script line that dumps and shoots one stop; `shows` names an object the stop must show
    // (the panel the stop is for).
    std::string stop(const std::string& name, const std::string& shows = "") {
        stops.push_back(name);
        if (!shows.empty()) mustShow[name] = shows;
        return "dump " + dir.file(name + ".json") + "\nscreenshot " + (shots / (name + ".png")).string() + "\n";
    }

    // Runs a script and checks every stop it dumped.
    void walk(const std::string& script, const std::string& options,
              const std::vector<std::pair<std::string, std::string>>& env = {}) {
        const ScreenSize s = GetParam();
        // The stops named while the script was written; the next script names its own.
        const std::vector<std::string> checked = std::move(stops);
        stops.clear();
        const std::string name = "walk" + std::to_string(++runs) + ".txt";
        ScratchDir::write(dir.file(name), script);
        for (const auto& [k, v] : env) ::setenv(k.c_str(), v.c_str(), 1);
        const RunResult r = runGame("--headless " + options + " --width " + std::to_string(s.w) +
                                    " --height " + std::to_string(s.h) + " --data-dir '" + dir.file("data") +
                                    "' --script '" + dir.file(name) + "'");
        for (const auto& [k, v] : env) ::unsetenv(k.c_str());
        ASSERT_EQ(r.exitCode, 0) << lastBytes(r.output, 3000);
        ASSERT_FALSE(checked.empty());
        for (const std::string& st : checked) {
            const json dump = readJson(dir.file(st + ".json"));
            ASSERT_TRUE(dump.is_object() && dump.contains("ui")) << st;
            EXPECT_GT(dump["ui"].size(), 3u) << st;
            if (auto it = mustShow.find(st); it != mustShow.end()) {
                bool shown = false;
                for (const json& e : dump["ui"])
                    shown = shown || (e["name"] == it->second && e["alpha"].get<float>() > 0.5f);
                EXPECT_TRUE(shown) << sizeName(s) << " " << st << " does not show " << it->second;
            }
            const std::vector<std::string> faults = layoutFaults(dump, minTouchTarget(s), minTextSize(s));
            std::string all;
            for (const std::string& f : faults) all += "\n  " + f;
            EXPECT_TRUE(faults.empty()) << sizeName(s) << " " << st << ":" << all;
        }
    }

    ScratchDir dir;
    fs::path shots;
    std::vector<std::string> stops;
    std::map<std::string, std::string> mustShow;
    int runs = 0;
};

TEST_P(Layout, TheMenusTheShopTheTutorialAndThePlayScreenFit) {
    const std::string script = "wait 0.5\n" + stop("tutorial_1_pick", "TutorialPlate") +
                               "tap_cell 8 6\nwait 0.3\n" + stop("tutorial_1_picked") +
                               "tap_cell 8 12\nwait 1\n" + stop("tutorial_2") +
                               "tap_cell 1 2\ntap_cell 1 15\nwait 1\n"
                               "tap_cell 1 3\ntap_cell 1 14\nwait 1\n"
                               "tap_cell 1 5\ntap_cell 1 12\nwait 1\n" +
                               stop("tutorial_3_hint") + "tap TutorialFinger\nwait 0.3\n" +
                               stop("tutorial_3_hinted") + "tap PairCell1\ntap PairCell2\nwait 1\n" +
                               stop("tutorial_4_shuffle") + "tap TutorialFinger\nwait 0.3\n" +
                               stop("tutorial_5_back") +
                               "tap TutorialFinger\nwait 2\nexpect_scene Main\n" + stop("menu", "PlayButton") +
                               "tap ShopButton\nwait 0.6\n" + stop("shop_items", "PageItems") +
                               "tap TabPictures\nwait 0.4\n" + stop("shop_pictures", "PagePictures") +
                               "tap TabCoins\nwait 0.4\n" + stop("shop_coins_card_form", "CardForm") +
                               "tap BuyCoins1\nwait 0.6\n" + stop("shop_purchase", "PurchasePanel") +
                               "tap PurchaseCancelButton\nwait 0.6\n"
                               "tap TabNoAds\nwait 0.4\n" + stop("shop_no_ads", "PageNoAds") +
                               "tap StoreCloseButton\nwait 0.6\n"
                               "tap PlayButton\nwait 0.6\n" + stop("mode_choice", "ChooseModePopup") +
                               "tap NormalButton\nwait 1.5\nexpect_scene LevelSence\n" + stop("level_list", "Level1") +
                               "tap Level1\nwait 0.6\n" + stop("level_popup", "LevelRank") +
                               "tap PlayLevelButton\nwait 2\nexpect_scene GamePlay\n" + stop("play", "PauseButton") +
                               "tap PauseButton\nwait 0.6\n" + stop("pause", "PauseBar") +
                               "tap ResumeButton\nwait 0.6\n"
                               "tap SettingsButton\nwait 0.6\n" + stop("settings", "SettingBar") +
                               "tap SettingsButton\nwait 0.6\n"
                               "tap PauseButton\nwait 0.6\ntap PauseLevels\nwait 2\nexpect_scene LevelSence\n" +
                               stop("level_list_from_pause", "Level1") +
                               // The game left by the pause panel is saved: the menu offers Continue.
                               "key back\nwait 2\nexpect_scene Main\n" + stop("menu_with_continue", "ContinueButton") +
                               "quit\n";
    walk(script, "--dt 0.033 --seed 5");
}

TEST_P(Layout, AWonGameFits) {
    // Each round asks for a hint (while hint items last) and takes the hinted pair, or the next
    // takeable pair once the items are spent.
    std::string script = "wait 0.5\n";
    for (int i = 0; i < 90; ++i) script += "tap HintButton\nwait 0.2\ntap PairCell1\ntap PairCell2\nwait 0.7\n";
    script += "wait 1.5\n" + stop("result", "ResultBar") +
              // The won level in the statistics (the menu sends a player who skipped the tutorial there first).
              "tap ResultMenu\nwait 2\ntap BackButton\nwait 2\nexpect_scene Main\ntap StatsButton\nwait 0.6\n" +
              stop("statistics", "StatsPopup") + "quit\n";
    walk(script, "--scene GamePlay --mode 0 --level 1 --dt 0.1 --seed 11");
    // The statistics are laid out for the screen, never only shrunk: no letters smaller than the menu's.
    const json stats = readJson(dir.file("statistics.json"));
    ASSERT_TRUE(stats.contains("ui"));
    std::string all;
    for (const std::string& f : textsSmallerThan(stats, "Canvas/StatsPopupBackdrop/", "Canvas/MainMenu/")) all += "\n  " + f;
    EXPECT_TRUE(all.empty()) << sizeName(GetParam()) << " statistics:" << all;
    // A won level's stars are pictures.
    int starPictures = 0;
    for (const json& e : stats["ui"])
        starPictures += e["name"].get<std::string>().rfind("Star", 0) == 0 &&
                        e["path"].get<std::string>().find("StatsLevelContent/Line0/") != std::string::npos;
    EXPECT_EQ(starPictures, 3) << sizeName(GetParam());
}

TEST_P(Layout, ALostGameWithItsRecoveryOfferFits) {
    const std::string script = "wait 1\ntap PairCell1\ntap PairCell2\nwait 212\n" + stop("recover_offer", "RecoverButton") +
                               // Without the coins it costs, recovering opens the shop on its coins.
                               "tap RecoverButton\nwait 1\n" + stop("recover_shop", "PageCoins") +
                               "tap StoreCloseButton\nwait 1\n" +
                               "tap GiveUpButton\nwait 1\n" + stop("fail", "FailBar") + "quit\n";
    walk(script, "--scene GamePlay --mode 2 --level 35 --dt 1 --seed 5");
}

TEST_P(Layout, TheMessageBoxFits) {
    // The game's pictures and levels with the first normal level broken: the play screen says in
    // its message box that the level cannot be started.
    // The source tree's resources: the build folder may be anywhere (cmake -B /elsewhere).
    const fs::path real = fs::path(TWINLINK_SOURCE_DIR) / "resources";
    ASSERT_TRUE(fs::is_directory(real / "Level" / "NormalMode")) << real;
    const fs::path shadow = dir.file("resources");
    fs::create_directories(shadow / "Level" / "NormalMode");
    for (const auto& e : fs::directory_iterator(real))
        if (e.path().filename() != "Level") fs::create_directory_symlink(e.path(), shadow / e.path().filename());
    for (const auto& e : fs::directory_iterator(real / "Level"))
        if (e.path().filename() != "NormalMode")
            fs::create_directory_symlink(e.path(), shadow / "Level" / e.path().filename());
    for (const auto& e : fs::directory_iterator(real / "Level" / "NormalMode"))
        if (e.path().filename() != "level1.json")
            fs::create_symlink(e.path(), shadow / "Level" / "NormalMode" / e.path().filename());
    ScratchDir::write((shadow / "Level" / "NormalMode" / "level1.json").string(), "{ \"time_dead\": ");
    walk("wait 0.5\n" + stop("message_box", "MessagePopup") + "quit\n",
         "--scene GamePlay --mode 0 --level 1 --dt 0.05", {{"TWINLINK_RESOURCES", shadow.string()}});
}

TEST_P(Layout, TheAdvertisementCardFits) {
    // The tutorial done once; the game's own card shows between levels (a lost level tried again),
    // never at start.
    walk("wait 0.5\ntap BackButton\nwait 1.5\n" + stop("menu_after_tutorial") + "quit\n", "--dt 0.05");
    walk("wait 1\ntap PairCell1\ntap PairCell2\nwait 212\ntap GiveUpButton\nwait 1\ntap RetryButton\nwait 1\n" +
             stop("ad_card", "AdCard") + "quit\n",
         "--scene GamePlay --mode 2 --level 35 --dt 1 --seed 5",
         {{"TWINLINK_ADS_NO_FILL", "false"}, {"TWINLINK_ADS_FIRST_LOAD_LATENCY", "0.2"}});
}

INSTANTIATE_TEST_SUITE_P(Sizes, Layout,
                         ::testing::Values(ScreenSize{1280, 720}, ScreenSize{1920, 1080}, ScreenSize{844, 390},
                                           ScreenSize{390, 844}, ScreenSize{360, 800}, ScreenSize{720, 1280},
                                           ScreenSize{768, 1024}, ScreenSize{1024, 768}),
                         [](const ::testing::TestParamInfo<ScreenSize>& i) { return sizeName(i.param); });

}  // namespace
