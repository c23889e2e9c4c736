/*
 * Opens the panel that ends a game, as a win with stars or a loss with a reason, and halts the
 * time bar and the board. A win also raises the level lock and saves the score, except in a daily
 * game. The daily methods write over texts that showResult and showFail set, so they must run
 * after them. Showing and hiding share epoch_, which lets a new show cancel a pending
 * deactivation.
 */
#include "session/ResultBar.h"

#include "board/Map.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Share.h"
#include "platform/UI.h"
#include "session/Popup.h"
#include "session/SoundSystem.h"
#include "session/ToastManager.h"
#include "session/GameStatic.h"
#include "session/Save.h"
#include "common/Texts.h"
#include "session/TimeBar.h"

using namespace platform;

namespace {

platform::Animator* animatorOf(GameObject* obj) {
    return obj ? obj->getComponent<Animator>() : nullptr;
}

// Lights the first `count` star pictures ("Star1".."Star3") of the star bar.
void lightStars(GameObject* bar, int count) {
    if (!bar) return;
    for (int k = 1; k <= 3; ++k) {
        GameObject* star = bar->findChild("Star" + std::to_string(k));
        if (!star) continue;
        if (auto* img = star->getComponent<UIImage>()) {
            const char* name = k <= count ? "star_big_on" : "star_big_off";
            if (SpritePtr s = Resources::sprite(name)) img->sprite = s;
            // Set even when the sprite can't be loaded, so an unlit star still looks fainter.
            img->color = k <= count ? Color::white() : Color{255, 255, 255, 150};
        }
    }
}

}  // namespace

void ResultBar::buildStarBar(Animator& a) {
    AnimClip still;
    still.duration = 0.1f;
    AnimClip pop;
    pop.duration = 0.3f;
    pop.scale = {{0.0f, 1.0f}, {0.12f, 1.12f}, {0.3f, 1.0f}};
    a.addState("none", still);
    a.addState("one", pop);
    a.addState("two", pop);
    a.addState("three", pop);
    a.setDefaultState("none");
    // The bools form a chain: with all three set, the bar passes through "one" and "two" on its
    // way to "three", and cleared bools lead back down the same way.
    a.addBoolTransition("none", "OneStar", true, "one");
    a.addBoolTransition("one", "TwoStar", true, "two");
    a.addBoolTransition("two", "ThreeStar", true, "three");
    a.addBoolTransition("three", "ThreeStar", false, "two");
    a.addBoolTransition("two", "TwoStar", false, "one");
    a.addBoolTransition("one", "OneStar", false, "none");
    a.addTriggerTransition("", "Reset", "none");
    // The callback lives on the animator it captures by reference, so that animator must stay
    // where it is. Entering "two" lights two stars and dims the third.
    a.onStateEntered = [&a](const std::string& state) {
        const int count = state == "one" ? 1 : state == "two" ? 2 : state == "three" ? 3 : 0;
        lightStars(a.gameObject(), count);
    };
}

void ResultBar::setStars(bool one, bool two, bool three) {
    // Without a star bar or its animator nothing happens, so hideResult also works on a panel that
    // has no stars.
    if (Animator* a = animatorOf(starBar)) {
        a->setBool("OneStar", one);
        a->setBool("TwoStar", two);
        a->setBool("ThreeStar", three);
    }
}

void ResultBar::showPanel() {
    // A hide at count 4 waits with 4; this makes it 5, so when the wait ends the numbers differ
    // and the panel stays up.
    ++epoch_;
    Popup::backdrop(gameObject())->setActive(true);
    gameObject()->setActive(true);
}

void ResultBar::showResult(int32_t star, int32_t score, int32_t level, bool isVictory) {
    (void)isVictory;  // a victory looks like any win
    showPanel();
    // A daily game plays a normal level without being that level: no unlock, no best score.
    const bool daily = GameStatic::isDaily();
    // The stored value only rises. Winning level 5 brings it to 7; replaying level 3 afterwards
    // asks for 5 and changes nothing.
    if (!daily && star > 0 && Save::getLevelLock(0) < level + 2) Save::setLevelLock(level + 2);
    if (Map::ins) Map::ins->changeState(Map::MapState::result);
    if (GameStatic::timeBar) GameStatic::timeBar->isRun = false;
    setStars(false, false, false);
    Popup::playState(gameObject(), Popup::kShowState);
    // Two stars give true, true, false: the bar climbs to "two" and rests there.
    setStars(star > 0, star > 1, star > 2);
    if (onWin) onWin(star);
    // Must come before the best score is read below: with 900 stored and 1200 just scored, the
    // panel would otherwise show 900.
    if (!daily) Save::saveScore(score, star, level);
    if (txtTime) txtTime->text = Texts::format("play.score", {score});
    if (txtLevel) txtLevel->text = Texts::format("play.level", {level});
    // Beside a won score, the level's best (this game included): the overall high score is only
    // taken when a game ends, so a first win would read "Best: 0".
    if (txtBest) txtBest->text = Texts::format("play.best", {Save::GetBestScore(level, score)});
    if (SoundSystem* s = SoundSystem::ins) {
        s->stop();
        s->playSoundGameWin();
        s->play_music_back();
    }
    if (btnNext) btnNext->setActive(!daily && GameStatic::currentLevel != GameStatic::maxLevel);
    // Drops the result of an earlier daily game, so that sharing can't pass it on after this win.
    dailyResult_.reset();
    if (btnShare) btnShare->setActive(false);  // until the daily result is there
}

void ResultBar::showDailyResult(const DailyChallenge::Outcome& outcome, const DailyChallenge::Result& result) {
    // Outside a daily game the texts of showResult stay as they are.
    if (!GameStatic::dailyDay) return;
    const int64_t day = *GameStatic::dailyDay;
    if (txtLevel) txtLevel->text = Texts::format("daily.level", {DailyChallenge::dateText(day)});
    if (txtBest)
        txtBest->text = outcome.coins > 0
                            ? Texts::format("daily.coins_streak", {outcome.coins, outcome.streak})
                            : Texts::format("daily.paid_streak", {outcome.streak});
    // A copy, because sharing happens later, when the caller's result may be gone.
    dailyResult_ = result;
    if (btnShare) btnShare->setActive(true);
}

void ResultBar::shareDailyResult() {
    if (!dailyResult_) return;
    // The answer may come after this panel is gone: it names nothing of it.
    Share::text(DailyChallenge::shareText(*dailyResult_), [](Share::Outcome outcome) {
        // Any other outcome passes without a toast.
        if (outcome == Share::Outcome::copied) ToastManager::showToast(Texts::get("daily.share_copied"));
        if (outcome == Share::Outcome::failed) ToastManager::showToast(Texts::get("daily.share_failed"));
    });
}

void ResultBar::showDailyFail(const DailyChallenge::Outcome& outcome) {
    if (!GameStatic::dailyDay) return;
    if (txtLevel) txtLevel->text = Texts::format("daily.level", {DailyChallenge::dateText(*GameStatic::dailyDay)});
    if (txtBest) txtBest->text = Texts::format("daily.retry", {outcome.streak});
}

void ResultBar::showFail(const std::string& reason, int32_t score) {
    showPanel();
    if (txtReason) txtReason->text = reason;
    if (GameStatic::timeBar) GameStatic::timeBar->isRun = false;
    if (Map::ins) Map::ins->changeState(Map::MapState::result);
    Popup::playState(gameObject(), Popup::kShowState);
    if (txtLevel) txtLevel->text = Texts::format("play.level", {GameStatic::currentLevel});
    if (txtTime) txtTime->text = Texts::format("play.score", {score});
    // The overall high score, not the level's best that a win shows. Nothing is saved on this
    // path.
    if (txtBest) txtBest->text = Texts::format("play.best", {Save::getHighScore()});
    if (SoundSystem* s = SoundSystem::ins) {
        s->stop();
        s->playSoundGameOver();
        s->play_music_back();
    }
}

void ResultBar::hideResult() {
    Popup::hidePanel(*this, epoch_);
    setStars(false, false, false);
    // The cleared bools alone would take the bar down one state at a time; the trigger goes
    // straight to "none", ready for the next win.
    if (Animator* a = animatorOf(starBar)) a->setTrigger("Reset");
    GameStatic::ShowAds();
}

void ResultBar::hideParent() {
    // Hides at once, with no animation and no wait, and leaves epoch_ alone.
    Popup::backdrop(gameObject())->setActive(false);
}
