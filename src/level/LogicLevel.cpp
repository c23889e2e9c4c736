// Level start and the movement rules: after a removal, every changed cell inside a rule's
// rectangle has its row or column segment (bounded by the rectangle and by fixed stones and ice)
// packed toward the rule's side, keeping the order of the pieces.
#include "level/LogicLevel.h"

#include <algorithm>
#include <optional>

#include "board/Map.h"
#include "level/TilePiece.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "screens/SoundSystem.h"
#include "session/Const.h"
#include "session/GameConfig.h"
#include "session/GameStatic.h"
#include "session/InfoBar.h"
#include "session/ScoreBar.h"
#include "session/TimeBar.h"

LogicLevel::LogicLevel() : max_level(GameConfig::num_level) {}

void LogicLevel::setLevel(int32_t newLevel) {
    max_level = GameStatic::maxLevel;
    score = GameStatic::currentScore;
    pairsTaken = 0;
    list_pos_need_update.clear();
    if (map) map->changeState(Map::MapState::playing);

    levelData.reset();
    const int32_t clamped = std::min(newLevel, max_level);
    try {
        levelData = std::make_unique<LevelData>(clamped);
    } catch (const LevelLoadError&) {
        // The displays name the level that was asked for, not the one played before it.
        level = clamped;
        GameStatic::currentLevel = clamped;
        showLevelInfo();
        throw;
    }

    startLevelTimer();
    level = clamped;
    GameStatic::currentLevel = clamped;
    showLevelInfo();
}

void LogicLevel::setLevelForTutorial() {
    GameStatic::currentMode = Const::GAME_MODE_NORMAL;
    GameStatic::maxLevel = 1;
    if (map) map->changeState(Map::MapState::playing);
    levelData.reset();
    levelData = std::make_unique<LevelData>(kTutorialLevel);
    level = kTutorialLevel;
}

void LogicLevel::startLevelTimer() {
    TimeBar* bar = timeBar ? timeBar : GameStatic::timeBar;
    if (!bar || !levelData) return;
    if (const std::optional<float> saved = GameStatic::savedCurrentTime())
        bar->startBar(levelData->time_dead, *saved);
    else
        bar->startBar(levelData->time_dead);
    bar->setTarget(levelData->time_star3, levelData->time_star2, levelData->time_star1);
}

void LogicLevel::showLevelInfo() {
    if (infoBar) infoBar->SetLevel(level);
    if (scoreBar) scoreBar->setInfo(level, GameStatic::currentScore);
}

// ------------------------------------------------------------------------------ the rule pass

void LogicLevel::updateMap() {
    if (levelData) {
        for (const Vec2& P : list_pos_need_update)
            for (const ConstraintData& K : levelData->list_constraint)
                handleLogic(P, K.cell1, K.cell2, K.direction, levelData->list_block_stone_and_frozen);
    }
    list_pos_need_update.clear();
}

bool LogicLevel::isInBound(const Vec2& POS, const Vec2& cell1, const Vec2& cell2) {
    return std::min(cell1.C, cell2.C) <= POS.C && POS.C <= std::max(cell1.C, cell2.C) &&
           std::min(cell1.R, cell2.R) <= POS.R && POS.R <= std::max(cell1.R, cell2.R);
}

void LogicLevel::handleLogic(const Vec2& POS, const Vec2& cell1, const Vec2& cell2, int32_t direction,
                             const std::vector<Vec2>& blockers) {
    if (!isInBound(POS, cell1, cell2)) return;
    // A rectangle may reach into the outer ring but never past the grid.
    Vec2 a = cell1, b = cell2;
    if (map && !map->MAP.empty()) {
        if (!map->MAP.inside(POS.R, POS.C)) return;
        a = Vec2(std::clamp(cell1.R, 0, map->row - 1), std::clamp(cell1.C, 0, map->col - 1));
        b = Vec2(std::clamp(cell2.R, 0, map->row - 1), std::clamp(cell2.C, 0, map->col - 1));
    }
    switch (direction) {
        case Const::DIRECTION_LEFT: {
            const Vec2 left = getBoundLeft(blockers, POS, a, b);
            const Vec2 right = getBoundRight(blockers, POS, a, b);
            logicMoveLeft(left, 0, right.C);
            break;
        }
        case Const::DIRECTION_RIGHT: {
            const Vec2 left = getBoundLeft(blockers, POS, a, b);
            const Vec2 right = getBoundRight(blockers, POS, a, b);
            logicMoveRight(right, left.C, 0);
            break;
        }
        case Const::DIRECTION_UP: {
            const Vec2 bottom = getBoundBottom(blockers, POS, a, b);
            const Vec2 top = getBoundTop(blockers, POS, a, b);
            logicMoveUp(top, bottom.R, 0);
            break;
        }
        case Const::DIRECTION_DOWN: {
            const Vec2 bottom = getBoundBottom(blockers, POS, a, b);
            const Vec2 top = getBoundTop(blockers, POS, a, b);
            logicMoveDown(bottom, 0, top.R);
            break;
        }
        default:
            break;
    }
}

Vec2 LogicLevel::getBoundLeft(const std::vector<Vec2>& list_pos, const Vec2& POS, const Vec2& cell1,
                              const Vec2& cell2) {
    int32_t b = std::min(cell1.C, cell2.C) - 1;
    for (const Vec2& v : list_pos)
        if (v.R == POS.R && b < v.C && v.C < POS.C) b = v.C;
    return Vec2(POS.R, b + 1);
}

Vec2 LogicLevel::getBoundRight(const std::vector<Vec2>& list_pos, const Vec2& POS, const Vec2& cell1,
                               const Vec2& cell2) {
    int32_t b = std::max(cell1.C, cell2.C) + 1;
    for (const Vec2& v : list_pos)
        if (v.R == POS.R && POS.C < v.C && v.C < b) b = v.C;
    return Vec2(POS.R, b - 1);
}

Vec2 LogicLevel::getBoundTop(const std::vector<Vec2>& list_pos, const Vec2& POS, const Vec2& cell1,
                             const Vec2& cell2) {
    int32_t b = std::max(cell1.R, cell2.R) + 1;
    for (const Vec2& v : list_pos)
        if (v.C == POS.C && POS.R < v.R && v.R < b) b = v.R;
    return Vec2(b - 1, POS.C);
}

Vec2 LogicLevel::getBoundBottom(const std::vector<Vec2>& list_pos, const Vec2& POS, const Vec2& cell1,
                                const Vec2& cell2) {
    int32_t b = std::min(cell1.R, cell2.R) - 1;
    for (const Vec2& v : list_pos)
        if (v.C == POS.C && b < v.R && v.R < POS.R) b = v.R;
    return Vec2(b + 1, POS.C);
}

// Packs `count` cells starting at (r0, c0) and stepping by (dr, dc): the end the pieces are
// packed toward comes first. Tiles and crates not under ice are collected in that order and
// written back from the first cell on; the cells after them become empty.
void LogicLevel::packSegment(int32_t r0, int32_t c0, int32_t dr, int32_t dc, int32_t count) {
    if (!map || map->MAP.empty() || count <= 0) return;
    auto inside = [this](int32_t r, int32_t c) { return map->MAP.inside(r, c); };
    packed_.clear();
    for (int32_t i = 0; i < count; ++i) {
        const int32_t r = r0 + dr * i, c = c0 + dc * i;
        if (!inside(r, c)) continue;
        const int32_t code = map->MAP[r][c];
        if (code != -1 && code != Const::STONE_FIXED_ID && map->MAP_FROZEN[r][c] == -1)
            packed_.push_back({map->MAP_PIECES[r][c], code});
    }
    bool moved = false;
    size_t next = 0;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t r = r0 + dr * i, c = c0 + dc * i;
        if (!inside(r, c)) continue;
        if (next < packed_.size()) {
            const PackedPiece& p = packed_[next++];
            TilePiece* piece = p.obj ? p.obj->getComponent<TilePiece>() : nullptr;
            if (piece) {
                if (map->changePiece(p.obj, piece, Vec2(r, c), time_move)) moved = true;
                map->MAP[r][c] = piece->id;
            } else {
                // A code without a piece (a board laid out without pictures) moves as it is.
                if (map->MAP[r][c] != p.code) moved = true;
                map->MAP[r][c] = p.code;
                map->MAP_PIECES[r][c] = nullptr;
            }
        } else {
            map->MAP[r][c] = -1;
            // The piece that stood here has moved on; the cell keeps no reference to it.
            map->MAP_PIECES[r][c] = nullptr;
        }
    }
    if (moved) startCoroutine(playSoundDrop(time_move));
}

void LogicLevel::logicMoveLeft(const Vec2& POS, int32_t /*col_left*/, int32_t col_right) {
    packSegment(POS.R, POS.C, 0, 1, col_right - POS.C + 1);
}

void LogicLevel::logicMoveRight(const Vec2& POS, int32_t col_left, int32_t /*col_right*/) {
    packSegment(POS.R, POS.C, 0, -1, POS.C - col_left + 1);
}

void LogicLevel::logicMoveUp(const Vec2& POS, int32_t row_down, int32_t /*row_up*/) {
    packSegment(POS.R, POS.C, -1, 0, POS.R - row_down + 1);
}

void LogicLevel::logicMoveDown(const Vec2& POS, int32_t /*row_down*/, int32_t row_up) {
    packSegment(POS.R, POS.C, 1, 0, row_up - POS.R + 1);
}

platform::Routine LogicLevel::playSoundDrop(float time) {
    co_await platform::waitSeconds(time);
    if (SoundSystem::ins) SoundSystem::ins->play_sound_fall_down();
}
