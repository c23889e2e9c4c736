// Spawners: creating them from the level, picking their targets, applying the freezes they
// queue, the periodic regroup and ice check, and cancelling clocks next to a removed pair.
#include <map>
#include <string>
#include <vector>

#include "board/Map.h"
#include "level/AutoGenController.h"
#include "level/AutoGenData.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Time.h"

namespace {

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

}  // namespace

void Map::genAutoGen(const AutoGenData& auto_gen_data) {
    AutoGenController* gen = createSpawner(prefab_autoGen);
    if (!gen) return;
    if (!gen->map) gen->map = this;
    gen->setAutoGenData(auto_gen_data);
    listAutoGens.push_back(gen);
}

AutoGenController* Map::genAutoGenFix(const AutoGenData& auto_gen_data, float savedTime,
                                      float currentClockTime, const std::optional<Vec2>& pos) {
    AutoGenController* gen = createSpawner(prefab_autoGen);
    if (!gen) return nullptr;
    if (!gen->map) gen->map = this;
    gen->setAutoGenControllerData(auto_gen_data, savedTime, currentClockTime, pos);
    listAutoGens.push_back(gen);
    return gen;
}

AutoGenController* Map::genAutoGenWaiting(const AutoGenData& auto_gen_data, float savedTime,
                                          const std::optional<Vec2>& lastCell) {
    AutoGenController* gen = createSpawner(prefab_autoGen);
    if (!gen) return nullptr;
    if (!gen->map) gen->map = this;
    gen->resumeWaiting(auto_gen_data, savedTime, lastCell);
    listAutoGens.push_back(gen);
    return gen;
}

void Map::destroyAutoGens() {
    for (AutoGenController* gen : listAutoGens)
        if (gen) platform::GameObject::destroy(gen->gameObject());
    listAutoGens.clear();
}

std::optional<Vec2> Map::getNextAutoGenFrozenPos() const {
    std::vector<Vec2> cells;
    for (int32_t r = 1; r <= row - 2; ++r)
        for (int32_t c = 1; c <= col - 2; ++c)
            if (canPutFrozen(Vec2(r, c)) && !list_frozen_put.count(Vec2::keyOf(r, c)))
                cells.emplace_back(r, c);
    if (cells.empty()) return std::nullopt;
    return cells[static_cast<size_t>(platform::Random::range(0, static_cast<int>(cells.size())))];
}

void Map::autoGenFrozen() {
    if (list_frozen_put.empty()) return;
    const std::map<std::string, Vec2> pending = std::move(list_frozen_put);
    list_frozen_put.clear();
    for (const auto& [key, cell] : pending)
        if (canPutFrozen(cell)) genFrozen(cell);
    if (getNumberPieceCanEat() == 0 && !isReseting && numberPieceRemain > 3)
        startCoroutine(StartResetMap());
}

void Map::updateLogicAutoGen() {
    autoGenFrozen();
    currentAutoGenTime += platform::Time::deltaTime();
    if (currentAutoGenTime > time_update_list_frozen && !checking_pair) {
        currentAutoGenTime = 0;
        updateListFrozen();
        if (checkGameOver()) {
            isGameOver = true;
            lastTime = currentTime;
            for (AutoGenController* gen : listAutoGens)
                if (gen) gen->disableClockCountDown();
            logLevelLost();
        }
    }
}

void Map::updateClockState(const std::optional<Vec2>& pos) {
    if (!pos) return;
    for (AutoGenController* gen : listAutoGens) {
        if (!gen || !gen->pos) continue;
        const int32_t dr = gen->pos->R - pos->R, dc = gen->pos->C - pos->C;
        if ((dr == 0 && (dc == 0 || dc == 1 || dc == -1)) || (dc == 0 && (dr == 1 || dr == -1)))
            gen->lockAutoGen();
    }
}
