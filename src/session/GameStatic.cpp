/*
 * Holds the running game in static fields and carries it between memory and the store. The load
 * methods set currentMode before anything else, because store keys, item counters and the mode
 * table are looked up by it; they then start fresh or read the stored game, whose parsed board
 * waits in mapData. Saving stages its writes and ends in one Save::persist(). A daily game runs in
 * normal mode with dailyDay set and stays out of the saved game. The component part lends its
 * scene references to the static fields from start() to onDestroy().
 */
#include "session/GameStatic.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "board/Map.h"
#include "board/AutoGenController.h"
#include "board/ClockCountDown.h"
#include "platform/BackKeyHandler.h"
#include "platform/Device.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "platform/Storage.h"
#include "platform/Time.h"
#include "session/SoundSystem.h"
#include "session/ToastManager.h"
#include "common/GameConfig.h"
#include "session/ItemController.h"
#include "session/PlayerInfo.h"
#include "session/Save.h"
#include "board/SavedGame.h"
#include "common/StringUtils.h"
#include "session/TimeBar.h"

using nlohmann::ordered_json;
using platform::Log;
using platform::Storage;

namespace {

// The store keys of one game: the regular modes share one set, the event mode has its own.
struct GameKeys {
    // The members are references, so the key strings bound to them must outlive both static sets
    // below.
    const std::string& level;
    const std::string& score;
    const std::string& mapData;
    const std::string& canContinue;
    const std::string& countPlayAgain;
};

const GameKeys& regularKeys() {
    // Built on the first call instead of at program start, so the set does not depend on when the
    // static strings of other files are initialized.
    static const GameKeys keys{Save::key_current_level, Save::key_current_score, Save::key_map_data,
                               Save::key_can_continue, Save::key_count_play_again};
    return keys;
}

const GameKeys& eventKeys() {
    static const GameKeys keys{Save::key_current_level_event, Save::key_current_score_event,
                               Save::key_map_data_event, Save::key_can_continue_event,
                               Save::key_count_play_event_again};
    return keys;
}

// The answer follows the mode at the time of the call. A daily game counts as normal mode and gets
// the regular keys, so without the isDaily() checks in the save methods it would overwrite the
// player's regular game.
const GameKeys& currentKeys() {
    return GameStatic::isEventMode() ? eventKeys() : regularKeys();
}

// Any other game ends the daily challenge's hold on the session.
void leaveDaily() {
    // Both go together: a day left behind would make finishDaily() record a regular game as a
    // daily one, and a seed left behind would belong to another game's deal.
    GameStatic::dailyDay.reset();
    GameStatic::dealSeed.reset();
}

void restartMusic() {
    if (SoundSystem::ins) SoundSystem::ins->play_music_back();
}

// Brings a 64-bit result back into 32 bits by holding it at the nearest limit: 2147483647 + 1
// stays 2147483647. Callers have to widen an operand before they add or multiply, or the overflow
// happens before this sees it.
int32_t saturating(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The stored count of an item of the current mode; a missing counter reads as 0 (nothing owned).
int32_t storedCount(ItemController::ItemType type) {
    return Storage::getInt(ItemController::keyOf(type), 0);
}

// Starts a new game of the current mode on `keys`: level 1, score 0, no board, no recovery, and
// at least the mode's allowance of hints and shuffles, all in one commit.
void startNewGame(const GameKeys& keys, bool storeMode) {
    // The caller must have set currentMode: the mode row and the item keys below come from it, and
    // `keys` has to belong to the same mode.
    GameStatic::currentLevel = 1;
    GameStatic::currentScore = 0;
    GameStatic::countPlayAgain = 0;
    GameStatic::mapData.reset();
    const GameStatic::ModeRow row = GameStatic::modeRow(GameStatic::currentMode);
    GameStatic::maxLevel = row.maxLevel;
    // Items bought or won before are never taken away: the allowance is only a floor.
    GameStatic::currentHint = std::max(storedCount(ItemController::hint), row.hints);
    // With an allowance of 5, a stored 7 stays 7 and a stored 2 becomes 5.
    GameStatic::currentRandom = std::max(storedCount(ItemController::random), row.randoms);
    Storage::setInt(keys.level, 1);
    Storage::setInt(keys.score, 0);
    Storage::setString(keys.mapData, "");
    // The regular modes share one set of keys, so the mode is stored to tell on resuming which of
    // them the game belongs to. The event mode has its own keys and leaves this value alone.
    if (storeMode) Storage::setInt(Save::key_game_mode, GameStatic::currentMode);
    Storage::setInt(keys.countPlayAgain, 0);
    Storage::setInt(ItemController::keyOf(ItemController::hint), GameStatic::currentHint);
    Storage::setInt(ItemController::keyOf(ItemController::random), GameStatic::currentRandom);
    Storage::setInt(ItemController::keyOf(ItemController::undo),
                    std::max(storedCount(ItemController::undo), row.undos));
    Save::persist();
    // Announced after the writes, so that whoever reacts to it reads the new counts.
    ItemController::change();
    restartMusic();
}

// Resumes the stored game of the current mode on `keys`.
void resumeGame(const GameKeys& keys) {
    // Damaged or missing values are brought into range here: the level is at least 1 and the
    // recovery count at least 0. The item counts are read without the allowance that a new game
    // grants.
    GameStatic::currentLevel = std::max(1, Storage::getInt(keys.level, 1));
    GameStatic::currentScore = Storage::getInt(keys.score, 0);
    GameStatic::countPlayAgain = std::max(0, Storage::getInt(keys.countPlayAgain, 0));
    GameStatic::currentHint = ItemController::getNumHintItem();
    GameStatic::currentRandom = ItemController::getNumRandomItem();
    GameStatic::maxLevel = GameStatic::modeRow(GameStatic::currentMode).maxLevel;
    GameStatic::mapData.reset();
    const std::string text = Storage::getString(keys.mapData, "");
    if (!text.empty()) {
        GameStatic::mapData = SavedGame::parse(text);
        if (!GameStatic::mapData) {
            std::string why;
            // Only a text that failed is parsed again, this time to get the reason for the
            // warning.
            SavedGame::parse(text, &why);
            Log::warning("Saved game under \"" + keys.mapData + "\" is unreadable (" + why +
                         "); the level is dealt fresh. The " + std::to_string(text.size()) +
                         " characters are cleared.");
            // Clearing it at once keeps the next resume from failing on the same text. Level and
            // score are kept, so the player loses the board but not the progress.
            Storage::setString(keys.mapData, "");
            Save::persist();
        }
    }
    restartMusic();
}

// The spawner records of the live board, in its list order.
std::vector<SavedGame::Spawner> spawnersOf(const Map& board) {
    std::vector<SavedGame::Spawner> out;
    out.reserve(board.listAutoGens.size());
    for (const AutoGenController* gen : board.listAutoGens) {
        // Empty entries are skipped, so there can be fewer records than list entries. A spawner
        // without data or position still gets a record, with those fields at their defaults.
        if (!gen) continue;
        SavedGame::Spawner s;
        s.current_time = gen->currentTime;
        s.current_clock_time = gen->clockCountDown ? gen->clockCountDown->currentTime : 0.0f;
        if (gen->autoGenData) {
            s.type = gen->autoGenData->type;
            s.time_wait = gen->autoGenData->timeWait;
            s.time_run = gen->autoGenData->timeRun;
        }
        if (gen->pos) {
            s.row = gen->pos->R;
            s.col = gen->pos->C;
        }
        out.push_back(s);
    }
    return out;
}

int32_t remainingSeconds() {
    // Without a timer this is 0, which a saved board would take for no time left; saveGameTime()
    // therefore checks for the timer itself before it asks.
    return GameStatic::timeBar ? GameStatic::timeBar->getTimeRemain() : 0;
}

}  // namespace

// ============================================================================ component

void GameStatic::publish() {
    map = _map;
    logicLevel = _logicLevel;
    itemRandom = _itemRandom;
    itemHint = _itemHint;
    itemEnergy = _itemEnergy;
    timeBar = _timeBar;
    energyBar = _energyBar;
    pauseBar = _pauseBar;
    messagePopup = _messagePopup;
    recoverLifePopup = _recoverLifePopup;
    store = _store;
    toastPool = _toastPool;
    canvas = _canvas;
    firstObiUI = _firstObiUI;
    txtAddingScore = _txtAddingScore;
    ratePopup = _ratePopup;
    mainMenu = _mainMenu;
    playerInfo = _playerInfo;
    adsManager = _adsManager;
    inputName = _inputName;
    // The normal mode's row in modeRow() reads this value, so its last level follows the
    // downloaded levels. A game already loaded keeps the maxLevel it was given.
    GameConfig::num_level = Save::getDownloadedLevel();
    storeController = _storeController;
    // A controller found on the scene's "Store" object takes the place of the one assigned above.
    // The lookup needs the storeControllerOf hook; without it the assigned one stays.
    if (platform::GameObject* storeObject = platform::GameObject::find("Store");
        storeObject && storeControllerOf)
        if (StoreController* found = storeControllerOf(storeObject)) storeController = found;
}

void GameStatic::start() {
    publish();
}

void GameStatic::onDestroy() {
    // The screen goes with this component: its references must not outlive it.
    auto drop = [](auto*& ref, auto* mine) {
        // A reference is cleared only while it is still this component's own. If the next screen
        // has already published its objects, they stay in place when the old screen is destroyed.
        if (ref == mine) ref = nullptr;
    };
    drop(map, _map);
    drop(logicLevel, _logicLevel);
    drop(itemRandom, _itemRandom);
    drop(itemHint, _itemHint);
    drop(itemEnergy, _itemEnergy);
    drop(timeBar, _timeBar);
    drop(energyBar, _energyBar);
    drop(pauseBar, _pauseBar);
    drop(messagePopup, _messagePopup);
    drop(recoverLifePopup, _recoverLifePopup);
    drop(store, _store);
    drop(toastPool, _toastPool);
    drop(canvas, _canvas);
    drop(firstObiUI, _firstObiUI);
    drop(txtAddingScore, _txtAddingScore);
    drop(ratePopup, _ratePopup);
    drop(mainMenu, _mainMenu);
    drop(storeController, _storeController);
    drop(playerInfo, _playerInfo);
    drop(adsManager, _adsManager);
    drop(inputName, _inputName);
}

void GameStatic::update() {
    tellStoreNotice();
    // The back key (escape on desktop) acts once per press: on the topmost open panel first (or the
    // screen's own back action), and only with nothing open on the scene's table. A scene that is
    // being left takes no key.
    if (platform::Input::backKeyDown() && !platform::SceneManager::isLoading() &&
        !platform::BackKeyHandler::dispatch()) {
        // Reached only when no panel took the key. A scene that is not named below does nothing on
        // back.
        const std::string& scene = platform::SceneManager::activeSceneName();
        if (scene == StringUtils::scene_level || scene == StringUtils::scene_play_tutorial) {
            platform::SceneManager::loadScene(StringUtils::scene_main);
        } else if (scene == StringUtils::scene_online_menu) {
            goToScene(StringUtils::scene_main);
        } else if (scene == StringUtils::scene_main) {
            if (quitGame) quitGame();
        }
    }
    // Everything after this line is for debugging, and "c" wipes the whole store and commits that.
    // Work that players need each frame belongs above it.
    if (!GameConfig::DEBUG_KEY) return;
    if (platform::Input::keyDown("c")) {
        Storage::deleteAll();
        Save::persist();
        Log::debug("Clear cache");
    }
    if (platform::Input::keyDown("m") && setPendingRedirect) setPendingRedirect(Const::REDIRECT_OPEN_MESSAGE);
    if (platform::Input::keyDown("t")) Save::saveHighScore(100);
}

void GameStatic::tellStoreNotice() {
    // A notice is picked up even while no toast can be shown; its text then waits in storeNotice_
    // until a screen with a toast pool is there.
    const platform::StoreNotice notice = Storage::takeNotice();
    if (notice != platform::StoreNotice::none) {
        storeNotice_ = notice == platform::StoreNotice::notLoaded ? StringUtils::store_not_loaded()
                                                                  : StringUtils::store_not_saving();
        // Forgetting the pool makes the check below show the new text from its start, even if an
        // older notice was on screen.
        storeNoticePool_ = nullptr;
    }
    if (storeNotice_.empty() || !toastPool) return;
    // Shown until it was on screen for its whole time: a scene change that takes the toast away
    // (the menu handing over to the tutorial at start) shows it again on the next screen.
    if (storeNoticePool_ != toastPool) {
        // The pool stands for the screen the toast was shown on. When another screen brings its
        // own pool, the pointers differ, the time shown goes back to 0 and the toast is shown
        // again in full.
        storeNoticePool_ = toastPool;
        storeNoticeShown_ = 0.0f;
        ToastManager::showToast(storeNotice_, false, kStoreNoticeTime);
        return;
    }
    storeNoticeShown_ += platform::Time::deltaTime();
    if (storeNoticeShown_ >= kStoreNoticeTime) {
        storeNotice_.clear();
        storeNoticePool_ = nullptr;
    }
}

// ============================================================================ mode table

GameStatic::ModeRow GameStatic::modeRow(int32_t mode) {
    // The values fill the row by position, so each case must keep the same order: levels, hints,
    // shuffles, undos. A mode not listed gets the normal row.
    switch (mode) {
        case Const::GAME_MODE_HARD1:
            return {GameConfig::num_level_hard1, GameConfig::default_num_hint_hard1,
                    GameConfig::default_num_random_hard1,
                    GameConfig::default_num_undo_hard1};
        case Const::GAME_MODE_HARD2:
            return {GameConfig::num_level_hard2, GameConfig::default_num_hint_hard2,
                    GameConfig::default_num_random_hard2,
                    GameConfig::default_num_undo_hard2};
        case Const::GAME_MODE_EVENT:
            return {GameConfig::num_level_event, GameConfig::default_num_hint_event,
                    GameConfig::default_num_random_event,
                    GameConfig::default_num_undo_event};
        default:
            return {GameConfig::num_level, GameConfig::default_num_hint_normal,
                    GameConfig::default_num_random_normal,
                    GameConfig::default_num_undo_normal};
    }
}

// ============================================================================ start and resume

void GameStatic::loadNewGameRegular(int32_t mode) {
    // This path writes to the regular keys, so the event mode has to go through loadNewGameEvent()
    // instead.
    leaveDaily();
    currentMode = mode;
    startNewGame(regularKeys(), true);
}

void GameStatic::loadOldGameRegular() {
    leaveDaily();
    int32_t mode = Save::getGameMode();
    if (mode != Const::GAME_MODE_NORMAL && mode != Const::GAME_MODE_HARD1 && mode != Const::GAME_MODE_HARD2) {
        Log::warning("Stored game mode " + std::to_string(mode) +
                   " is not a regular mode; resuming as normal mode");
        // A stored event mode would otherwise load the regular game here and later save it under
        // the event keys. Only the mode in memory is corrected; the stored value stays as it is.
        mode = Const::GAME_MODE_NORMAL;
    }
    currentMode = mode;
    resumeGame(regularKeys());
}

void GameStatic::loadNewGameEvent() {
    leaveDaily();
    currentMode = Const::GAME_MODE_EVENT;
    // Passing false keeps the stored regular mode, so the regular game can still be resumed in its
    // own mode after an event game.
    startNewGame(eventKeys(), false);
}

void GameStatic::loadNewGameAt(int32_t mode, int32_t level) {
    if (mode == Const::GAME_MODE_EVENT)
        loadNewGameEvent();
    else
        loadNewGameRegular(mode);
    // maxLevel was set for this mode by the call above, so the check has to come after it. A level
    // out of range leaves the new game at level 1.
    if (level < 1 || level > maxLevel) return;
    currentLevel = level;
    // This is a second commit after the one that started the game; a crash between the two leaves
    // a valid new game at level 1.
    Storage::setInt(currentKeys().level, level);
    Save::persist();
}

void GameStatic::loadOldGameEvent() {
    leaveDaily();
    currentMode = Const::GAME_MODE_EVENT;
    resumeGame(eventKeys());
}

void GameStatic::loadDailyChallenge(int64_t day) {
    // Nothing in this method writes to the store, so the regular game is still there to be resumed
    // afterwards.
    dailyDay = day;
    dealSeed = DailyChallenge::seedFor(day);
    currentMode = Const::GAME_MODE_NORMAL;
    maxLevel = modeRow(currentMode).maxLevel;
    // The day's level is capped by the levels at hand: if the day picks 15 and maxLevel is 10,
    // level 10 is played. The inner max keeps the level at 1 when maxLevel is 0.
    currentLevel = std::min(DailyChallenge::levelFor(day), std::max(1, maxLevel));
    currentScore = 0;
    countPlayAgain = 0;
    mapData.reset();
    // The player's own items are used as they are; a daily game does not raise them to the mode's
    // allowance.
    currentHint = ItemController::getNumHintItem();
    currentRandom = ItemController::getNumRandomItem();
    restartMusic();
}

DailyChallenge::Outcome GameStatic::finishDaily(bool won, int32_t stars) {
    // The game counts for the day it was loaded with, even if it ends after midnight. The day
    // stays set afterwards, so playing the same board again can be recorded too.
    if (!dailyDay) return {};
    const float seconds = timeBar ? static_cast<float>(timeBar->getTimeRun()) : 0.0f;
    return DailyChallenge::finish(*dailyDay, won, seconds, stars);
}

// ============================================================================ saving and ending

void GameStatic::saveGame() {
    if (isDaily()) return;  // a daily game keeps no saved game
    const Map* board = Map::ins;
    // Without a live board, level and score are still saved, and the board stored earlier stays as
    // it was.
    if (board && !board->MAP.empty())
        storeGame(SavedGame::write(board->MAP, board->MAP_FROZEN, spawnersOf(*board), remainingSeconds(), true));
    else
        storeGame(std::nullopt);
}

void GameStatic::saveGame(const std::string& boardText) {
    if (isDaily()) return;  // a daily game keeps no saved game
    storeGame(boardText);
}

void GameStatic::storeGame(const std::optional<std::string>& boardText) {
    const GameKeys& keys = currentKeys();
    // No text means "leave the stored board alone", not "clear it"; an empty string would clear
    // it.
    if (boardText) {
        Storage::setString(keys.mapData, *boardText);
        Log::debug("game saved: level " + std::to_string(currentLevel) + ", board of " +
                   std::to_string(boardText->size()) + " characters");
    }
    Storage::setInt(keys.level, currentLevel);
    Storage::setInt(keys.score, currentScore);
    Storage::setInt(keys.canContinue, 1);
    Save::persist();
}

void GameStatic::saveGameTime() {
    // Without a timer on screen there is no remaining time to save (a screen being left).
    if (!timeBar) return;
    saveGameTime(remainingSeconds());
}

void GameStatic::saveGameTime(int32_t seconds) {
    if (isDaily()) return;  // a daily game keeps no saved game
    const GameKeys& keys = currentKeys();
    // Works on the stored text and not on the live board, so a board must have been saved before.
    // With none stored there is nothing to bring up to date.
    const std::string text = Storage::getString(keys.mapData, "");
    if (text.empty()) return;
    if (auto updated = SavedGame::withTime(text, seconds)) {
        Storage::setString(keys.mapData, *updated);
    } else {
        Log::warning("Saved game under \"" + keys.mapData + "\" is unreadable; its " +
                     std::to_string(text.size()) + " characters are cleared.");
        // An unreadable text is dropped, so a later resume deals the level fresh.
        Storage::setString(keys.mapData, "");
    }
    Save::persist();
}

void GameStatic::saveGameWithoutMap() {
    if (isDaily()) return;  // a daily game keeps no saved game
    const GameKeys& keys = currentKeys();
    // Moves on to the next level: finishing level 7 stores level 8 with the score so far and no
    // board. Calling it twice for one win would skip a level.
    currentLevel += 1;
    Storage::setInt(keys.level, currentLevel);
    Storage::setInt(keys.score, currentScore);
    Storage::setString(keys.mapData, "");
    Save::persist();
    mapData.reset();
}

void GameStatic::saveGameForReplay() {
    // The same restart that payForReplay() sells, without a price: stage, commit, then announce
    // the new item counts.
    stageReplay();
    Save::persist();
    ItemController::change();
}

void GameStatic::stageReplay() {
    // Only stages writes; a caller that did not persist would leave the gift and the board
    // uncommitted. The values in memory change at once.
    const GameKeys& keys = currentKeys();
    // The gift goes on top of what the store holds now (shop purchases and rewards included).
    // Read without a commit of its own: the caller commits everything at once.
    currentHint = saturating(int64_t{ItemController::peekNumItem(ItemController::hint)} + GameConfig::num_hint_bonus);
    currentRandom =
        saturating(int64_t{ItemController::peekNumItem(ItemController::random)} + GameConfig::num_random_bonus);
    // The raised count makes the next recovery dearer, see getCoinNeedToRecover(). For a daily
    // game it rises in memory only, so the regular game's stored count and price are untouched.
    countPlayAgain = saturating(int64_t{countPlayAgain} + 1);
    if (isDaily()) {
        // The gifts are the player's; the daily game itself keeps no saved board.
        Storage::setInt(ItemController::keyOf(ItemController::hint), currentHint);
        Storage::setInt(ItemController::keyOf(ItemController::random), currentRandom);
        return;
    }
    Storage::setInt(keys.level, currentLevel);
    Storage::setInt(keys.score, currentScore);
    // The restarted board when one is on screen, so that resuming finds the game going on.
    const Map* board = Map::ins;
    const std::string text =
        board && !board->MAP.empty()
            ? SavedGame::write(board->MAP, board->MAP_FROZEN, spawnersOf(*board), remainingSeconds(), true)
            : std::string();
    // With no board on screen this stores an empty text, and resuming then deals the level fresh.
    Storage::setString(keys.mapData, text);
    Storage::setInt(keys.canContinue, 1);
    Storage::setInt(keys.countPlayAgain, countPlayAgain);
    Storage::setInt(ItemController::keyOf(ItemController::hint), currentHint);
    Storage::setInt(ItemController::keyOf(ItemController::random), currentRandom);
    // The board read at the last resume is out of date once the level restarts.
    mapData.reset();
}

bool GameStatic::payForReplay(int32_t price) {
    // The balance stops at 0, so a price of 50 with 30 coins leaves 0. Whether the player can
    // afford the price is not checked here; the caller has to do that first.
    const int32_t balance = std::max(0, saturating(int64_t{Save::getPlayerCoin()} - price));
    Log::debug("saveCoin :: " + std::to_string(balance));
    // Coins, their change counter, the coin log, the recovery count, the gift and the restarted
    // board are one commit: a crash leaves either all of them or none, so nobody pays twice.
    Storage::setInt(Save::key_player_coin, balance);
    Storage::setInt(Save::key_client_coin_version, saturating(int64_t{Save::getClientCoinVersion()} + 1));
    Save::logUseCoin(currentMode, currentLevel, price, balance, false);
    // Has to run before the commit below, which is what ties the gift to the payment.
    stageReplay();
    const bool committed = Save::persist();
    // A failed commit takes nothing back: the gift, the new balance and the display go on as if it
    // had worked, and the return value tells the caller.
    if (!committed) Log::error("The recovery could not be saved yet; it is kept for the next save");
    ItemController::change();
    if (playerInfo) playerInfo->updatePlayerCoin(balance);
    return committed;
}

void GameStatic::endGame() {
    if (isDaily()) return;  // a daily game keeps no saved game
    const GameKeys& keys = currentKeys();
    Storage::setString(keys.mapData, "");
    // Withdraws the offer to continue. The stored level and score stay, since only the board and
    // this flag are cleared.
    Storage::setInt(keys.canContinue, 0);
    // An event score does not enter the high score, and an equal score writes nothing.
    if (!isEventMode() && currentScore > Save::getHighScore())
        Storage::setInt(Save::key_high_score, currentScore);
    Save::persist();
    mapData.reset();
}

std::optional<float> GameStatic::savedCurrentTime() {
    // Only a resumed board carries a saved time. Starting a new or daily game, ending one or
    // restarting the level resets mapData, and the answer is then nullopt.
    if (!mapData) return std::nullopt;
    return SavedGame::readFloat(*mapData, SavedGame::key_current_time);
}

// ============================================================================ logs

void GameStatic::logLevel(int32_t mode, int32_t hintRemain, int32_t randomRemain, int32_t level,
                          int32_t status, int32_t score, bool localOnly) {
    (void)localOnly;
    const ordered_json log = Save::logLevel(mode, hintRemain, randomRemain, level, status, score);
    Log::debug("logLevel :: " + log.dump());
}

void GameStatic::logUseCoin(int32_t mode, int32_t level, int32_t coin_use, int32_t coin_remain,
                            bool localOnly) {
    (void)localOnly;
    Save::logUseCoin(mode, level, coin_use, coin_remain);
}

void GameStatic::logBuyCoin(const std::string& pack_id, int32_t coin_add, int32_t player_coin,
                            const std::string& transactionID, bool localOnly) {
    (void)localOnly;
    Save::logBuyCoin(pack_id, coin_add, player_coin, transactionID);
}

ordered_json GameStatic::getLogLevelData() {
    return Save::getLog(Save::key_log_level_data);
}
ordered_json GameStatic::getLogUseCoinData() {
    return Save::getLog(Save::key_log_use_coin_data);
}
ordered_json GameStatic::getLogBuyCoinData() {
    return Save::getLog(Save::key_log_buy_coin_data);
}
// Reading and clearing a log are separate calls, so a caller can keep the entries until it has
// dealt with them.
void GameStatic::clearLogLevelData() {
    Save::clearLog(Save::key_log_level_data);
}
void GameStatic::clearLogUseCoinData() {
    Save::clearLog(Save::key_log_use_coin_data);
}
void GameStatic::clearLogBuyCoinData() {
    Save::clearLog(Save::key_log_buy_coin_data);
}

// ============================================================================ recovery

int32_t GameStatic::getCoinNeedToRecover() {
    const int32_t base = GameConfig::num_coin_recover_life_base;
    // From the second recovery on, the price grows by one base each time, whatever the player
    // owns: with a base of 100 it is 200 after one recovery and 300 after two.
    if (countPlayAgain > 0) return saturating(int64_t{base} * (int64_t{countPlayAgain} + 1));
    const int32_t coin = Save::getPlayerCoin();
    // The first recovery adapts to the purse. With a base of 100, a player with 250 coins pays
    // 100, one with 40 pays all 40, and one with none is quoted the fixed coin_revive_when_0.
    if (coin <= 0) return GameConfig::coin_revive_when_0;
    if (coin >= base) return base;
    return coin;
}

bool GameStatic::checkEnoughCoinToRecover() {
    // Compares with the price as last stored in coin_need_to_recover and does not work it out
    // again, so that field must be set before asking. Having exactly the price is enough.
    return coin_need_to_recover <= Save::getPlayerCoin();
}

// ============================================================================ other

bool GameStatic::isClickAdsID(int32_t ads_id) {
    return Save::isClickAdsID(ads_id);
}

void GameStatic::setClickAdsID(int32_t ads_id, int32_t clicked) {
    Save::setClickAdsID(ads_id, clicked);
}

void GameStatic::handleQuitApp() {
    const std::string platform = platform::Device::platformName();
    // On a platform that is neither of the two named here, nothing happens.
    if (platform == "Android") platform::Device::quit();
    // A page is not quit: its back at the root goes back to where the player came from.
    if (platform == "WebGLPlayer") platform::Device::leavePage();
}

void GameStatic::openStore() {
    platform::Device::openUrl(kStoreLink);
}

void GameStatic::openLink(const std::string& link) {
    platform::Device::openUrl(link);
}

void GameStatic::ShowAds() {
    if (showFullAds) showFullAds();
}

void GameStatic::goToScene(const std::string& scene) {
    // A loading screen that has set this hook takes over the whole change, so the checks below do
    // not run for it.
    if (loadThroughLoading) {
        loadThroughLoading(scene);
        return;
    }
    std::string target = scene;
    if (!platform::SceneManager::hasScene(target)) {
        Log::error("Scene \"" + scene + "\" is not part of this build; going to the main screen");
        target = StringUtils::scene_main;
    }
    // Compared after the fallback, so asking for an unknown scene while on the main screen does
    // not reload it.
    if (platform::SceneManager::activeSceneName() == target) return;
    platform::SceneManager::loadSceneAsync(target);
}
