/*
 * Keeps the game's values in the store under one key each, or under a prefix with a number for
 * families such as levels and packs. Most setters write and commit at once; a few only stage their
 * value, and it reaches the disk with the next commit. While a Batch is open, commits are held
 * back and the outermost batch makes a single one at its end. Getters fall back to a default when
 * a key is missing. The local logs are JSON arrays stored as text, read and rewritten whole for
 * each new record.
 */
#include "session/Save.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/SafeText.h"
#include "platform/Storage.h"
#include "common/Const.h"
#include "common/GameConfig.h"

using platform::Storage;

namespace {

std::string familyKey(const std::string& prefix, int number) {
    return prefix + std::to_string(number);
}

// Brings a 64-bit result back into int range: 2147483648 becomes 2147483647 instead of wrapping to
// a negative number.
int clampToInt(int64_t value) {
    return static_cast<int>(
        std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The commit takes along everything staged before, not just this key. Inside a batch it is put off
// like any other.
void setIntNow(const std::string& key, int value) {
    Storage::setInt(key, value);
    Save::persist();
}

void setStringNow(const std::string& key, const std::string& value) {
    Storage::setString(key, value);
    Save::persist();
}

}  // namespace

// The store logs a refused commit itself and keeps the writes for its next persist.
bool Save::persist() {
    // True here only says that the write joined the batch. Whether it reached the disk is what the
    // outermost commit returns.
    if (batchDepth_ > 0) return true;
    return Storage::persist();
}

Save::Batch::Batch() {
    ++batchDepth_;
}

Save::Batch::~Batch() {
    // Leaving the scope early, by a return or an exception, still commits what was staged: a batch
    // groups writes and does not roll them back. The result is lost here, so a caller that needs
    // it calls commit itself.
    if (open_) commit();
}

bool Save::persistDurably() {
    if (batchDepth_ > 0) {
        // The wish is remembered for the whole nest: one durable request inside makes the
        // outermost commit durable.
        durableBatch_ = true;
        return true;
    }
    return Storage::persistDurably();
}

bool Save::canSave() {
    return Storage::canSave();
}

bool Save::Batch::commit() {
    // A batch counts the depth down only once, so the destructor after an explicit commit does
    // nothing.
    if (!open_) return true;
    open_ = false;
    // With two nested batches the inner one takes the depth from 2 to 1 and returns; the outer one
    // reaches 0 and commits for both.
    if (--batchDepth_ > 0) return true;
    const bool durable = durableBatch_;
    // Cleared before the commit so that the next batch starts out as an ordinary one.
    durableBatch_ = false;
    return durable ? Storage::persistDurably() : Storage::persist();
}

bool Save::Batch::commitDurably() {
    // A batch already closed must not set the flag, or it would turn some later batch durable.
    if (open_) durableBatch_ = true;
    return commit();
}

// --- Progress and results ---

void Save::saveScore(int score, int star, int level) {
    // Score and stars each keep their own best: with 900 and 3 stars stored, a game of 1200 and 2
    // stars leaves 1200 and 3. The count rises with each call, and one commit covers all three.
    const std::string bestKey = familyKey(key_best_score, level);
    if (Storage::getInt(bestKey, 0) < score) Storage::setInt(bestKey, score);
    const std::string starKey = familyKey(key_number_star_level, level);
    if (Storage::getInt(starKey, 0) < star) Storage::setInt(starKey, star);
    const std::string countKey = familyKey(key_count, level);
    Storage::setInt(countKey, clampToInt(int64_t{Storage::getInt(countKey, 0)} + 1));
    persist();
}

int Save::GetBestScore(int level, int score) {
    const std::string key = familyKey(key_best_score, level);
    // Without a stored best the caller's score is returned, so a first game shows its own result.
    return Storage::hasKey(key) ? Storage::getInt(key, 0) : score;
}

int Save::getNumberStarLevel(int level) {
    return Storage::getInt(familyKey(key_number_star_level, level), 0);
}

int Save::getCountLevel(int level) {
    return Storage::getInt(familyKey(key_count, level), 0);
}

bool Save::hasLevelLock() {
    return Storage::hasKey(key_level_lock);
}

// The caller picks the value for a missing key; hasLevelLock tells a missing one from one that is
// stored.
int Save::getLevelLock(int defaultValue) {
    return Storage::getInt(key_level_lock, defaultValue);
}

void Save::setLevelLock(int value) {
    setIntNow(key_level_lock, value);
}

void Save::saveHighScore(int score) {
    // An equal or lower score writes nothing and so causes no commit either.
    if (score > getHighScore()) setIntNow(key_high_score, score);
}

int Save::getHighScore() {
    return Storage::getInt(key_high_score, 0);
}

void Save::saveHighScoreEvent(int event_id, int score) {
    // There is room for one event only. With event 3 at 500 stored, a score of 200 in event 4
    // replaces both id and score, even though it is lower; from then on event 3 reads as 0.
    if (Storage::getInt(key_event_id, 0) == event_id) {
        if (score > getHighScoreEvent(event_id)) Storage::setInt(key_high_score_event, score);
    } else {
        Storage::setInt(key_event_id, event_id);
        Storage::setInt(key_high_score_event, score);
    }
    persist();
}

int Save::getHighScoreEvent(int event_id) {
    if (Storage::getInt(key_event_id, 0) != event_id) return 0;
    return Storage::getInt(key_high_score_event, 0);
}

void Save::countLevelPass() {
    // Staged only: it needs a later commit to reach the disk.
    Storage::setInt(key_number_level_pass, clampToInt(int64_t{getNumberLevelPass()} + 1));
}

int Save::getNumberLevelPass() {
    return Storage::getInt(key_number_level_pass, 0);
}

bool Save::canShowRate() {
    return getNumberLevelPass() >= GameConfig::number_level_pass_to_show_rate;
}

void Save::setRateStatus(int status) {
    setIntNow(key_rate_status, status);
}

int Save::getRateStatus() {
    return Storage::getInt(key_rate_status, Const::STATUS_RATE_REMIND);
}

// --- Current regular game ---

void Save::saveGameMode(int mode) {
    setIntNow(key_game_mode, mode);
}
int Save::getGameMode() {
    return Storage::getInt(key_game_mode, 0);
}
void Save::saveLevel(int level) {
    setIntNow(key_current_level, level);
}
int Save::getCurrentLevel() {
    return Storage::getInt(key_current_level, 1);
}
// Overwrites the running score, downwards too. The overload with stars and level is the one that
// keeps a best.
void Save::saveScore(int score) {
    setIntNow(key_current_score, score);
}
int Save::getCurrentScore() {
    return Storage::getInt(key_current_score, 0);
}
void Save::saveMapData(const std::string& text) {
    setStringNow(key_map_data, text);
}
std::string Save::getMapData() {
    return Storage::getString(key_map_data, "");
}
bool Save::canContinueMap() {
    // The key alone isn't enough: an empty text under it also means there is no game to continue.
    return Storage::hasKey(key_map_data) && !getMapData().empty();
}
void Save::setContinueStatus(int value) {
    setIntNow(key_can_continue, value);
}
bool Save::canContinue() {
    // A missing key, 0 and negative values all mean no.
    return Storage::hasKey(key_can_continue) && Storage::getInt(key_can_continue, 0) >= 1;
}
void Save::setCountPlayAgain(int count) {
    setIntNow(key_count_play_again, count);
}
int Save::getCountPlayAgain() {
    return Storage::getInt(key_count_play_again, 0);
}

// --- Current event game ---

void Save::saveCurrentEventID(int id) {
    setIntNow(key_event_id, id);
}
int Save::getCurrentEventID() {
    return Storage::getInt(key_event_id, 0);
}
// The event game has its own keys for level, score, map and continue status, so it is stored
// beside the regular game without overwriting it.
void Save::saveLevelEvent(int level) {
    setIntNow(key_current_level_event, level);
}
int Save::getCurrentLevelEvent() {
    return Storage::getInt(key_current_level_event, 1);
}
void Save::saveScoreEvent(int score) {
    setIntNow(key_current_score_event, score);
}
int Save::getCurrentScoreEvent() {
    return Storage::getInt(key_current_score_event, 0);
}
void Save::saveMapDataEvent(const std::string& text) {
    setStringNow(key_map_data_event, text);
}
std::string Save::getMapDataEvent() {
    return Storage::getString(key_map_data_event, "");
}
bool Save::canContinueMapEvent() {
    return Storage::hasKey(key_map_data_event) && !getMapDataEvent().empty();
}
void Save::setContinueEventStatus(int value) {
    setIntNow(key_can_continue_event, value);
}
bool Save::canContinueEvent() {
    return Storage::hasKey(key_can_continue_event) && Storage::getInt(key_can_continue_event, 0) >= 1;
}
void Save::setCountPlayEventAgain(int count) {
    setIntNow(key_count_play_event_again, count);
}
int Save::getCountPlayEventAgain() {
    return Storage::getInt(key_count_play_event_again, 0);
}

// --- Economy ---

void Save::setPlayerCoin(int player_coin) {
    // A negative balance is stored as 0. The change counter stays as it is here;
    // PlayerInfo::saveCoin moves both.
    setIntNow(key_player_coin, std::max(0, player_coin));
}

// A negative amount takes coins away, down to 0 at the least: 50 and -80 give -30, which
// setPlayerCoin stores as 0.
void Save::addPlayerCoin(int coin) {
    platform::Log::debug("addPlayerCoin :: " + std::to_string(coin));
    // Summed in 64 bits so a huge grant saturates instead of wrapping.
    setPlayerCoin(clampToInt(int64_t{getPlayerCoin()} + coin));
}

int Save::getPlayerCoin() {
    return Storage::getInt(key_player_coin, 0);
}

int Save::getClientCoinVersion() {
    return Storage::getInt(key_client_coin_version, 0);
}

void Save::increaseClientCoinVersion() {
    setIntNow(key_client_coin_version, clampToInt(int64_t{getClientCoinVersion()} + 1));
}

void Save::savePackInfo(int packId) {
    setStringNow(familyKey(key_pack_info, packId), "1");
}

bool Save::hasPackInfo(int packId) {
    return Storage::getString(familyKey(key_pack_info, packId), "") == "1";
}

void Save::usePack(int pack) {
    PictureSet::use(pack);
}

int Save::getUsedPack() {
    return PictureSet::inUse();
}

void Save::buyRemoveAdsPack(int pack_id, int day) {
    // The three values are staged together and need the caller's commit. A new purchase writes
    // over the old one, so the window counts from now and time left over is not added.
    Storage::setInt(key_remove_ads_pack_id, pack_id);
    Storage::setString(key_time_buy_remove_ads, platform::Clock::localNow().toString());
    Storage::setInt(key_time_remove_ads, day);
}

int Save::getTimeRemoveAdsRemain() {
    // Returns seconds, not days, and goes negative once the window has passed. Seven days are
    // 604800 seconds; two days (172800) after the purchase, 432000 are left.
    if (!Storage::hasKey(key_time_buy_remove_ads) || !Storage::hasKey(key_time_remove_ads)) return 0;
    const std::string stored = Storage::getString(key_time_buy_remove_ads, "");
    const auto bought = platform::DateTime::parse(stored);
    if (!bought) {
        platform::Log::warning("Save: unreadable remove-ads purchase date \"" + stored +
                             "\"; no remove-ads window");
        return 0;
    }
    // Both times are local wall-clock fields read the same way, so their difference is the elapsed time.
    const int64_t elapsed = platform::Clock::localNow().unixSeconds() - bought->unixSeconds();
    // Multiplied in 64 bits, because from 24856 days on the seconds no longer fit an int.
    const int64_t period = int64_t{Storage::getInt(key_time_remove_ads, 0)} * 86400;
    return clampToInt(period - elapsed);
}

bool Save::canShowAds() {
    if (!Storage::hasKey(key_time_buy_remove_ads) || !Storage::hasKey(key_time_remove_ads)) return true;
    // Ads return when less than one full second is left. An unreadable purchase date counts as 0
    // left, so ads show then too.
    return getTimeRemoveAdsRemain() < 1;
}

int Save::getRemoveAdsPackId() {
    return Storage::getInt(key_remove_ads_pack_id, 0);
}

void Save::setPurchaserProgress(int value) {
    setIntNow(key_purchaser_progress, value);
}

bool Save::isClickAdsID(int ads_id) {
    return Storage::getInt(familyKey(key_click_ads, ads_id), 0) != 0;
}

void Save::setClickAdsID(int ads_id, int clicked) {
    setIntNow(familyKey(key_click_ads, ads_id), clicked);
}

void Save::setIsEvent(int value) {
    setIntNow(key_is_event, value);
}

void Save::setUserItemVersion(int version) {
    setIntNow(key_user_item_version, version);
}
int Save::getUserItemVersion() {
    return Storage::getInt(key_user_item_version, 0);
}
void Save::setShopVersion(int version) {
    setIntNow(key_shop_version, version);
}
int Save::getShopVersion() {
    return Storage::getInt(key_shop_version, 0);
}
void Save::setConfigVersion(int version) {
    setIntNow(key_config_version, version);
}
int Save::getConfigVersion() {
    return Storage::getInt(key_config_version, 0);
}
void Save::setOneSignalPlayerID(const std::string& id) {
    setStringNow(key_one_signal_player_id, id);
}
std::string Save::getOneSignalPlayerID() {
    return Storage::getString(key_one_signal_player_id, "");
}

// --- Settings and tutorials ---

bool Save::getSound() {
    // Sound is on until it is switched off; any stored value other than 1 reads as off.
    return Storage::getInt(key_sound, 1) == 1;
}
void Save::turnSound(bool isOn) {
    // Not committed here, unlike the volume setters below.
    Storage::setInt(key_sound, isOn ? 1 : 0);
}

namespace {
float storedVolume(const std::string& key) {
    const float v = Storage::getFloat(key, 1.0f);
    // The check for finite values comes first because std::clamp would let NaN through. Beyond
    // that, -0.5 reads as 0 and 1.8 as 1, and a missing key means full volume.
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
}
}  // namespace

float Save::getMusicVolume() {
    return storedVolume(key_music_volume);
}

void Save::setMusicVolume(float volume) {
    // Limited on writing as well, so the store never receives a value from here that the reader
    // would have to correct.
    Storage::setFloat(key_music_volume, std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f);
    persist();
}

std::string Save::getLanguage() {
    return Storage::getString(key_language, "");
}

void Save::setLanguage(const std::string& code) {
    setStringNow(key_language, code);
}

float Save::getSoundVolume() {
    return storedVolume(key_sound_volume);
}

void Save::setSoundVolume(float volume) {
    Storage::setFloat(key_sound_volume, std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f);
    persist();
}

void Save::setTutorial(int value) {
    setIntNow(key_tutorial, value);
}
int Save::getTutorialStatus() {
    return Storage::getInt(key_tutorial, 0);
}
void Save::setTutorialStore(int value) {
    setIntNow(key_tutorial_store, value);
}
int Save::getTutorialStore() {
    return Storage::getInt(key_tutorial_store, 0);
}
void Save::saveTutorialChangeUI(int count) {
    setIntNow(key_tutorial_change_ui, count);
}
int Save::getTutorialChangeUI() {
    return Storage::getInt(key_tutorial_change_ui, 0);
}
void Save::setDownloadedLevel(int n) {
    setIntNow(key_downloaded_level, n);
}
int Save::getDownloadedLevel() {
    return Storage::getInt(key_downloaded_level, GameConfig::num_level);
}

// --- Generic texts ---

std::string Save::getString(const std::string& key) {
    // A missing key gives an empty JSON array, ready for parsing, where getStringFromCache gives
    // an empty text.
    return Storage::getString(key, "[]");
}
void Save::setString(const std::string& key, const std::string& val) {
    setStringNow(key, val);
}
void Save::cacheString(const std::string& key, const std::string& content) {
    // Shares the store with setString, so a key used in both would be one and the same value.
    setStringNow(key, content);
}
std::string Save::getStringFromCache(const std::string& key) {
    return Storage::getString(key, "");
}

// --- Local logs ---

namespace {
// The stored log, or nullopt when the stored text is not a JSON array.
std::optional<nlohmann::ordered_json> readLog(const std::string& key) {
    const std::string text = Storage::getString(key, "");
    // A log that was never written is a valid empty one; nullopt is kept for damaged text, so that
    // callers can tell the two apart.
    if (text.empty()) return nlohmann::ordered_json::array();
    // The false turns exceptions off: bad text comes back as a discarded value, which the next
    // line checks.
    auto parsed = nlohmann::ordered_json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_array()) return std::nullopt;
    return parsed;
}
}  // namespace

nlohmann::ordered_json Save::getLog(const std::string& key) {
    auto log = readLog(key);
    if (!log) {
        // Reading leaves the damaged text where it is; the next stageLog for this key moves it
        // aside.
        platform::Log::warning("Save: the log \"" + key + "\" is not a JSON array; read as empty");
        return nlohmann::ordered_json::array();
    }
    return *log;
}

nlohmann::ordered_json Save::appendLog(const std::string& key, const nlohmann::ordered_json& record) {
    nlohmann::ordered_json log = stageLog(key, record);
    // Commits other staged writes along with the record.
    persist();
    return log;
}

nlohmann::ordered_json Save::stageLog(const std::string& key, const nlohmann::ordered_json& record) {
    auto log = readLog(key);
    if (!log) {
        // Kept, not written over: the unreadable text moves to a key of its own.
        const std::string kept = key + "_unreadable";
        platform::Log::error("Save: the log \"" + key + "\" is not a JSON array; kept it under \"" + kept +
                             "\" and started it afresh");
        // Has to run before the key is written below, as it still reads the old text from there.
        Storage::setString(kept, Storage::getString(key, ""));
        log = nlohmann::ordered_json::array();
    }
    log->push_back(record);
    // Outside text in a record (a gateway's transaction id) may hold bytes that are not UTF-8:
    // they are written as U+FFFD instead of throwing.
    Storage::setString(key, log->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    // The replacement touches only the stored text; the returned log holds the record as it was
    // given.
    return *log;
}

void Save::clearLog(const std::string& key) {
    Storage::deleteKey(key);
    persist();
}

nlohmann::ordered_json Save::logLevel(int mode, int hintRemain, int randomRemain, int level, int status,
                                      int currentScore) {
    // An ordered object keeps its fields in the order they are set here, and that is the order in
    // the stored text.
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    record["mode"] = std::to_string(mode);
    record["current_score"] = std::to_string(currentScore);
    record["hint_remain"] = std::to_string(hintRemain);
    record["random_remain"] = std::to_string(randomRemain);
    record["level"] = std::to_string(level);
    record["status"] = std::to_string(status);
    // Only a status above 0 is a pass; 0 and negative values are logged as a fail.
    record["status_name"] = status > 0 ? "Pass" : "Fail";
    return appendLog(key_log_level_data, record);
}

nlohmann::ordered_json Save::logUseCoin(int mode, int level, int coin_use, int coin_remain, bool persistNow) {
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    record["mode"] = std::to_string(mode);
    record["level"] = std::to_string(level);
    record["coin_use"] = std::to_string(coin_use);
    record["coin_remain"] = std::to_string(coin_remain);
    // With persistNow false the record is only staged, so the caller can put it into one commit
    // with the coin change it describes.
    return persistNow ? appendLog(key_log_use_coin_data, record) : stageLog(key_log_use_coin_data, record);
}

nlohmann::ordered_json Save::logBuyCoin(const std::string& pack_id, int coin_add, int player_coin,
                                        const std::string& transactionID) {
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    record["pack_id"] = pack_id;
    // ProgressReset::paidCoins looks for this field name in the purchase log and takes its number
    // from text, so changing the name would make bought coins count as 0.
    record["coin_add"] = std::to_string(coin_add);
    record["player_coin"] = std::to_string(player_coin);
    record["transaction_id"] = platform::SafeText::validUtf8(transactionID);
    return appendLog(key_log_buy_coin_data, record);
}

nlohmann::ordered_json Save::logCardSupport(const std::string& type_card, const std::string& transactionID,
                                            const std::string& amount, const std::string& reason) {
    using platform::SafeText;
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    record["time"] = std::to_string(platform::Clock::unixNow());
    record["type_card"] = SafeText::validUtf8(type_card);
    // Cut first, then validated: if the cut splits a multi-byte character, the validation still
    // gets to see the broken end.
    record["transaction_id"] = SafeText::validUtf8(SafeText::shortened(transactionID, 256));
    record["amount"] = SafeText::validUtf8(SafeText::shortened(amount, 64));
    record["reason"] = reason;
    return appendLog(key_log_card_support_data, record);
}
