#pragma once

#include <array>
#include <string>

// Tuning of the game: level counts per mode, item allowances, prices, timings, score bonuses and
// the board's start size. Times are in seconds. Every member is fixed except `num_level`, which the
// session start replaces with the stored count of downloaded normal-mode levels.
class GameConfig {
  public:
    // Level counts per mode.
    static inline int num_level = 29;  // normal mode; replaced at session start
    static constexpr int num_level_hard1 = 10;
    static constexpr int num_level_hard2 = 40;
    static constexpr int num_level_event = 10;

    // Event level n plays the hard-2 level file numbered list_level_event[n - 1].
    static constexpr std::array<int, 10> list_level_event = {1, 3, 5, 7, 9, 20, 22, 25, 30, 32};

    // Hint and shuffle allowance of a new game, by mode.
    static constexpr int default_num_hint_normal = 5;
    static constexpr int default_num_hint_hard1 = 8;
    static constexpr int default_num_hint_hard2 = 10;
    static constexpr int default_num_hint_event = 10;
    static constexpr int default_num_random_normal = 5;
    static constexpr int default_num_random_hard1 = 8;
    static constexpr int default_num_random_hard2 = 10;
    static constexpr int default_num_random_event = 10;
    // Undo allowance of a new game, by mode (the daily challenge gives none).
    static constexpr int default_num_undo_normal = 3;
    static constexpr int default_num_undo_hard1 = 2;
    static constexpr int default_num_undo_hard2 = 1;
    static constexpr int default_num_undo_event = 0;

    // Gift added to the allowance when a life is recovered.
    static constexpr int num_hint_bonus = 10;
    static constexpr int num_random_bonus = 10;

    // Item stock stored on the first read of an item counter.
    static constexpr int num_item_hint_start = 5;
    static constexpr int num_item_random_start = 5;
    static constexpr int num_item_energy_start = 10;
    static constexpr int num_item_undo_start = 0;  // a new game's allowance gives the first ones

    // Item packs: lite (small), normal, big.
    static constexpr int num_energy_lite = 20;
    static constexpr int num_random_lite = 10;
    static constexpr int num_hint_lite = 10;
    static constexpr int num_energy_normal = 50;
    static constexpr int num_random_normal = 25;
    static constexpr int num_hint_normal = 25;
    static constexpr int num_energy_big = 120;
    static constexpr int num_random_big = 60;
    static constexpr int num_hint_big = 60;
    // Undo packs hold what hint packs hold.
    static constexpr int num_undo_lite = num_hint_lite;
    static constexpr int num_undo_normal = num_hint_normal;
    static constexpr int num_undo_big = num_hint_big;

    // Coins granted per purchased coin pack.
    static constexpr int small_count = 20;
    static constexpr int medium_count = 60;
    static constexpr int big_count = 120;

    // Price of recovering a life.
    static constexpr int num_coin_recover_life_base = 5;
    static constexpr int coin_revive_when_0 = 1;

    // Energy: refill period and refill ceiling.
    static constexpr int time_energy_recover = 900;
    static constexpr int max_energy_offline = 3;
    static constexpr int max_energy_online = 5;

    // Board.
    static constexpr int map_start_row = 10;
    static constexpr int map_start_col = 18;
    static constexpr int map_margin_bottom = 5;
    static constexpr int total_tile_kind = 36;

    // Duration of the pair-removal effect and of the connection line.
    static constexpr float item_eat_time = 0.5f;
    // Seconds the "time's up" banner shows before the offer to keep playing covers the board.
    static constexpr float times_up_banner_time = 1.4f;

    // Score.
    static constexpr int bonus_score_star1 = 1;
    static constexpr int bonus_score_star2 = 2;
    static constexpr int bonus_score_star3 = 4;
    static constexpr int bonus_victory = 5000;

    // Rating prompt: levels won before the prompt may be shown.
    static constexpr int number_level_pass_to_show_rate = 3;

    // Advertising. The Android interstitial unit is used on every platform.
    static constexpr bool isShowStartAds = true;
    static constexpr int probability_ads_visible = 100;
    static inline const std::string ad_unit_banner_android = "banner-android-unset";
    static inline const std::string ad_unit_full_android = "twinlink-interstitial-main";
    static inline const std::string ad_unit_banner_ios = "banner-ios-unset";
    static inline const std::string ad_unit_full_ios = "interstitial-ios-unset";

    // Phone-card top-up: coins credited per 10,000 VND of card value.
    static constexpr int coin_per_10000d = 10;
    // The card values the form's table offers, in VND, smallest first; an answer of more is not
    // one of them and is not credited.
    static constexpr std::array<int, 6> card_values = {10000, 20000, 50000, 100000, 200000, 500000};
    static constexpr int store_id = 1;

    // Version.
    static constexpr int APP_VERSION = 22;

    // Developer keys of the board and the session (off in every build; a test may switch it).
    static inline bool DEBUG_KEY = false;

    // Online and social values kept for completeness; nothing reads them.
    static constexpr int bonus_facebook_invite = 25;
    static constexpr int bonus_item_login_facebook = 2;
    static constexpr int num_friend_per_energy = 1000;
    static constexpr std::array<int, 10> list_online_level = {1001, 1002, 1003, 1004, 1005,
                                                              1006, 1007, 1008, 1009, 1010};
    static constexpr int time_change_to_bot = 30;
    static constexpr int time_wait_result = 5;
    static constexpr float max_time_delay = 2.0f;
    static constexpr float max_tranfer_caculate = 3.0f;
    static constexpr float time_resend_pack = 3.0f;
    static constexpr int online_map_start_row = 10;
    static constexpr int leader_board_max_player = 100;
    static constexpr int leader_board_global = 1;
    static constexpr int leader_board_by_country = 2;
    static constexpr int leader_board_by_friends = 3;
};
