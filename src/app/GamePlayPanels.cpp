#include "app/GamePlayPanels.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "app/GamePlayContext.h"
#include "app/ScreenParts.h"
#include "board/Map.h"
#include "session/LogicLevel.h"
#include "platform/Animator.h"
#include "platform/BackKeyHandler.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/ScreenShapeWatch.h"
#include "platform/UI.h"
#include "platform/UILayout.h"
#include "screens/BackgroundController.h"
#include "session/MessagePopup.h"
#include "session/Popup.h"
#include "screens/SettingBar.h"
#include "screens/SoundUI.h"
#include "screens/StarCelebration.h"
#include "session/Toast.h"
#include "session/EnergyBar.h"
#include "session/EnergyUsing.h"
#include "session/GameStatic.h"
#include "session/ItemController.h"
#include "session/PauseBar.h"
#include "session/PlayOffUI.h"
#include "session/PlayerInfo.h"
#include "session/ResultBar.h"
#include "session/Save.h"
#include "session/ScoreBar.h"
#include "common/Texts.h"
#include "session/TimeBar.h"
#include "session/UndoButton.h"
#include "store/StorePanel.h"

using namespace platform;

namespace {

using screenparts::iconButton;
using screenparts::kInk;
using screenparts::kInkSoft;
using screenparts::label;
using screenparts::place;
const Color kBadge{232, 64, 72, 255};
constexpr float kPlayViewHeight = 320;  // world units the play camera shows from top to bottom

// ------------------------------------------------------------------------------ small builders

GameObject* picture(GameObject* parent, const std::string& name, const std::string& sprite, Vector2 anchor,
                    Vector2 pos, Vector2 size) {
    // Positions throughout these builders give the centre of the piece, measured from the anchor
    // with y pointing up, so a piece anchored to the right edge needs a negative x.
    GameObject* o = ui::image(parent, name, sprite);
    place(o, anchor, pos, size);
    return o;
}

// A centred text button with a large outlined caption. onClick may be null when the handler needs
// a pointer that exists only later; the caller then assigns UIButton::onClick itself, as the next
// and retry buttons do.
GameObject* wideButton(GameObject* parent, const std::string& name, const std::string& sprite,
                       const std::string& caption, Vector2 pos, Vector2 size, std::function<void()> onClick) {
    GameObject* o = ui::button(parent, name, sprite, caption, std::move(onClick));
    place(o, {0.5f, 0.5f}, pos, size);
    // The caption is found by its child name "Text"; without such a child the button keeps its
    // default text style.
    if (GameObject* t = o->findChild("Text")) {
        auto* text = t->getComponent<UIText>();
        text->fontSize = 30;
        text->bold = true;
        text->outline = true;
    }
    return o;
}

// A round icon button with its caption underneath, for the panels' button rows.
GameObject* captionedButton(GameObject* parent, const std::string& name, const std::string& sprite,
                            const std::string& caption, Vector2 pos, float size,
                            std::function<void()> onClick) {
    // The caption is centred 16 below the icon's lower edge: a button of size 92 at y = -70 ends
    // at -116, so its caption sits at -132.
    GameObject* b = iconButton(parent, name, sprite, {0.5f, 0.5f}, pos, size, std::move(onClick));
    label(parent, name + "Caption", caption, 22, kInkSoft, {0.5f, 0.5f}, {pos.x, pos.y - size * 0.5f - 16},
          {size + 60, 28}, UIText::Align::Center, true);
    // The caption is a sibling of the button, not its child, so hiding or moving the returned
    // button leaves the caption where it was.
    return b;
}

// The dimmed backdrop (inactive until its panel shows) holding a centred panel picture with the
// show and hide animations.
GameObject* modal(GameObject* canvas, const std::string& name, const std::string& sprite, Vector2 size) {
    GameObject* backdrop = ui::panel(canvas, name + "Backdrop");
    auto* dim = backdrop->addComponent<UIImage>();
    dim->sprite = Resources::sprite("popup_backdrop");
    dim->color = dim->sprite ? Color::white() : Color{10, 8, 30, 170};
    GameObject* panel = picture(backdrop, name, sprite, {0.5f, 0.5f}, {0, -10}, size);
    if (auto* img = panel->getComponent<UIImage>()) {
        img->sliceBorder = 48;
        img->contentInset = screenparts::kPanelFrame;
    }
    Popup::addShowHideStates(*panel->addComponent<Animator>());
    auto* fit = backdrop->addComponent<FitToCanvas>();
    fit->content = panel;
    fit->overhang = 40;  // the title ribbon
    backdrop->setActive(false);
    return panel;
}

// The ribbon with the panel's title across its top edge.
void header(GameObject* panel, const std::string& title, float panelHeight) {
    // The ribbon straddles the edge. With a panel height of 400 its centre is at 194, so it covers
    // 154 to 234 while the panel itself ends at 200.
    GameObject* ribbon =
        picture(panel, "Header", "panel_header", {0.5f, 0.5f}, {0, panelHeight * 0.5f - 6}, {420, 80});
    label(ribbon, "Title", title, 34, Color::white(), {0.5f, 0.5f}, {0, 6}, {400, 50}, UIText::Align::Center,
          true)
        ->outline = true;
}

// Canvas units of `points` window points (CSS pixels on the web) under `o`'s canvas.
float pointsOnCanvas(const GameObject* o, float points) {
    return ui::touchPitch(o, 0) * points / (uilayout::kMinTouchPoints + 2);
}


// One pass over the top bar's pieces: the first makes them; a later one (the screen changed
// shape) finds each by its name under its parent and only moves and sizes it.
struct BarPass {
    bool again = false;
    GameObject* piece(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size,
                      const std::function<GameObject*()>& make) const {
        if (!again) return make();
        GameObject* o = parent ? parent->findChild(name) : nullptr;
        if (o) place(o, anchor, pos, size);
        return o;
    }
    UIText* text(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size,
                 const std::function<UIText*()>& make) const {
        GameObject* o = piece(parent, name, anchor, pos, size, [&] { return make()->gameObject(); });
        return o ? o->getComponent<UIText>() : nullptr;
    }
};

// A counter badge on the corner of a button, its figure never smaller than a readable size.
UIText* badge(const BarPass& pass, GameObject* button, float size) {
    const float font = ui::readableFontSize(button, size * 0.26f);
    const Vector2 dotSize{std::max(size * 0.46f, font * 1.8f), std::max(size * 0.38f, font * 1.45f)};
    // In the button's top right corner, inside its picture.
    const Vector2 at{std::min(-size * 0.16f, -dotSize.x * 0.5f), std::min(-size * 0.16f, -dotSize.y * 0.5f)};
    GameObject* dot = pass.piece(button, "Badge", {1, 1}, at, dotSize, [&] {
        GameObject* d = ui::panel(button, "Badge", kBadge);
        place(d, {1, 1}, at, dotSize);
        d->getComponent<UIImage>()->raycastTarget = false;
        return d;
    });
    UIText* t = pass.text(dot, "Count", {0.5f, 0.5f}, {0, 1}, {dotSize.x, dotSize.y * 0.95f}, [&] {
        return label(dot, "Count", "0", font, Color::white(), {0.5f, 0.5f}, {0, 1},
                     {dotSize.x, dotSize.y * 0.95f}, UIText::Align::Center, true);
    });
    if (t) t->fontSize = font;
    return t;
}

GameObject* plate(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size) {
    GameObject* o = picture(parent, name, "hud_panel", anchor, pos, size);
    auto* img = o->getComponent<UIImage>();
    img->sliceBorder = 30;
    img->raycastTarget = false;
    return o;
}

// ------------------------------------------------------------------------------ the top bar

struct TopBar {
    TimeBar* timeBar = nullptr;
    ScoreBar* scoreBar = nullptr;
    ItemController* hint = nullptr;
    ItemController* random = nullptr;
    ItemController* undo = nullptr;
    ItemController* energy = nullptr;
    EnergyBar* energyBar = nullptr;
    PlayerInfo* coins = nullptr;
    GameObject* hud = nullptr;
    GameObject* pauseButton = nullptr;
    GameObject* settingsButton = nullptr;
    float height = 0;   // canvas units the bar takes from the top edge
    float content = 0;  // canvas units from the top edge to the lowest edge of its pieces
    float reach = 0;    // ... and to the lowest edge of where its buttons take presses
};

// The bar's pieces at the scale k: one row when the time bar keeps at least kMinTimeBar (room for
// its figures and its three stars apart) beside the two groups, otherwise two rows (tall screens):
// pause, score, coins, energy and settings on top, the time bar with undo, hint and shuffle under
// them. Undo, hint and shuffle, side by side, and the two rows stand far enough apart for each button to keep
// a fingertip's area on a small screen (`hud` is an object on the bar's canvas).
struct TopBarMetrics {
    float k = 1, button = 62, gap = 10, pairGap = 10, row = 84, scoreW = 160, energyW = 158, coinW = 124;
    static constexpr float kMargin = 12, kRow = 84, kClock = 46, kMinTimeBar = 320, kPlate = 66;
    TopBarMetrics(float scale, const GameObject* hud)
        : k(scale),
          button(62 * k),
          gap(10 * k),
          pairGap(ui::touchPitch(hud, button + gap) - button),
          row(ui::touchPitch(hud, kRow)),
          scoreW(std::max(144.0f, 160 * k)),
          energyW(158 * k),
          coinW(124 * k) {}
    float leftGroup() const { return kMargin + button + gap + scoreW + gap; }
    float rightGroup() const {
        return kMargin + 4 * (button + gap) + 2 * (pairGap - gap) + energyW + gap + coinW + gap;
    }
    // The time bar's length in one row beside both groups.
    float timeBarInOneRow(float width) const { return width - leftGroup() - kClock * 0.6f - gap - rightGroup(); }
    bool fitsOneRow(float width) const { return timeBarInOneRow(width) >= kMinTimeBar; }
};

// The scale of the bar's pieces for a canvas `width` wide: smaller on a narrow screen, and smaller
// still (down to the narrow screens' size) before one row's time bar gets shorter than a roomy one,
// so its stars keep clear of its figures on the levels whose first star comes early.
float topBarScale(float width, const GameObject* canvas) {
    constexpr float kMinScale = 0.78f, kStep = 0.02f, kRoomyTimeBar = 440;
    float k = std::clamp(width / 1280.0f, kMinScale, 1.0f);
    while (k > kMinScale && TopBarMetrics(k, canvas).timeBarInOneRow(width) < kRoomyTimeBar)
        k = std::max(kMinScale, k - kStep);
    return k;
}

// Makes the bar (bar.hud unset) or lays the one in `bar` out again for the canvas's width now.
void layOutTopBar(TopBar& bar, GameObject* canvas, Map* map, float width) {
    const BarPass pass{bar.hud != nullptr};
    // Narrow screens get smaller pieces; a screen too narrow for one row at the smallest size gets
    // two rows at full size.
    TopBarMetrics m(topBarScale(width, canvas), canvas);
    const bool twoRows = !m.fitsOneRow(width);
    if (twoRows) m = TopBarMetrics(1.0f, canvas);
    const float button = m.button, gap = m.gap, margin = TopBarMetrics::kMargin;
    const float height = twoRows ? 2 * m.row : TopBarMetrics::kRow;
    const float row1 = twoRows ? m.row * 0.5f : 0;   // centre of the first row
    const float row2 = twoRows ? -m.row * 0.5f : 0;  // time bar, undo, hint and shuffle
    bar.height = height;
    // The lowest pieces: the second row's buttons, or the one row's plates.
    bar.content = twoRows ? height * 0.5f - row2 + button * 0.5f : height * 0.5f + TopBarMetrics::kPlate * 0.5f;
    // A button takes presses over a fingertip's size around its centre (the coin plate is one),
    // which by the screen's edge grows inward: at least that size down from the top edge.
    const float press = pointsOnCanvas(canvas, uilayout::kMinTouchPoints);
    bar.reach = std::max(press, twoRows ? height * 0.5f - row2 + std::max(button, press) * 0.5f
                                        : height * 0.5f + std::max(TopBarMetrics::kPlate, press) * 0.5f);

    if (!bar.hud) bar.hud = GameObject::create("TopBar", canvas);
    GameObject* hud = bar.hud;
    RectTransform* hudRect = ui::rect(hud);
    hudRect->anchorMin = {0, 1};
    hudRect->anchorMax = {1, 1};
    hudRect->pivot = {0.5f, 1};
    hudRect->sizeDelta = {0, height};
    hudRect->anchoredPosition = {0, 0};
    const Vector2 left{0, 0.5f}, right{1, 0.5f};
    auto icon = [&](const std::string& name, const std::string& sprite, Vector2 anchor, Vector2 pos,
                    std::function<void()> onClick) {
        return pass.piece(hud, name, anchor, pos, {button, button},
                          [&] { return iconButton(hud, name, sprite, anchor, pos, button, std::move(onClick)); });
    };
    auto platePiece = [&](GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size) {
        return pass.piece(parent, name, anchor, pos, size, [&] { return plate(parent, name, anchor, pos, size); });
    };
    auto pic = [&](GameObject* parent, const std::string& name, const std::string& sprite, Vector2 anchor,
                   Vector2 pos, Vector2 size) {
        return pass.piece(parent, name, anchor, pos, size, [&] {
            GameObject* o = picture(parent, name, sprite, anchor, pos, size);
            o->getComponent<UIImage>()->raycastTarget = false;
            return o;
        });
    };
    auto text = [&](GameObject* parent, const std::string& name, const std::string& content, float font,
                    Color color, Vector2 anchor, Vector2 pos, Vector2 size, UIText::Align align, bool bold = false) {
        return pass.text(parent, name, anchor, pos, size,
                         [&] { return label(parent, name, content, font, color, anchor, pos, size, align, bold); });
    };

    // Left: pause, then level and score.
    float x = margin;
    bar.pauseButton = icon("PauseButton", "button_pause", left, {x + button * 0.5f, row1}, [] {
        if (GameStatic::pauseBar) GameStatic::pauseBar->showResult();
    });
    x += button + gap;
    const float scoreW = m.scoreW;
    GameObject* scorePlate = platePiece(hud, "ScorePlate", left, {x + scoreW * 0.5f, row1}, {scoreW, 66});
    // Captions on the left, values right-aligned on the right, sized to the plate.
    const float valueW = scoreW - 14 - 58;
    UIText* levelLabel = text(scorePlate, "LevelLabel", Texts::get("hud.level"), 18, kInkSoft, {0, 0.5f},
                              {10 + 28, 14}, {56, 26}, UIText::Align::Left);
    UIText* levelTxt = text(scorePlate, "LevelText", "1/29", 22, kInk, {1, 0.5f}, {-12 - valueW * 0.5f, 14},
                            {valueW, 26}, UIText::Align::Right, true);
    // In place of the caption and the level in a daily game.
    UIText* dailyTxt = text(scorePlate, "DailyText", Texts::get("hud.daily"), 18, kInk, {0, 0.5f},
                            {10 + (scoreW - 22) * 0.5f, 14}, {scoreW - 22, 26}, UIText::Align::Left, true);
    text(scorePlate, "ScoreLabel", Texts::get("hud.score"), 18, kInkSoft, {0, 0.5f}, {10 + 28, -14}, {56, 26},
         UIText::Align::Left);
    UIText* scoreTxt = text(scorePlate, "ScoreText", "0", 22, kInk, {1, 0.5f}, {-12 - valueW * 0.5f, -14},
                            {valueW, 26}, UIText::Align::Right, true);
    if (!pass.again) {
        dailyTxt->shrinkToFit = true;  // a long language on a narrow plate
        dailyTxt->gameObject()->setActive(false);
        bar.scoreBar = scorePlate->addComponent<ScoreBar>();
        bar.scoreBar->levelTxt = levelTxt;
        bar.scoreBar->levelLabel = levelLabel;
        bar.scoreBar->dailyTxt = dailyTxt;
        bar.scoreBar->scoreTxt = scoreTxt;
    }
    x += scoreW + gap;
    const float leftEnd = twoRows ? margin : x;  // where the clock and time bar start

    // Right, from the edge inward: settings, energy, coins, shuffle, hint, undo.
    float r = margin;
    bar.settingsButton = icon("SettingsButton", "button_settings", right, {-(r + button * 0.5f), row1}, nullptr);
    r += button + gap;

    const float energyW = m.energyW;
    GameObject* energyPlate = platePiece(hud, "EnergyPlate", right, {-(r + energyW * 0.5f), row1}, {energyW, 66});
    pic(energyPlate, "EnergyIcon", "item_energy", {0, 0.5f}, {6 + 22, 0}, {44, 44});
    UIText* energyCount = text(energyPlate, "EnergyCount", "0", 24, kInk, {0, 0.5f}, {52 + 20, 12}, {40, 28},
                               UIText::Align::Left, true);
    if (!pass.again) {
        bar.energy = energyCount->gameObject()->addComponent<ItemController>();
        bar.energy->itemType = ItemController::energy;
        bar.energyBar = screenparts::energyMeter(energyPlate, bar.energy, 56, energyW - 62 - 10, -10, -25);
    } else {
        const float meterW = energyW - 62 - 10;
        if (GameObject* meter = energyPlate->findChild("EnergyMeter"))
            place(meter, {0, 0.5f}, {56 + meterW * 0.5f, -10}, {meterW, 14});
        if (GameObject* time = energyPlate->findChild("EnergyTime"))
            place(time, {0, 0.5f}, {56 + meterW * 0.5f, -25}, {meterW + 20, 18});
    }
    r += energyW + gap;

    const float coinW = m.coinW;
    GameObject* coinPlate = platePiece(hud, "CoinPlate", right, {-(r + coinW * 0.5f), row1}, {coinW, 66});
    pic(coinPlate, "CoinIcon", "coin", {0, 0.5f}, {8 + 20, 0}, {40, 40});
    UIText* coinText = text(coinPlate, "CoinText", "0", 26, kInk, {0, 0.5f}, {54 + (coinW - 62) * 0.5f, 0},
                            {coinW - 62, 32}, UIText::Align::Center, true);
    if (!pass.again) {
        bar.coins = coinText->gameObject()->addComponent<PlayerInfo>();
        bar.coins->numCoin = coinText;
    }
    r += coinW + gap;
    if (twoRows) r = margin;

    GameObject* shuffle = icon("ShuffleButton", "button_shuffle", right, {-(r + button * 0.5f), row2}, [map] {
        if (map) map->ItemRandomMap();
    });
    UIText* shuffleCount = badge(pass, shuffle, button);
    if (!pass.again) {
        bar.random = shuffleCount->gameObject()->addComponent<ItemController>();
        bar.random->itemType = ItemController::random;
    }
    r += button + m.pairGap;

    GameObject* hintButton = icon("HintButton", "button_hint", right, {-(r + button * 0.5f), row2}, [map] {
        if (map) map->Hint();
    });
    UIText* hintCount = badge(pass, hintButton, button);
    if (!pass.again) {
        bar.hint = hintCount->gameObject()->addComponent<ItemController>();
        bar.hint->itemType = ItemController::hint;
    }
    r += button + m.pairGap;

    GameObject* undoButton = icon("UndoButton", "button_undo", right, {-(r + button * 0.5f), row2}, [map] {
        if (map) map->ItemUndo();
    });
    UIText* undoCount = badge(pass, undoButton, button);
    if (!pass.again) {
        bar.undo = undoCount->gameObject()->addComponent<ItemController>();
        bar.undo->itemType = ItemController::undo;
        undoButton->addComponent<UndoButton>()->map = map;
    }
    r += button + gap;

    // The time bar takes what is left between the two groups, after its clock icon.
    const float clock = TopBarMetrics::kClock;
    const float barLeft = leftEnd + clock * 0.6f;
    const float barW = std::max(TopBarMetrics::kMinTimeBar, width - r - barLeft - gap);
    GameObject* back = pass.piece(hud, "TimeBar", left, {barLeft + barW * 0.5f, row2}, {barW, 36}, [&] {
        GameObject* b = picture(hud, "TimeBar", "bar_time_back", left, {barLeft + barW * 0.5f, row2}, {barW, 36});
        b->getComponent<UIImage>()->sliceBorder = 18;
        b->getComponent<UIImage>()->raycastTarget = false;
        GameObject* fill = ui::image(b, "TimeFill", "bar_time_fill");
        ui::rect(fill)->stretch(4, 4, 4, 4);
        auto* timeFill = fill->getComponent<UIImage>();
        timeFill->fill = UIImage::Fill::Horizontal;
        timeFill->sliceBorder = 14;
        timeFill->raycastTarget = false;
        return b;
    });
    pic(hud, "TimeIcon", "icon_clock", left, {leftEnd + clock * 0.5f, row2}, {clock, clock});
    // The bar empties from its right end toward its left end; a threshold t sits where the fill's
    // edge is when t seconds have gone.
    GameObject* startAnchor = pass.piece(back, "Start", {0.5f, 0.5f}, {barW * 0.5f - 6, 0}, {1, 1}, [&] {
        GameObject* o = GameObject::create("Start", back);
        place(o, {0.5f, 0.5f}, {barW * 0.5f - 6, 0}, {1, 1});
        return o;
    });
    GameObject* endAnchor = pass.piece(back, "End", {0.5f, 0.5f}, {-barW * 0.5f + 6, 0}, {1, 1}, [&] {
        GameObject* o = GameObject::create("End", back);
        place(o, {0.5f, 0.5f}, {-barW * 0.5f + 6, 0}, {1, 1});
        return o;
    });
    if (pass.again) {
        // The star markers follow the bar's new length.
        if (bar.timeBar) bar.timeBar->placeMarkersAgain();
        return;
    }
    for (int s = 1; s <= 3; ++s) {
        GameObject* marker =
            picture(back, "Star" + std::to_string(s), "star_marker", {0.5f, 0.5f}, {0, 0}, {34, 34});
        marker->getComponent<UIImage>()->raycastTarget = false;
    }
    // The remaining time in figures at the bar's left end, where the fill stays longest.
    UIText* seconds = label(back, "TimeText", "0:00", 22, Color::white(), {0, 0.5f}, {44, 1}, {76, 30},
                            UIText::Align::Center, true);
    seconds->outline = true;
    seconds->outlineColor = Color{40, 30, 90, 220};
    bar.timeBar = back->addComponent<TimeBar>();
    bar.timeBar->fillImage = back->findChild("TimeFill")->getComponent<UIImage>();
    bar.timeBar->secondsText = seconds;
    bar.timeBar->start_ = ui::rect(startAnchor);
    bar.timeBar->end_ = ui::rect(endAnchor);
}

TopBar buildTopBar(GameObject* canvas, Map* map, float width) {
    TopBar bar;
    layOutTopBar(bar, canvas, map, width);
    return bar;
}

// ------------------------------------------------------------------------------ settings bar

const char* pictureSetIcon(int pack) {
    switch (((pack % 3) + 3) % 3) {
        case 0:
            return "ui_default_piece";
        case 1:
            return "ui_default_fruit";
        default:
            return "ui_default_monster";
    }
}

constexpr float kSettingBarW = 108, kSettingBarH = 300;

// Where the open settings bar stands: under the top bar's right end.
void placeSettingBar(SettingBar* bar, float hudHeight) {
    if (!bar || !bar->showPos) return;
    bar->showPos->anchoredPosition = {-12 - kSettingBarW * 0.5f, -hudHeight - kSettingBarH * 0.5f + 4};
    if (bar->isOpen) bar->MoveGuiElement(bar->showPos->anchoredPosition);
}

SettingBar* buildSettingBar(GameObject* canvas, Map* map, float hudHeight) {
    const float w = kSettingBarW, h = kSettingBarH;
    GameObject* root = GameObject::create("SettingBarArea", canvas);
    ui::rect(root)->stretch();
    GameObject* showPos = GameObject::create("SettingShowPos", root);
    place(showPos, {1, 1}, {-12 - w * 0.5f, -hudHeight - h * 0.5f + 4}, {1, 1});
    GameObject* hidePos = GameObject::create("SettingHidePos", root);
    place(hidePos, {1, 1}, {-12 - w * 0.5f, h * 0.5f + 40}, {1, 1});

    GameObject* barObj =
        picture(root, "SettingBar", "settings_bar", {1, 1}, ui::rect(hidePos)->anchoredPosition, {w, h});
    barObj->getComponent<UIImage>()->sliceBorder = 40;
    auto* bar = barObj->addComponent<SettingBar>();
    bar->showPos = ui::rect(showPos);
    bar->hidePos = ui::rect(hidePos);

    GameObject* sound = iconButton(barObj, "SoundButton", "button_sound", {0.5f, 0.5f}, {0, 76}, 72, nullptr);
    GameObject* off = picture(sound, "SoundOff", "button_sound_off", {0.5f, 0.5f}, {0, 0}, {72, 72});
    off->getComponent<UIImage>()->raycastTarget = false;
    off->setActive(false);
    auto* soundUI = sound->addComponent<SoundUI>();
    soundUI->off = off;
    sound->getComponent<UIButton>()->onClick = [soundUI] { soundUI->onClick(); };
    label(barObj, "SoundCaption", Texts::get("bar.sound"), 18, kInkSoft, {0.5f, 0.5f}, {0, 26}, {100, 22},
          UIText::Align::Center, true);

    GameObject* pictures = iconButton(barObj, "PictureSetButton", pictureSetIcon(Save::getUsedPack()),
                                      {0.5f, 0.5f}, {0, -44}, 68, nullptr);
    auto* icon = pictures->getComponent<UIImage>();
    pictures->getComponent<UIButton>()->onClick = [map, icon] {
        if (map) map->changeUI();
        if (SpritePtr s = Resources::sprite(pictureSetIcon(Save::getUsedPack()))) icon->sprite = s;
    };
    label(barObj, "PictureSetCaption", Texts::get("bar.pictures"), 18, kInkSoft, {0.5f, 0.5f}, {0, -94},
          {100, 22}, UIText::Align::Center, true);
    return bar;
}

// ------------------------------------------------------------------------------ panels

// The "Time's up!" banner across the middle of the screen (hidden until the time runs out).
// The banner's size for the canvas's width.
void sizeTimesUpBanner(GameObject* banner, float canvasWidth) {
    const float w = std::min(620.0f, canvasWidth * 0.94f);
    place(banner, {0.5f, 0.5f}, {0, 20}, {w, w * 0.24f});
    if (GameObject* t = banner->findChild("TimesUpText")) {
        place(t, {0.5f, 0.5f}, {0, w * 0.016f}, {w - 40, w * 0.15f});
        if (auto* text = t->getComponent<UIText>()) text->fontSize = w * 0.1f;
    }
}

// The "Time's up!" banner across the middle of the screen (hidden until the time runs out).
GameObject* buildTimesUpBanner(GameObject* canvas, float canvasWidth) {
    // Everything in the banner scales with this width: a canvas of 1280 gives 620 with a font of
    // 62, a canvas of 600 gives 564 with a font of 56.4.
    const float w = std::min(620.0f, canvasWidth * 0.94f);
    GameObject* banner = picture(canvas, "TimesUpBanner", "panel_header", {0.5f, 0.5f}, {0, 20}, {w, w * 0.24f});
    banner->getComponent<UIImage>()->raycastTarget = false;
    UIText* text = label(banner, "TimesUpText", Texts::get("play.times_up"), w * 0.1f, Color::white(), {0.5f, 0.5f},
                         {0, w * 0.016f}, {w - 40, w * 0.15f}, UIText::Align::Center, true);
    text->outline = true;
    auto* anim = banner->addComponent<Animator>();
    AnimClip show;
    show.duration = 0.35f;
    // Pops in from 0.3, overshoots to 1.12 and settles. The last key lies exactly at the clip's
    // duration, so the banner ends at its normal size.
    show.scale = {{0.0f, 0.3f}, {0.22f, 1.12f}, {0.35f, 1.0f}};
    anim->addState("show", show);
    banner->setActive(false);
    return banner;
}

// Pausing offers three ways on: resume, the level list and the main menu. The two that leave save
// the running game first; the win and fail panels have the same two exits without saving.
PauseBar* buildPausePanel(GameObject* canvas, PlayOffUI* playOff) {
    const Vector2 size{560, 400};
    GameObject* panel = modal(canvas, "PauseBar", "panel_small", size);
    // A paused game cannot be studied: the backdrop covers the board completely.
    if (auto* cover = panel->parent()->getComponent<UIImage>()) {
        // Replaces what modal() chose: the sprite is dropped and the colour has full alpha, so
        // nothing of the board shows through.
        cover->sprite = nullptr;
        cover->color = Color{38, 30, 78, 255};
    }
    header(panel, Texts::get("pause.title"), size.y);
    auto* pause = panel->addComponent<PauseBar>();
    pause->levelText = label(panel, "LevelText", Texts::format("play.level", {1}), 34, kInk, {0.5f, 0.5f},
                             {0, 88}, {460, 44}, UIText::Align::Center, true);
    pause->scoreText = label(panel, "ScoreText", Texts::format("play.score", {0}), 30, kInkSoft, {0.5f, 0.5f},
                             {0, 40}, {460, 40});
    captionedButton(panel, "PauseLevels", "button_levels", Texts::get("pause.levels"), {-160, -70}, 92,
                    [playOff] {
                        // Saving comes before leaving, while the board's state is still that of
                        // the running game.
                        playOff->saveGame();
                        playOff->BackToLevelSelect();
                    });
    captionedButton(panel, "ResumeButton", "button_play", Texts::get("pause.resume"), {0, -62}, 112,
                    [pause] { pause->hideResult(); });
    captionedButton(panel, "PauseMenu", "button_home", Texts::get("pause.menu"), {160, -70}, 92, [playOff] {
        playOff->saveGame();
        playOff->BackToMainMenu();
    });
    // The back key does the same as the resume button.
    Popup::closeOnBack(panel, [pause] { pause->hideResult(); });
    return pause;
}

ResultBar* buildResultPanel(GameObject* canvas, PlayOffUI* playOff, Map* map, ItemController* energy) {
    // Tall enough for the captions under the round buttons to stay clear of the frame.
    const Vector2 size{640, 504};
    GameObject* panel = modal(canvas, "ResultBar", "panel", size);
    header(panel, Texts::get("result.title"), size.y);
    auto* result = panel->addComponent<ResultBar>();

    GameObject* stars = GameObject::create("StarBar", panel);
    place(stars, {0.5f, 0.5f}, {0, 118}, {360, 130});
    const float starX[3] = {-112, 0, 112}, starY[3] = {-10, 8, -10}, starS[3] = {96, 118, 96};
    for (int s = 0; s < 3; ++s) {
        GameObject* star = picture(stars, "Star" + std::to_string(s + 1), "star_big_off", {0.5f, 0.5f},
                                   {starX[s], starY[s]}, {starS[s], starS[s]});
        star->getComponent<UIImage>()->raycastTarget = false;
    }
    ResultBar::buildStarBar(*stars->addComponent<Animator>());
    result->starBar = stars;
    auto* celebration = stars->addComponent<StarCelebration>();
    result->onWin = [celebration](int32_t earned) { celebration->play(earned); };

    result->txtTime = label(panel, "ScoreText", Texts::format("play.score", {0}), 36, kInk, {0.5f, 0.5f},
                            {0, 30}, {560, 44}, UIText::Align::Center, true);
    result->txtLevel = label(panel, "LevelText", Texts::format("play.level", {1}), 26, kInkSoft, {0.5f, 0.5f},
                             {-130, -14}, {240, 34});
    result->txtBest = label(panel, "BestText", Texts::format("play.best", {0}), 26, kInkSoft, {0.5f, 0.5f},
                            {130, -14}, {240, 34});
    picture(panel, "RewardHintIcon", "item_hint", {0.5f, 0.5f}, {-120, -64}, {52, 52});
    result->txtHint = label(panel, "RewardHint", "+0", 30, kInk, {0.5f, 0.5f}, {-62, -64}, {70, 40},
                            UIText::Align::Left, true);
    picture(panel, "RewardRandomIcon", "item_random", {0.5f, 0.5f}, {50, -64}, {52, 52});
    result->txtRandom = label(panel, "RewardRandom", "+0", 30, kInk, {0.5f, 0.5f}, {108, -64}, {70, 40},
                              UIText::Align::Left, true);

    captionedButton(panel, "ResultLevels", "button_levels", Texts::get("pause.levels"), {-200, -150}, 84,
                    [result, playOff] {
                        result->hideResult();
                        playOff->BackToLevelSelect();
                    });
    captionedButton(panel, "ResultMenu", "button_home", Texts::get("pause.menu"), {-70, -150}, 84,
                    [result, playOff] {
                        result->hideResult();
                        playOff->BackToMainMenu();
                    });
    // Going on to the next level spends one energy.
    GameObject* next = wideButton(panel, "NextButton", "button_green", Texts::get("result.next"), {150, -146},
                                  {220, 80}, nullptr);
    picture(next, "NextEnergy", "item_energy", {1, 0.5f}, {-30, 0}, {40, 40})
        ->getComponent<UIImage>()
        ->raycastTarget = false;
    next->addComponent<EnergyUsing>();
    next->getComponent<UIButton>()->onClick = [result, map, energy] {
        const bool spent = energy ? energy->useEnergyItem() : ItemController::USEEnergyItem();
        if (!spent) return;
        result->hideResult();
        if (map) map->nextLevel();
    };
    result->btnNext = next;
    // In a daily game the next level's place holds the share button.
    GameObject* share = wideButton(panel, "ShareButton", "button_blue", Texts::get("daily.share_button"),
                                   {150, -146}, {220, 80}, [result] { result->shareDailyResult(); });
    share->setActive(false);
    result->btnShare = share;
    return result;
}

ResultBar* buildFailPanel(GameObject* canvas, PlayOffUI* playOff, Map* map, ItemController* energy) {
    const Vector2 size{560, 460};
    GameObject* panel = modal(canvas, "FailBar", "panel_small", size);
    header(panel, Texts::get("fail.title"), size.y);
    auto* fail = panel->addComponent<ResultBar>();
    // Why the game is over: the time ran out, or no pair or ice can be taken any more.
    fail->txtReason = label(panel, "FailReason", "", 28, Color{200, 60, 70, 255}, {0.5f, 0.5f}, {0, 152},
                            {480, 38}, UIText::Align::Center, true);
    fail->txtReason->shrinkToFit = true;
    fail->txtLevel = label(panel, "LevelText", Texts::format("play.level", {1}), 34, kInk, {0.5f, 0.5f}, {0, 100}, {460, 44},
                           UIText::Align::Center, true);
    fail->txtTime = label(panel, "ScoreText", Texts::format("play.score", {0}), 30, kInkSoft, {0.5f, 0.5f}, {0, 54}, {460, 40});
    fail->txtBest = label(panel, "BestText", Texts::format("play.best", {0}), 26, kInkSoft, {0.5f, 0.5f}, {0, 14}, {460, 36});
    captionedButton(panel, "FailLevels", "button_levels", Texts::get("pause.levels"), {-190, -100}, 80, [fail, playOff] {
        fail->hideResult();
        playOff->BackToLevelSelect();
    });
    captionedButton(panel, "FailMenu", "button_home", Texts::get("pause.menu"), {-80, -100}, 80, [fail, playOff] {
        fail->hideResult();
        playOff->BackToMainMenu();
    });
    // Retry: a new game of the same level, which spends one energy as starting a level does.
    GameObject* retry =
        wideButton(panel, "RetryButton", "button_green", Texts::get("fail.retry"), {120, -96}, {220, 80}, nullptr);
    screenparts::energyCost(retry);
    retry->getComponent<UIButton>()->onClick = [fail, map, energy] {
        if (GameStatic::dailyDay) {
            // The daily challenge again: the same board, free as the first game of the day.
            fail->hideResult();
            GameStatic::loadDailyChallenge(*GameStatic::dailyDay);
            if (map) map->Replay();
            return;
        }
        const int32_t mode = GameStatic::currentMode, level = GameStatic::currentLevel;
        const bool spent = energy ? energy->useEnergyItem() : ItemController::USEEnergyItem();
        if (!spent) return;
        fail->hideResult();
        GameStatic::loadNewGameAt(mode, level);
        if (map) map->Replay();
    };
    return fail;
}

// The offer to go on after losing, in exchange for coins. The popup gets pointers to the gift and
// price labels, so the numbers written here are only initial texts.
MessagePopup* buildRecoverLifePopup(GameObject* canvas, Map* map) {
    const Vector2 size{600, 430};
    GameObject* panel = modal(canvas, "RecoverLife", "panel_small", size);
    header(panel, Texts::get("recover.title"), size.y);
    auto* popup = panel->addComponent<MessagePopup>();
    popup->text =
        label(panel, "Text", Texts::get("recover.text"), 28, kInk, {0.5f, 0.5f}, {0, 112}, {540, 40});
    // Each gift is its icon with the count just right of it; the price row is "for", the coin
    // and the price, with clear gaps around the coin.
    picture(panel, "GiftHintIcon", "item_hint", {0.5f, 0.5f}, {-124, 52}, {64, 64});
    popup->numHint = label(panel, "GiftHint", "+10", 34, kInk, {0.5f, 0.5f}, {-36, 52}, {90, 44},
                           UIText::Align::Left, true);
    picture(panel, "GiftRandomIcon", "item_random", {0.5f, 0.5f}, {60, 52}, {64, 64});
    popup->numRandom = label(panel, "GiftRandom", "+10", 34, kInk, {0.5f, 0.5f}, {148, 52}, {90, 44},
                             UIText::Align::Left, true);
    label(panel, "PriceLabel", Texts::get("recover.for"), 26, kInkSoft, {0.5f, 0.5f}, {-92, -8}, {120, 36},
          UIText::Align::Right);
    picture(panel, "PriceCoin", "coin", {0.5f, 0.5f}, {0, -8}, {44, 44});
    popup->numCoin = label(panel, "PriceText", "5", 34, kInk, {0.5f, 0.5f}, {82, -8}, {100, 44},
                           UIText::Align::Left, true);
    // Neither button hides the popup itself; both hand the decision to the map, and without a map
    // they do nothing.
    popup->no = wideButton(panel, "GiveUpButton", "button_red", Texts::get("recover.give_up"), {-130, -112}, {220, 80}, [map] {
        if (map) map->letMeDieOnClick();
    });
    popup->yes = wideButton(panel, "RecoverButton", "button_green", Texts::get("recover.recover"), {130, -112}, {220, 80}, [map] {
        if (map) map->recoverLifeOnClick();
    });
    // Closing the offer declines it.
    Popup::closeOnBack(panel, [map] {
        if (map) map->letMeDieOnClick();
    });
    return popup;
}

// One general popup for notices and questions, with an empty text and handlers that merely close
// it until a caller sets something else.
MessagePopup* buildMessagePopup(GameObject* canvas) {
    const Vector2 size{560, 340};
    GameObject* panel = modal(canvas, "MessagePopup", "panel_small", size);
    auto* popup = panel->addComponent<MessagePopup>();
    UIText* text = label(panel, "Text", "", 28, kInk, {0.5f, 0.5f}, {0, 40}, {480, 170});
    text->wrap = true;
    popup->text = text;
    // This button shares its row with the no and yes pair and overlaps both: it spans -100 to 100,
    // while no spans -220 to -20 and yes 20 to 220. A message should therefore show either this
    // one or the pair.
    popup->confirm = wideButton(panel, "ConfirmButton", "button_green", Texts::get("popup.ok"), {0, -110},
                                {200, 76}, [popup] { popup->hidePopup(); });
    popup->no = wideButton(panel, "NoButton", "button_red", Texts::get("popup.no"), {-120, -110}, {200, 76},
                           [popup] { popup->hidePopup(); });
    popup->yes = wideButton(panel, "YesButton", "button_green", Texts::get("popup.yes"), {120, -110}, {200, 76},
                            [popup] { popup->hidePopup(); });
    Popup::closeOnBack(panel, [popup] { popup->hidePopup(); });
    return popup;
}

}  // namespace

void addGamePlayPanels(GamePlayContext& ctx) {
    Toast::registerTemplate();
    GameObject* canvasObj = ctx.canvas;
    if (!canvasObj) return;
    auto* canvas = canvasObj->getComponent<Canvas>();
    const float width = canvas ? canvas->width() : 1280.0f;
    Map* map = ctx.map;

    auto* playOff = canvasObj->addComponent<PlayOffUI>();
    auto topBar = std::make_shared<TopBar>(buildTopBar(canvasObj, map, width));
    TopBar& top = *topBar;
    SettingBar* settings = buildSettingBar(canvasObj, map, top.height);
    // The board keeps the bar's pieces clear, however the bar is laid out.
    if (map)
        map->topBarRoom = [topBar, canvas] {
            if (!canvas || canvas->height() <= 0) return Map::TopRoom{};
            const float k = kPlayViewHeight / canvas->height();
            return Map::TopRoom{topBar->content * k, topBar->reach * k};
        };
    top.settingsButton->getComponent<UIButton>()->onClick = [settings, map] {
        settings->toogle();
        if (map) map->showSetting();
    };
    // The play screen's own back action, under every panel: the pause panel while the board plays.
    auto* screenBack = canvasObj->addComponent<BackKeyHandler>();
    screenBack->onBack = [] {
        if (GameStatic::pauseBar) GameStatic::pauseBar->showResult();
    };
    screenBack->isOpen = [map] { return map && map->mapState == Map::MapState::playing; };
    // An open settings bar slides back first.
    auto* settingsBack = settings->gameObject()->addComponent<BackKeyHandler>();
    settingsBack->onBack = [settings, map] {
        settings->toogle();
        if (map) map->showSetting();
    };
    settingsBack->isOpen = [settings] { return settings->isOpen; };

    top.timeBar->timesUpBanner = buildTimesUpBanner(canvasObj, width);
    // A window resized or a phone turned: everything is laid out as a fresh start at the new shape
    // would lay it out, and the play goes on where it was.
    auto* watch = canvasObj->addComponent<ScreenShapeWatch>();
    watch->onChange = [topBar, canvasObj, canvas, map, settings, background = ctx.background] {
        // The shop's pages are laid out for a tall or a wide screen when it is built.
        rebuildStorePanel(canvasObj, canvasObj->findChild("StoreBackdrop"));
        const float w = canvas ? canvas->width() : 1280.0f;
        layOutTopBar(*topBar, canvasObj, map, w);
        placeSettingBar(settings, topBar->height);
        if (topBar->timeBar && topBar->timeBar->timesUpBanner) sizeTimesUpBanner(topBar->timeBar->timesUpBanner, w);
        if (map) map->relayout();
        if (auto* bg = background ? background->getComponent<BackgroundController>() : nullptr) bg->fitToView();
    };
    PauseBar* pause = buildPausePanel(canvasObj, playOff);
    ResultBar* fail = buildFailPanel(canvasObj, playOff, map, top.energy);
    MessagePopup* recover = buildRecoverLifePopup(canvasObj, map);
    MessagePopup* message = buildMessagePopup(canvasObj);

    // The result panel's next button spends energy through the energy counter widget.
    ResultBar* result = buildResultPanel(canvasObj, playOff, map, top.energy);

    screenparts::noEnergyPopup(canvasObj);
    GameObject* store = buildStorePanel(canvasObj);
    // The coin plate opens the shop.
    if (GameObject* coinPlate = top.coins->gameObject()->parent())
        coinPlate->addComponent<UIButton>()->onClick = [] {
            if (GameStatic::openStorePanel) GameStatic::openStorePanel();
        };

    // Toasts start 165 below their container's centre and rise 50: the container is centred 240
    // above the bottom edge, so messages pass under the panels' buttons.
    GameObject* toasts = GameObject::create("ToastPool", canvasObj);
    RectTransform* toastArea = ui::rect(toasts);
    toastArea->anchorMin = {0, 0};
    toastArea->anchorMax = {1, 0};
    toastArea->sizeDelta = {0, 480};
    toastArea->anchoredPosition = {0, 240};

    if (LogicLevel* logic = ctx.logicLevel) {
        logic->timeBar = top.timeBar;
        logic->scoreBar = top.scoreBar;
        logic->resultBar = result;
        logic->failBar = fail;
    }
    top.timeBar->levelFail = fail;

    GameObject* hub = GameObject::create("GameStatic");
    auto* session = hub->addComponent<GameStatic>();
    session->_map = map;
    session->_logicLevel = ctx.logicLevel;
    session->_itemHint = top.hint;
    session->_itemRandom = top.random;
    session->_itemEnergy = top.energy;
    session->_timeBar = top.timeBar;
    session->_energyBar = top.energyBar;
    session->_pauseBar = pause;
    session->_messagePopup = message;
    session->_recoverLifePopup = recover;
    session->_toastPool = toasts;
    session->_store = store;
    session->_canvas = canvasObj;
    session->_firstObiUI = ctx.first;
    session->_playerInfo = top.coins;
    // The board starts its level before the first frame; the references must be there already.
    session->publish();
}
