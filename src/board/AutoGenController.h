#pragma once

#include <functional>
#include <optional>

#include "level/Vec2.h"
#include "level/AutoGenData.h"
#include "platform/Component.h"

class ClockCountDown;

// One spawner of a level. It waits `timeWait` seconds, picks a random tile, runs a clock of
// `timeRun` seconds over it and, for the freezing kind, queues the tile for ice when the clock
// ends, unless a removal next to the tile locked it first. Then it waits again.
class AutoGenController : public platform::Component {
  public:
    enum AUTOGEN_STATE : int32_t {
        STATE_WAITING = 0,  // counting the waiting time
        STATE_RUNNING = 1,  // clock running
        STATE_END = 2,      // defined; never entered
    };

    std::optional<AutoGenData> autoGenData;  // the spawner does nothing while it is empty
    ClockCountDown* clockCountDown = nullptr;
    // The board that made the spawner sets these: the cell the next clock runs over (none: the run
    // goes on locked), and where a finished freezing run queues its ice.
    std::function<std::optional<Vec2>()> pickTarget;
    std::function<void(const Vec2&)> queueIce;
    std::optional<Vec2> pos = Vec2(0, 0);  // target of the current or last clock
    AUTOGEN_STATE state = STATE_WAITING;
    float currentTime = 0;  // time counted since the end of the last clock run
    bool isLock = false;    // the run that ends next freezes nothing
    bool isPlay = true;     // counting is on

    // Scene objects the spawner attaches to.
    static constexpr const char* kMapObject = "Map";
    static constexpr const char* kLayerObject = "First";
    static constexpr const char* kTemplate = "Prefab/AutoGen";

    void awake() override;
    void update() override;

    void setAutoGenData(const AutoGenData& autoGenData);
    // Resumes a saved running clock on its cell; without a cell the run goes on locked and unseen.
    void setAutoGenControllerData(const AutoGenData& autoGenData, float currentTime, float currentClockTime,
                                  const std::optional<Vec2>& pos);
    // Resumes a saved spawner that was waiting: `currentTime` of its wait counted, no clock shown.
    // `lastCell` is the cell of its last run (none before its first one).
    void resumeWaiting(const AutoGenData& autoGenData, float currentTime,
                       const std::optional<Vec2>& lastCell);
    void handleAutoGen(const Vec2& pos);
    void lockAutoGen();
    void pauseClockCountDown();
    void playClockCountDown();
    void disableClockCountDown();
    float getCurrentTime() const { return currentTime; }
    void setCurrentTime(float t) { currentTime = t; }

    // Registers the spawner template. Safe to call again.
    static void registerTemplate();

  private:
    // What a clock run does when it ends, for the target it was started on.
    void onClockEnd(const std::optional<Vec2>& target);
};
