#pragma once

// Boards written as text for table tests: 8 strings, top row (row 8) first, one character per
// column 1..16 (shorter strings are padded with empty cells).
//   .  empty          a..z  tile kinds 0..25       #  fixed stone      X  crate
//   A..Z  a tile of kind 0..25 under ice (but X, the crate)
// The ring (rows 0 and 9, columns 0 and 17) is always empty.

#include <string>
#include <vector>

#include "board/BoardFixture.h"
#include "level/RulesLevel.h"

namespace boardtext {

inline int codeOf(char ch) {
    if (ch == '#') return Const::STONE_FIXED_ID;
    if (ch == 'X') return Const::STONE_MOVING_ID;
    if (ch >= 'a' && ch <= 'z') return ch - 'a';
    if (ch >= 'A' && ch <= 'Z') return ch - 'A';
    return -1;
}

inline bool icedOf(char ch) {
    return ch >= 'A' && ch <= 'Z' && ch != 'X';
}

inline char charOf(int code, bool iced) {
    if (code == -1) return iced ? '?' : '.';
    if (code == Const::STONE_FIXED_ID) return '#';
    if (code == Const::STONE_MOVING_ID) return 'X';
    if (code >= 0 && code < 26) return static_cast<char>((iced ? 'A' : 'a') + code);
    return '?';
}

inline char at(const std::vector<std::string>& rows, int r, int c) {
    const size_t i = static_cast<size_t>(8 - r);
    if (i >= rows.size()) return '.';
    const std::string& s = rows[i];
    const size_t j = static_cast<size_t>(c - 1);
    return j < s.size() ? s[j] : '.';
}

// The board's playable cells as text (same layout as the input).
inline std::vector<std::string> read(const Map& m) {
    std::vector<std::string> out;
    for (int r = 8; r >= 1; --r) {
        std::string s;
        for (int c = 1; c <= 16; ++c) s += charOf(m.MAP[r][c], m.MAP_FROZEN[r][c] != -1);
        out.push_back(s);
    }
    return out;
}

inline std::string joined(const std::vector<std::string>& rows) {
    std::string s;
    for (const auto& r : rows) s += r + "\n";
    return s;
}

// Pads each row to 16 columns and fills missing rows, so text compares cell by cell.
inline std::vector<std::string> normal(const std::vector<std::string>& rows) {
    std::vector<std::string> out;
    for (int r = 8; r >= 1; --r) {
        std::string s;
        for (int c = 1; c <= 16; ++c) s += at(rows, r, c);
        out.push_back(s);
    }
    return out;
}

}  // namespace boardtext

// A board fixture that lays boards from text: pieces for every tile, stone and crate, ice
// overlays, and the model's blocker list (fixed stones, then ice) and movement rules as a level
// file would give them (the rules are the level record's list_constraint, filled before).
class TextBoardFixture : public BoardFixture {
  protected:
    void layText(const std::vector<std::string>& rows) {
        // The board shares the level record's ice list, as a deal makes it do.
        map->list_block_frozen = level().list_block_frozen_fixed;
        std::vector<Vec2> stones, ice;
        for (int r = 8; r >= 1; --r)
            for (int c = 1; c <= 16; ++c) {
                const char ch = boardtext::at(rows, r, c);
                const int code = boardtext::codeOf(ch);
                if (code == -1) continue;
                lay({{Vec2(r, c), code}});
                if (code == Const::STONE_FIXED_ID) stones.emplace_back(r, c);
                if (boardtext::icedOf(ch)) ice.emplace_back(r, c);
            }
        for (const Vec2& v : stones) map->game.blockers.push_back(Map::cellOf(v));
        for (const Vec2& v : ice) {
            freeze(v);
            map->game.blockers.push_back(Map::cellOf(v));
        }
        map->game.rules = rulesLevelOf(level(), 10, 18, 36).rules;
        map->showIceLists();
        map->updateListFrozen();
    }
    std::vector<std::string> text() const { return boardtext::read(*map); }
};
