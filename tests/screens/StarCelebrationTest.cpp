// The won level's celebration: the earned stars land one by one, then a burst of confetti that
// clears itself; the star bar's animator lighting every star at once does not spoil it.
#include <gtest/gtest.h>

#include <string>

#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Storage.h"
#include "platform/UI.h"
#include "screens/StarCelebration.h"
#include "session/ResultBar.h"

namespace {

using platform::GameObject;

// Builds a star bar with three unlit stars, an animator and the celebration component, then steps
// the engine in fixed frames and looks at the bar at chosen moments. The waits are made from the
// celebration's own timing constants, so the checks follow them when they change. Progress is read
// from the star sprites, the number of burst pieces and the playing flag.
class Celebration : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Log::setEcho(false);
        platform::Engine::initForTests();
        platform::Storage::useMemoryStore();
        GameObject* canvas = GameObject::create("Canvas");
        canvas->addComponent<platform::Canvas>();
        bar = GameObject::create("StarBar", canvas);
        platform::ui::rect(bar)->setAnchor({0.5f, 0.5f}, {0, 0}, {360, 130});
        for (int k = 1; k <= 3; ++k) platform::ui::image(bar, "Star" + std::to_string(k), "star_big_off");
        animator = bar->addComponent<platform::Animator>();
        ResultBar::buildStarBar(*animator);
        celebration = bar->addComponent<StarCelebration>();
    }
    void TearDown() override { platform::Engine::initForTests(); }
    // Turns seconds into frames of 0.02. The added half rounds to the nearest count, so a quotient
    // just under 5 still gives 5 frames.
    void run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / 0.02f + 0.5f); i < n; ++i) platform::Engine::step(0.02f);
    }
    // Counts by sprite name and skips a star without a sprite. The children Star1 to Star3 must
    // exist, as the lookup result is used directly.
    int litStars() const {
        int n = 0;
        for (int k = 1; k <= 3; ++k) {
            auto* img = bar->findChild("Star" + std::to_string(k))->getComponent<platform::UIImage>();
            if (img->sprite && img->sprite->name == "star_big_on") ++n;
        }
        return n;
    }
    GameObject* bar = nullptr;
    platform::Animator* animator = nullptr;
    StarCelebration* celebration = nullptr;
};

TEST_F(Celebration, StarsLandOneByOneThenABurstThatClearsItself) {
    // The panel's star bar gets all three at once, as the result panel sets them.
    animator->setBool("OneStar", true);
    animator->setBool("TwoStar", true);
    animator->setBool("ThreeStar", true);
    celebration->play(3);
    run(0.1f);
    // All three animator flags are already true, yet no star may show before the first delay is
    // over.
    EXPECT_EQ(litStars(), 0);
    const float first = StarCelebration::kFirstDelay, gap = StarCelebration::kStarGap;
    // Brings the total to the first delay plus 0.05. That margin carries through the next two
    // waits, so each check falls just after a star is due.
    run(first - 0.1f + 0.05f);
    EXPECT_EQ(litStars(), 1);
    run(gap);
    EXPECT_EQ(litStars(), 2);
    EXPECT_EQ(celebration->burstPieces(), 0u);
    run(gap);
    EXPECT_EQ(litStars(), 3);
    run(StarCelebration::kFlight);
    EXPECT_EQ(celebration->burstPieces(), static_cast<size_t>(StarCelebration::kBurstPieces));
    run(StarCelebration::kBurstLife + 0.1f);
    EXPECT_EQ(celebration->burstPieces(), 0u);
    EXPECT_FALSE(celebration->isPlaying());
    // The confetti object itself must be gone, not merely empty, while the stars stay lit.
    EXPECT_EQ(bar->findChild("Confetti"), nullptr);
    EXPECT_EQ(litStars(), 3);
}

TEST_F(Celebration, OnlyTheEarnedStarsLand) {
    // The same component is played three times in a row, so each run must start afresh. Zero stars
    // must come to an end as well.
    for (int earned : {0, 1, 2}) {
        celebration->play(earned);
        // Long enough for three stars and a burst, more than these cases need, so a star too many
        // would have time to appear.
        run(StarCelebration::kFirstDelay + 3 * StarCelebration::kStarGap + StarCelebration::kFlight +
            StarCelebration::kBurstLife + 0.2f);
        EXPECT_EQ(celebration->shownStars(), earned);
        EXPECT_FALSE(celebration->isPlaying());
    }
}

}  // namespace
