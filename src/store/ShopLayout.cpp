/*
 * Builds the shop's interface pieces and puts them together into two confirmation dialogs. Every
 * piece is created under its parent and then positioned by place(). A dialog starts with an
 * overlay canvas, adds a backdrop and a panel, fills the panel, and at the end plays the show
 * state. Pictures and plates ignore presses unless a caller turns that on again. The dialogs
 * decide nothing themselves: the buttons run the callbacks, and the root goes back to the caller.
 */
#include "store/ShopLayout.h"

#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "session/Popup.h"
#include "common/Texts.h"

using namespace platform;

RectTransform* ShopLayout::place(GameObject* o, Vector2 anchor, Vector2 pos, Vector2 size) {
    RectTransform* rt = ui::rect(o);
    rt->setAnchor(anchor, pos, size);
    return rt;
}

GameObject* ShopLayout::picture(GameObject* parent, const std::string& name, const std::string& sprite,
                                Vector2 pos, Vector2 size, Vector2 anchor) {
    GameObject* o = ui::image(parent, name, sprite);
    place(o, anchor, pos, size);
    auto* img = o->getComponent<UIImage>();
    // A decoration must not catch presses meant for what lies beneath it.
    img->raycastTarget = false;
    img->preserveAspect = true;
    return o;
}

UIText* ShopLayout::label(GameObject* parent, const std::string& name, const std::string& text,
                          float fontSize, Color color, Vector2 pos, Vector2 size, UIText::Align align,
                          bool bold) {
    GameObject* o = ui::text(parent, name, text, ui::readableFontSize(parent, fontSize), color);
    place(o, {0.5f, 0.5f}, pos, size);
    auto* t = o->getComponent<UIText>();
    t->align = align;
    t->bold = bold;
    // Text stays on one line by default; a caller expecting long text turns wrapping on itself, as
    // coinConfirmation does.
    t->wrap = false;
    return t;
}

GameObject* ShopLayout::button(GameObject* parent, const std::string& name, const std::string& sprite,
                               const std::string& caption, Vector2 pos, Vector2 size,
                               std::function<void()> onClick, float fontSize) {
    GameObject* o = ui::button(parent, name, sprite, caption, std::move(onClick));
    place(o, {0.5f, 0.5f}, pos, size);
    // Wide buttons stretch their caps; square icon buttons keep their picture whole.
    if (auto* img = o->getComponent<UIImage>()) {
        // Wide means more than one and a half times the height: 210 x 72 passes (210 > 108) and,
        // being at least 60 high, gets a border of 40. A 64 x 64 icon does not (64 < 96) and keeps
        // its proportions.
        if (size.x > size.y * 1.5f)
            img->sliceBorder = size.y >= 60 ? 40 : 30;
        else
            img->preserveAspect = true;
    }
    if (GameObject* t = o->findChild("Text")) {
        auto* text = t->getComponent<UIText>();
        text->fontSize = fontSize;
        text->bold = true;
        text->outline = true;
    }
    return o;
}

GameObject* ShopLayout::plate(GameObject* parent, const std::string& name, const std::string& sprite,
                              Vector2 pos, Vector2 size, float border) {
    GameObject* o = ui::image(parent, name, sprite);
    place(o, {0.5f, 0.5f}, pos, size);
    auto* img = o->getComponent<UIImage>();
    img->sliceBorder = border;
    img->raycastTarget = false;
    return o;
}

void ShopLayout::header(GameObject* panel, const std::string& title, float panelHeight) {
    // The ribbon's centre lies 6 below the panel's top edge: for a height of 380 that is 190 - 6 =
    // 184 above the middle.
    GameObject* ribbon = picture(panel, "Header", "panel_header", {0, panelHeight * 0.5f - 6}, {420, 80});
    // picture() keeps proportions, but the ribbon has to fill its whole 420 x 80 area.
    ribbon->getComponent<UIImage>()->preserveAspect = false;
    label(ribbon, "Title", title, 34, Color::white(), {0, 6}, {400, 50}, UIText::Align::Center, true)
        ->outline = true;
}

GameObject* ShopLayout::overlayCanvas(const std::string& name, int order) {
    GameObject* root = GameObject::create(name);
    auto* canvas = root->addComponent<Canvas>();
    canvas->sortingOrder = order;
    GameObject::dontDestroyOnLoad(root);
    return root;
}

GameObject* ShopLayout::blocker(GameObject* canvas, Color color) {
    GameObject* dim = ui::panel(canvas, "Backdrop", color);
    ui::rect(dim)->stretch();
    // Makes the backdrop take the presses that would otherwise reach the screen behind the dialog.
    if (auto* img = dim->getComponent<UIImage>()) img->raycastTarget = true;
    return dim;
}

GameObject* ShopLayout::coinConfirmation(const std::string& product, const std::string& sprite, int cost,
                                         int order, std::function<void()> onBuy, std::function<void()> onCancel) {
    GameObject* root = overlayCanvas("CoinConfirmation", order);
    blocker(root, Color{10, 8, 30, 170});
    const Vector2 size{560, 380};
    GameObject* panel = plate(root, "CoinConfirmPanel", "panel_small", {0, -10}, size, 48);
    // plate() turned this off; with it on, a press beside the buttons lands on the panel and not
    // on the backdrop.
    panel->getComponent<UIImage>()->raycastTarget = true;
    Popup::addShowHideStates(*panel->addComponent<Animator>());
    header(panel, Texts::get("purchase.coins_title"), size.y);
    // The icon spans -220 to -100 across, and the product name starts at -100, directly to its
    // right.
    picture(panel, "CoinConfirmIcon", sprite, {-160, 40}, {120, 120});
    UIText* name = label(panel, "CoinConfirmProduct", product, 32, kInk, {60, 66}, {320, 80}, UIText::Align::Left, true);
    name->wrap = true;
    picture(panel, "CoinConfirmCoin", "coin", {-70, 0}, {44, 44});
    label(panel, "CoinConfirmPrice", std::to_string(cost), 36, Color{40, 150, 80, 255}, {40, 0}, {160, 48},
          UIText::Align::Left, true);
    // Must come before the Cancel button, which moves onCancel away; after that the back key could
    // no longer rely on it.
    Popup::closeOnBack(panel, onCancel);
    button(panel, "CoinConfirmCancelButton", "button_red", Texts::get("purchase.cancel"), {-125, -115}, {210, 72},
           std::move(onCancel));
    button(panel, "CoinConfirmBuyButton", "button_green", Texts::get("purchase.buy"), {125, -115}, {210, 72}, std::move(onBuy));
    Popup::playState(panel, Popup::kShowState);
    return root;
}

GameObject* ShopLayout::purchaseConfirmation(const std::string& product, const std::string& price, int order,
                                             std::function<void()> onBuy, std::function<void()> onCancel) {
    GameObject* root = overlayCanvas("PurchaseConfirmation", order);
    GameObject* dim = blocker(root, Color{10, 8, 30, 170});
    const Vector2 size{560, 380};
    // The panel is a child of the backdrop here, because the fitting component added to the
    // backdrop takes it as its content.
    GameObject* panel = plate(dim, "PurchasePanel", "panel_small", {0, -10}, size, 48);
    auto* fit = dim->addComponent<FitToCanvas>();
    fit->content = panel;
    // The ribbon reaches 34 above the panel (its centre 6 below the edge, half its height 40), so
    // 40 covers it.
    fit->overhang = 40;  // the title ribbon
    panel->getComponent<UIImage>()->raycastTarget = true;
    Popup::addShowHideStates(*panel->addComponent<Animator>());
    header(panel, Texts::get("purchase.title"), size.y);
    picture(panel, "PurchaseIcon", "coin_icon_normal", {-150, 50}, {120, 120});
    label(panel, "PurchaseProduct", product, 38, kInk, {70, 74}, {300, 50}, UIText::Align::Left, true);
    label(panel, "PurchasePrice", price, 34, Color{40, 150, 80, 255}, {70, 28}, {300, 44},
          UIText::Align::Left, true);
    label(panel, "PurchaseNote", Texts::get("purchase.note"), 20, kInkSoft, {0, -44},
          {500, 30});
    // The back key cancels, as the Cancel button does.
    Popup::closeOnBack(panel, onCancel);
    // The buttons span -230 to -20 and 20 to 230, which leaves a gap of 40 inside the 560 wide
    // panel.
    button(panel, "PurchaseCancelButton", "button_red", Texts::get("purchase.cancel"), {-125, -115}, {210, 72},
           std::move(onCancel));
    button(panel, "PurchaseBuyButton", "button_green", Texts::get("purchase.buy"), {125, -115}, {210, 72}, std::move(onBuy));
    // Comes last, when the show and hide states have been added and the panel is filled.
    Popup::playState(panel, Popup::kShowState);
    return root;
}
