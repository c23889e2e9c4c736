#pragma once

#include "session/Popup.h"

namespace platform {
class GameObject;
class UIText;
}  // namespace platform

class LoadingScene;
class Star;

// The level popup of the level list: names the level last tapped and offers Play, which starts
// a new normal-mode game at that level (spending one energy) and goes to the board.
class LevelRank : public Popup {
  public:
    static inline LevelRank* ins = nullptr;  // the popup of the current screen

    platform::UIText* level = nullptr;           // the title
    LoadingScene* loading = nullptr;             // the screen's loader
    platform::GameObject* background = nullptr;  // optional dimming object
    // Optional details of the chosen level.
    Star* stars[3] = {nullptr, nullptr, nullptr};
    platform::UIText* best = nullptr;

    void awake() override;
    void onDestroy() override;

    void showPopup() override { showWithoutDownload(); }
    void showWithoutDownload();
    void hidePopup() override;
    // Starts the chosen level. Returns false when no energy is left (nothing starts).
    bool play();

    // The popup title for a level.
    static std::string titleOf(int level);
};
