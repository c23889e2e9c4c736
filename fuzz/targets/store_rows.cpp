// A real save.db holding arbitrary rows (any key, any type code, any SQLite value) opened as the
// game opens its store, through every reader of the store facade, the session's resume, the item
// counters, the energy refill and the purchase service's redelivery of unconfirmed purchases, in
// two starts one after the other at the same moment. After each start the file passes
// PRAGMA integrity_check; a coin count stored as a whole number (integer or float) reads as that
// number; the refill never lowers the energy count; the first start grants at most one
// pack per distinct pending transaction id not granted before, and the second grants nothing.
//
// Input: one row per line, fields separated by tabs: key, type code, value class, value.
//   class i: integer (decimal), r: real (strtod: 1e30, nan, inf), t: text, b: blob, n: NULL.
//   Text and blob values take the escapes \n \t \\ and \xHH. A missing type code is 2 (text).
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "FuzzEngine.h"
#include "FuzzWorld.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Services.h"
#include "platform/SqliteStore.h"
#include "platform/Storage.h"
#include "session/Toast.h"
#include "common/Const.h"
#include "session/EnergyBar.h"
#include "common/GameConfig.h"
#include "session/GameStatic.h"
#include "session/ItemController.h"
#include "session/Save.h"
#include "store/LocalPurchaseService.h"
#include "store/Purchaser.h"

namespace {

struct Row {
    std::string key;
    int64_t type = 2;
    char kind = 't';
    std::string value;
};

std::vector<std::string> split(const std::string& text, char sep, size_t most) {
    std::vector<std::string> out;
    size_t start = 0;
    while (out.size() + 1 < most) {
        const size_t at = text.find(sep, start);
        if (at == std::string::npos) break;
        out.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    out.push_back(text.substr(start));
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const char e = s[++i];
        if (e == 'n')
            out += '\n';
        else if (e == 't')
            out += '\t';
        else if (e == 'x' && i + 2 < s.size() && hexDigit(s[i + 1]) >= 0 && hexDigit(s[i + 2]) >= 0) {
            out += static_cast<char>(hexDigit(s[i + 1]) * 16 + hexDigit(s[i + 2]));
            i += 2;
        } else
            out += e;
    }
    return out;
}

std::vector<Row> parseRows(const std::string& input) {
    std::vector<Row> rows;
    for (const std::string& line : split(input, '\n', std::numeric_limits<size_t>::max())) {
        if (line.empty()) continue;
        const std::vector<std::string> f = split(line, '\t', 4);
        Row r;
        r.key = unescape(f[0]);
        if (f.size() > 1) r.type = std::strtoll(f[1].c_str(), nullptr, 10);
        if (f.size() > 2 && !f[2].empty()) r.kind = f[2][0];
        if (f.size() > 3) r.value = f[3];
        rows.push_back(std::move(r));
    }
    return rows;
}

// Writes the rows into a fresh save.db with the game's table.
void writeDatabase(const std::string& path, const std::vector<Row>& rows) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) fuzz::fail("cannot create " + path);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT "
                 "NULL, value) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* put = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv (key, type, value) VALUES (?1, ?2, ?3)", -1, &put,
                       nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const Row& r : rows) {
        sqlite3_bind_text(put, 1, r.key.data(), static_cast<int>(r.key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(put, 2, r.type);
        switch (r.kind) {
            case 'i':
                sqlite3_bind_int64(put, 3, std::strtoll(r.value.c_str(), nullptr, 10));
                break;
            case 'r':
                sqlite3_bind_double(put, 3, std::strtod(r.value.c_str(), nullptr));
                break;
            case 'b': {
                const std::string bytes = unescape(r.value);
                sqlite3_bind_blob(put, 3, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            case 'n':
                sqlite3_bind_null(put, 3);
                break;
            default: {
                const std::string text = unescape(r.value);
                sqlite3_bind_text(put, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            }
        }
        sqlite3_step(put);
        sqlite3_reset(put);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(put);
    sqlite3_close(db);
}

// The number after a key family's prefix, when the key is one of the family.
bool familyNumber(const std::string& key, const std::string& prefix, int& out) {
    if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0) return false;
    const std::string digits = key.substr(prefix.size());
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::atoi(digits.c_str());
    return true;
}

volatile int64_t g_readSink = 0;

// Every reader of the store facade, the session's resume and the item counters. The values are
// only folded together, so that no call is left out by the compiler.
void readEverything(const std::vector<Row>& rows) {
    int64_t sink = 0;
    auto use = [&sink](std::initializer_list<int64_t> values) {
        for (int64_t v : values) sink ^= v;
    };
    auto size = [](const auto& v) { return static_cast<int64_t>(v.size()); };
    std::set<int> levels = {0, 1, 2, 29}, packs = {0, 100, 101}, ads = {0, 1};
    for (const Row& r : rows) {
        int n = 0;
        if (familyNumber(r.key, Save::key_best_score, n) ||
            familyNumber(r.key, Save::key_number_star_level, n) || familyNumber(r.key, Save::key_count, n))
            levels.insert(n);
        if (familyNumber(r.key, Save::key_pack_info, n)) packs.insert(n);
        if (familyNumber(r.key, Save::key_click_ads, n)) ads.insert(n);
        use({size(Save::getString(r.key)), size(Save::getStringFromCache(r.key))});
    }
    for (int level : levels)
        use({Save::GetBestScore(level, 0), Save::getNumberStarLevel(level), Save::getCountLevel(level)});
    for (int pack : packs) use({Save::hasPackInfo(pack)});
    for (int id : ads) use({Save::isClickAdsID(id)});
    use({Save::hasLevelLock(),
         Save::getLevelLock(2),
         Save::getHighScore(),
         Save::getHighScoreEvent(Save::getCurrentEventID()),
         Save::getNumberLevelPass(),
         Save::canShowRate(),
         Save::getRateStatus(),
         Save::getGameMode(),
         Save::getCurrentLevel(),
         Save::getCurrentScore(),
         size(Save::getMapData()),
         Save::canContinueMap(),
         Save::canContinue(),
         Save::getCountPlayAgain(),
         Save::getCurrentLevelEvent(),
         Save::getCurrentScoreEvent(),
         size(Save::getMapDataEvent()),
         Save::canContinueMapEvent(),
         Save::canContinueEvent(),
         Save::getCountPlayEventAgain(),
         Save::getPlayerCoin(),
         Save::getClientCoinVersion(),
         Save::getUsedPack(),
         Save::getTimeRemoveAdsRemain(),
         Save::canShowAds(),
         Save::getRemoveAdsPackId(),
         Save::getUserItemVersion(),
         Save::getShopVersion(),
         Save::getConfigVersion(),
         size(Save::getOneSignalPlayerID()),
         Save::getSound(),
         Save::getTutorialStatus(),
         Save::getTutorialStore(),
         Save::getTutorialChangeUI(),
         Save::getDownloadedLevel()});
    for (const std::string* key :
         {&Save::key_log_level_data, &Save::key_log_use_coin_data, &Save::key_log_buy_coin_data})
        use({size(Save::getLog(*key))});
    for (int32_t mode : {Const::GAME_MODE_NORMAL, Const::GAME_MODE_EVENT}) {
        GameStatic::currentMode = mode;
        use({ItemController::getNumHintItem(), ItemController::getNumRandomItem(),
             ItemController::getNumEnergyItem()});
    }
    GameStatic::loadOldGameRegular();
    GameStatic::loadOldGameEvent();
    for (const auto& p : LocalPurchaseService::pending()) use({Purchaser::isGranted(p.transactionId)});
    g_readSink = sink;
}

// The coin count the rows hold when it converts without loss: the last "player_coin" row, stored
// as an integer or a float (type 0 or 1), whose value is a whole number a float holds exactly.
std::optional<int64_t> storedCoins(const std::vector<Row>& rows) {
    std::optional<int64_t> coins;
    for (const Row& r : rows) {
        if (r.key != Save::key_player_coin) continue;
        coins.reset();
        if ((r.type != 0 && r.type != 1) || (r.kind != 'i' && r.kind != 'r')) continue;
        const double v = r.kind == 'i' ? static_cast<double>(std::strtoll(r.value.c_str(), nullptr, 10))
                                       : std::strtod(r.value.c_str(), nullptr);
        if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) <= 16777216.0)
            coins = static_cast<int64_t>(v);
    }
    return coins;
}

void checkIntegrity(const char* when) {
    auto* store = dynamic_cast<platform::SqliteStore*>(&platform::Storage::store());
    if (!store) fuzz::fail(std::string("the store is not the file store ") + when);
    const std::string answer = store->integrityCheck();
    if (answer != "ok") fuzz::fail(std::string("integrity_check ") + when + ": " + answer);
}

struct Counts {
    int32_t coins = 0;
    int32_t energy = 0;       // regular mode
    int32_t energyEvent = 0;  // event mode
};

// The refill of one mode's energy, as the energy bar runs it when it is created.
void refill(int32_t mode, int32_t& before, int32_t& after) {
    GameStatic::currentMode = mode;
    before = ItemController::getNumEnergyItem();
    auto* bar = platform::GameObject::create("EnergyBar")->addComponent<EnergyBar>();
    bar->updateItemOffline();
    after = ItemController::getNumEnergyItem();
    if (after < before)
        fuzz::fail("the energy refill lowered the count from " + std::to_string(before) + " to " +
                   std::to_string(after));
    platform::GameObject::destroy(bar->gameObject());
}

// One start of the game at kNow on the file: readers, energy refill, purchase redelivery.
Counts start(const std::string& path, const std::vector<Row>& rows, bool first) {
    fuzz::freshWorld(0);
    Toast::registerTemplate();
    platform::Storage::openFile(path);
    checkIntegrity(first ? "after the first open" : "after the second open");
    if (const std::optional<int64_t> coins = storedCoins(rows);
        first && coins && Save::getPlayerCoin() != *coins)
        fuzz::fail("the stored coin count " + std::to_string(*coins) + " reads as " +
                   std::to_string(Save::getPlayerCoin()));
    readEverything(rows);
    Counts c;
    int32_t before = 0;
    refill(Const::GAME_MODE_NORMAL, before, c.energy);
    refill(Const::GAME_MODE_EVENT, before, c.energyEvent);
    GameStatic::currentMode = Const::GAME_MODE_NORMAL;

    // The coins the redelivery may grant: once per distinct transaction id that has no grant yet,
    // at most the largest pack its records name (a damaged list may name two products for one id).
    std::map<std::string, int64_t> grantable;
    for (const auto& p : LocalPurchaseService::pending())
        if (!p.transactionId.empty() && !Purchaser::isGranted(p.transactionId)) {
            int64_t& most = grantable[p.transactionId];
            most = std::max<int64_t>(most, std::max(0, Purchaser::coinsOf(p.productId)));
        }
    int64_t allowed = 0;
    for (const auto& [id, coins] : grantable) allowed += coins;
    const int64_t coinsBefore = Save::getPlayerCoin();
    platform::Services::setPurchases(std::make_unique<LocalPurchaseService>());
    platform::GameObject::create("Purchaser")->addComponent<Purchaser>();
    fuzz::stepFrames(1);  // the purchaser starts, the service delivers what is pending
    c.coins = Save::getPlayerCoin();
    const int64_t most = std::min<int64_t>(coinsBefore + allowed, std::numeric_limits<int32_t>::max());
    if (c.coins < coinsBefore || c.coins > most)
        fuzz::fail("the start changed the coins from " + std::to_string(coinsBefore) + " to " +
                   std::to_string(c.coins) + " (at most " + std::to_string(most) + " allowed)");
    platform::Storage::persist();
    checkIntegrity(first ? "after the first start" : "after the second start");
    platform::Engine::initForTests();
    Purchaser::ins = nullptr;
    platform::Services::setPurchases(nullptr);
    platform::Storage::close();
    return c;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Device::setDataDir(fuzz::Scratch::dir());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<Row> rows = parseRows(std::string(reinterpret_cast<const char*>(data), size));
    fuzz::Scratch::clear();
    const std::string path = fuzz::Scratch::file("save.db");
    writeDatabase(path, rows);
    const Counts first = start(path, rows, true);
    const Counts second = start(path, rows, false);
    if (second.coins != first.coins)
        fuzz::fail("the second start granted coins again: " + std::to_string(first.coins) + " -> " +
                   std::to_string(second.coins));
    // At the same moment the refill has nothing more to give (the stored clock is a float, so
    // a count below the ceiling may see its period end up to a rounding step earlier).
    for (const auto& [a, b] :
         {std::pair{first.energy, second.energy}, std::pair{first.energyEvent, second.energyEvent}})
        if (b != a && !(a < GameConfig::max_energy_offline && b == a + 1))
            fuzz::fail("the second start changed the energy from " + std::to_string(a) + " to " +
                       std::to_string(b));
    platform::Storage::useMemoryStore();
    return 0;
}
