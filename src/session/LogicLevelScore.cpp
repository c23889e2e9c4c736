// The level score: pair points, the time bonus, the level rewards and the level completion with
// its victory bonus on the mode's last level.
#include <cmath>
#include <string>

#include "board/Map.h"
#include "session/LogicLevel.h"
#include "platform/UI.h"
#include "common/Const.h"
#include "common/GameConfig.h"
#include "session/GameStatic.h"
#include "session/InfoBar.h"
#include "session/ItemController.h"
#include "session/PlayStats.h"
#include "session/ResultBar.h"
#include "session/Save.h"
#include "session/ScoreBar.h"
#include "session/TimeBar.h"

namespace {

// The same choice as in startLevelTimer(), so stars and bonus are read from the clock that was
// started.
TimeBar* timerOf(const LogicLevel& logic) {
    return logic.timeBar ? logic.timeBar : GameStatic::timeBar;
}

ResultBar* resultPanelOf(const LogicLevel& logic) {
    return logic.resultBar;
}

}  // namespace

// Takes the new total, not an increment. The session's copy must change with it, because the level
// log and the next setLevel() read the score from there.
void LogicLevel::setScore(int32_t newScore) {
    score = newScore;
    GameStatic::currentScore = newScore;
    if (infoBar) infoBar->SetScore(newScore);
    if (scoreBar) scoreBar->SetScore(newScore);
}

// Pays each remaining second at the rate of its star band. With star times 60, 40 and 20 and 75
// seconds left, that is 15 seconds at the three-star rate, 20 at the two-star rate and 20 at the
// one-star rate; seconds below the one-star time pay nothing.
int32_t LogicLevel::getScoreBonus() {
    const TimeBar* bar = timerOf(*this);
    if (!bar || !levelData) return 0;
    const int32_t T = bar->getTimeRemain();
    if (T < 1) return 0;
    float b = 0;
    float x = static_cast<float>(T);
    // The bands are worked from the top down, and x is lowered to each threshold passed so that no
    // second is paid twice. This relies on the star times descending from three stars to one.
    if (x >= levelData->time_star3) {
        b += (x - levelData->time_star3) * static_cast<float>(GameConfig::bonus_score_star3);
        x = levelData->time_star3;
    }
    if (x >= levelData->time_star2) {
        b += (x - levelData->time_star2) * static_cast<float>(GameConfig::bonus_score_star2);
        x = levelData->time_star2;
    }
    if (x >= levelData->time_star1)
        b += (x - levelData->time_star1) * static_cast<float>(GameConfig::bonus_score_star1);
    // Converting a float outside the int32_t range is undefined, so such a sum, or a NaN, gives no
    // bonus. 2147483520 is the largest float below 2^31.
    if (!std::isfinite(b) || b <= -2147483520.0f || b >= 2147483520.0f) return 0;
    return static_cast<int32_t>(b);
}

// Pays the level's rewards into the item store, each amount depending on the stars reached, and
// writes the hint and shuffle amounts on the result panel. Without a bar the stars count as 0.
void LogicLevel::collectReward() {
    const TimeBar* bar = timerOf(*this);
    const int32_t stars = bar ? bar->getNumStar() : 0;
    ResultBar* panel = resultPanelOf(*this);
    // A level without a reward of a kind shows none of it, not the previous level's line.
    if (panel && panel->txtHint) panel->txtHint->text = "+0";
    if (panel && panel->txtRandom) panel->txtRandom->text = "+0";
    // A daily game pays only its own coin table, once a day: the level it plays gives nothing.
    if (!levelData || GameStatic::isDaily()) return;
    for (const RewardData& reward : levelData->list_reward) {
        const int32_t n = reward.getReward(stars);
        switch (reward.type) {
            case Const::REWARD_HINT:
                ItemController::addHintItem(n);
                if (panel && panel->txtHint) panel->txtHint->text = "+" + std::to_string(n);
                break;
            case Const::REWARD_RANDOM:
                ItemController::addRandomItem(n);
                if (panel && panel->txtRandom) panel->txtRandom->text = "+" + std::to_string(n);
                break;
            // Energy is added to the store without a line on the panel.
            case Const::REWARD_ENERGY:
                ItemController::addEnergyItem(n);
                break;
            default:
                break;
        }
    }
}

void LogicLevel::completeLevel() {
    if (map) {
        map->changeState(Map::MapState::result);
        map->DeSelect();
        map->LPath.clear();
        map->keyLPath.clear();
    }
    // Paid before the log call below, so the logged item counts include this level's rewards.
    collectReward();
    GameStatic::canShowRatePopup = true;
    const int32_t bonus = getScoreBonus();
    const TimeBar* bar = timerOf(*this);
    const int32_t stars = bar ? bar->getNumStar() : 0;
    ResultBar* panel = resultPanelOf(*this);
    // A daily game is one level: it ends here like the last level of a mode.
    const bool lastLevel = GameStatic::currentLevel == GameStatic::maxLevel || GameStatic::isDaily();
    // The new total must be set before the panel, the log and the save. A score of 1200 with a
    // bonus of 300 becomes 1500; the last level adds bonus_victory on top.
    if (lastLevel)
        setScore(score + GameConfig::bonus_victory + bonus);
    else
        setScore(score + bonus);
    // Without a bar the time is 0, which recordGame() counts as a win but not as a best time.
    if (!GameStatic::isDaily())
        PlayStats::recordGame(GameStatic::currentMode, GameStatic::currentLevel, true,
                              bar ? bar->getTimeRun() : 0);
    if (panel) panel->showResult(stars, score, GameStatic::currentLevel, lastLevel);
    if (GameStatic::isDaily()) {
        // Settled before the result is built, since the result carries the new streak. dailyDay is
        // dereferenced after this call and must still be set then.
        const DailyChallenge::Outcome daily = GameStatic::finishDaily(true, stars);
        const DailyChallenge::Result result{*GameStatic::dailyDay, stars, bar ? bar->getTimeRun() : 0, pairsTaken,
                                            daily.streak};
        if (panel) panel->showDailyResult(daily, result);
    }
    GameStatic::logLevel(GameStatic::currentMode, ItemController::getNumHintItem(),
                         ItemController::getNumRandomItem(), GameStatic::currentLevel, 1,
                         GameStatic::currentScore);
    // The finished board is of no use to the next level, so that save leaves it out; after the
    // last level there is nothing to continue.
    if (lastLevel)
        GameStatic::endGame();
    else
        GameStatic::saveGameWithoutMap();
    // Counts daily games and last levels too.
    Save::countLevelPass();
}
