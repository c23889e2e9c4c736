#pragma once

#include <string>

// Enumerated codes shared by the whole game: modes, directions, special cell ids, states,
// reward and item kinds, picture sets, pack ids and redirect actions. A level file, a stored
// key or a reward code means exactly the number given here.
class Const {
  public:
    // Game modes. The three regular modes share one saved game; the event mode has its own.
    static constexpr int GAME_MODE_NORMAL = 0;
    static constexpr int GAME_MODE_HARD1 = 1;
    static constexpr int GAME_MODE_HARD2 = 2;
    static constexpr int GAME_MODE_EVENT = 3;

    // Directions of the movement rules of a level.
    static constexpr int DIRECTION_NONE = 0;
    static constexpr int DIRECTION_LEFT = 1;   // toward the smaller column
    static constexpr int DIRECTION_RIGHT = 2;  // toward the larger column
    static constexpr int DIRECTION_UP = 3;     // toward the larger row
    static constexpr int DIRECTION_DOWN = 4;   // toward the smaller row

    // Special cell ids, stored in the board's id grid in place of a tile kind (0 .. 35).
    static constexpr int STONE_FIXED_ID = 99;
    static constexpr int STONE_MOVING_ID = 98;
    static constexpr int FROZEN_FIXED_ID = 97;
    static constexpr int FROZEN_MOVING_ID = 96;

    // Tile states.
    static constexpr int STATE_NORMAL = 0;
    static constexpr int STATE_FROZEN = 1;
    static constexpr int STATE_DISAPPEARING = 2;

    // Reward kinds (level rewards and shop items); also the item kinds hint / random / energy.
    static constexpr int REWARD_HINT = 0;
    static constexpr int REWARD_RANDOM = 1;
    static constexpr int REWARD_ENERGY = 2;
    static constexpr int REWARD_UNDO = 3;  // sold in the shop; no level gives it

    // Spawner kinds.
    static constexpr int NOT_AUTO_GEN = 0;
    static constexpr int AUTO_GEN_FROZEN = 1;
    static constexpr int AUTO_GEN_PIECE = 2;
    static constexpr int AUTO_GEN_FROZEN_AND_PIECE = 3;

    // Spawner clock states.
    static constexpr int GENERATE_STATE_WAIT = 0;
    static constexpr int GENERATE_STATE_PLAY_CLOCK = 1;
    static constexpr int GENERATE_STATE_DONE = 2;

    // Rating prompt status.
    static constexpr int STATUS_RATE_REMIND = 0;
    static constexpr int STATUS_RATED = 1;
    static constexpr int STATUS_NOT_RATE = 2;

    // Shop item types.
    static constexpr int TYPE_ITEM_IN_GAME = 0;
    static constexpr int TYPE_ITEM_UI = 1;
    static constexpr int TYPE_ITEM_COIN = 2;
    static constexpr int TYPE_ITEM_REMOVE_ADS = 3;

    // Tile picture sets.
    static constexpr int UI_DEFAULT_PIECE = 0;
    static constexpr int UI_DEFAULT_KAWAI = 1;
    static constexpr int UI_DEFAULT_FAKE = 2;

    // Coin pack ids (shop pictures).
    static constexpr int COIN_PACK_FREE = 999;
    static constexpr int COIN_PACK_SMALL = 900;
    static constexpr int COIN_PACK_LARGER = 901;
    static constexpr int COIN_PACK_BIG = 902;

    // Remove-ads item id.
    static constexpr int ITEM_REMOVE_ADS = 800;

    // Redirect actions.
    static inline const std::string REDIRECT_NONE = "none";
    static inline const std::string REDIRECT_OPEN_STORE = "open_store";
    static inline const std::string REDIRECT_OPEN_MESSAGE = "open_message";
    static inline const std::string REDIRECT_OPEN_EVENT = "open_event";
    static inline const std::string REDIRECT_OPEN_EVENT_REWARD = "open_reward";
    static inline const std::string REDIRECT_OPEN_STORE_ITEM = "open_store_item";
    static inline const std::string REDIRECT_OPEN_STORE_UI = "open_store_ui";
    static inline const std::string REDIRECT_OPEN_STORE_COIN = "open_store_coin";
    static inline const std::string REDIRECT_OPEN_STORE_OTHER = "open_store_other";
};
