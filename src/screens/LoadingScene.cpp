#include "screens/LoadingScene.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/UI.h"
#include "screens/CustomDebug.h"
#include "screens/TutorialMode.h"
#include "common/Const.h"
#include "common/GameConfig.h"
#include "session/GameStatic.h"
#include "session/ItemController.h"
#include "session/Save.h"
#include "common/StringUtils.h"
#include "common/Texts.h"

using namespace platform;

namespace {
constexpr int kCoverOrder = 1500;  // above the screen, below the wait overlay
}  // namespace

void LoadingScene::awake() {
    loadingScreen = this;
}

void LoadingScene::onDestroy() {
    if (loadingScreen == this) loadingScreen = nullptr;
}

void LoadingScene::update() {
    if (async) showProgress(async->progress);
    if (isHoldingCover()) releaseCoverWhenReady();
}

void LoadingScene::holdCover(const std::string& scene) {
    coverTarget_ = scene;
    framesArrived_ = 0;
    GameObject::dontDestroyOnLoad(gameObject());
}

void LoadingScene::releaseCoverWhenReady() {
    // A kept object is updated after every object of the active screen: when the new screen is
    // active here, it has started and run its update in this frame, before this frame is drawn.
    const bool arrived = SceneManager::activeSceneName() == coverTarget_;
    if (!arrived && SceneManager::isLoading()) return;
    // The frame of the change itself is not shown; the cover is shown once more over the new
    // screen, so it is seen even when the whole load took a single frame.
    if (arrived && ++framesArrived_ < 2) return;
    if (!arrived) Log::debug("Loading " + coverTarget_ + " ended without a scene change");
    coverTarget_.clear();
    if (background) background->setActive(false);
    // This loader belonged to the screen that was left; the new screen brings its own.
    GameObject* root = gameObject();
    while (root->parent()) root = root->parent();
    GameObject::destroy(root);
}

void LoadingScene::showProgress(float progress) {
    if (loadingText) loadingText->text = progressText(progress);
    if (fill) fill->fillAmount = progress;
}

std::string LoadingScene::progressText(float progress) {
    // The small margin keeps a share such as 0.7f (just under 0.7) at 70 while 0.999 stays 99.
    const double percent = std::floor(static_cast<double>(progress) * 100.0 + 1e-4);
    return Texts::format("loading.progress", {static_cast<long long>(percent)});
}

void LoadingScene::load(const std::string& scene, bool cover, bool asynchronous) {
    if (SceneManager::activeSceneName() == scene) return;
    const bool holding = cover && background && SceneManager::hasScene(scene);
    if (cover && background) {
        background->setActive(true);
        showProgress(0);
    }
    if (holding) holdCover(scene);
    if (asynchronous) {
        async = SceneManager::loadSceneAsync(scene);
        // The frame in which the new screen is switched in still shows the cover, full.
        if (holding) async->completed = [this] { showProgress(1.0f); };
    } else {
        SceneManager::loadScene(scene);
    }
}

bool LoadingScene::payEnergy(int32_t mode) {
    // The counters follow the session's mode; the loader sets the mode for good right after.
    const int32_t previous = GameStatic::currentMode;
    GameStatic::currentMode = mode;
    const bool paid = ItemController::USEEnergyItem();
    GameStatic::currentMode = previous;
    ItemController::change();
    return paid;
}

void LoadingScene::loadLevelGamplayNormal() {
    GameStatic::loadNewGameRegular(Const::GAME_MODE_NORMAL);
    load(StringUtils::scene_play_off, true, true);
}

void LoadingScene::loadLevelGamplayNormal(int32_t level) {
    GameStatic::loadNewGameRegular(Const::GAME_MODE_NORMAL);
    if (level >= 1 && level <= GameStatic::maxLevel) {
        GameStatic::currentLevel = level;
        Save::saveLevel(level);
    }
    load(StringUtils::scene_play_off, true, true);
}

void LoadingScene::loadLevelGamplayHard1() {
    GameStatic::loadNewGameRegular(Const::GAME_MODE_HARD1);
    load(StringUtils::scene_play_off, true, true);
}

void LoadingScene::loadLevelGamplayHard2() {
    GameStatic::loadNewGameRegular(Const::GAME_MODE_HARD2);
    load(StringUtils::scene_play_off, true, true);
}

void LoadingScene::loadLevelGamplayEvent() {
    GameStatic::loadNewGameEvent();
    load(StringUtils::scene_play_off, true, true);
}

void LoadingScene::loadDailyChallenge() {
    GameStatic::loadDailyChallenge(DailyChallenge::today());
    load(StringUtils::scene_play_off, true, true);
}

void LoadingScene::loadOldGame() {
    GameStatic::loadOldGameRegular();
    load(StringUtils::scene_play_off, true, true);
}

void LoadingScene::loadOldGameEvent() {
    GameStatic::loadOldGameEvent();
    load(StringUtils::scene_play_off, true, true);
}

void LoadingScene::loadLevelMode() {
    if (Save::getTutorialStatus() != 0) {
        load(StringUtils::scene_level, true, true);
        return;
    }
    TutorialMode::current = 0;
    load(StringUtils::scene_play_tutorial, true, false);
}

void LoadingScene::loadOnlineMenu() {
    CustomDebug::Log("Version app current: " + std::to_string(GameConfig::APP_VERSION));
    load(StringUtils::scene_online_menu, true, true);
}

void LoadingScene::loadOnlineMode() {
    load(StringUtils::scene_play_on, true, true);
}

void LoadingScene::loadMain() {
    load(StringUtils::scene_main, false, true);
}

LoadingScene* LoadingScene::ensure() {
    if (loadingScreen && !loadingScreen->gameObject()->isDestroyed()) return loadingScreen;
    return createCover();
}

LoadingScene* LoadingScene::createCover() {
    GameObject* root = GameObject::create("LoadingScene");
    root->addComponent<Canvas>()->sortingOrder = kCoverOrder;
    auto* loader = root->addComponent<LoadingScene>();

    GameObject* cover = ui::image(root, "LoadingCover", "bg_menu");
    ui::rect(cover)->stretch();
    // The cover takes every press while it shows.
    cover->getComponent<UIImage>()->raycastTarget = true;

    GameObject* shade = ui::panel(cover, "Shade", Color{20, 16, 60, 50});
    shade->getComponent<UIImage>()->raycastTarget = false;

    GameObject* logo = ui::image(cover, "Logo", "logo_mark");
    ui::rect(logo)->setAnchor({0.5f, 0.5f}, {0, 110}, {230, 230});
    logo->getComponent<UIImage>()->raycastTarget = false;

    GameObject* title = ui::text(cover, "Title", Texts::get("app.title"), 64, Color::white());
    ui::rect(title)->setAnchor({0.5f, 0.5f}, {0, -36}, {700, 80});
    auto* titleText = title->getComponent<UIText>();
    titleText->bold = true;
    titleText->outline = true;
    titleText->outlineColor = Color{70, 40, 140, 230};
    titleText->wrap = false;

    GameObject* bar = ui::image(cover, "ProgressBar", "bar_loading_back");
    ui::rect(bar)->setAnchor({0.5f, 0.5f}, {0, -130}, {620, 40});
    bar->getComponent<UIImage>()->sliceBorder = 20;
    GameObject* fillObj = ui::image(bar, "Fill", "bar_loading_fill");
    ui::rect(fillObj)->stretch(4, 4, 4, 4);
    auto* fillImage = fillObj->getComponent<UIImage>();
    fillImage->fill = UIImage::Fill::Horizontal;
    fillImage->fillAmount = 0;
    fillImage->sliceBorder = 16;
    loader->fill = fillImage;

    GameObject* line = ui::text(cover, "LoadingText", progressText(0), 30, Color::white());
    ui::rect(line)->setAnchor({0.5f, 0.5f}, {0, -184}, {620, 44});
    auto* lineText = line->getComponent<UIText>();
    lineText->bold = true;
    lineText->outline = true;
    lineText->outlineColor = Color{70, 40, 140, 230};
    lineText->wrap = false;
    loader->loadingText = lineText;

    GameObject* tip = ui::text(cover, "Tip", StringUtils::getMessageHint(), 22, Color{250, 248, 255, 255});
    RectTransform* tipRect = ui::rect(tip);
    tipRect->anchorMin = {0.1f, 0};
    tipRect->anchorMax = {0.9f, 0};
    tipRect->pivot = {0.5f, 0};
    tipRect->anchoredPosition = {0, 40};
    tipRect->sizeDelta = {0, 70};
    auto* tipText = tip->getComponent<UIText>();
    tipText->outline = true;
    tipText->outlineColor = Color{40, 30, 90, 200};

    loader->background = cover;
    cover->setActive(false);
    return loader;
}

void LoadingScene::installSessionHook() {
    GameStatic::loadThroughLoading = [](const std::string& scene) {
        LoadingScene* loader = ensure();
        if (scene == StringUtils::scene_level) {
            // The play screen's Levels buttons and the way back from a level that cannot be
            // started ask for the level list and get it, whatever the tutorial's state: the
            // tutorial is offered from the menu, not instead of the list.
            loader->load(StringUtils::scene_level, true, true);
        } else if (scene == StringUtils::scene_main) {
            loader->loadMain();
        } else if (scene == StringUtils::scene_online_menu) {
            loader->loadOnlineMenu();
        } else if (scene == StringUtils::scene_play_on) {
            loader->loadOnlineMode();
        } else if (SceneManager::hasScene(scene)) {
            loader->load(scene, true, true);
        } else {
            Log::error("Scene \"" + scene + "\" is not part of this build; going to the main screen");
            loader->loadMain();
        }
    };
}
