/*
 * Plays the game by itself until someone touches the screen or a key. `prepareSession` sets the
 * player's session values aside and deals a random demo level; `update` then takes pairs in two
 * timed taps through `Map::Select`, and reloads the scene with a new deal when a board is over or
 * has no pairs left. `stop` puts the saved values back and returns to the main scene.
 */
#include "screens/DemoPlayer.h"

#include "board/Map.h"
#include "board/AutoGenController.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/Storage.h"
#include "platform/Time.h"
#include "rules/BoardBot.h"
#include "session/SoundSystem.h"
#include "common/Const.h"
#include "session/GameStatic.h"
#include "common/StringUtils.h"

namespace {

// The bot's pick among the board's counted pairs, from the board as the rules see it.
size_t choosePair(const Map& map, std::mt19937& rng) {
    rules::Board board;
    board.codes = map.MAP;
    board.ice = map.MAP_FROZEN;
    rules::Pairs pairs;
    for (size_t i = 0; i < map.list_piece_can_eat1.size(); ++i) {
        pairs.first.push_back({map.list_piece_can_eat1[i].R, map.list_piece_can_eat1[i].C});
        pairs.second.push_back({map.list_piece_can_eat2[i].R, map.list_piece_can_eat2[i].C});
    }
    std::vector<rules::Cell> clocks;
    for (const AutoGenController* gen : map.listAutoGens)
        if (gen && gen->state == AutoGenController::STATE_RUNNING && !gen->isLock && gen->pos)
            clocks.push_back({gen->pos->R, gen->pos->C});
    return BoardBot::choosePair(board, pairs, clocks, BoardBot::Strategy::smart, rng);
}
// The normal mode's levels the demo deals: plain boards and one movement rule at a time.
constexpr int32_t kFirstDemoLevel = 1;
constexpr int32_t kLastDemoLevel = 12;
}  // namespace

void DemoPlayer::prepareSession(uint32_t seed) {
    // Saved on the first deal only: on later boards these globals already hold the demo's values,
    // and saving again would lose the player's. `stop` empties `saved_`, which allows the next
    // demo to save afresh.
    if (!saved_) {
        saved_ = SessionValues{
            GameStatic::currentMode,   GameStatic::currentLevel,   GameStatic::maxLevel,
            GameStatic::currentScore,  GameStatic::countPlayAgain, GameStatic::currentHint,
            GameStatic::currentRandom, GameStatic::mapData,        platform::Storage::writeCount()};
        pairsTaken_ = 0;
        // Nobody plays the demo: its taps, removals and slides make no sound; the music goes on.
        SoundSystem::effectsHeld = true;
    }
    GameStatic::currentMode = Const::GAME_MODE_NORMAL;
    GameStatic::maxLevel = GameStatic::modeRow(Const::GAME_MODE_NORMAL).maxLevel;
    std::mt19937 pick(seed);
    // Keeps the range valid for the distribution, which needs its lower bound no greater than its
    // upper: a `maxLevel` of 5 draws from 1 to 5, 40 from 1 to 12, and 0 gives just level 1.
    const int32_t last = std::min(kLastDemoLevel, std::max(kFirstDemoLevel, GameStatic::maxLevel));
    GameStatic::currentLevel = std::uniform_int_distribution<int32_t>(kFirstDemoLevel, last)(pick);
    GameStatic::currentScore = 0;
    GameStatic::mapData.reset();
}

void DemoPlayer::stop() {
    if (saved_) {
        const SessionValues& s = *saved_;
        GameStatic::currentMode = s.mode;
        GameStatic::currentLevel = s.level;
        GameStatic::maxLevel = s.maxLevel;
        GameStatic::currentScore = s.score;
        GameStatic::countPlayAgain = s.countPlayAgain;
        GameStatic::currentHint = s.hint;
        GameStatic::currentRandom = s.random;
        GameStatic::mapData = s.mapData;
        // The demo is expected to leave the store untouched, so a count that moved since the first
        // deal is logged as an error.
        const unsigned long long writes = platform::Storage::writeCount() - s.storeWrites;
        const std::string line = "Demo: " + std::to_string(pairsTaken_) + " pairs taken, " +
                                 std::to_string(writes) + " store writes";
        if (writes == 0)
            platform::Log::info(line);
        else
            platform::Log::error(line);
        // `s` refers into `saved_`, so this reset has to come after its last use.
        saved_.reset();
        SoundSystem::effectsHeld = false;
    }
    platform::SceneManager::loadScene(StringUtils::scene_main);
}

void DemoPlayer::start() {
    rng_.seed(platform::Random::range(0, 1 << 30));
}

bool DemoPlayer::ready() const {
    return map && (map->mapState == Map::MapState::playing || map->mapState == Map::MapState::none) &&
           !map->isReseting && !map->checking_pair && !map->isGameOver;
}

void DemoPlayer::update() {
    if (platform::Input::pointerDown() || platform::Input::anyKeyDown()) {
        // Returns at once, since the steps below could deal another demo board over the values
        // just restored.
        stop();
        return;
    }
    if (!map || map->MAP.empty()) return;
    const float dt = platform::Time::deltaTime();
    const bool over = map->mapState == Map::MapState::result || map->isGameOver;
    // An empty pair list means a stuck board only when `ready()`; during a check or a reset it is
    // not taken as final.
    if (over || (ready() && map->list_piece_can_eat1.empty())) {
        // A cleared, lost or stuck board: a new one after a breath.
        endWait_ += dt;
        if (endWait_ >= kNextBoardDelay) {
            prepareSession(static_cast<uint32_t>(rng_()));
            platform::SceneManager::loadScene(kSceneName);
        }
        return;
    }
    endWait_ = 0;
    wait_ -= dt;
    if (wait_ > 0) return;
    if (secondPending_) {
        secondPending_ = false;
        // The wait before the second tap is already spent, so subtracting it keeps first taps
        // about `kMoveSeconds` apart.
        wait_ = kMoveSeconds - kSecondTapDelay;
        // The board may have changed between the taps. If the index no longer fits or nothing is
        // selected, the second tap is skipped and a new pair is chosen after the wait.
        if (pair_ < map->list_piece_can_eat2.size() && map->POS1) {
            map->Select(map->list_piece_can_eat2[pair_]);
            // Counts the pair only when the tap really moved the map into its eating state.
            if (map->mapState == Map::MapState::eating) ++pairsTaken_;
        }
        return;
    }
    if (!ready() || map->list_piece_can_eat1.empty()) {
        // Looks again after a tenth of a second, not on every frame.
        wait_ = 0.1f;
        return;
    }
    // The two lists run in parallel, so this one index also finds the partner for the second tap.
    pair_ = choosePair(*map, rng_);
    map->Select(map->list_piece_can_eat1[pair_]);
    secondPending_ = true;
    wait_ = kSecondTapDelay;
}
