#pragma once

#include <functional>
#include <optional>

#include "level/Vec2.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Routine.h"

namespace platform {
class RectTransform;
class Transform;
class UIImage;
}  // namespace platform

// A spawner's countdown clock, drawn over its target cell on the interface layer: a frame with a
// fill that grows with the elapsed share of the run and a hand that turns once clockwise per run.
// When the run ends the callback is called once and the clock moves off screen.
class ClockCountDown : public platform::Component {
  public:
    float currentTime = 0;                        // time the clock has run
    float totalTime = 0;                          // length of the run
    std::function<void(bool)> callback;           // called once when the run ends
    platform::RectTransform* position = nullptr;  // the clock's frame
    platform::UIImage* time = nullptr;            // fill, currentTime / totalTime
    platform::RectTransform* clock = nullptr;     // the clock picture
    platform::Transform* direction = nullptr;     // the clock hand
    Vec2 pos;                                     // the target cell
    bool isRunning = true;
    // The board that made the clock's spawner sets this: the centre of a cell on the interface
    // panel, none for a cell off its grid. Unset, the clock is not placed over its target.
    std::function<std::optional<platform::Vector2>(const Vec2&)> panelCentreOf;

    // The clock's size and the offset of its centre from the cell's centre, in cells.
    static constexpr float kBadgeSize = 0.62f;
    static constexpr float kBadgeOffset = 0.19f;
    // Where an ended or locked clock waits, off screen.
    static inline const platform::Vector2 kOffScreen{-999.0f, -999.0f};

    void awake() override;
    void update() override;

    void start(float time, const std::optional<Vec2>& target, std::function<void(bool)> callback);
    // Waits until the end of this frame, then starts a run with `currentTime` already elapsed.
    platform::Routine startAt(float currentTime, float time, std::optional<Vec2> target,
                              std::function<void(bool)> callback);
    void pauseClockCountDown() { isRunning = false; }
    void playClockCountDown() { isRunning = true; }
    void end();
    float getCurrentTime() const { return currentTime; }
    // Moves the clock off screen.
    void hide();
    bool isShown() const;

    // Builds the clock's parts (frame, face, fill, hand) under `parent`; returns the clock.
    static ClockCountDown* create(platform::GameObject* parent);

  private:
    void placeOver(const Vec2& cell);
};
