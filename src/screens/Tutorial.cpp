/*
 * Drives the guided tour as a state machine on `step`. update() waits for a dealt board and starts
 * step 1; from then on setTutorial() sets the caption and points the finger at the step's cell or
 * button. Board taps reach onClick(row, col), which advances steps 1 to 8, 10 and 11, while
 * onClick() handles the button steps 9, 12 and 13. Moving the finger also reparents this
 * component's own object, either under the target button or under mapObject.
 */
#include "screens/Tutorial.h"

#include <algorithm>

#include "board/Map.h"
#include "board/BoardGeometry.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "platform/UI.h"
#include "screens/CustomDebug.h"
#include "screens/LoadingScene.h"
#include "screens/TutorialMode.h"
#include "session/Save.h"
#include "common/StringUtils.h"
#include "common/Texts.h"

using namespace platform;

namespace {

// The four fixed pairs of the tutorial level, in the order the tour takes them.
constexpr int32_t kCells[8][2] = {{8, 6}, {8, 12}, {1, 2}, {1, 15}, {1, 3}, {1, 14}, {1, 5}, {1, 12}};

// The finger's tip sits this far below the top of its picture, as a share of the picture's size.
constexpr float kTipInset = 0.03f;
// On the board the finger is about this many cells tall, within the bounds below (world units).
constexpr float kPointerCells = 1.7f;
// A cell width of 20 gives a finger of 34; 10 gives 17, raised to 22, and 30 gives 51, cut to 44.
constexpr float kPointerMin = 22, kPointerMax = 44;

}  // namespace

std::optional<Vec2> Tutorial::cellOfStep(int32_t s) {
    // Steps count from 1 and the table from 0, so step 3 reads kCells[2], the cell (1, 2).
    if (s < 1 || s > 8) return std::nullopt;
    return Vec2(kCells[s - 1][0], kCells[s - 1][1]);
}

std::string Tutorial::buttonOfStep(int32_t s) {
    switch (s) {
        case 9:
            return "HintButton";
        case 12:
            return "RandomButton";
        case 13:
            return "BackButton";
        default:
            return "";
    }
}

std::string Tutorial::captionOfStep(int32_t s) {
    switch (s) {
        case 1:
            return Texts::get("help.step1");
        case 2:
            return Texts::get("help.step2");
        case 3:
        case 5:
        case 7:
            return Texts::get("help.step_edge");
        case 4:
        case 6:
        case 8:
            return Texts::get("help.step_twin");
        case 9:
            return Texts::get("help.step_hint");
        case 10:
        case 11:
            return Texts::get("help.step_hint_pair");
        case 12:
            return Texts::get("help.step_shuffle");
        case 13:
            return Texts::get("help.step_done");
        default:
            return "";
    }
}

std::optional<Vec2> Tutorial::hintCellOfStep(int32_t s) const {
    if (!map) return std::nullopt;
    if (s == 10) return map->HINT_POS1;
    if (s == 11) return map->HINT_POS2;
    return std::nullopt;
}

void Tutorial::start() {
    if (!showStep1) hidePointer();
}

void Tutorial::update() {
    // showStep1 is a latch: once the tour has begun, later frames must not set it back to its
    // first step.
    if (showStep1) return;
    if (TutorialMode::current == 0) {
        // Wait until the board has been dealt.
        if (map && map->getPiece(1, 1)) {
            Save::setTutorial(1);
            setTutorial(1);
            showStep1 = true;
        }
    } else if (TutorialMode::current == 1) {
        showStep1 = true;
        setTutorial(101);
    }
}

void Tutorial::hidePointer() {
    if (worldPicture) worldPicture->setActive(false);
    if (uiPicture) uiPicture->setActive(false);
}

void Tutorial::setTutorial(int32_t s) {
    step = s;
    if (caption) caption->text = captionOfStep(s);
    if (const std::optional<Vec2> cell = cellOfStep(s)) {
        if (map) showFingerTutorial(map->getPiece(cell->R, cell->C), TYPE_GAME);
        return;
    }
    if (s == 10 || s == 11) {
        // A hint cell is returned only when map is set, so map needs no check of its own here.
        // Without a cell the code falls through: these steps have no button either, and the finger
        // is hidden.
        if (const std::optional<Vec2> cell = hintCellOfStep(s)) {
            showFingerTutorial(map->getPiece(cell->R, cell->C), TYPE_GAME);
            return;
        }
    }
    const std::string button = buttonOfStep(s);
    if (!button.empty()) {
        showFingerTutorial(GameObject::find(button), TYPE_UI);
        return;
    }
    hidePointer();
}

void Tutorial::nextTutorial() {
    setTutorial(step + 1);
}

bool Tutorial::onClick(int32_t row, int32_t col) {
    std::optional<Vec2> expected = cellOfStep(step);
    if (!expected) expected = hintCellOfStep(step);
    // The order within a pair counts too: at step 1 a tap on the pair's second cell is refused. At
    // the button steps no cell is expected, so every board tap is refused.
    if (!expected || expected->R != row || expected->C != col) return false;
    setTutorial(step + 1);
    return true;
}

void Tutorial::onClick() {
    switch (step) {
        case 9:
            // The hint is asked for before HINT_POS1 and HINT_POS2 are read, since steps 10 and 11
            // point at them.
            if (map) map->Hint();
            // Without a takeable pair there is nothing to point at: the tour goes on to the shuffle.
            if (!map || !map->HINT_POS1 || !map->HINT_POS2)
                setTutorial(12);
            else
                setTutorial(10);
            break;
        case 12:
            if (map) map->RandomMap();
            setTutorial(13);
            break;
        case 13:
            onClickToExit();
            break;
        default:
            break;
    }
}

void Tutorial::onClickTarget(const std::string& name) {
    // buttonOfStep() answers with an empty string at steps without a button, so an empty name is
    // ruled out before comparing.
    if (!name.empty() && buttonOfStep(step) == name) onClick();
}

void Tutorial::onClickToStore() {
    if (step == 100) setTutorial(101);
}

void Tutorial::onClickToExit() {
    if (step != 114 && step >= 100) return;
    if (LoadingScene* loader = LoadingScene::ensure()) loader->loadMain();
}

void Tutorial::showFingerTutorial(GameObject* target, int32_t type) {
    if (!target) {
        hidePointer();
        return;
    }
    GameObject* pointer = gameObject();
    if (type == TYPE_UI) {
        CustomDebug::Log(target->name);
        pointer->setParent(target);
        pointer->transform.localPosition = {0, 0, 0};
        pointer->transform.localScale = {1, 1, 1};
        // The tip a little inside the button, towards the screen's middle, so the hand stays on
        // screen beside a corner button.
        RectTransform* rt = ui::rect(pointer);
        const Rect button = ui::rect(target)->worldRect();
        Canvas* canvas = Canvas::main();
        const float middle = canvas ? canvas->width() * 0.5f : button.x;
        // On a canvas 720 wide, a button at x 600 with width 100 has its centre at 650, right of
        // 360, so the finger shifts left by 12.
        const float side = button.x + button.w * 0.5f > middle ? -1.0f : 1.0f;
        rt->anchoredPosition = {side * button.w * 0.12f,
                                -uiPointerSize * (0.5f - kTipInset) + button.h * 0.1f};
        pointer->setAsLastSibling();
        if (worldPicture) worldPicture->setActive(false);
        if (uiPicture) uiPicture->setActive(true);
    } else {
        // The tip on the middle of the tile, the hand below it, sized to the board's cells.
        const float size = std::clamp(kPointerCells * BoardGeometry::CELL_WIDTH, kPointerMin, kPointerMax);
        // The scale is the wanted size over the size as built: 34 / 40 = 0.85 with the default
        // worldPointerSize.
        const float k = size / worldPointerSize;
        pointer->setParent(mapObject);
        pointer->transform.localScale = {k, k, 1};
        // The tip lies 0.47 of the size above the picture's centre, so the centre goes that far
        // below the tile's: 15.98 for a size of 34.
        pointer->transform.setPosition(target->transform.position() +
                                       Vector3{0, -size * (0.5f - kTipInset), 0});
        if (uiPicture) uiPicture->setActive(false);
        if (worldPicture) worldPicture->setActive(true);
    }
}
