#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/Component.h"
#include "session/DailyChallenge.h"

namespace platform {
class Animator;
class GameObject;
class UIText;
}  // namespace platform

// The result panel of a won level (with its stars) and the fail panel of a lost game. The panel
// shows and hides its parent object and plays "showpause" / "hidepause" on its own animation
// controller. The star bar's controller has the bools "OneStar", "TwoStar", "ThreeStar" and the
// trigger "Reset".
class ResultBar : public platform::Component {
  public:
    platform::GameObject* starBar = nullptr;
    platform::UIText* txtTime = nullptr;  // shows the score
    platform::UIText* txtLevel = nullptr;
    platform::UIText* txtBest = nullptr;
    platform::UIText* txtReason = nullptr;  // why a lost game ended
    platform::UIText* txtRandom = nullptr;  // reward lines
    platform::UIText* txtHint = nullptr;
    platform::GameObject* btnNext = nullptr;
    platform::GameObject* btnShare = nullptr;  // a won daily game's result to pass on

    // Runs when a won level's panel opens, with the stars earned (the celebration).
    std::function<void(int32_t)> onWin;
    void showResult(int32_t star, int32_t score, int32_t level, bool isVictory);
    // The fail panel says why the game ended (the time ran out, no pair or ice left) in `txtReason`.
    void showFail(const std::string& reason, int32_t score);
    // After showResult / showFail of a daily game: the day, its coins and streak; a won game's
    // result is kept for the share button.
    void showDailyResult(const DailyChallenge::Outcome& outcome, const DailyChallenge::Result& result);
    // Hands the kept daily result's share line to the system and says where it went.
    void shareDailyResult();
    void showDailyFail(const DailyChallenge::Outcome& outcome);
    void hideResult();
    void hideParent();

    // The star bar's states: "none", "one", "two", "three", driven by the three bools (one step
    // per frame, so the stars appear one after another) and reset by "Reset".
    static void buildStarBar(platform::Animator& animator);

  private:
    void showPanel();
    void setStars(bool one, bool two, bool three);
    unsigned epoch_ = 0;
    std::optional<DailyChallenge::Result> dailyResult_;
};
