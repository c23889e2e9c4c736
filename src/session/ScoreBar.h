#pragma once

#include <cstdint>

#include "platform/Component.h"

namespace platform {
class UIText;
}

// The score and level display of the play screen: the score in decimal and the level as
// "level/maxLevel" (for example 7/29) beside its caption. A daily game is no level of a mode: the
// caption and the level give way to a line saying that this is the daily challenge.
class ScoreBar : public platform::Component {
  public:
    platform::UIText* scoreTxt = nullptr;
    platform::UIText* levelTxt = nullptr;
    platform::UIText* levelLabel = nullptr;
    platform::UIText* dailyTxt = nullptr;
    int32_t score = 0;
    int32_t level = 1;

    void start() override;
    void setInfo(int32_t level, int32_t score);
    void SetScore(int32_t score);
    void setLevel(int32_t level);

  private:
    void refresh();
};
