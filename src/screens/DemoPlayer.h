#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>

#include "platform/Component.h"

class Map;

// The menu's demo: on the "Demo" screen a board plays itself at a human pace, with the game's own
// line, removal and slide effects, taking the pairs the level checker's bot would take. Any touch or
// key ends it at once and goes back to the menu. The board is a demo board (Map::isDemo), so
// nothing it does reaches the store or the saved game; the session's values are put back as they
// were, and the number of store writes made meanwhile is logged (it must be 0).
class DemoPlayer : public platform::Component {
  public:
    static inline const std::string kSceneName = "Demo";
    static constexpr float kMoveSeconds = 1.5f;     // from one pair to the next
    static constexpr float kSecondTapDelay = 0.4f;  // between the two tiles of a pair
    static constexpr float kNextBoardDelay = 2.0f;  // a cleared or stuck board, then a new one

    Map* map = nullptr;

    // Before the demo screen is built: remembers the session and sets up a demo level.
    static void prepareSession(uint32_t seed);
    // Ends the demo: the session as it was, the menu.
    static void stop();
    static bool running() { return saved_.has_value(); }

    void start() override;
    void update() override;

  private:
    struct SessionValues {
        int32_t mode, level, maxLevel, score, countPlayAgain, hint, random;
        std::optional<nlohmann::ordered_json> mapData;
        unsigned long long storeWrites;
    };
    static inline std::optional<SessionValues> saved_;
    static inline int32_t pairsTaken_ = 0;

    bool ready() const;
    std::mt19937 rng_;
    float wait_ = kMoveSeconds;
    float endWait_ = 0;
    bool secondPending_ = false;
    size_t pair_ = 0;
};
