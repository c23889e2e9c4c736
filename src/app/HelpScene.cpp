#include "app/HelpScene.h"

#include <algorithm>

#include "app/GamePlayScene.h"
#include "app/ScreenParts.h"
#include "board/Map.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/ScreenShapeWatch.h"
#include "platform/SpriteRenderer.h"
#include "platform/UI.h"
#include "screens/BackgroundController.h"
#include "screens/LoadingScene.h"
#include "screens/Tutorial.h"
#include "session/GameStatic.h"
#include "common/Texts.h"

using namespace platform;
using namespace screenparts;

namespace {

constexpr int kPointerOrder = 1400;      // above the tiles and the line display
constexpr float kPointerWorldSize = 40;  // world units
constexpr float kPointerUISize = 76;     // canvas units

AnimClip tapClip() {
    AnimClip tap;
    tap.duration = 0.9f;
    tap.loop = true;
    // Shrinks to 0.84 by 0.3 s, holds until 0.45 s, then grows back. The last key equals the
    // first, so the loop repeats without a jump.
    tap.scale = {{0.0f, 1.0f}, {0.3f, 0.84f}, {0.45f, 0.84f}, {0.9f, 1.0f}};
    return tap;
}

void tapAnimation(GameObject* o) {
    auto* a = o->addComponent<Animator>();
    a->addState("tap", tapClip());
    a->setDefaultState("tap");
}

// Makes two pictures of the same hand, one for canvas targets and one for board tiles, and hands
// both to the Tutorial. It needs ctx.map and ctx.board from the finished layout.
Tutorial* buildPointer(GameObject* canvasObj, GamePlayContext& ctx) {
    GameObject* pointer = GameObject::create("TutorialFinger", canvasObj);
    place(pointer, {0.5f, 0.5f}, {0, 0}, {kPointerUISize, kPointerUISize});
    pointer->addComponent<Finger>();
    auto* tutorial = pointer->addComponent<Tutorial>();
    tutorial->worldPointerSize = kPointerWorldSize;
    tutorial->uiPointerSize = kPointerUISize;
    // The hand lets presses through to the button or tile it points at.
    GameObject* image = ui::image(pointer, "FingerImage", "finger");
    ui::rect(image)->stretch();
    image->getComponent<UIImage>()->raycastTarget = false;
    tapAnimation(image);

    GameObject* sprite = GameObject::create("FingerSprite", pointer);
    auto* sr = sprite->addComponent<SpriteRenderer>();
    sr->sprite = Resources::sprite("finger");
    sr->sortingOrder = kPointerOrder;
    // The fallback width covers a missing or zero-width sprite; a picture 80 wide gets k = 40 / 80
    // = 0.5.
    const float w = sr->sprite && sr->sprite->width() > 0 ? sr->sprite->width() : sr->placeholderSize;
    const float k = kPointerWorldSize / w;
    sprite->transform.localScale = {k, k, 1};
    tapAnimation(sprite);

    tutorial->map = ctx.map;
    tutorial->mapObject = ctx.board;
    tutorial->uiPicture = image;
    tutorial->worldPicture = sprite;
    // Both hands start hidden, so none shows before the tutorial picks one.
    image->setActive(false);
    sprite->setActive(false);
    return tutorial;
}

// The tutorial's top bar: back on the left, hint and shuffle on the right, the instruction between.
struct HelpBar {
    GameObject* back = nullptr;
    GameObject* hint = nullptr;
    GameObject* random = nullptr;
    GameObject* plate = nullptr;
    UIText* caption = nullptr;
};

// Places the bar's pieces for the canvas's shape now. The gap between hint and shuffle keeps each
// a fingertip's area; on a narrow (portrait) screen the caption goes on a row of its own under the
// buttons, across the screen.
void placeHelpBar(GameObject* canvasObj, const HelpBar& bar) {
    auto* canvas = canvasObj->getComponent<Canvas>();
    const float width = canvas ? canvas->width() : 1280.0f;
    const float button = 64, margin = 12, y = -12 - button * 0.5f;
    const float gap = ui::touchPitch(canvasObj, button + 10) - button;
    place(bar.back, {0, 1}, {margin + button * 0.5f, y}, {button, button});
    place(bar.random, {1, 1}, {-(margin + button * 0.5f), y}, {button, button});
    place(bar.hint, {1, 1}, {-(margin + button * 1.5f + gap), y}, {button, button});
    const float besideW = width - 2 * (margin + 2 * button + 2 * gap) - 20;
    const bool below = besideW < 560;
    const float plateW = below ? width - 2 * margin : besideW;
    const float plateH = below ? 100 : 72;
    const float plateY = below ? -(12 + button + 10 + plateH * 0.5f) : y;
    place(bar.plate, {0.5f, 1}, {0, plateY}, {plateW, plateH});
    place(bar.caption->gameObject(), {0.5f, 0.5f}, {0, 0}, {plateW - 36, plateH - 8});
}

void layOutHelp() {
    GamePlayContext ctx = layOutGamePlay();
    if (ctx.map) ctx.map->isTutorial = true;
    GameObject* canvasObj = ctx.canvas;

    commonObjects();
    Tutorial* tutorial = nullptr;

    HelpBar bar;
    bar.back = iconButton(canvasObj, "BackButton", "button_back", {0, 1}, {}, 64, nullptr);
    bar.random = iconButton(canvasObj, "RandomButton", "button_shuffle", {1, 1}, {}, 64, nullptr);
    bar.hint = iconButton(canvasObj, "HintButton", "button_hint", {1, 1}, {}, 64, nullptr);
    bar.plate = ui::image(canvasObj, "TutorialPlate", "hud_panel");
    bar.plate->getComponent<UIImage>()->sliceBorder = 30;
    bar.plate->getComponent<UIImage>()->raycastTarget = false;
    bar.caption = label(bar.plate, "TutorialText", Texts::get("help.intro"), 23, kInk, {0.5f, 0.5f}, {0, 0},
                        {100, 60}, UIText::Align::Center, true);
    bar.caption->wrap = true;
    placeHelpBar(canvasObj, bar);
    GameObject* back = bar.back;
    GameObject* random = bar.random;
    GameObject* hint = bar.hint;
    UIText* caption = bar.caption;
    // A window resized or a phone turned: the bar and the board are laid out as a fresh start at
    // the new shape lays them out, and the tour goes on at its step.
    auto* watch = canvasObj->addComponent<ScreenShapeWatch>();
    watch->onChange = [canvasObj, bar, map = ctx.map, background = ctx.background] {
        placeHelpBar(canvasObj, bar);
        if (map) map->relayout();
        // The hand is sized to the new cells and points again at its step's tile or button.
        if (auto* tour = map ? dynamic_cast<Tutorial*>(map->tutorial) : nullptr) tour->setTutorial(tour->step);
        if (auto* bg = background ? background->getComponent<BackgroundController>() : nullptr) bg->fitToView();
    };

    tutorial = buildPointer(canvasObj, ctx);
    tutorial->caption = caption;
    tutorial->topBar = canvasObj;
    if (ctx.map) ctx.map->tutorial = tutorial;
    back->getComponent<UIButton>()->onClick = [tutorial] { tutorial->onClickToExit(); };
    hint->getComponent<UIButton>()->onClick = [tutorial] { tutorial->onClickTarget("HintButton"); };
    random->getComponent<UIButton>()->onClick = [tutorial] { tutorial->onClickTarget("RandomButton"); };

    GameObject* toasts = toastPool(canvasObj);
    GameObject* hub = GameObject::create("GameStatic");
    auto* session = hub->addComponent<GameStatic>();
    session->_toastPool = toasts;
    session->_canvas = canvasObj;
    session->_firstObiUI = ctx.first;
    session->publish();
}

}  // namespace

void buildHelpScene(SceneBuilder& builder) {
    // Lists the sprites this layout asks for by name; a new picture in the layout belongs here
    // too.
    builder.preloadSprites({"finger", "button_back", "button_hint", "button_shuffle", "hud_panel"});
    builder.step([] { layOutHelp(); });
}
