#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.h"

namespace platform {
class GameObject;
}

// The celebration of a won level on the result panel's star bar: the earned stars fly in one by
// one, each with a chime, and a burst of confetti and sparks follows the last one. It sits on the
// star bar after the bar's animator and has the last word on how the stars look while it plays.
class StarCelebration : public platform::Component {
  public:
    static constexpr float kFirstDelay = 0.35f;  // after the panel opens
    static constexpr float kStarGap = 0.35f;     // between two stars
    static constexpr float kFlight = 0.3f;       // one star's flight
    static constexpr int kBurstPieces = 28;
    static constexpr float kBurstLife = 0.9f;

    // Starts the celebration for `stars` earned stars (0 to 3).
    void play(int32_t stars);
    void stop();
    int32_t shownStars() const { return shown_; }
    int32_t earnedStars() const { return earned_; }
    bool isPlaying() const { return playing_; }
    // Confetti pieces on screen now.
    size_t burstPieces() const;

    void lateUpdate() override;
    void onDisable() override;

  private:
    platform::Routine run(unsigned epoch);
    void land(int32_t k);
    void burst();
    void apply();
    int32_t earned_ = 0, shown_ = 0;
    bool playing_ = false;
    unsigned epoch_ = 0;
    std::vector<platform::GameObject*> pieces_;
};
