#pragma once

#include <cstdint>

#include "common/GameConfig.h"
#include "platform/Component.h"

namespace platform {
class GameObject;
class RectTransform;
class UIImage;
class UIText;
}  // namespace platform

class ResultBar;

// The level countdown. It fills its bar to the remaining share of the level's time, sounds the
// last-minute warning once, and takes the star rating down one star each time the elapsed time
// passes one of its three thresholds; when the time runs out it tells the board the level is
// lost. The star markers are the children "Star1", "Star2" and "Star3".
class TimeBar : public platform::Component {
  public:
    float totalTime = 100;  // seconds the level lasts
    float currentTime = 0;  // seconds remaining
    bool isRun = false;
    ResultBar* levelFail = nullptr;  // kept for the layout
    platform::UIImage* fillImage = nullptr;
    // The bar's two ends in the markers' parent space: a threshold of 0 sits at `start`, one equal
    // to the total time at `end`. The bar empties from `start` toward `end`.
    platform::RectTransform* start_ = nullptr;
    platform::RectTransform* end_ = nullptr;
    float timeStar1 = 0, timeStar2 = 0, timeStar3 = 0;  // elapsed-time thresholds
    int32_t numStar = 3;
    bool _isTrigger1MinSound = false;
    platform::UIText* secondsText = nullptr;        // the remaining time on the bar, "M:SS"
    platform::GameObject* timesUpBanner = nullptr;  // shown, with a sound, the moment time runs out

    // How long the banner stays before the offer to keep playing comes.
    static constexpr float kTimesUpSeconds = GameConfig::times_up_banner_time;
    // The remaining time as shown on the bar: whole seconds rounded up, "M:SS".
    static std::string clockText(float secondsLeft);
    // The bar's fill for the seconds left, in steps of 1/kFillSteps (about a pixel of the widest
    // bar): the bar runs down continuously to the eye, and its picture changes a few times a
    // second instead of on every frame.
    static constexpr int kFillSteps = 1024;
    static float fillFor(float secondsLeft, float totalSeconds);

    void awake() override;
    void update() override;
    void onDestroy() override;

    void startBar(float time);
    void startBar(float totalTime, float currentTime);
    void setTarget(float timeStar1, float timeStar2, float timeStar3);
    // Puts the star markers at their thresholds again on the bar's length now (the screen changed
    // shape); a marker already taken away stays hidden.
    void placeMarkersAgain();
    void pause() { isRun = false; }
    void continueRun() { isRun = true; }
    // No level runs: the clock stops, the bar is empty and the star markers are hidden.
    void clear();
    int32_t getNumStar() const { return numStar; }
    int32_t getTimeRun() const;
    int32_t getTimeRemain() const;
    void timeOut();

    // One countdown step of `dt` seconds (the frame step uses the smoothed frame time).
    void step(float dt);
    // Seconds of countdown until the bar's next frame is due: the clock's next second (the fill
    // runs down with it, a second at a time), a star lost, the last-minute warning or the end.
    float secondsToNextChange() const;

  private:
    platform::GameObject* marker(int k) const;
    void placeMarker(int k, float threshold);
    void hideMarker(int k);
    void showSeconds();
    void showTimesUp();
    unsigned bannerEpoch_ = 0;
};
