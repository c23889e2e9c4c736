/*
 * Builds the interface pieces that the screen layouts share, from single pictures and labels up to
 * whole popups and the coin and energy plates. The small helpers create an object and position it
 * through place(); the larger ones combine them and attach the components that drive the result.
 * Popups start from modal(), get their ribbon from header() and then add their own texts and
 * buttons. Callbacks capture component pointers, so a component is added before the buttons that
 * use it.
 */
#include "app/ScreenParts.h"

#include <algorithm>

#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "screens/Loading.h"
#include "screens/LoadingScene.h"
#include "screens/NoEnergyOffer.h"
#include "session/Popup.h"
#include "screens/RatePopup.h"
#include "screens/Shake.h"
#include "session/SoundSystem.h"
#include "session/Toast.h"
#include "session/EnergyBar.h"
#include "session/EnergyUsing.h"
#include "session/GameStatic.h"
#include "session/ItemController.h"
#include "session/PlayerInfo.h"
#include "common/Texts.h"
#include "store/StoreController.h"

using namespace platform;

namespace screenparts {

namespace {

// Keeps a picture covering its canvas with the picture's aspect, also after a resize.
class CoverFit : public Component {
  public:
    // Fitting again each frame is what follows a resize; there is no separate size event to
    // handle.
    void lateUpdate() override { fit(); }
    void fit() {
        auto* img = gameObject()->getComponent<UIImage>();
        Canvas* canvas = gameObject()->getComponentInParent<Canvas>();
        // Without a picture or a canvas there is nothing to measure, and the height test keeps the
        // aspect division below from dividing by zero.
        if (!img || !img->sprite || !canvas || img->sprite->height() <= 0) return;
        const float cw = canvas->width(), ch = canvas->height();
        const float aspect = img->sprite->width() / img->sprite->height();
        // Tries the full canvas width first and switches to the full height if that leaves a gap.
        // On a 1000 x 800 canvas a 1600 x 900 picture would be 562.5 high, so it becomes 800 high
        // and about 1422 wide, with the sides cut off.
        float w = cw, h = cw / aspect;
        if (h < ch) {
            h = ch;
            w = ch * aspect;
        }
        // The 2 extra units push each edge one unit past the canvas, so rounding leaves no thin
        // line at the border.
        ui::rect(gameObject())->setAnchor({0.5f, 0.5f}, {0, 0}, {w + 2, h + 2});
    }
};

}  // namespace

// Position is that of the object's centre, measured from the anchor point with y upward. A 68-unit
// button 14 units in from the top-left corner is therefore placed at (48, -48).
RectTransform* place(GameObject* o, Vector2 anchor, Vector2 pos, Vector2 size) {
    RectTransform* rt = ui::rect(o);
    rt->setAnchor(anchor, pos, size);
    return rt;
}

GameObject* picture(GameObject* parent, const std::string& name, const std::string& sprite, Vector2 anchor,
                    Vector2 pos, Vector2 size) {
    GameObject* o = ui::image(parent, name, sprite);
    place(o, anchor, pos, size);
    o->getComponent<UIImage>()->raycastTarget = false;
    return o;
}

UIText* label(GameObject* parent, const std::string& name, const std::string& content, float fontSize,
              Color color, Vector2 anchor, Vector2 pos, Vector2 size, UIText::Align align, bool bold) {
    GameObject* o = ui::text(parent, name, content, ui::readableFontSize(parent, fontSize), color);
    place(o, anchor, pos, size);
    auto* t = o->getComponent<UIText>();
    t->align = align;
    t->bold = bold;
    // Labels are one line by default; callers with longer text, such as the popups, turn wrapping
    // on afterwards.
    t->wrap = false;
    return t;
}

UIText* title(GameObject* parent, const std::string& name, const std::string& content, float fontSize,
              Vector2 anchor, Vector2 pos, Vector2 size) {
    UIText* t = label(parent, name, content, fontSize, Color::white(), anchor, pos, size,
                      UIText::Align::Center, true);
    t->outline = true;
    t->outlineColor = kOutline;
    t->shrinkToFit = true;  // one line; a long title in some language is drawn smaller
    return t;
}

GameObject* iconButton(GameObject* parent, const std::string& name, const std::string& sprite, Vector2 anchor,
                       Vector2 pos, float size, std::function<void()> onClick) {
    GameObject* o = ui::button(parent, name, sprite, "", std::move(onClick));
    place(o, anchor, pos, {size, size});
    return o;
}

GameObject* wideButton(GameObject* parent, const std::string& name, const std::string& sprite,
                       const std::string& caption, Vector2 anchor, Vector2 pos, Vector2 size,
                       std::function<void()> onClick, float fontSize) {
    GameObject* o = ui::button(parent, name, sprite, caption, std::move(onClick));
    place(o, anchor, pos, size);
    // The caption is found by its child name "Text", which energyCost() relies on too. A button
    // without that child is left with no caption styling.
    if (GameObject* t = o->findChild("Text")) {
        auto* text = t->getComponent<UIText>();
        text->fontSize = fontSize;
        text->bold = true;
        text->outline = true;
        text->outlineColor = Color{30, 30, 60, 150};
        ui::rect(t)->stretch(12, 8, 12, 6);
    }
    return o;
}

float energyCost(GameObject* button) {
    RectTransform* rt = ui::rect(button);
    // The picture takes 62% of the button's height, up to 52 units: an 80-high button gets 49.6, a
    // 100-high one is held at 52.
    const float s = std::min(rt->sizeDelta.y * 0.62f, 52.0f);
    picture(button, "EnergyCost", "item_energy", {1, 0.5f}, {-s * 0.5f - 12, 2}, {s, s});
    // The picture ends 12 units from the right edge and is s wide, so a right inset of s + 14
    // keeps the caption 2 units clear of it. This replaces the insets set by wideButton(), so it
    // has to run after the button is made.
    if (GameObject* t = button->findChild("Text")) ui::rect(t)->stretch(12, 8, s + 14, 6);
    button->addComponent<EnergyUsing>();
    return s + 14;
}

// Returns the panel, but the object switched off is its parent, the backdrop. Callers fill the
// panel while it is hidden, and showing it requires the backdrop to be active as well.
GameObject* modal(GameObject* canvas, const std::string& name, const std::string& sprite, Vector2 size) {
    GameObject* backdrop = ui::panel(canvas, name + "Backdrop");
    auto* dim = backdrop->addComponent<UIImage>();
    dim->sprite = Resources::sprite("popup_backdrop");
    // If the backdrop picture can't be found, a translucent dark colour does the dimming; with a
    // picture, white leaves its own colours unchanged.
    dim->color = dim->sprite ? Color::white() : Color{10, 8, 30, 170};
    GameObject* panel = ui::image(backdrop, name, sprite);
    place(panel, {0.5f, 0.5f}, {0, -10}, size);
    panel->getComponent<UIImage>()->sliceBorder = 48;
    panel->getComponent<UIImage>()->contentInset = kPanelFrame;
    Popup::addShowHideStates(*panel->addComponent<Animator>());
    auto* fit = backdrop->addComponent<FitToCanvas>();
    fit->content = panel;
    fit->overhang = 40;  // the title ribbon
    backdrop->setActive(false);
    return panel;
}

UIText* header(GameObject* panel, const std::string& text, float panelHeight) {
    // The ribbon's centre lies 6 units below the panel's top edge, so half of its 84 units minus
    // 6, that is 36, stick out above. The overhang of 40 in modal() leaves room for this.
    GameObject* ribbon =
        picture(panel, "Header", "panel_header", {0.5f, 0.5f}, {0, panelHeight * 0.5f - 6}, {440, 84});
    return title(ribbon, "Title", text, 36, {0.5f, 0.5f}, {0, 6}, {420, 52});
}

GameObject* coverBackground(GameObject* canvas, const std::string& sprite) {
    GameObject* bg = ui::image(canvas, "Background", sprite);
    bg->getComponent<UIImage>()->raycastTarget = false;
    // Fitted once at creation, so the size is right before the first lateUpdate().
    bg->addComponent<CoverFit>()->fit();
    return bg;
}

GameObject* screenCanvas(Color sky) {
    GameObject* cam = GameObject::create("Main Camera");
    cam->addComponent<Camera>()->background = sky;
    GameObject* canvas = GameObject::create("Canvas");
    canvas->addComponent<Canvas>();
    return canvas;
}

EnergyBar* energyMeter(GameObject* plate, ItemController* energy, float left, float width, float meterY,
                       float timeY) {
    // Anchored to the middle of the plate's left edge, so the centre is half the width further
    // right than `left`.
    GameObject* meter = picture(plate, "EnergyMeter", "bar_energy_back", {0, 0.5f},
                                {left + width * 0.5f, meterY}, {width, 14});
    meter->getComponent<UIImage>()->sliceBorder = 7;
    GameObject* meterFill = ui::image(meter, "EnergyFill", "bar_energy_fill");
    ui::rect(meterFill)->stretch(2, 2, 2, 2);
    auto* fillImg = meterFill->getComponent<UIImage>();
    fillImg->fill = UIImage::Fill::Horizontal;
    // Starts empty; the EnergyBar added below holds the image and sets the amount from then on.
    fillImg->fillAmount = 0;
    fillImg->sliceBorder = 6;
    fillImg->raycastTarget = false;
    UIText* time = label(plate, "EnergyTime", "", 15, kInkSoft, {0, 0.5f}, {left + width * 0.5f, timeY},
                         {width + 20, 18}, UIText::Align::Center);
    time->shrinkToFit = true;  // "14 phút 59 giây" is longer than "14m 59sec"
    // The bar is given its image, its energy counter and its countdown text here, so the counter
    // must exist before this function is called, as in wallet().
    auto* bar = meterFill->addComponent<EnergyBar>();
    bar->fillImage = fillImg;
    bar->itemController = energy;
    bar->txtTime = time;
    return bar;
}

Wallet wallet(GameObject* parent, float topOffset) {
    Wallet w;
    const float margin = 14, gap = 10, h = 64;
    const Vector2 corner{1, 1};
    // r is the distance from the right edge already used. It starts at the margin 14; the energy
    // plate is centred at -(14 + 88) = -102 and moves r to 200, then the coin plate is centred at
    // -(200 + 70) = -270 and moves it to 340.
    float r = margin;

    const float energyW = 176;
    GameObject* energyPlate = ui::image(parent, "EnergyPlate", "hud_panel");
    place(energyPlate, corner, {-(r + energyW * 0.5f), -(topOffset + margin + h * 0.5f)}, {energyW, h});
    energyPlate->getComponent<UIImage>()->sliceBorder = 30;
    energyPlate->getComponent<UIImage>()->raycastTarget = false;
    picture(energyPlate, "EnergyIcon", "item_energy", {0, 0.5f}, {6 + 22, 0}, {46, 46});
    UIText* count = label(energyPlate, "EnergyCount", "0", 26, kInk, {0, 0.5f}, {56 + 24, 11}, {48, 30},
                          UIText::Align::Left, true);
    // The controller sits on the count label's own object, and its item type is set before the
    // meter is linked to it.
    w.energy = count->gameObject()->addComponent<ItemController>();
    w.energy->itemType = ItemController::energy;
    // The meter runs from 60 to 158 on the 176-wide plate, right of the icon. The count sits above
    // the middle line, with the meter and then the countdown below it.
    w.energyBar = energyMeter(energyPlate, w.energy, 60, energyW - 66 - 12, -9, -24);
    r += energyW + gap;

    const float coinW = 140;
    GameObject* coinPlate = ui::image(parent, "CoinPlate", "hud_panel");
    place(coinPlate, corner, {-(r + coinW * 0.5f), -(topOffset + margin + h * 0.5f)}, {coinW, h});
    coinPlate->getComponent<UIImage>()->sliceBorder = 30;
    coinPlate->getComponent<UIImage>()->raycastTarget = false;
    picture(coinPlate, "CoinIcon", "coin", {0, 0.5f}, {8 + 21, 0}, {42, 42});
    UIText* coins = label(coinPlate, "CoinText", "0", 28, kInk, {0, 0.5f}, {56 + (coinW - 64) * 0.5f, 0},
                          {coinW - 64, 34}, UIText::Align::Center, true);
    w.coins = coins->gameObject()->addComponent<PlayerInfo>();
    w.coins->numCoin = coins;
    r += coinW;
    // Includes the outer margin and the gap between the plates but no gap after the last one;
    // callers add their own spacing.
    w.width = r;
    return w;
}

GameObject* noEnergyPopup(GameObject* canvas) {
    const Vector2 size{600, 400};
    GameObject* panel = modal(canvas, "NoEnergyPopup", "panel_small", size);
    header(panel, Texts::get("energy.out_title"), size.y);
    auto* offer = panel->addComponent<NoEnergyOffer>();
    picture(panel, "NoEnergyIcon", "item_energy", {0.5f, 0.5f}, {0, 70}, {90, 90});
    // Left blank here because the wording depends on the moment the popup is shown; the offer
    // component holds the label.
    offer->text = label(panel, "NoEnergyText", "", 26, kInk, {0.5f, 0.5f}, {0, -22}, {520, 90});
    offer->text->wrap = true;
    // Both ways to the shop are looked up at the press, not now, so a shop created after this
    // popup is still found. The shop on this screen is preferred and opens on its item tab;
    // otherwise the session's callback is used, and if neither is set nothing happens.
    offer->openShop = [] {
        if (StoreController::ins)
            StoreController::ins->showStore(StoreController::item);
        else if (GameStatic::openStorePanel)
            GameStatic::openStorePanel();
    };
    wideButton(
        panel, "GetEnergyButton", "button_green", Texts::get("energy.get"), {0.5f, 0.5f}, {0, -122},
        {300, 80}, [offer] { offer->goToShop(); }, 32);
    iconButton(panel, "NoEnergyClose", "button_close", {1, 1}, {-18, -18}, 64, [offer] { offer->hide(); });
    // The back key takes the same path as the close button.
    Popup::closeOnBack(panel, [offer] { offer->hide(); });
    return panel;
}

RatePopup* ratePopup(GameObject* canvas) {
    const Vector2 size{600, 400};
    GameObject* panel = modal(canvas, "RatePopup", "panel_small", size);
    header(panel, Texts::get("rate.title"), size.y);
    auto* popup = panel->addComponent<RatePopup>();
    // The back key puts the prompt away without an answer.
    Popup::closeOnBack(panel, [popup] { popup->hidePopup(); });
    UIText* text = label(panel, "Text", Texts::get("rate.text"), 28, kInk, {0.5f, 0.5f}, {0, 58}, {500, 120});
    text->wrap = true;
    wideButton(
        panel, "RateNowButton", "button_green", Texts::get("rate.now"), {0.5f, 0.5f}, {0, -40}, {300, 76},
        [popup] { popup->RateNow(); }, 30);
    // The two smaller buttons mirror each other at 124 units from the centre; at 220 wide they
    // span 14 to 234 on either side, leaving 28 between them.
    wideButton(
        panel, "RemindLaterButton", "button_blue", Texts::get("rate.later"), {0.5f, 0.5f}, {-124, -130},
        {220, 66}, [popup] { popup->RemindLater(); }, 26);
    wideButton(
        panel, "NotRateButton", "button_gray", Texts::get("rate.never"), {0.5f, 0.5f}, {124, -130}, {220, 66},
        [popup] { popup->NotRate(); }, 26);
    return popup;
}

GameObject* toastPool(GameObject* canvas) {
    Toast::registerTemplate();
    GameObject* toasts = GameObject::create("ToastPool", canvas);
    // Stretched over the whole canvas, so toasts are positioned relative to the full screen.
    ui::rect(toasts)->stretch();
    return toasts;
}

// Called while a screen is being built, before code that reads LoadingScene::loadingScreen, as the
// online layout does.
void commonObjects() {
    Loading::createOverlay();
    LoadingScene::createCover();
    SoundSystem::ensure();
    Shake::install();
}

}  // namespace screenparts
