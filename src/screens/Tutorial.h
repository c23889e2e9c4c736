#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "board/TapGuide.h"
#include "level/Vec2.h"
#include "platform/Component.h"

namespace platform {
class GameObject;
class UIText;
}  // namespace platform

class Map;

// Marks the tutorial's pointer object (the finger); it has no behaviour of its own.
class Finger : public platform::Component {};

// The guided first game on the tutorial board "Help". The component sits on the pointer object
// and moves it onto the board cell or button the player must tap next; the tutorial board asks
// onClick(row, col) before it takes a tap and ignores every tap but the expected one.
//
// The board tour: four fixed pairs, then the hint (the player removes the hinted pair), the
// shuffle and the way back to the menu. Steps 100 and above belong to a store tour that this game
// does not offer: they place nothing.
class Tutorial : public platform::Component, public TapGuide {
  public:
    static constexpr int32_t TYPE_UI = 1;    // the target is an interface button
    static constexpr int32_t TYPE_GAME = 2;  // the target is a tile on the board

    int32_t step = 1;
    Map* map = nullptr;
    platform::GameObject* mapObject = nullptr;
    platform::GameObject* btnCloseStore = nullptr;
    platform::GameObject* tutorialGame = nullptr;
    platform::GameObject* tutorialStore = nullptr;
    platform::GameObject* topBar = nullptr;
    platform::GameObject* storeController = nullptr;
    bool showStep1 = false;

    // The pointer's two looks: a picture over a board cell and an interface picture over a
    // button; the one that fits the current target is shown, neither while nothing is targeted.
    platform::GameObject* worldPicture = nullptr;
    platform::GameObject* uiPicture = nullptr;
    // The pictures' sizes as built: the finger's tip is the middle of the picture's top edge.
    float worldPointerSize = 40;  // world units
    float uiPointerSize = 76;     // canvas units
    // What the player should do at the current step (optional).
    platform::UIText* caption = nullptr;

    void start() override;
    void update() override;

    void setTutorial(int32_t step);
    void nextTutorial();
    // A tapped board cell: true when it is the tap this step expects (the step then advances).
    bool onClick(int32_t row, int32_t col) override;
    // The pointer's own tap.
    void onClick();
    // A tap on the named button itself rather than on the pointer standing on it: acts as the
    // pointer's tap when the pointer stands on that button, otherwise does nothing.
    void onClickTarget(const std::string& name);
    void onClickToStore();
    void onClickToExit();
    void showFingerTutorial(platform::GameObject* target, int32_t type);

    // The fixed cell of the steps 1 to 8.
    static std::optional<Vec2> cellOfStep(int32_t step);
    // The button of the steps 9, 12 and 13; empty for the others.
    static std::string buttonOfStep(int32_t step);
    // The instruction shown at a step.
    static std::string captionOfStep(int32_t step);

  private:
    std::optional<Vec2> hintCellOfStep(int32_t step) const;
    void hidePointer();
};
