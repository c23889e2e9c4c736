// The language tables: every language has the same keys, every key the code names is in each
// table and every table key is named by the code; the numbered places of a text are the same in
// every language. Also: filling in a text, the fallbacks, and which language a start picks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Storage.h"
#include "common/CommonFunction.h"
#include "session/PlayStats.h"
#include "session/Save.h"
#include "common/StringUtils.h"
#include "common/Texts.h"
#include "store/ShopCatalogue.h"

namespace fs = std::filesystem;

namespace {

std::map<std::string, std::string> table(const std::string& code) {
    std::map<std::string, std::string> t;
    std::ifstream in(platform::Resources::fullPath("lang/" + code + ".json"));
    const auto root = nlohmann::json::parse(in, nullptr, false);
    if (!root.is_object()) return t;
    for (auto it = root.begin(); it != root.end(); ++it)
        t[it.key()] = it.value().is_string() ? it.value().get<std::string>() : std::string();
    return t;
}

// The source folder beside the resources folder.
fs::path sourceDir() {
    return fs::path(platform::Resources::root()).parent_path() / "src";
}

// Every text key the code names: the first argument of Texts::get / Texts::format when it is a
// literal, and any other literal shaped like a key of the tables' groups ("shop.pack_hints" in the
// catalogue, "tip.3" among the tips, "ad.promo1_title" among the advertisement cards).
std::map<std::string, std::string> keysInCode(const std::set<std::string>& groups) {
    std::map<std::string, std::string> found;  // key -> file that names it
    const std::regex call(R"re(Texts::(?:get|format)\(\s*"([^"]+)")re");
    const std::regex literal(R"re("([a-z0-9]+)\.([a-z0-9_]+)")re");
    for (const auto& entry : fs::recursive_directory_iterator(sourceDir())) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream in(entry.path());
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string text = ss.str();
        const std::string file = entry.path().filename().string();
        // A literal ending in "." starts a key built at run time ("lang." + code), checked apart.
        for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it)
            if ((*it)[1].str().back() != '.') found.emplace((*it)[1].str(), file);
        // File names ("settings.json") are not keys.
        static const std::set<std::string> fileTypes = {"json", "txt", "db", "png", "wav", "ogg", "ttf"};
        for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it)
            if (groups.count((*it)[1].str()) && !fileTypes.count((*it)[2].str()))
                found.emplace((*it)[1].str() + "." + (*it)[2].str(), file);
    }
    return found;
}

std::set<std::string> placesOf(const std::string& text) {
    std::set<std::string> places;
    const std::regex place(R"(\{[0-9]+\})");
    for (std::sregex_iterator it(text.begin(), text.end(), place), end; it != end; ++it)
        places.insert(it->str());
    return places;
}

TEST(Texts, EveryLanguageHasTheSameKeysWithTheSamePlaces) {
    const auto english = table("en");
    ASSERT_GT(english.size(), 100u);
    for (const std::string& code : Texts::languages()) {
        const auto other = table(code);
        ASSERT_FALSE(other.empty()) << "no table for " << code;
        for (const auto& [key, text] : english) {
            auto it = other.find(key);
            if (it == other.end()) {
                ADD_FAILURE() << code << ".json lacks the key " << key;
                continue;
            }
            EXPECT_FALSE(it->second.empty()) << code << ": " << key << " is empty";
            EXPECT_EQ(placesOf(it->second), placesOf(text)) << code << ": " << key;
        }
        for (const auto& [key, text] : other)
            EXPECT_TRUE(english.count(key)) << code << ".json has the key " << key << " that en.json lacks";
    }
}

TEST(Texts, EveryKeyTheCodeNamesIsInEveryTableAndEveryTableKeyIsNamed) {
    const auto english = table("en");
    std::set<std::string> groups;
    for (const auto& [key, text] : english) groups.insert(key.substr(0, key.find('.')));
    const auto named = keysInCode(groups);
    ASSERT_GT(named.size(), 100u);
    for (const std::string& code : Texts::languages()) {
        const auto t = table(code);
        for (const auto& [key, file] : named)
            EXPECT_TRUE(t.count(key))
                << file << " names the key " << key << ", missing in " << code << ".json";
    }
    // The language names are asked for as "lang." + code.
    std::set<std::string> used;
    for (const auto& [key, file] : named) used.insert(key);
    for (const std::string& code : Texts::languages()) used.insert("lang." + code);
    for (const auto& [key, text] : english) EXPECT_TRUE(used.count(key)) << "no code names the key " << key;
    // The shop's records name their texts by key.
    for (const auto* list :
         {&ShopCatalogue::items(), &ShopCatalogue::pictureSets(), &ShopCatalogue::removeAds()})
        for (const auto& r : *list) EXPECT_TRUE(english.count(r.description)) << r.description;
    for (const auto& tip : StringUtils::message_text_hint) EXPECT_TRUE(english.count(tip)) << tip;
}

TEST(Texts, FillsNumberedPlacesAndFallsBack) {
    platform::Log::setEcho(false);
    ASSERT_TRUE(Texts::setLanguage("en"));
    EXPECT_EQ(Texts::format("play.level", {7}), "Level: 7");
    EXPECT_EQ(Texts::format("card.row", {"20,000", 20}), "20,000 VND = 20 coins");
    EXPECT_EQ(CommonFunction::getTimeFromSecond(900), "15m 0sec");
    EXPECT_EQ(PlayStats::durationText(3700), "1 h 01 min");
    EXPECT_EQ(Texts::fill("{1} and {0}, {0}; {2} {x} {", {"a", "b"}), "b and a, a;  {x} {");
    ASSERT_TRUE(Texts::setLanguage("vi"));
    EXPECT_EQ(Texts::language(), "vi");
    EXPECT_EQ(Texts::get("menu.play"), "Chơi");
    EXPECT_EQ(Texts::format("play.level", {7}), "Màn: 7");
    EXPECT_EQ(Texts::get("no.such_key"), "no.such_key");  // the key itself, and a log line
    // The texts built from numbers follow the language too.
    EXPECT_EQ(CommonFunction::getTimeFromSecond(900), "15 phút 0 giây");
    EXPECT_EQ(PlayStats::durationText(3700), "1 giờ 01 phút");
    EXPECT_FALSE(Texts::setLanguage("fr"));
    EXPECT_EQ(Texts::language(), "vi");
    ASSERT_TRUE(Texts::setLanguage("en"));
}

TEST(Texts, TheStoredChoiceWinsThenTheSystemsFirstKnownLanguage) {
    struct Case {
        std::string stored;
        std::vector<std::string> preferred;
        std::string chosen;
    };
    const Case cases[] = {
        {"", {"vi", "en"}, "vi"}, {"", {"fr", "vi"}, "vi"}, {"", {"en", "vi"}, "en"}, {"", {"fr"}, "en"},
        {"", {}, "en"},           {"en", {"vi"}, "en"},     {"vi", {"en"}, "vi"},     {"xx", {"vi"}, "vi"},
    };
    for (const Case& c : cases) EXPECT_EQ(Texts::choose(c.stored, c.preferred), c.chosen) << c.stored;

    platform::Storage::useMemoryStore();
    EXPECT_EQ(Save::getLanguage(), "");
    EXPECT_TRUE(Texts::choose(std::string("vi")));
    EXPECT_EQ(Save::getLanguage(), "vi");
    EXPECT_EQ(Texts::language(), "vi");
    EXPECT_FALSE(Texts::choose(std::string("de")));
    EXPECT_EQ(Save::getLanguage(), "vi");
    ASSERT_TRUE(Texts::setLanguage("en"));
}

}  // namespace
