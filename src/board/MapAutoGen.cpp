// Spawners: creating them from the level, the model's choice of their targets and the clocks a
// removal next to them cancels (the frame step applies the ice they queue, MapController.cpp).
#include <map>
#include <string>
#include <vector>

#include "board/GameRandom.h"
#include "board/Map.h"
#include "board/AutoGenController.h"
#include "board/ClockCountDown.h"
#include "level/AutoGenData.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "rules/Spawn.h"

namespace {

// Builds the object and returns its spawner component, or nullptr when the resource cannot be made
// or has no such component. The built-in template is registered on first use. An object without
// the component is destroyed here, since no list would hold it.
AutoGenController* createSpawner(const std::string& path) {
    if (!platform::Resources::hasTemplate(path) && path == AutoGenController::kTemplate)
        AutoGenController::registerTemplate();
    try {
        platform::GameObject* obj = platform::Resources::instantiate(path);
        if (auto* gen = obj->getComponent<AutoGenController>()) return gen;
        platform::Log::error("genAutoGen: template " + path + " has no spawner");
        platform::GameObject::destroy(obj);
    } catch (const platform::ResourceError& e) {
        platform::Log::error(std::string("genAutoGen: ") + e.what());
    }
    return nullptr;
}

// The spawner works on the board that made it: its targets and its ice are the board's. A clock
// that starts and a freeze it queues are its ticks: no take before them can be taken back.
void tieToBoard(AutoGenController& gen, Map& board) {
    gen.pickTarget = [&board] {
        board.undo.spawnerTicked();
        return board.getNextAutoGenFrozenPos();
    };
    gen.queueIce = [&board](const Vec2& cell) {
        board.undo.spawnerTicked();
        board.game.pending.emplace(Map::cellOf(cell), Map::cellOf(cell));
    };
    if (gen.clockCountDown)
        gen.clockCountDown->panelCentreOf = [&board](const Vec2& cell) -> std::optional<platform::Vector2> {
            if (!board.POS.inside(cell.R, cell.C)) return std::nullopt;
            return board.getUIPosition(cell);
        };
}

}  // namespace

void Map::genAutoGen(const AutoGenData& auto_gen_data) {
    AutoGenController* gen = createSpawner(prefab_autoGen);
    if (!gen) return;
    tieToBoard(*gen, *this);
    gen->setAutoGenData(auto_gen_data);
    listAutoGens.push_back(gen);
}

AutoGenController* Map::genAutoGenFix(const AutoGenData& auto_gen_data, float savedTime,
                                      float currentClockTime, const std::optional<Vec2>& pos) {
    AutoGenController* gen = createSpawner(prefab_autoGen);
    if (!gen) return nullptr;
    tieToBoard(*gen, *this);
    gen->setAutoGenControllerData(auto_gen_data, savedTime, currentClockTime, pos);
    listAutoGens.push_back(gen);
    return gen;
}

AutoGenController* Map::genAutoGenWaiting(const AutoGenData& auto_gen_data, float savedTime,
                                          const std::optional<Vec2>& lastCell) {
    AutoGenController* gen = createSpawner(prefab_autoGen);
    if (!gen) return nullptr;
    tieToBoard(*gen, *this);
    gen->resumeWaiting(auto_gen_data, savedTime, lastCell);
    listAutoGens.push_back(gen);
    return gen;
}

// The list is emptied together with the objects, so no later loop touches a destroyed spawner.
// _replay calls this before _randomMap adds new ones.
void Map::destroyAutoGens() {
    for (AutoGenController* gen : listAutoGens)
        if (gen) platform::GameObject::destroy(gen->gameObject());
    listAutoGens.clear();
}

std::optional<Vec2> Map::getNextAutoGenFrozenPos() const {
    GameRandom random;
    const std::optional<rules::Cell> target = rules::nextFreezeTarget(game.board, game.pending, random);
    if (!target) return std::nullopt;
    return vecOf(*target);
}

void Map::updateClockState(const std::optional<Vec2>& pos) {
    if (!pos) return;
    for (AutoGenController* gen : listAutoGens) {
        if (!gen || !gen->pos) continue;
        if (!rules::cancelsClock(cellOf(*gen->pos), cellOf(*pos))) continue;
        // A running clock the take stopped cannot be started again: the take is final.
        if (gen->state == AutoGenController::STATE_RUNNING && !gen->isLock) undo.clockStopped();
        gen->lockAutoGen();
    }
}
