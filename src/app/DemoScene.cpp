/*
 * Builds the demo by laying out the ordinary play scene and adding two things to it: a faded title
 * layer on its canvas and an object whose DemoPlayer component is given the board. A session is
 * prepared first, unless one is already running, so the play layout comes after it.
 */
#include "app/DemoScene.h"

#include <algorithm>

#include "app/GamePlayScene.h"
#include "app/ScreenParts.h"
#include "board/Map.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/UI.h"
#include "screens/DemoPlayer.h"
#include "common/Texts.h"

using namespace platform;
using namespace screenparts;

namespace {

// The menu's title over the board, faded so the board shows through, and the way back.
void layOutVeil(GameObject* canvasObj) {
    GameObject* veil = ui::panel(canvasObj, "DemoVeil", Color{255, 255, 255, 90});
    veil->getComponent<UIImage>()->raycastTarget = false;
    auto* group = veil->addComponent<CanvasGroup>();
    group->alpha = 0.85f;
    group->interactable = false;
    group->blocksRaycasts = false;
    picture(veil, "DemoLogo", "logo_mark", {0.5f, 0.5f}, {0, 200}, {150, 150});
    // Narrow (portrait) screens get a narrower title and plate.
    const Canvas* canvas = canvasObj->getComponent<Canvas>();
    // Leaves 12 units free on each side: a canvas 480 wide gives 456 for both title and plate,
    // while one 1280 wide leaves them at their caps of 800 and 560.
    const float room = canvas ? canvas->width() - 24 : 800.0f;
    title(veil, "DemoTitle", Texts::get("app.title"), 92, {0.5f, 0.5f}, {0, 96},
          {std::min(800.0f, room), 110});
    const float plateW = std::min(560.0f, room);
    GameObject* plate = picture(veil, "DemoPlate", "hud_panel", {0.5f, 0.5f}, {0, -40}, {plateW, 80});
    plate->getComponent<UIImage>()->sliceBorder = 30;
    plate->getComponent<UIImage>()->color = Color{255, 255, 255, 240};
    label(plate, "DemoCaption", Texts::get("demo.caption"), 36, kInk, {0.5f, 0.5f}, {0, 0}, {plateW - 40, 60},
          UIText::Align::Center, true)
        ->shrinkToFit = true;
    auto* pulse = plate->addComponent<Animator>();
    AnimClip clip;
    clip.duration = 1.6f;
    clip.loop = true;
    // Starts and ends at scale 1, so the loop repeats without a jump.
    clip.scale = {{0, 1}, {0.8f, 1.05f}, {1.6f, 1}};
    pulse->addState("pulse", clip);
    pulse->setDefaultState("pulse");
}

void layOutDemo() {
    // A running demo keeps its session; otherwise a random seed picks a new one.
    if (!DemoPlayer::running()) DemoPlayer::prepareSession(static_cast<uint32_t>(Random::range(0, 1 << 30)));
    GamePlayContext ctx = layOutGamePlay();
    // The layout may return no map, in which case DemoPlayer below receives null.
    if (ctx.map) ctx.map->isDemo = true;
    layOutVeil(ctx.canvas);
    GameObject* hub = GameObject::create("DemoPlayer");
    hub->addComponent<DemoPlayer>()->map = ctx.map;
}

}  // namespace

void buildDemoScene(SceneBuilder& builder) {
    builder.step([] { layOutDemo(); });
}
