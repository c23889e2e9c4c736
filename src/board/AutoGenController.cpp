/*
 * Alternates between a wait and a clock run, driven by update. When the wait is over, a target is
 * picked and the clock is started with onClockEnd as its callback, which queues the ice and
 * returns the state to waiting. A lock set during the run suppresses its ice but does not stop the
 * clock, so the cycle keeps its timing. Saved spawners enter the same cycle through resumeWaiting
 * or setAutoGenControllerData.
 */
#include "board/AutoGenController.h"

#include "board/PlayClockHold.h"
#include "board/ClockCountDown.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "common/Const.h"

using platform::GameObject;

void AutoGenController::registerTemplate() {
    platform::Resources::registerTemplate(kTemplate, [](GameObject* parent) {
        GameObject* obj = GameObject::create("AutoGen", parent);
        auto* rt = obj->addComponent<platform::RectTransform>();
        rt->stretch();
        ClockCountDown* clock = ClockCountDown::create(obj);
        auto* gen = obj->addComponent<AutoGenController>();
        gen->clockCountDown = clock;
        return obj;
    });
}

void AutoGenController::awake() {
    if (GameObject* layer = GameObject::find(kLayerObject)) gameObject()->setParent(layer, true);
    if (!clockCountDown) clockCountDown = gameObject()->getComponentInChildren<ClockCountDown>();
}

void AutoGenController::setAutoGenData(const AutoGenData& data) {
    autoGenData = data;
}

// The lock is read before it is cleared, so it covers this run alone. Zeroing currentTime makes
// the next wait count from the clock's end, not from its start.
void AutoGenController::onClockEnd(const std::optional<Vec2>& target) {
    if (!isLock && target) handleAutoGen(*target);
    currentTime = 0;
    isLock = false;
    state = STATE_WAITING;
}

void AutoGenController::setAutoGenControllerData(const AutoGenData& data, float savedTime,
                                                 float currentClockTime, const std::optional<Vec2>& cell) {
    autoGenData = data;
    currentTime = savedTime;
    state = STATE_RUNNING;
    pos = cell;
    if (!cell) lockAutoGen();
    if (clockCountDown) {
        // The clock starts a frame later, when the caller's cell may be gone, so the callback
        // captures this copy by value.
        const std::optional<Vec2> target = cell;
        clockCountDown->startCoroutine(clockCountDown->startAt(currentClockTime, data.timeRun, target,
                                                               [this, target](bool) { onClockEnd(target); }));
    }
}

void AutoGenController::resumeWaiting(const AutoGenData& data, float savedTime,
                                      const std::optional<Vec2>& lastCell) {
    autoGenData = data;
    currentTime = savedTime;
    state = STATE_WAITING;
    pos = lastCell ? lastCell : std::optional<Vec2>(Vec2(0, 0));
}

void AutoGenController::update() {
    if (!isPlay || !autoGenData || PlayClockHold::held()) return;
    currentTime += platform::Time::deltaTime();
    if (currentTime > autoGenData->timeWait && state == STATE_WAITING) {
        state = STATE_RUNNING;
        const std::optional<Vec2> target = pickTarget ? pickTarget() : std::nullopt;
        // Without a target the clock still runs for timeRun, locked and off screen, and its end
        // brings the next wait.
        if (!target) lockAutoGen();
        pos = target;
        if (clockCountDown)
            clockCountDown->start(autoGenData->timeRun, target, [this, target](bool) { onClockEnd(target); });
    }
}

void AutoGenController::handleAutoGen(const Vec2& cell) {
    if (!autoGenData || autoGenData->type != Const::AUTO_GEN_FROZEN || !queueIce) return;
    queueIce(cell);
}

void AutoGenController::lockAutoGen() {
    isLock = true;
    if (clockCountDown) clockCountDown->hide();
}

// The wait and the clock have separate flags, and both must be cleared or one of them would go on
// counting.
void AutoGenController::pauseClockCountDown() {
    isPlay = false;
    if (clockCountDown) clockCountDown->pauseClockCountDown();
}

void AutoGenController::playClockCountDown() {
    isPlay = true;
    if (clockCountDown) clockCountDown->playClockCountDown();
}

void AutoGenController::disableClockCountDown() {
    pauseClockCountDown();
    if (clockCountDown) clockCountDown->hide();
}
