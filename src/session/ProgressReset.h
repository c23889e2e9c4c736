#pragma once

#include <cstdint>
#include <string>

// "Reset progress": the player starts over as on a first start, keeping what was paid for in money.
// Cleared: unlocked levels, stars and scores, both saved games, items and energy (back to the
// first-start stock), coins earned in play, statistics and the daily challenge's records and streak.
// Kept: coins bought (coin packs and phone cards, as the purchase log counts them, up to the balance
// left), remove-ads windows, the picture sets, the purchase ledger and logs, the tutorial and the
// sound settings. Everything goes in one commit.
class ProgressReset {
  public:
    // Coins bought with money: the sum over the purchase log.
    static int32_t paidCoins();
    // The balance a reset would leave: the coins bought, at most the balance now.
    static int32_t coinsKept();
    // The confirmation text: what goes and what stays, with the coin figures.
    static std::string confirmationText();
    static void run();
};
