#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "common/PictureSet.h"
#include "common/Texts.h"

// The game's facade over the persistent key-value store: one static operation per key or key
// family, each returning the key's default when the key is missing. Every writer persists at once,
// except buyRemoveAdsPack, usePack, turnSound and countLevelPass, whose values reach the disk with
// the next persist.
class Save {
  public:
    // Key names and key-family prefixes (a family key is the prefix followed by a decimal number).
    static inline const std::string key_best_score = "best_score";
    static inline const std::string key_number_star_level = "number_star_level";
    static inline const std::string key_count = "count";
    static inline const std::string key_level_lock = "level_lock";
    static inline const std::string key_high_score = "high_score";
    static inline const std::string key_high_score_event = "high_score_event";
    static inline const std::string key_event_id = "event_id";
    static inline const std::string key_number_level_pass = "number_level_pass";
    static inline const std::string key_rate_status = "rate_status";
    static inline const std::string key_game_mode = "game_mode";
    static inline const std::string key_current_level = "current_level";
    static inline const std::string key_current_score = "current_score";
    static inline const std::string key_current_level_event = "current_level_event";
    static inline const std::string key_current_score_event = "current_score_event";
    static inline const std::string key_map_data = "map_data";
    static inline const std::string key_map_data_event = "map_data_event";
    static inline const std::string key_can_continue = "can_continue";
    static inline const std::string key_can_continue_event = "can_continue_event";
    static inline const std::string key_count_play_again = "count_play_again";
    static inline const std::string key_count_play_event_again = "count_play_event_again";
    static inline const std::string key_player_coin = "player_coin";
    static inline const std::string key_client_coin_version = "client_coin_version";
    static inline const std::string key_num_item_type = "num_item_type_";
    static inline const std::string key_num_item_type_event = "num_item_type_event_";
    // The energy refill clocks, Unix seconds as whole numbers: the regular counter's and the event
    // counter's own (a store without the event clock starts it from the regular one).
    static inline const std::string key_energy_clock = "energy_clock";
    static inline const std::string key_energy_clock_event = "energy_clock_event";
    // The same clocks as older stores kept them, as 32-bit floats (128 s apart at present-day
    // times): read once, when the whole-second clock of their counter is not there yet.
    static inline const std::string key_time_energy = "time_energy";
    static inline const std::string key_time_energy_event = "time_energy_event";
    static inline const std::string key_pack_info = "pack_info";
    static inline const std::string key_pack_use = PictureSet::kStoreKey;
    static inline const std::string key_remove_ads_pack_id = "remove_ads_pack_id";
    static inline const std::string key_time_buy_remove_ads = "time_buy_remove_ads";
    static inline const std::string key_time_remove_ads = "time_remove_ads";
    static inline const std::string key_purchaser_progress = "purchaser_progress";
    static inline const std::string key_click_ads = "click_ads_";
    static inline const std::string key_sound = "sound";
    static inline const std::string key_music_volume = "music_volume";
    static inline const std::string key_language = Texts::kStoredLanguageKey;
    static inline const std::string key_sound_volume = "sound_volume";
    static inline const std::string key_tutorial = "tutorial";
    static inline const std::string key_tutorial_store = "tutorial_store";
    static inline const std::string key_tutorial_change_ui = "tutorial_change_ui";
    static inline const std::string key_downloaded_level = "downloaded_level";
    static inline const std::string key_is_event = "isEvent";
    static inline const std::string key_user_item_version = "user_item_version";
    static inline const std::string key_shop_version = "shop_version";
    static inline const std::string key_config_version = "config_version";
    static inline const std::string key_one_signal_player_id = "one_signal_player_id";
    static inline const std::string key_log_level_data = "log_level_data";
    static inline const std::string key_log_use_coin_data = "log_use_coin_data";
    static inline const std::string key_log_buy_coin_data = "log_buy_coin_data";
    static inline const std::string key_log_card_support_data = "log_card_support_data";

    // Default pack id of the tile picture set in use.
    static constexpr int default_pack_use = PictureSet::kDefault;

    // --- Progress and results ---

    // Raises the level's best score and best stars independently, counts one more result, persists.
    static void saveScore(int score, int star, int level);
    // The stored best score of the level, or `score` when none is stored.
    static int GetBestScore(int level, int score);
    static int getNumberStarLevel(int level);
    static int getCountLevel(int level);
    // "level_lock": the lowest locked level. Readers pass their own default (the level list 2, the
    // result panel 0).
    static bool hasLevelLock();
    static int getLevelLock(int defaultValue);
    static void setLevelLock(int value);

    // Stores score only when it is greater than the stored high score.
    static void saveHighScore(int score);
    static int getHighScore();
    // Best score of the event `event_id`; 0 for any other event than the stored one.
    static void saveHighScoreEvent(int event_id, int score);
    static int getHighScoreEvent(int event_id);

    // One more level won (reaches the disk with the next persist).
    static void countLevelPass();
    static int getNumberLevelPass();
    static bool canShowRate();
    static void setRateStatus(int status);
    static int getRateStatus();

    // --- Current regular game ---
    static void saveGameMode(int mode);
    static int getGameMode();
    static void saveLevel(int level);
    static int getCurrentLevel();
    static void saveScore(int score);
    static int getCurrentScore();
    static void saveMapData(const std::string& text);
    static std::string getMapData();
    static bool canContinueMap();
    static void setContinueStatus(int value);
    static bool canContinue();
    static void setCountPlayAgain(int count);
    static int getCountPlayAgain();

    // --- Current event game ---
    static void saveCurrentEventID(int id);
    static int getCurrentEventID();
    static void saveLevelEvent(int level);
    static int getCurrentLevelEvent();
    static void saveScoreEvent(int score);
    static int getCurrentScoreEvent();
    static void saveMapDataEvent(const std::string& text);
    static std::string getMapDataEvent();
    static bool canContinueMapEvent();
    static void setContinueEventStatus(int value);
    static bool canContinueEvent();
    static void setCountPlayEventAgain(int count);
    static int getCountPlayEventAgain();

    // --- Economy ---

    // Stores max(0, player_coin).
    static void setPlayerCoin(int player_coin);
    static void addPlayerCoin(int coin);
    static int getPlayerCoin();
    // (The item counts are ItemController's: setEnergyItem, spendItems.)
    static int getClientCoinVersion();
    // Adds one to the coin change counter and persists.
    static void increaseClientCoinVersion();

    // Marks the tile picture pack as bought ("pack_info" + id = "1").
    static void savePackInfo(int packId);
    static bool hasPackInfo(int packId);
    // Picture pack in use (reaches the disk with the next persist).
    static void usePack(int pack);
    static int getUsedPack();
    static bool isShowClassicUI() { return true; }

    // Remove-ads window: bought pack id, purchase time (local) and length in days; not persisted at
    // once. The remaining time is day * 86400 - seconds since the purchase, negative once over, and 0
    // when no window is stored or the stored date does not parse.
    static void buyRemoveAdsPack(int pack_id, int day);
    static int getTimeRemoveAdsRemain();
    static bool canShowAds();
    static int getRemoveAdsPackId();

    static void setPurchaserProgress(int value);
    static bool isClickAdsID(int ads_id);
    static void setClickAdsID(int ads_id, int clicked);
    static void setIsEvent(int value);

    static void setUserItemVersion(int version);
    static int getUserItemVersion();
    static void setShopVersion(int version);
    static int getShopVersion();
    static void setConfigVersion(int version);
    static int getConfigVersion();
    static void setOneSignalPlayerID(const std::string& id);
    static std::string getOneSignalPlayerID();

    // --- Settings and tutorials ---
    static bool getSound();
    // Stores 1 or 0 (reaches the disk with the next persist).
    static void turnSound(bool isOn);
    // Volumes of the music and of the sound effects, 0..1 (1 when never set); persisted at once.
    static float getMusicVolume();
    static void setMusicVolume(float volume);
    // The language the player chose in the settings; empty when none was chosen.
    static std::string getLanguage();
    static void setLanguage(const std::string& code);
    static float getSoundVolume();
    static void setSoundVolume(float volume);
    static void setTutorial(int value);
    static int getTutorialStatus();
    static void setTutorialStore(int value);
    static int getTutorialStore();
    static void saveTutorialChangeUI(int count);
    static int getTutorialChangeUI();
    static void setDownloadedLevel(int n);
    // Default: GameConfig::num_level.
    static int getDownloadedLevel();

    // --- Generic texts ---
    static std::string getString(const std::string& key);  // default "[]"
    static void setString(const std::string& key, const std::string& val);
    static void cacheString(const std::string& key, const std::string& content);
    static std::string getStringFromCache(const std::string& key);  // default empty

    // --- Local logs: JSON arrays of records whose values are all decimal texts ---
    // Records keep their fields in the order written.

    // The stored array of the log key; empty when missing or empty. A stored text that is not a
    // JSON array is logged and read as an empty array.
    static nlohmann::ordered_json getLog(const std::string& key);
    // Appends one record to the array under key, writes it back and persists; returns the new array.
    static nlohmann::ordered_json appendLog(const std::string& key, const nlohmann::ordered_json& record);
    // The same without the persist: the record reaches the disk with the caller's next commit.
    static nlohmann::ordered_json stageLog(const std::string& key, const nlohmann::ordered_json& record);
    // Deletes the log and persists.
    static void clearLog(const std::string& key);

    // Record writers of the three logs; each returns the whole array after the append.
    // "log_level_data": mode, current_score, hint_remain, random_remain, level, status, status_name
    // ("Pass" when status > 0, else "Fail").
    static nlohmann::ordered_json logLevel(int mode, int hintRemain, int randomRemain, int level, int status,
                                           int currentScore);
    // "log_use_coin_data": mode, level, coin_use, coin_remain. Without persistNow the record waits
    // for the caller's commit.
    static nlohmann::ordered_json logUseCoin(int mode, int level, int coin_use, int coin_remain,
                                             bool persistNow = true);
    // "log_buy_coin_data": pack_id, coin_add, player_coin, transaction_id.
    static nlohmann::ordered_json logBuyCoin(const std::string& pack_id, int coin_add, int player_coin,
                                             const std::string& transactionID);

    // "log_card_support_data": card top-ups the gateway accepted but the game could not credit, for
    // support: time (Unix seconds), type_card, transaction_id, amount (the gateway's value field as
    // received, made valid UTF-8) and reason.
    static nlohmann::ordered_json logCardSupport(const std::string& type_card,
                                                 const std::string& transactionID, const std::string& amount,
                                                 const std::string& reason);

    // Commits the pending writes; a refused commit leaves them pending for the next persist.
    // Returns whether the commit reached the disk. Inside a Batch it commits nothing (and returns
    // true): the batch commits.
    static bool persist();
    // Commits the pending writes and flushes them to the disk, for what is then reported done to
    // someone outside the game (a purchase confirmed to its service, a card credit reported to the
    // player). Inside a Batch it makes the batch's commit a durable one (and returns true).
    static bool persistDurably();
    // Whether the store can save now (false while its file cannot be written, or when this run
    // plays from memory only).
    static bool canSave();

    // Writes that belong together (coins and the record of the purchase that paid for them): the
    // writers inside the scope persist nothing, commit() persists all of their writes in one commit,
    // so a failure or a crash leaves all or none of them. A batch that ends without commit() commits
    // when it ends. Batches nest; the outermost one commits.
    class Batch {
      public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        // Returns whether the writes reached the disk (true for an inner batch).
        bool commit();
        // commit(), flushed to the disk (see persistDurably); an inner batch makes the outermost
        // one's commit durable.
        bool commitDurably();

      private:
        bool open_ = true;
    };

  private:
    static inline int batchDepth_ = 0;
    static inline bool durableBatch_ = false;  // the outermost batch's commit is flushed to the disk
};
