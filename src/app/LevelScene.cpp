#include "app/LevelScene.h"

#include <algorithm>
#include <string>

#include "app/ScreenParts.h"
#include "app/ScreenRebuild.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/UI.h"
#include "screens/Level.h"
#include "screens/LevelRank.h"
#include "screens/ListLevel.h"
#include "screens/LoadingScene.h"
#include "session/EnergyBar.h"
#include "session/Popup.h"
#include "screens/RatePopup.h"
#include "screens/Star.h"
#include "common/GameConfig.h"
#include "session/GameStatic.h"
#include "session/Save.h"
#include "common/Texts.h"
#include "store/StorePanel.h"

using namespace platform;
using namespace screenparts;

namespace {

constexpr float kTopBar = 92;
constexpr float kCell = 150;
constexpr float kArrowSpace = 96;

// Total stars earned over the normal levels.
class StarTotal : public Component {
  public:
    UIText* text = nullptr;
    void start() override {
        int sum = 0;
        for (int i = 1; i <= GameConfig::num_level; ++i) sum += std::clamp(Save::getNumberStarLevel(i), 0, 3);
        if (text) text->text = std::to_string(sum) + " / " + std::to_string(GameConfig::num_level * 3);
    }
};

LevelRank* levelPopup(GameObject* canvas, LoadingScene* loader) {
    const Vector2 size{600, 430};
    GameObject* panel = modal(canvas, "LevelRank", "panel_small", size);
    auto* popup = panel->addComponent<LevelRank>();
    popup->loading = loader;
    popup->level = header(panel, Texts::format("level.title", {1}), size.y);

    const float starX[3] = {-118, 0, 118}, starY[3] = {74, 92, 74}, starS[3] = {100, 122, 100};
    for (int s = 0; s < 3; ++s) {
        GameObject* st = picture(panel, "RankStar" + std::to_string(s + 1), "star_big_on", {0.5f, 0.5f},
                                 {starX[s], starY[s]}, {starS[s], starS[s]});
        auto* star = st->addComponent<Star>();
        star->on = Resources::sprite("star_big_on");
        star->off = Resources::sprite("star_big_off");
        popup->stars[s] = star;
    }
    popup->best = label(panel, "BestText", "", 28, kInkSoft, {0.5f, 0.5f}, {0, -12}, {500, 40});

    GameObject* play = wideButton(
        panel, "PlayLevelButton", "button_green", Texts::get("level.play"), {0.5f, 0.5f}, {0, -110}, {300, 96},
        [popup] { popup->play(); }, 44);
    energyCost(play);
    iconButton(panel, "CloseButton", "button_close", {1, 1}, {-18, -18}, 64, [popup] { popup->hidePopup(); });
    Popup::closeOnBack(panel, [popup] { popup->hidePopup(); });
    return popup;
}

void layOutLevels() {
    GameObject* canvasObj = screenCanvas();
    auto* canvas = canvasObj->getComponent<Canvas>();
    const float width = canvas->width();
    coverBackground(canvasObj, "Bg/1");
    GameObject* shade = ui::panel(canvasObj, "Shade", Color{255, 255, 255, 40});
    shade->getComponent<UIImage>()->raycastTarget = false;

    commonObjects();
    LoadingScene* loader = LoadingScene::loadingScreen;

    // Top bar: back, title, coins and energy.
    iconButton(canvasObj, "BackButton", "button_back", {0, 1}, {14 + 34, -14 - 34}, 68, [loader] {
        if (loader) loader->loadMain();
    });
    Wallet w = wallet(canvasObj);
    // The title is centred when it fits between the corners, else centred in the space between
    // the back button and the plates (narrow screens).
    // A screen too narrow for it between the back button and the plates (portrait) puts the title
    // on a row of its own under them.
    const float titleWidth = 340, backRight = 14 + 68 + 16, walletLeft = width - w.width - 16;
    const float centredRoom = width - 2 * std::max(w.width + 16, backRight);
    const float betweenRoom = walletLeft - backRight;
    const bool titleRow = centredRoom < titleWidth && betweenRoom < titleWidth;
    const float titleX = centredRoom >= titleWidth || titleRow ? 0 : (backRight + walletLeft) * 0.5f - width * 0.5f;
    const float titleY = titleRow ? -48 - kTopBar + 8 : -48;
    title(canvasObj, "Title", Texts::get("levels.title_normal"), 50, {0.5f, 1}, {titleX, titleY}, {titleWidth, 64});

    // The list: a horizontal scroll view between the two arrows.
    const float listTop = kTopBar + 24 + (titleRow ? kTopBar - 16 : 0), listBottom = 92;
    GameObject* view = GameObject::create("LevelScroll", canvasObj);
    RectTransform* viewRect = ui::rect(view);
    viewRect->stretch(kArrowSpace, listBottom, kArrowSpace, listTop);
    auto* viewBack = view->addComponent<UIImage>();
    viewBack->sprite = Resources::sprite("hud_panel");
    viewBack->sliceBorder = 30;
    viewBack->color = Color{255, 255, 255, 150};
    auto* scroll = view->addComponent<ScrollList>();
    scroll->horizontal = true;
    scroll->vertical = false;

    GameObject* content = GameObject::create("LevelContent", view);
    RectTransform* contentRect = ui::rect(content);
    contentRect->anchorMin = {0, 0};
    contentRect->anchorMax = {0, 1};
    contentRect->pivot = {0, 0.5f};
    contentRect->anchoredPosition = {0, 0};
    contentRect->sizeDelta = {1000, 0};
    scroll->content = content;

    // Level 1's cell: top row, first column; the rows sit in the middle of the view.
    // As many rows as the view's height holds (two on a landscape screen).
    const float viewHeight = canvas->height() - listTop - listBottom;
    const int rows = std::clamp(static_cast<int>((viewHeight - 30 + ListLevel::kRowGap) / (kCell + ListLevel::kRowGap)),
                                2, 5);
    const float rowsHeight = kCell * static_cast<float>(rows) + ListLevel::kRowGap * static_cast<float>(rows - 1) + 30;
    const float topMargin = std::max(12.0f, (viewHeight - rowsHeight) * 0.5f);
    GameObject* cell = GameObject::create("DefaultPosition", content);
    RectTransform* cellRect =
        place(cell, {0, 1}, {kCell * 0.5f + 20, -topMargin - kCell * 0.5f}, {kCell, kCell});
    cellRect->anchorMin = cellRect->anchorMax = {0, 1};

    auto* list = content->addComponent<ListLevel>();
    list->DEFAULT_POSITON = cellRect;
    list->rows = rows;
    list->panel = contentRect;
    list->scrollRect = scroll;

    // Arrows page through the list.
    const float viewWidth = width - 2 * kArrowSpace;
    auto page = [scroll, contentRect, viewWidth](float direction) {
        const float overflow = contentRect->sizeDelta.x - viewWidth;
        if (overflow <= 0) return;
        const float step = viewWidth * 0.8f / overflow;
        scroll->scrollTo({std::clamp(scroll->normalizedPosition.x + direction * step, 0.0f, 1.0f),
                          scroll->normalizedPosition.y});
    };
    const float arrowY = (listBottom - listTop) * 0.5f;
    iconButton(canvasObj, "ScrollLeft", "arrow_left", {0, 0.5f}, {kArrowSpace * 0.5f, arrowY}, 72,
               [page] { page(-1); });
    iconButton(canvasObj, "ScrollRight", "arrow_right", {1, 0.5f}, {-kArrowSpace * 0.5f, arrowY}, 72,
               [page] { page(1); });

    // Bottom: the stars earned so far.
    GameObject* total = ui::image(canvasObj, "StarTotal", "hud_panel");
    place(total, {0.5f, 0}, {0, 46}, {230, 62});
    total->getComponent<UIImage>()->sliceBorder = 30;
    total->getComponent<UIImage>()->raycastTarget = false;
    picture(total, "StarIcon", "star_on", {0, 0.5f}, {34, 2}, {44, 44});
    auto* starTotal = total->addComponent<StarTotal>();
    starTotal->text = label(total, "StarCount", "0", 28, kInk, {0.5f, 0.5f}, {24, 0}, {160, 36},
                            UIText::Align::Center, true);

    levelPopup(canvasObj, loader);
    noEnergyPopup(canvasObj);
    RatePopup* rate = ratePopup(canvasObj);
    // The shop, for the energy packs offered when a level cannot start.
    GameObject* store = buildStorePanel(canvasObj);
    GameObject* toasts = toastPool(canvasObj);

    GameObject* hub = GameObject::create("GameStatic");
    auto* session = hub->addComponent<GameStatic>();
    session->_ratePopup = rate;
    session->_store = store;
    session->_toastPool = toasts;
    session->_canvas = canvasObj;
    session->_itemEnergy = w.energy;
    session->_energyBar = w.energyBar;
    session->_playerInfo = w.coins;
    // The level count comes from the session before the list is built; the list is built with
    // the screen, so its first frame already shows every button.
    session->publish();
    list->build();
    // Turned or resized, the list is built again for its new shape, scrolled where it was, with
    // what was open.
    ScreenRebuild::watch(canvasObj);
    ScreenRebuild::reopen(canvasObj);
}

}  // namespace

void buildLevelScene(SceneBuilder& builder) {
    builder.preloadSprites({"Bg/1", "level_cell", "level_cell_gray", "lock", "star_on", "star_off",
                            "star_big_on", "star_big_off", "panel_small", "panel_header", "hud_panel",
                            "button_green", "arrow_left", "arrow_right", "button_back", "button_close"});
    builder.step([] { layOutLevels(); });
}
