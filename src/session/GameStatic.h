#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/Component.h"
#include "common/Const.h"
#include "level/CurrentGame.h"
#include "session/DailyChallenge.h"
#include "session/ScreenObjects.h"

namespace platform {
class GameObject;
}

class AdsManager;
class EnergyCountdown;
class InputName;
class ItemController;
class LogicLevel;
class MainMenu;
class Map;
class MessagePopup;
class PauseBar;
class PlayerInfo;
class RatePopup;
class StoreController;
class TimeBar;

// The session hub. Static members keep, for the whole run, which mode and level the player is in,
// the running score, the item allowance of the game, the recoveries so far and the parsed saved
// board, plus references to the current play screen's objects. The hub starts new and resumed
// games, saves them in four ways, ends them, keeps the three local logs and prices a recovery.
//
// As a component it sits on every screen: its fields name the screen's objects (any may be null)
// and are copied into the static references by publish(), which start() runs; the per-frame step
// reads the back key. References are cleared again when the component is destroyed, so a
// reference never outlives its screen.
class GameStatic : public platform::Component, public CurrentGame, public ScreenObjects {
  public:
    // ------------------------------------------------------------------ session values
    // (currentMode, currentLevel, currentScore, maxLevel, currentHint, currentRandom, mapData and
    // dealSeed: see CurrentGame)
    static inline int32_t countPlayAgain = 0;  // lives recovered in this game
    static inline int32_t coin_need_to_recover = 5;  // price of the recovery on offer
    // The calendar day of the daily challenge being played; empty in every other game. A daily
    // game keeps no saved board and no level progress; its results go to the daily records.
    static inline std::optional<int64_t> dailyDay;
    static inline bool canShowRatePopup = false;
    static inline bool IsConnectedGooglePlayService = false;

    // ------------------------------------------------------------------ screen references
    // (timeBar, energyBar, playerInfo, itemRandom, itemHint, itemEnergy and toastPool: see
    // ScreenObjects)
    static inline Map* map = nullptr;
    static inline LogicLevel* logicLevel = nullptr;
    static inline PauseBar* pauseBar = nullptr;
    static inline MessagePopup* messagePopup = nullptr;
    static inline MessagePopup* recoverLifePopup = nullptr;
    static inline platform::GameObject* store = nullptr;  // the store panel (a popup's object)
    static inline platform::GameObject* canvas = nullptr;
    static inline platform::GameObject* firstObiUI = nullptr;
    static inline platform::GameObject* txtAddingScore = nullptr;
    static inline RatePopup* ratePopup = nullptr;
    static inline MainMenu* mainMenu = nullptr;
    static inline StoreController* storeController = nullptr;
    static inline AdsManager* adsManager = nullptr;
    static inline InputName* inputName = nullptr;

    // ------------------------------------------------------------------ hooks of later screens
    // Set by the screens that own the behaviour; each is optional and tested before use.
    // Goes to a scene through the loading screen (cover and progress); by default the scene is
    // loaded asynchronously without a cover.
    static inline std::function<void(const std::string& scene)> loadThroughLoading;
    // The main menu's quit action (the back key on "Main").
    static inline std::function<void()> quitGame;
    // Shows an interstitial advertisement (the advertising manager).
    static inline std::function<void()> showFullAds;
    // Opens the store panel (the store screen); by default `store` is activated.
    static inline std::function<void()> openStorePanel;
    // Opens the store panel on its coins (the way to the price of something the coins do not cover).
    static inline std::function<void()> openCoinShop;
    // Sets the pending redirect action (the redirect check; a developer key).
    static inline std::function<void(const std::string& action)> setPendingRedirect;
    // The store controller of an object named "Store", when that object carries one.
    static inline std::function<StoreController*(platform::GameObject*)> storeControllerOf;

    // The game's page in the app store.
    static inline const std::string kStoreLink =
        "https://play.google.com/store/apps/details?id=com.twinlink.game";

    // ------------------------------------------------------------------ component fields
    Map* _map = nullptr;
    LogicLevel* _logicLevel = nullptr;
    ItemController* _itemRandom = nullptr;
    ItemController* _itemHint = nullptr;
    ItemController* _itemEnergy = nullptr;
    TimeBar* _timeBar = nullptr;
    EnergyCountdown* _energyBar = nullptr;
    PauseBar* _pauseBar = nullptr;
    MessagePopup* _messagePopup = nullptr;
    MessagePopup* _recoverLifePopup = nullptr;
    platform::GameObject* _store = nullptr;
    platform::GameObject* _toastPool = nullptr;
    platform::GameObject* _canvas = nullptr;
    platform::GameObject* _firstObiUI = nullptr;
    platform::GameObject* _txtAddingScore = nullptr;
    RatePopup* _ratePopup = nullptr;
    MainMenu* _mainMenu = nullptr;
    StoreController* _storeController = nullptr;
    PlayerInfo* _playerInfo = nullptr;
    AdsManager* _adsManager = nullptr;
    InputName* _inputName = nullptr;

    // Copies the fields into the static references and takes the downloaded level count.
    void publish();
    // Shows the store's notice for the player (its values could not be read, or it cannot save),
    // once, as a toast; runs every frame.
    static void tellStoreNotice();
    static constexpr float kStoreNoticeTime = 5.0f;
    static inline std::string storeNotice_;                          // the notice being told
    static inline platform::GameObject* storeNoticePool_ = nullptr;  // the toasts it was shown in
    static inline float storeNoticeShown_ = 0.0f;                    // seconds it has been on screen
    void start() override;
    void update() override;
    void onDestroy() override;

    // ------------------------------------------------------------------ mode table
    struct ModeRow {
        int32_t maxLevel;
        int32_t hints;    // new-game hint allowance
        int32_t randoms;  // new-game shuffle allowance
        int32_t undos;    // new-game undo allowance
    };
    // The row of a mode; an unknown mode reads as the normal mode.
    static ModeRow modeRow(int32_t mode);
    static bool isDaily() { return dailyDay.has_value(); }

    // ------------------------------------------------------------------ game start and resume
    static void loadNewGameRegular(int32_t mode);
    static void loadOldGameRegular();
    static void loadNewGameEvent();
    // A new game of the mode that starts at `level` (a level outside the mode starts at 1).
    static void loadNewGameAt(int32_t mode, int32_t level);
    static void loadOldGameEvent();
    // The daily challenge of `day`: its normal-mode level with its deal seed, score 0, the stored
    // items; nothing is written to the store and no energy is spent.
    static void loadDailyChallenge(int64_t day);
    // Records a finished daily game and pays its coins (nothing outside a daily game).
    static DailyChallenge::Outcome finishDaily(bool won, int32_t stars);

    // ------------------------------------------------------------------ saving and ending
    // Full save: the board text of the live board, then level, score and the continue flag 1.
    static void saveGame();
    // The same with the board text given (a board played without the screen): the text, then
    // level, score and the continue flag 1, one commit.
    static void saveGame(const std::string& boardText);
    // Replaces only "current_time" of the stored board text with the timer's remaining seconds
    // (nothing without a stored board or without a timer on screen).
    static void saveGameTime();
    // The same with the remaining seconds given (nothing without a stored board).
    static void saveGameTime(int32_t seconds);
    // A won level that is not the last: the next level with the score so far, no board.
    static void saveGameWithoutMap();
    // A recovery: the gift on top of the stored counts, one more recovery, the restarted board
    // (none when no board is on screen), one commit.
    static void saveGameForReplay();
    // A paid recovery: the price, the coin log and everything saveGameForReplay() stores, in one
    // commit. Returns whether it reached the disk.
    static bool payForReplay(int32_t price);
    // The game is over: no board, not continuable; the regular modes offer the high score.
    static void endGame();
    // The remaining time of a saved game being resumed, when the session holds one.
    static std::optional<float> savedCurrentTime();

    // ------------------------------------------------------------------ logs
    static void logLevel(int32_t mode, int32_t hintRemain, int32_t randomRemain, int32_t level,
                         int32_t status, int32_t currentScore, bool localOnly = false);
    static void logUseCoin(int32_t mode, int32_t level, int32_t coin_use, int32_t coin_remain,
                           bool localOnly = false);
    static void logBuyCoin(const std::string& pack_id, int32_t coin_add, int32_t player_coin,
                           const std::string& transactionID, bool localOnly = false);
    static nlohmann::ordered_json getLogLevelData();
    static nlohmann::ordered_json getLogUseCoinData();
    static nlohmann::ordered_json getLogBuyCoinData();
    static void clearLogLevelData();
    static void clearLogUseCoinData();
    static void clearLogBuyCoinData();

    // ------------------------------------------------------------------ recovery
    static int32_t getCoinNeedToRecover();
    static bool checkEnoughCoinToRecover();

    // ------------------------------------------------------------------ other
    static bool isClickAdsID(int32_t ads_id);
    static void setClickAdsID(int32_t ads_id, int32_t clicked);
    static void handleQuitApp();
    static void openStore();
    static void openLink(const std::string& link);
    static void ShowAds();
    static void showAds() { ShowAds(); }
    // Goes to a scene through the loading screen (see loadThroughLoading).
    static void goToScene(const std::string& scene);

  private:
    // The writes of saveGameForReplay() without the commit.
    static void stageReplay();
    // The board text when there is one, then level, score and the continue flag, one commit.
    static void storeGame(const std::optional<std::string>& boardText);
};
