#pragma once

// A play board without a screen: engine driven by hand, an in-memory store, the main camera at
// half-height 160 on a 16:9 screen, a board object with its controller and level logic, and a
// level record the test fills in.

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "board/Map.h"
#include "level/LevelData.h"
#include "session/LogicLevel.h"
#include "board/TilePiece.h"
#include "board/TilePieceTemplate.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Storage.h"
#include "common/Const.h"
#include "session/GameStatic.h"

class BoardFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Log::setEcho(false);
        platform::Log::clearRecent();
        platform::Engine::initForTests();
        platform::Storage::useMemoryStore();
        platform::Random::seed(1234);
        platform::Input::setScreenSize(1280, 720);
        registerTilePieceTemplates();
        GameStatic::currentMode = Const::GAME_MODE_NORMAL;
        GameStatic::currentLevel = 1;
        GameStatic::maxLevel = 29;
        auto* camObj = platform::GameObject::create("Main Camera");
        camObj->addComponent<platform::Camera>()->orthographicSize = 160;
        board = platform::GameObject::create("Map");
        map = board->addComponent<Map>();
        logic = board->addComponent<LogicLevel>();
        map->logicLevel = logic;
        logic->map = map;
        Map::ins = map;
        map->LMap(10, 18);
        logic->levelData = std::make_unique<LevelData>();
    }
    void TearDown() override {
        platform::Engine::initForTests();
        Map::ins = nullptr;
    }
    LevelData& level() { return *logic->levelData; }
    void step(float dt = 0.02f) { platform::Engine::step(dt); }
    // Runs whole frames of dt covering `seconds` (rounded to the nearest frame count).
    void run(float seconds, float dt = 0.02f) {
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i) step(dt);
    }
    // Count of each code over the playable cells.
    std::map<int, int> codeCounts() const {
        std::map<int, int> out;
        for (int r = 1; r <= 8; ++r)
            for (int c = 1; c <= 16; ++c)
                if (map->MAP[r][c] != -1) ++out[map->MAP[r][c]];
        return out;
    }
    // Writes a board by hand: -1 empty, codes elsewhere; pieces are made for every code.
    void lay(const std::vector<std::pair<Vec2, int>>& cells) {
        for (const auto& [cell, code] : cells) {
            if (code == Const::STONE_FIXED_ID || code == Const::STONE_MOVING_ID) {
                map->AddSpecialItem(code, cell.R, cell.C);
                map->MAP[cell.R][cell.C] = code;
            } else {
                map->AddPiece(code, cell.R, cell.C, 0);
            }
        }
    }
    // Ice laid by hand: the overlay and the model's ice list (not its blockers).
    void freeze(const Vec2& cell) {
        map->AddSpecialItem(Const::FROZEN_FIXED_ID, "frozen_", cell.R, cell.C);
        map->game.iceCells.push_back(Map::cellOf(cell));
        map->showIceLists();
    }
    // Every cell the model fills holds a piece of the model's code that knows its cell, every cell
    // the model leaves empty holds none, and the ice overlays stand on the model's iced cells.
    ::testing::AssertionResult piecesAgreeWithModel() const {
        const rules::Board& model = map->game.board;
        for (int r = 0; r < model.rows(); ++r)
            for (int c = 0; c < model.cols(); ++c) {
                const Vec2 cell(r, c);
                const int code = model.codes[r][c];
                const bool iced = model.ice[r][c] != -1;
                platform::GameObject* obj = map->MAP_PIECES[r][c];
                if ((map->getFrozen(r, c) != nullptr) != iced)
                    return ::testing::AssertionFailure() << cell.Print() << ": ice overlay " << !iced;
                if (code == -1) {
                    if (obj) return ::testing::AssertionFailure() << cell.Print() << ": a piece on an empty cell";
                    continue;
                }
                TilePiece* p = obj ? obj->getComponent<TilePiece>() : nullptr;
                if (!p) return ::testing::AssertionFailure() << cell.Print() << ": no piece for code " << code;
                if (p->id != code)
                    return ::testing::AssertionFailure() << cell.Print() << ": piece " << p->id << ", model " << code;
                if (!p->POS.sameCell(cell))
                    return ::testing::AssertionFailure() << cell.Print() << ": piece thinks it is at " << p->POS.Print();
            }
        return ::testing::AssertionSuccess();
    }
    platform::GameObject* board = nullptr;
    Map* map = nullptr;
    LogicLevel* logic = nullptr;
};
