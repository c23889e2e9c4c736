#include "app/MainScene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/ScreenParts.h"
#include "platform/Animator.h"
#include "platform/Device.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "platform/UI.h"
#include "screens/LoadingScene.h"
#include "screens/MainMenu.h"
#include "screens/MainSceneUI.h"
#include "screens/RatePopup.h"
#include "screens/SoundUI.h"
#include "session/GameConfig.h"
#include "session/GameStatic.h"
#include "session/ItemController.h"
#include "store/StorePanel.h"

using namespace platform;
using namespace screenparts;

namespace {

bool isDesktop() {
    const std::string p = Device::platformName();
    return p == "LinuxPlayer" || p == "WindowsPlayer" || p == "OSXPlayer";
}

// The parade path: from beyond the left edge to beyond the right edge along the hills, with a
// gentle wave.
void layOutPath(GameObject* parade, float width) {
    GameObject* path = GameObject::create(MainSceneUI::kPathName, parade);
    const int points = 17;
    const float left = -width * 0.5f - 90, right = width * 0.5f + 90;
    for (int p = 0; p < points; ++p) {
        const float t = static_cast<float>(p) / static_cast<float>(points - 1);
        const float x = left + (right - left) * t;
        const float y = -290 + 8 * std::sin(t * 6.2831853f * 2.0f);
        GameObject* point = GameObject::create("P" + std::to_string(p), path);
        point->transform.localPosition = {x, y, 0};
    }
}

// Stacks the menu buttons (those shown) around a centre line, so a hidden Continue leaves no gap.
class MenuColumn : public Component {
  public:
    std::vector<GameObject*> items;
    float centerY = -84;
    float gap = 22;
    void lateUpdate() override {
        float total = 0;
        int shown = 0;
        for (GameObject* o : items)
            if (o->activeSelf()) {
                total += ui::rect(o)->sizeDelta.y;
                ++shown;
            }
        if (shown == 0) return;
        total += gap * static_cast<float>(shown - 1);
        float top = centerY + total * 0.5f;
        for (GameObject* o : items) {
            if (!o->activeSelf()) continue;
            RectTransform* rt = ui::rect(o);
            rt->anchoredPosition.y = top - rt->sizeDelta.y * 0.5f;
            top -= rt->sizeDelta.y + gap;
        }
    }
};

// A gentle breathing of the title.
void breathe(GameObject* o, float amount, float period) {
    auto* a = o->addComponent<Animator>();
    AnimClip clip;
    clip.duration = period;
    clip.loop = true;
    clip.scale = {{0, 1}, {period * 0.5f, 1 + amount}, {period, 1}};
    a->addState("breathe", clip);
    a->setDefaultState("breathe");
}

GameObject* modePopup(GameObject* canvas, MainMenu* menu) {
    const Vector2 size{700, 500};
    GameObject* panel = modal(canvas, "ChooseModePopup", "panel", size);
    header(panel, "Choose a mode", size.y);
    const Vector2 cell{290, 110};
    auto modeButton = [&](const std::string& name, const std::string& sprite, const std::string& caption,
                          const std::string& detail, Vector2 pos, bool costsEnergy,
                          std::function<void()> onClick) {
        GameObject* b =
            wideButton(panel, name, sprite, caption, {0.5f, 0.5f}, pos, cell, std::move(onClick), 36);
        const float right = costsEnergy ? energyCost(b) : 12.0f;
        if (GameObject* t = b->findChild("Text")) ui::rect(t)->stretch(12, 34, right, 4);
        UIText* sub = label(b, "Detail", detail, 19, Color::white(), {0.5f, 0}, {-(right - 12) * 0.5f, 26},
                            {cell.x - 12 - right, 26});
        sub->outline = true;
        sub->outlineColor = Color{30, 30, 60, 140};
        return b;
    };
    modeButton("NormalButton", "button_green", "Normal", "choose a level", {-155, 74}, false,
               [menu] { menu->StartOfflineMode(); });
    modeButton("Hard1Button", "button_orange", "Hard 1",
               std::to_string(GameConfig::num_level_hard1) + " levels", {155, 74}, true, [] {
                   if (LoadingScene::payEnergy(Const::GAME_MODE_HARD1))
                       LoadingScene::ensure()->loadLevelGamplayHard1();
               });
    modeButton("Hard2Button", "button_red", "Hard 2", std::to_string(GameConfig::num_level_hard2) + " levels",
               {-155, -56}, true, [] {
                   if (LoadingScene::payEnergy(Const::GAME_MODE_HARD2))
                       LoadingScene::ensure()->loadLevelGamplayHard2();
               });
    modeButton("EventButton", "button_purple", "Event",
               std::to_string(GameConfig::num_level_event) + " levels", {155, -56}, true, [] {
                   if (LoadingScene::payEnergy(Const::GAME_MODE_EVENT))
                       LoadingScene::ensure()->loadLevelGamplayEvent();
               });
    picture(panel, "ModeNoteIcon", "item_energy", {0.5f, 0.5f}, {-196, -164}, {38, 38});
    label(panel, "ModeNote", "Every new game uses one energy.", 24, kInkSoft, {0.5f, 0.5f}, {18, -164},
          {420, 34});

    iconButton(panel, "ModeCloseX", "button_close", {1, 1}, {-20, -20}, 64,
               [menu] { menu->hideChoo2seModePopup(); });
    return panel;
}

void layOutMenu() {
    GameObject* canvasObj = screenCanvas();
    auto* canvas = canvasObj->getComponent<Canvas>();
    const float width = canvas->width();
    coverBackground(canvasObj, "bg_menu");

    // The parade walks on the hills, behind the buttons.
    GameObject* parade = GameObject::create("MainSceneUI", canvasObj);
    ui::rect(parade)->stretch();
    layOutPath(parade, width);
    parade->addComponent<MainSceneUI>();

    GameObject* menuObj = GameObject::create("MainMenu", canvasObj);
    ui::rect(menuObj)->stretch();
    auto* menu = menuObj->addComponent<MainMenu>();

    GameObject* logo = picture(menuObj, "Logo", "logo_mark", {0.5f, 0.5f}, {0, 236}, {170, 170});
    breathe(logo, 0.04f, 2.4f);
    title(menuObj, "Title", "Twinlink", 92, {0.5f, 0.5f}, {0, 124}, {std::min(800.0f, width - 40), 110});

    Wallet w = wallet(menuObj);

    // Top left: sound and the developer's other games.
    GameObject* sound =
        iconButton(menuObj, "SoundButton", "button_sound", {0, 1}, {14 + 32, -14 - 32}, 64, nullptr);
    GameObject* off = picture(sound, "SoundOff", "button_sound_off", {0.5f, 0.5f}, {0, 0}, {64, 64});
    off->setActive(false);
    auto* soundUI = sound->addComponent<SoundUI>();
    soundUI->off = off;
    sound->getComponent<UIButton>()->onClick = [soundUI] { soundUI->onClick(); };
    iconButton(menuObj, "MoreGamesButton", "button_more", {0, 1}, {14 + 64 + 12 + 32, -14 - 32}, 64,
               [menu] { menu->showMoreApp(); });
    iconButton(menuObj, "ShopButton", "button_shop", {0, 1}, {14 + 2 * (64 + 12) + 32, -14 - 32}, 64, [] {
        if (GameStatic::openStorePanel) GameStatic::openStorePanel();
    });

    auto* column = menuObj->addComponent<MenuColumn>();
    GameObject* play = wideButton(
        menuObj, "PlayButton", "button_green", "Play", {0.5f, 0.5f}, {0, 0}, {340, 104},
        [menu] { menu->showChooseModePopup(); }, 50);
    breathe(play, 0.03f, 1.6f);
    menu->btnContinue = wideButton(
        menuObj, "ContinueButton", "button_blue", "Continue", {0.5f, 0.5f}, {0, 0}, {300, 80},
        [] { LoadingScene::ensure()->loadOldGame(); }, 34);
    // Tutorial and Quit side by side; stacked on a portrait screen.
    const bool portrait = canvas->height() > canvas->width();
    GameObject* row = GameObject::create("ButtonRow", menuObj);
    place(row, {0.5f, 0.5f}, {0, 0}, portrait ? Vector2{300, 72 * 2 + 22} : Vector2{444, 72});
    const Vector2 tutorialAt = portrait ? Vector2{0, 47} : Vector2{-116, 0};
    const Vector2 quitAt = portrait ? Vector2{0, -47} : Vector2{116, 0};
    const Vector2 smallSize = portrait ? Vector2{300, 72} : Vector2{212, 72};
    wideButton(
        row, "TutorialButton", "button_orange", "Tutorial", {0.5f, 0.5f}, tutorialAt, smallSize,
        [menu] { menu->StartTutorial(); }, 30);
    wideButton(
        row, "QuitButton", "button_red", "Quit", {0.5f, 0.5f}, quitAt, smallSize,
        [menu] {
            menu->QuitGame();
            // On a desktop the button closes the window unless the rating prompt came up instead.
            if (isDesktop() && !(GameStatic::ratePopup && GameStatic::ratePopup->show)) Device::quit();
        },
        30);
    column->items = {play, menu->btnContinue, row};
    column->lateUpdate();

    menu->chooseModePopup = modePopup(canvasObj, menu);
    RatePopup* rate = ratePopup(canvasObj);
    GameObject* store = buildStorePanel(canvasObj);
    GameObject* toasts = toastPool(canvasObj);

    GameObject* hub = GameObject::create("GameStatic");
    auto* session = hub->addComponent<GameStatic>();
    session->_mainMenu = menu;
    session->_ratePopup = rate;
    session->_toastPool = toasts;
    session->_store = store;
    session->_canvas = canvasObj;
    session->_itemEnergy = w.energy;
    session->_energyBar = w.energyBar;
    session->_playerInfo = w.coins;
    session->publish();

    commonObjects();
}

}  // namespace

void buildMainScene(SceneBuilder& builder) {
    builder.preloadSprites({"bg_menu", "logo_mark", "button_green", "button_blue", "button_orange",
                            "button_red", "button_purple", "button_gray", "panel", "panel_header",
                            "hud_panel"});
    std::vector<std::string> creatures;
    for (int k = 0; k < MainSceneUI::kPictures; ++k) creatures.push_back("item/item" + std::to_string(k));
    builder.preloadSprites(creatures);
    builder.step([] { layOutMenu(); });
}
