/*
 * Gathers the program's fixed texts in one class of static constants, so code names a member
 * instead of repeating a literal. The members are inline, so all source files that include the
 * header share one object per text and no .cpp file has to define them. They are std::string
 * objects built during static initialization; a global in another source file must not count on
 * them while it is itself being constructed. Keys and scene names have to match text held
 * elsewhere letter for letter, while the messages and tips are only displayed. The two functions
 * at the end hold no state of their own.
 */
#pragma once

#include <array>
#include <string>

// Key names of level files and of the store, scene names and every text shown to the player.
// Each text is fixed at start and never changes.
class StringUtils {
  public:
    // Level-file keys.
    static inline const std::string time_dead = "time_dead";
    // The digit is part of the key and counts from 1, like the marker names in TimeBar. A key put
    // together in a loop needs k from 1 to 3: "time_star_" followed by 2 gives the text of
    // time_star_2.
    static inline const std::string time_star_1 = "time_star_1";
    static inline const std::string time_star_2 = "time_star_2";
    static inline const std::string time_star_3 = "time_star_3";
    // This key begins with the whole text of auto_gen, just as time_gen_wait begins with time_gen.
    // Compare complete keys; a prefix match or a plain text search for the shorter one also hits
    // the longer one.
    static inline const std::string auto_gen_type = "auto_gen_type";
    static inline const std::string time_gen = "time_gen";
    static inline const std::string time_gen_wait = "time_gen_wait";
    static inline const std::string auto_gen = "auto_gen";
    static inline const std::string level = "level";
    static inline const std::string direction = "direction";
    static inline const std::string constraint = "constraint";
    // No underscore stands before the digit here, unlike in time_star_1, so a key built from a
    // number must follow the form of its own group.
    static inline const std::string cell1 = "cell1";
    static inline const std::string cell2 = "cell2";
    static inline const std::string row = "row";
    static inline const std::string col = "col";
    static inline const std::string stones_fixed = "stones_fixed";
    static inline const std::string stones_moving = "stones_moving";
    // Stones and frozens take a plural "s" in their keys but pokemon_fixed does not, so these keys
    // can't be derived from one another by swapping the word.
    static inline const std::string frozens_fixed = "frozens_fixed";
    static inline const std::string pokemon_fixed = "pokemon_fixed";
    static inline const std::string probability = "probability";
    static inline const std::string number = "number";
    static inline const std::string hint = "hint";
    static inline const std::string random = "random";
    static inline const std::string energy = "energy";
    static inline const std::string reward = "reward";
    // Both type and id are short, general words. They have meaning only inside the record being
    // read, and they differ from the shop's item_type, item_id and pack_id.
    static inline const std::string type = "type";
    static inline const std::string id = "id";

    // Persistent-store keys.
    static inline const std::string level_lock = "level_lock";
    // The text of a store key is the link to what a player has already saved. If it changes, a
    // value written under the old text is no longer found under the new one, so rename the C++
    // member freely but keep the string, or carry the stored value over.
    static inline const std::string number_star_level = "number_star_level";
    static inline const std::string player_coin = "player_coin";
    static inline const std::string user_item_version = "user_item_version";
    static inline const std::string shop_version = "shop_version";
    static inline const std::string config_version = "config_version";
    static inline const std::string rate_status = "rate_status";
    static inline const std::string one_signal_player_id = "one_signal_player_id";
    // Three separate entries deal with the removal of ads: this one, time_remove_ads and
    // remove_ads_pack_id. The first two differ by a single word, so check which one is meant
    // before using either.
    static inline const std::string time_buy_remove_ads = "time_buy_remove_ads";
    static inline const std::string time_remove_ads = "time_remove_ads";
    static inline const std::string remove_ads_pack_id = "remove_ads_pack_id";

    // Shop record keys.
    static inline const std::string item_shop_data = "item_shop_data";
    // The shop keys carry their own prefix, so item_type is a different field from the level
    // file's type, and item_id a different one from id.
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
    // In this group the key is an abbreviation of the member name: random_time_2 stands for the
    // text "rt_2". Searching the program for "rt_2" therefore leads only to this definition, and
    // the uses have to be found through the member name. The number at the end is the same in
    // both.
    static inline const std::string random_time_2 = "rt_2";
    static inline const std::string random_time_3 = "rt_3";
    static inline const std::string random_time_4 = "rt_4";
    static inline const std::string random_time_5 = "rt_5";
    // The prefix is "crt_" for the counts, with the same numbers 1 to 5 as the times, so entry 3
    // of the group consists of "rt_3", "crt_3" and "rto_3".
    static inline const std::string count_random_time_1 = "crt_1";
    static inline const std::string count_random_time_2 = "crt_2";
    static inline const std::string count_random_time_3 = "crt_3";
    static inline const std::string count_random_time_4 = "crt_4";
    static inline const std::string count_random_time_5 = "crt_5";
    // The offsets put their extra letter at the end, "rto_", where the counts put theirs in front.
    // One wrong letter gives another valid key of this group instead of a failed lookup.
    static inline const std::string random_time_offset_1 = "rto_1";
    static inline const std::string random_time_offset_2 = "rto_2";
    static inline const std::string random_time_offset_3 = "rto_3";
    static inline const std::string random_time_offset_4 = "rto_4";
    static inline const std::string random_time_offset_5 = "rto_5";
    // Unlike the numbered keys of this group, this one is spelled out in full and equals its
    // member name.
    static inline const std::string has_random_time = "has_random_time";

    // Ranking, network and other keys.
    static inline const std::string rank_global = "rank_global";
    static inline const std::string rank_local = "rank_local";
    static inline const std::string rank_friends = "rank_friends";
    static inline const std::string rank_before = "rank_before";
    static inline const std::string rank_after = "rank_after";
    static inline const std::string leader_board_global = "leader_board_global";
    static inline const std::string leader_board_by_country = "leader_board_by_country";
    static inline const std::string leader_board_by_friends = "leader_board_by_friends";
    // From here the spelling is mixed: listRank, myPlayerRank, userName and userId are in camel
    // case, while their neighbours trophies and rank equal their member names. Keys are
    // case-sensitive text, so use the member and don't retype the key from its C++ name.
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
    // This text contains the whole of the next key, notify_recover_energy. They are two entries,
    // and writing one leaves the other as it was.
    static inline const std::string time_notify_recover_energy = "time_notify_recover_energy";
    static inline const std::string notify_recover_energy = "notify_recover_energy";

    // Scene names.
    static inline const std::string scene_main = "Main";
    // The spelling "LevelSence" is part of the scene's name. It can change only together with the
    // name the scene itself goes by.
    static inline const std::string scene_level = "LevelSence";
    // The member names don't follow the scene names: scene_play_off is "GamePlay", scene_play_on
    // is "OnlinePlay" and scene_play_tutorial is "Help".
    static inline const std::string scene_play_off = "GamePlay";
    static inline const std::string scene_online_menu = "OnlineMenu";
    static inline const std::string scene_play_on = "OnlinePlay";
    static inline const std::string scene_play_tutorial = "Help";

    // Messages shown to the player.
    static inline const std::string loading = "Loading...";
    static inline const std::string loading_old_data = "Load save data on server to local...";
    static inline const std::string no_facebook_level_data = "No friend play this level...";
    static inline const std::string loading_online_random_map = "Random map...";
    static inline const std::string loading_online_prepare_map = "Init map...";
    static inline const std::string not_enough_energy =
        "You don't have enough energy! Please wait or go to store.";
    static inline const std::string not_enough_item = "You don't have enough item!!!";
    static inline const std::string time_over = "Time over!";
    // One text in two languages, split by a line break. The file has to stay in UTF-8 for the
    // accented letters, and the label needs room for both parts: a toast counts this as two lines
    // and becomes 28 + 2 * 34 = 96 units high before any wrapping.
    static inline const std::string can_not_eat_ice =
        "Ice can not be eaten any more!\n(Không thể phá huỷ hoàn toàn băng trong màn chơi!)";
    static inline const std::string no_pair_left = "No pair can be taken any more!";
    static inline const std::string out_of_game_pause_reason = "Exiting the game causes you to lose! Sorry.";
    static inline const std::string out_of_game_enermy_out_reason =
        "All players have left the game. You've won.";
    static inline const std::string win_game = "You win!";
    static inline const std::string lose_game = "You lose!";
    static inline const std::string error = "Something went wrong! Please try again later!";
    static inline const std::string error_text_empty = "Error! Text is empty";
    // The space at the end is deliberate, since this is the first half of a sentence and the
    // caller appends what was received. Trimming it would join the two parts.
    static inline const std::string success_store_purchase = "Success! You received: ";
    static inline const std::string success = "Success!";
    static inline const std::string received_item_from_server = "You received: ";
    // Ends in a plus sign without a space, so an amount of 5 appended to it reads "+5".
    static inline const std::string received_coin_from_watching_video =
        "Received coin from watching video: +";
    // The amount is written into this sentence, unlike in the neighbouring texts that end in a
    // space. It follows no setting, so a different reward needs a new text here.
    static inline const std::string received_energy_from_watching_video_click = "You received: 3 energy.";
    static inline const std::string received_energy_from_facebook_invite =
        "Facebook invite success! You received: ";
    static inline const std::string received_energy_from_facebook_login =
        "Facebook login success! You received: ";
    static inline const std::string video_skip = "Do not skip video.";
    static inline const std::string buy = "Buy";
    static inline const std::string buyed = "Sold";
    static inline const std::string active = "Activate";
    static inline const std::string actived = "Used";
    static inline const std::string update = "Update";
    static inline const std::string download_done = "Download complete!";
    static inline const std::string downloading = "Downloading...";
    static inline const std::string not_enough_money =
        "You don't have enough item to purchase! Please buy more in store.";
    static inline const std::string server_connect = "Connect to server...";
    // Another opening half with a space at its end; the number of trophies lost goes behind it.
    static inline const std::string lose_trophies = "You lose and lost ";
    static inline const std::string wait_friend = "Wait for friend...";
    static inline const std::string player_out = "Opponent has left the game";
    static inline const std::string disconnect = "No internet connection.";
    static inline const std::string messgae_recover_energy =
        "Your energy is recovered, you can play continue...";
    static inline const std::string message_not_enough_coin = "You don't have enough coin to buy this item!";
    // As with the ice message, the line break parts the two languages and makes this a two-line
    // text.
    static inline const std::string message_not_enough_ruby =
        "Not enough ruby to play again !\n(Bạn không còn đủ ngọc để chơi lại!)";

    // Gameplay tips, display texts only.
    static inline const std::array<std::string, 9> message_text_hint = {
        "Eat the only pair of pokemon that can be eaten on map and get 80 points.",
        "Eat one pair of pokemon while there are only 2 pairs that can be eaten and get 40 points",
        "Eat one pair of pokemon while there are only 3 pairs that can be eaten and get 20 points",
        "Eat one pair of pokemon while there are more than three pairs that can be eaten and get 10 points",
        "Eat continuously two or more pair, you will have 5 more bonus points.",
        "Win online battle, you will get some free coins.",
        "You can use coin to buy items in store",
        "You can buy coin in store",
        "During event time, join and play to receive more coins and trophies.",
    };

    // A random tip: entries 0 .. count - 2 are drawn uniformly; the last tip is never returned.
    static std::string getMessageHint();

    // The number rounded to a whole number, with "," between groups of three digits.
    static std::string getNumberDot(double number);
};
