/*
 * Collects the fixed texts used as keys and scene names, and declares the calls that fetch player
 * messages. The constants are inline std::string objects, so all source files that include the
 * header share one copy of each. Several values differ from their constant's name, so look for a
 * key by its value when tracing it from data. The tips combine both kinds: the array holds only
 * text keys, and getMessageHint resolves one of them through Texts.
 */
#pragma once

#include <array>
#include <string>

// Key names of level files and of the store, scene names, and the messages shown to the player
// (their texts come from the language tables).
class StringUtils {
  public:
    // Level-file keys.
    static inline const std::string time_dead = "time_dead";
    static inline const std::string time_star_1 = "time_star_1";
    static inline const std::string time_star_2 = "time_star_2";
    static inline const std::string time_star_3 = "time_star_3";
    static inline const std::string auto_gen_type = "auto_gen_type";
    static inline const std::string time_gen = "time_gen";
    static inline const std::string time_gen_wait = "time_gen_wait";
    static inline const std::string auto_gen = "auto_gen";
    static inline const std::string level = "level";
    static inline const std::string direction = "direction";
    static inline const std::string constraint = "constraint";
    static inline const std::string cell1 = "cell1";
    static inline const std::string cell2 = "cell2";
    static inline const std::string row = "row";
    static inline const std::string col = "col";
    static inline const std::string stones_fixed = "stones_fixed";
    static inline const std::string stones_moving = "stones_moving";
    static inline const std::string frozens_fixed = "frozens_fixed";
    static inline const std::string piece_fixed = "piece_fixed";
    static inline const std::string probability = "probability";
    static inline const std::string number = "number";
    static inline const std::string hint = "hint";
    // Class scope keeps this name apart from the random function that POSIX systems declare
    // globally; outside the class it has to be written StringUtils::random.
    static inline const std::string random = "random";
    static inline const std::string energy = "energy";
    static inline const std::string reward = "reward";
    static inline const std::string type = "type";
    static inline const std::string id = "id";

    // Persistent-store keys.
    static inline const std::string level_lock = "level_lock";
    // Changing the text of a persistent-store key cuts the game off from whatever was saved under
    // the old text, as if the value had never been stored. The constant's own name has no such
    // effect.
    static inline const std::string number_star_level = "number_star_level";
    // PictureSet keeps its key "pack_use" in its own class, so this group is not the full set of
    // store keys. Look in both places for a clash before adding one.
    static inline const std::string player_coin = "player_coin";
    static inline const std::string user_item_version = "user_item_version";
    static inline const std::string shop_version = "shop_version";
    static inline const std::string config_version = "config_version";
    static inline const std::string rate_status = "rate_status";
    static inline const std::string one_signal_player_id = "one_signal_player_id";
    static inline const std::string time_buy_remove_ads = "time_buy_remove_ads";
    static inline const std::string time_remove_ads = "time_remove_ads";
    static inline const std::string remove_ads_pack_id = "remove_ads_pack_id";

    // Shop record keys.
    static inline const std::string item_shop_data = "item_shop_data";
    // Shop records use item_type and item_id where the level-file group has plain type and id.
    // These are different texts and cannot stand in for each other.
    static inline const std::string item_type = "item_type";
    static inline const std::string pack_id = "pack_id";
    static inline const std::string item_id = "item_id";
    static inline const std::string description = "description";
    static inline const std::string cost = "cost";
    static inline const std::string cost_type = "cost_type";
    static inline const std::string coin_bonus = "coin_bonus";
    static inline const std::string score = "score";

    // Remote tuning keys.
    static inline const std::string random_time_1 = "rt_1";
    // The numbered tuning keys have short texts in three patterns, rt_n, crt_n and rto_n, with n
    // from 1 to 5. The three keys numbered 4, for instance, are "rt_4", "crt_4" and "rto_4".
    static inline const std::string random_time_2 = "rt_2";
    static inline const std::string random_time_3 = "rt_3";
    static inline const std::string random_time_4 = "rt_4";
    static inline const std::string random_time_5 = "rt_5";
    static inline const std::string count_random_time_1 = "crt_1";
    static inline const std::string count_random_time_2 = "crt_2";
    static inline const std::string count_random_time_3 = "crt_3";
    static inline const std::string count_random_time_4 = "crt_4";
    static inline const std::string count_random_time_5 = "crt_5";
    static inline const std::string random_time_offset_1 = "rto_1";
    static inline const std::string random_time_offset_2 = "rto_2";
    static inline const std::string random_time_offset_3 = "rto_3";
    static inline const std::string random_time_offset_4 = "rto_4";
    static inline const std::string random_time_offset_5 = "rto_5";
    static inline const std::string has_random_time = "has_random_time";

    // Ranking, network and other keys.
    static inline const std::string rank_global = "rank_global";
    static inline const std::string rank_local = "rank_local";
    static inline const std::string rank_friends = "rank_friends";
    static inline const std::string rank_before = "rank_before";
    static inline const std::string rank_after = "rank_after";
    // GameConfig has an int of the same name with the value 1, so the class name in front decides
    // which one is meant. The by_country and by_friends names are doubled in the same way, with 2
    // and 3.
    static inline const std::string leader_board_global = "leader_board_global";
    static inline const std::string leader_board_by_country = "leader_board_by_country";
    static inline const std::string leader_board_by_friends = "leader_board_by_friends";
    // The values of list_rank, my_player_rank, user_name and user_id are in camel case although
    // the constants are not. As texts, "list_rank" and "listRank" are different keys.
    static inline const std::string list_rank = "listRank";
    static inline const std::string my_player_rank = "myPlayerRank";
    static inline const std::string user_name = "userName";
    static inline const std::string trophies = "trophies";
    static inline const std::string rank = "rank";
    static inline const std::string user_id = "userId";
    static inline const std::string network_ping_url = "network_ping_url";
    static inline const std::string network_ping_time = "network_ping_time";
    static inline const std::string network_ping_count = "network_ping_count";
    static inline const std::string facebook_name = "facebook_name";
    static inline const std::string time_notify_recover_energy = "time_notify_recover_energy";
    static inline const std::string notify_recover_energy = "notify_recover_energy";

    // Scene names.
    static inline const std::string scene_main = "Main";
    // The value is spelled "LevelSence". Change it only together with whatever else carries that
    // scene name.
    static inline const std::string scene_level = "LevelSence";
    static inline const std::string scene_play_off = "GamePlay";
    static inline const std::string scene_online_menu = "OnlineMenu";
    static inline const std::string scene_play_on = "OnlinePlay";
    static inline const std::string scene_play_tutorial = "Help";

    // Messages shown to the player, in the chosen language (see Texts).
    static std::string loading();
    // Messages are functions rather than constants because the text depends on the language at the
    // moment of the call. The returned string is the caller's own and does not follow a later
    // change of language.
    static std::string not_enough_energy();
    static std::string not_enough_item();
    static std::string time_over();
    static std::string can_not_eat_ice();
    static std::string no_pair_left();
    static std::string error();
    static std::string error_text_empty();
    static std::string success();
    static std::string buy();
    static std::string buyed();
    static std::string active();
    static std::string actived();
    static std::string message_not_enough_coin();
    static std::string message_not_enough_ruby();
    static std::string store_not_loaded();
    static std::string store_not_saving();
    static std::string purchase_not_saved();
    static std::string card_amount_unreadable();
    static std::string card_already_credited();
    // Coin packs and card top-ups are not sold while the store cannot save.
    static std::string purchase_cannot_save();

    // Text keys of the gameplay tips (display texts only).
    static inline const std::array<std::string, 9> message_text_hint = {
        "tip.1", "tip.2", "tip.3", "tip.4", "tip.5", "tip.6", "tip.7", "tip.8", "tip.9",
    };

    // A random tip, in the chosen language: entries 0 .. count - 2 are drawn uniformly; the last tip
    // is never returned.
    static std::string getMessageHint();

    // The number rounded to a whole number, with "," between groups of three digits.
    static std::string getNumberDot(double number);
};
