#pragma once

#include <cstdint>
#include <string>

#include "platform/Component.h"

namespace platform {
class UIText;
}

// A text display of level and score through a template: "_level" is replaced by the level and
// "_tiles" by the score.
class InfoBar : public platform::Component {
  public:
    std::string textContent = "Level\n_level \n\nScore\n_tiles";
    platform::UIText* text = nullptr;
    int32_t level = 1;
    int32_t scores = 0;

    void SetLevel(int32_t level);
    void SetScore(int32_t score);
    // The template with both placeholders replaced.
    std::string content() const;

  private:
    void refresh();
};
