// Laying a saved board over the fresh deal of its level: tile kinds, ice, spawners with both of
// their clocks; then the board is reshuffled when it has no pair left, or ends as lost.
#include <string>

#include "board/Map.h"
#include "level/AutoGenData.h"
#include "level/LevelData.h"
#include "level/Pokemon.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "session/Const.h"
#include "session/GameStatic.h"
#include "session/Save.h"
#include "session/SavedGame.h"

namespace {

bool isStoneCode(int32_t code) {
    return code == Const::STONE_FIXED_ID || code == Const::STONE_MOVING_ID;
}

// The stored text of the current mode's saved game is emptied (it is not a board).
void clearStoredBoard() {
    if (GameStatic::isEventMode())
        Save::saveMapDataEvent("");
    else
        Save::saveMapData("");
}

}  // namespace

void Map::_loadOldMap(const std::string& data) {
    RemoveHint();
    platform::Log::debug(":::::MAP DATA :: " + data);
    if (MAP.empty()) return;
    std::string why;
    const auto root = SavedGame::parse(data, &why);
    if (!root) {
        platform::Log::error("Saved board is unreadable (" + why +
                             "); the fresh deal is kept. Text: " + data);
        clearStoredBoard();
        GameStatic::mapData.reset();
        return;
    }
    const nlohmann::ordered_json& ids = (*root)[SavedGame::key_map_data];
    const nlohmann::ordered_json& frozen = (*root)[SavedGame::key_map_frozen_data];
    const bool savedSpawners = SavedGame::hasSpawners(*root);

    if (savedSpawners) destroyAutoGens();
    if (list_block_frozen) list_block_frozen->clear();
    LevelData* level = currentLevelData();
    if (level) level->loadListBlockStoneAndFrozen(true, false);

    for (int32_t r = row - 2; r >= 1; --r) {
        for (int32_t c = 1; c <= col - 2; ++c) {
            const int32_t id = SavedGame::cell(ids, r, c);
            const int32_t f = SavedGame::cell(frozen, r, c);
            if (id == -1) {
                RemovePokemon(Vec2(r, c));
                removeFrozen(r, c, false);
                MAP_FROZEN[r][c] = -1;
                continue;
            }
            platform::GameObject* obj = MAP_POKEMONS[r][c];
            if (!obj) {
                // The fresh deal left this cell empty: give it a piece to carry the saved kind.
                if (isStoneCode(id)) {
                    AddSpecialItem(id, r, c);
                } else {
                    AddPokemon(id, r, c, 0);
                }
                obj = MAP_POKEMONS[r][c];
            }
            Pokemon* piece = obj ? obj->getComponent<Pokemon>() : nullptr;
            if (f < 1) {
                if (piece) piece->setFrozen(false);
                removeFrozen(r, c, false);
            } else {
                if (getFrozen(r, c))
                    MAP_FROZEN[r][c] = Const::FROZEN_FIXED_ID;
                else
                    AddSpecialItem(Const::FROZEN_FIXED_ID, "frozen_", r, c);
                if (piece) piece->setFrozen(true);
                if (list_block_frozen) list_block_frozen->emplace_back(r, c);
                if (level) level->list_block_stone_and_frozen.emplace_back(r, c);
            }
            changePokemon(obj, id, Vec2(r, c));
            MAP_POKEMONS[r][c] = obj;
            MAP[r][c] = id;
        }
    }

    for (const SavedGame::Spawner& s : SavedGame::spawners(*root)) {
        if (!isPlayable(s.row, s.col)) {
            platform::Log::error("Saved spawner at " + Vec2(s.row, s.col).Print() +
                                 " is outside the board; skipped");
            continue;
        }
        genAutoGenFix(AutoGenData(s.type, s.time_wait, s.time_run), s.current_time, s.current_clock_time,
                      Vec2(s.row, s.col));
    }

    updateListFrozen();
    if (getNumberPokemonCanEat() == 0) {
        if (!checkGameOver()) {
            _resetMap();
        } else {
            isGameOver = true;
            logLevelLost();
            startCoroutine(showRecoverLifePopupDelay());
        }
    } else {
        isReseting = false;
        reloadUI();
    }
}
