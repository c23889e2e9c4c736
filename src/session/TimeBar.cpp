/*
 * Runs the level clock: each update takes the frame time off the remaining seconds, redraws the
 * fill and the digits, and then checks the star thresholds. Thresholds are kept as elapsed time
 * while the clock counts down, so the code converts between them through totalTime. Call startBar
 * before setTarget, because marker positions are a share of totalTime. When time runs out the
 * clock stops first, then the banner and sound start and the board is told. After each step the
 * bar asks the frame loop for a frame only when its picture next changes.
 */
#include "session/TimeBar.h"

#include <cmath>
#include <string>

#include "board/Map.h"
#include "board/PlayClockHold.h"
#include "platform/Animator.h"
#include "platform/FrameLoop.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "session/ScreenObjects.h"
#include "session/SoundSystem.h"

using namespace platform;

namespace {
// Whole seconds toward zero, saturating (a hand-edited saved time can be any float).
int32_t wholeSeconds(float t) {
    // Covers NaN as well as both infinities, for which the cast below would be undefined.
    if (!std::isfinite(t)) return 0;
    // 2147483520 is the largest float below 2^31, as floats are 128 apart in that range. Anything
    // above it would not fit the cast.
    if (t >= 2147483520.0f) return 2147483647;
    if (t <= -2147483520.0f) return -2147483647;
    return static_cast<int32_t>(t);
}
}  // namespace

void TimeBar::awake() {
    numStar = 3;
}

void TimeBar::onDestroy() {
    if (ScreenObjects::timeBar == this) ScreenObjects::timeBar = nullptr;
}

void TimeBar::startBar(float time) {
    startBar(time, time);
}

float TimeBar::fillFor(float secondsLeft, float totalSeconds) {
    // Written as negated comparisons so that NaN also ends here with an empty bar.
    if (!(totalSeconds > 0) || !(secondsLeft > 0)) return 0.0f;
    // With 30 of 120 seconds left the share is 0.25, or exactly 256 of 1024 steps. With 0.05 of
    // 100 left it is 0.512 of a step, which rounds up to one.
    const float fraction = std::fmin(1.0f, secondsLeft / totalSeconds);
    // Rounded up: any time left shows at least one step.
    return std::ceil(fraction * kFillSteps) / static_cast<float>(kFillSteps);
}

// Leaves thresholds and markers alone; setTarget sets them afterwards. A bar started with less
// than 60 seconds left sounds the warning on its first step.
void TimeBar::startBar(float total, float current) {
    totalTime = total;
    currentTime = current;
    isRun = true;
    numStar = 3;
    _isTrigger1MinSound = false;
    if (fillImage) fillImage->fillAmount = fillFor(currentTime, totalTime);
    showSeconds();
    if (timesUpBanner) timesUpBanner->setActive(false);
}

void TimeBar::clear() {
    isRun = false;
    totalTime = 0;
    currentTime = 0;
    if (fillImage) fillImage->fillAmount = 0;
    for (int k = 1; k <= 3; ++k) hideMarker(k);
}

GameObject* TimeBar::marker(int k) const {
    if (!gameObject()) return nullptr;
    return gameObject()->findDescendant("Star" + std::to_string(k));
}

void TimeBar::placeMarker(int k, float threshold) {
    GameObject* m = marker(k);
    if (!m) return;
    m->setActive(true);
    if (!start_ || !end_ || totalTime == 0) return;
    RectTransform* rt = ui::rect(m);
    const Vector2 s = start_->anchoredPosition;
    const Vector2 e = end_->anchoredPosition;
    // With the ends at x = 100 and x = -100 and a total of 200 seconds, a threshold of 50 lands at
    // 100 - 200 * 50 / 200 = 50, a quarter of the way from the start.
    rt->anchoredPosition = {s.x - (s.x - e.x) * threshold / totalTime, s.y};
}

void TimeBar::hideMarker(int k) {
    if (GameObject* m = marker(k)) m->setActive(false);
}

void TimeBar::setTarget(float star1, float star2, float star3) {
    timeStar1 = star1;
    timeStar2 = star2;
    timeStar3 = star3;
    placeMarker(1, star1);
    placeMarker(2, star2);
    placeMarker(3, star3);
}

void TimeBar::placeMarkersAgain() {
    const float thresholds[] = {timeStar1, timeStar2, timeStar3};
    for (int k = 1; k <= 3; ++k) {
        GameObject* m = marker(k);
        if (!m) continue;
        // placeMarker switches the marker on, so its state is read before and restored after;
        // otherwise lost stars would reappear.
        const bool shown = m->activeSelf();
        placeMarker(k, thresholds[k - 1]);
        m->setActive(shown);
    }
}

int32_t TimeBar::getTimeRun() const {
    return wholeSeconds(totalTime - currentTime);
}

int32_t TimeBar::getTimeRemain() const {
    return wholeSeconds(currentTime);
}

std::string TimeBar::clockText(float secondsLeft) {
    // 59.2 seconds round up to 60 and read "1:00", 5 reads "0:05", and zero, negative or
    // non-finite values read "0:00".
    int32_t s = std::isfinite(secondsLeft) && secondsLeft > 0 ? wholeSeconds(std::ceil(secondsLeft)) : 0;
    const int32_t minutes = s / 60;
    s %= 60;
    return std::to_string(minutes) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

void TimeBar::showSeconds() {
    if (secondsText) secondsText->text = clockText(currentTime);
}

namespace {
Routine hideBannerLater(GameObject* banner, const unsigned* epoch, unsigned expected, float delay) {
    co_await waitSeconds(delay);
    // A later showing raises the epoch, so a wait left from an earlier one can't hide the new
    // banner too soon.
    if (*epoch == expected && banner) banner->setActive(false);
}
}  // namespace

void TimeBar::showTimesUp() {
    if (SoundSystem::ins) SoundSystem::ins->play_sound_time_up();
    if (!timesUpBanner) return;
    timesUpBanner->setActive(true);
    if (auto* a = timesUpBanner->getComponent<Animator>()) a->play("show");
    const unsigned epoch = ++bannerEpoch_;
    startCoroutine(hideBannerLater(timesUpBanner, &bannerEpoch_, epoch, kTimesUpSeconds));
}

void TimeBar::timeOut() {
    // Cleared before the board is told; the star checks that follow in step then find no star to
    // take.
    numStar = 0;
    showTimesUp();
    if (Map::ins) Map::ins->gameOver(true);
}

void TimeBar::update() {
    // A panel over the board (advertisement, shop) holds the level clock.
    if (!isRun || PlayClockHold::held()) return;
    step(Time::smoothDeltaTime());
    // Between the clock's seconds the bar needs no frames: the fill's steps in between show in the
    // frame of the next second, so a screen with only the clock running draws once a second (a
    // frame after a rest steps by the whole rest).
    if (isRun)
        FrameLoop::requestFrameAt(Time::realtimeSinceStartup() + static_cast<double>(secondsToNextChange()));
}

float TimeBar::secondsToNextChange() const {
    if (!(currentTime > 0)) return 0.0f;
    float next = 0.0f;  // the countdown value of the next change: the largest one below now
    auto below = [&](float at) {
        if (at < currentTime && at > next) next = at;
    };
    // Example: 80.5 seconds left of 120, first threshold 39.75. The digits change at 80, the star
    // goes at 80.25; the larger value comes first, so the result is 0.25.
    below(std::ceil(currentTime) - 1.0f);  // the clock shows whole seconds rounded up
    if (numStar >= 3) below(totalTime - timeStar1);
    if (numStar >= 2) below(totalTime - timeStar2);
    if (numStar >= 1) below(totalTime - timeStar3);
    if (!_isTrigger1MinSound) below(60.0f);
    return currentTime - next;
}

void TimeBar::step(float dt) {
    currentTime -= dt;
    if (currentTime < 60 && !_isTrigger1MinSound) {
        _isTrigger1MinSound = true;
        if (SoundSystem::ins) SoundSystem::ins->play_time_over_in_1_min();
    }
    if (fillImage) fillImage->fillAmount = fillFor(currentTime, totalTime);
    showSeconds();
    if (currentTime <= 0) {
        isRun = false;
        timeOut();
    }
    const float elapsed = totalTime - currentTime;
    // The three checks run in falling order, so one long step can take several stars: with
    // thresholds 20, 40 and 60, a jump to 45 elapsed goes from 3 to 1. Reaching a threshold
    // exactly keeps the star.
    if (timeStar1 < elapsed && numStar == 3) {
        numStar = 2;
        hideMarker(1);
    }
    if (timeStar2 < elapsed && numStar == 2) {
        numStar = 1;
        hideMarker(2);
    }
    if (timeStar3 < elapsed && numStar == 1) {
        numStar = 0;
        hideMarker(3);
    }
}
