/*
 * Builds the shop's whole object tree in code and hands its widgets to the controllers that fill
 * and drive them. buildStorePanel makes the backdrop, the panel, the counters, tabs and pages at
 * once, but only stores the entry templates; StoreController runs those when the shop is first
 * shown. Each template places its card by the number of children its content object already has,
 * so catalogue order is screen order. Wide or tall is decided while building and does not follow
 * the screen afterwards. rebuildStorePanel therefore replaces the tree with a new one and carries
 * the open tab and the outside references over.
 */
#include "store/StorePanel.h"

#include <string>

#include "board/PlayClockHold.h"
#include "platform/Animator.h"
#include "platform/BackKeyHandler.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/UI.h"
#include "session/Popup.h"
#include "common/Const.h"
#include "common/GameConfig.h"
#include "session/GameStatic.h"
#include "common/StringUtils.h"
#include "common/Texts.h"
#include "session/TimeCountDown.h"
#include "store/ItemShop.h"
#include "store/NganLuong.h"
#include "store/ShopLayout.h"
#include "store/SpriteResource.h"
#include "store/StoreController.h"
#include "store/StoreController2.h"
#include "store/TabHeader.h"
#include "store/UIPackController.h"
#include "store/UIPackItemController.h"
#include "store/UIPackListItemController.h"

using namespace platform;
using L = ShopLayout;

namespace {

// A wide panel on a landscape screen; a tall one, with the pages in two columns, on a portrait
// screen (where the wide one would have to shrink to two thirds).
const Vector2 kPanelSize{1040, 650};
const Vector2 kPageSize{980, 456};
const Vector2 kTallPanelSize{680, 1200};
const Vector2 kTallPageSize{640, 960};
// Half of the 960 page above this centre puts its top at y 384, 14 below the tall tabs, whose
// lower edge is at 430 - 32 = 398.
constexpr float kTallPageY = -96;
// The cards of a page, a margin inside the panel's frame: three across a wide page, two across a
// tall one; a row across the page (no advertisements, the card form) is as wide as the page less
// that margin.
constexpr float kCardW = 314, kTallCardW = 300;
// Cards 300 wide centred 155 to each side leave a gap of 10 between them and reach x 305, inside
// the page's half width of 320.
constexpr float kTallColumnX = 155;  // the centres of the two columns of a tall page
constexpr float kRowW = 960, kTallRowW = 612;
constexpr float kSetCardH = 440;  // a picture set's card
// Half of the 456 page above this centre is y 156, exactly the lower edge of the wide tabs (190 -
// 34). Page height, this centre and the tab position have to change together.
constexpr float kPageY = -72;     // a wide page's centre, under the tabs

// The x of the card at `index` among the first two of a tall page's columns.
float tallColumn(size_t index) {
    // Even indexes go left and odd ones right, so a running index works too: 5 lands in the right
    // column.
    return index % 2 == 0 ? -kTallColumnX : kTallColumnX;
}

// Asks the canvas above the object first and the main canvas if there is none. With no canvas at
// all, or a square one, the answer is false and the wide layout is used.
bool tall(const GameObject* o) {
    const Canvas* c = o ? o->getComponentInParent<Canvas>() : nullptr;
    if (!c) c = Canvas::main();
    return c && c->height() > c->width();
}

// The wide value comes first and the one for a tall screen second, the reverse of the many "t ?
// tall : wide" expressions around it: pick(t, {-400, 0}, {-236, 0}) gives x -236 on a tall screen.
Vector2 pick(bool tallScreen, Vector2 wide, Vector2 narrow) {
    return tallScreen ? narrow : wide;
}
const Color kWhite = Color::white();
const Color kGreen{40, 150, 80, 255};

// A price inside a button: the coin and the amount.
struct PriceWidgets {
    GameObject* coin = nullptr;
    UIText* cost = nullptr;
};

// Coin and amount fit side by side at any button width. At 172 the coin spans -70 to -34 and the
// amount starts at 18 - 102 / 2 = -33; both edges shift by the same half width, so the gap of 1
// stays. Changing the 34, 18 or 70 alone makes them overlap or drift apart.
PriceWidgets priceInside(GameObject* button, float width, float fontSize) {
    PriceWidgets p;
    p.coin = L::picture(button, "Coin", "coin", {-width * 0.5f + 34, 2}, {36, 36});
    p.cost = L::label(button, "Cost", "", fontSize, kWhite, {18, 2}, {width - 70, 40}, UIText::Align::Center,
                      true);
    p.cost->outline = true;
    return p;
}

GameObject* page(GameObject* panel, const std::string& name) {
    GameObject* o = GameObject::create(name, panel);
    const bool t = tall(panel);
    L::place(o, {0.5f, 0.5f}, {0, t ? kTallPageY : kPageY}, t ? kTallPageSize : kPageSize);
    // Pages start hidden; changeTab, which showStore calls, turns on the one that is wanted.
    o->setActive(false);
    return o;
}

// ------------------------------------------------------------------------------ tabs

TabHeader* tab(GameObject* panel, const std::string& name, const std::string& caption, int index,
               StoreController* store, StoreController::TAB which) {
    GameObject* o = GameObject::create(name, panel);
    const float i = static_cast<float>(index);
    // Both rows of four are centred on the panel. Tall tabs stand at x -240, -80, 80 and 240 with
    // 6 between them, wide ones at -375, -125, 125 and 375 with 14 between them; a fifth tab would
    // need new steps.
    if (tall(panel))
        L::place(o, {0.5f, 0.5f}, {-240 + 160 * i, 430}, {154, 64});
    else
        L::place(o, {0.5f, 0.5f}, {-375 + 250 * i, 190}, {236, 68});
    // The raw store pointer is enough, as the tab lies under the panel that carries the store.
    o->addComponent<UIButton>()->onClick = [store, which] { store->changeTab(which); };
    GameObject* on = ui::image(o, "Active", "tab_active");
    ui::rect(on)->stretch();
    on->getComponent<UIImage>()->sliceBorder = 30;
    // The face images do not catch touches themselves, because the button is on their parent.
    on->getComponent<UIImage>()->raycastTarget = false;
    UIText* onText = L::label(on, "Text", caption, 28, kWhite, {0, 2}, {ui::rect(o)->sizeDelta.x - 16, 40},
                              UIText::Align::Center, true);
    onText->outline = true;
    onText->shrinkToFit = true;  // tab names differ in length between languages
    GameObject* off = ui::image(o, "Inactive", "tab_inactive");
    ui::rect(off)->stretch();
    off->getComponent<UIImage>()->sliceBorder = 30;
    off->getComponent<UIImage>()->raycastTarget = false;
    L::label(off, "Text", caption, 26, L::kInk, {0, 2}, {ui::rect(o)->sizeDelta.x - 16, 40}, UIText::Align::Center,
             true)
        ->shrinkToFit = true;
    auto* header = o->addComponent<TabHeader>();
    header->objActive = on;
    header->objInActive = off;
    // Comes after both faces are handed over, so the header has something to switch; the tab then
    // waits in its inactive look for changeTab.
    header->setActive(false);
    return header;
}

// ------------------------------------------------------------------------------ counters

UIText* counter(GameObject* panel, const std::string& name, const std::string& sprite, Vector2 pos,
                float width) {
    // Returns the label rather than the plate, since the store writes nothing but the number. The
    // "0" stands until the first refreshCounters.
    GameObject* plate = L::plate(panel, name, "hud_panel", pos, {width, 52}, 26);
    L::picture(plate, "Icon", sprite, {-width * 0.5f + 28, 0}, {40, 40});
    return L::label(plate, "Count", "0", 24, L::kInk, {16, 0}, {width - 56, 32}, UIText::Align::Center, true);
}

// ------------------------------------------------------------------------------ item entries

// A pack's card. A tall page has the room for six rows of two cards at full height; a wide page
// holds four rows of three (one row per kind of item, small to big) with lower cards.
GameObject* itemEntry(GameObject* content, const ItemShopBase& record) {
    // Read before the card is created, so it is the card's own index. The content object may hold
    // nothing but entries, or the cards shift.
    const size_t index = content->childCount();
    const size_t columns = tall(content) ? 2 : 3;
    const bool low = columns == 3;
    // Wide, index 4 is column 1 of row 1: x = -330 + 330 = 0 and y = 168 - 112 = 56. Tall, index 5
    // is the right column of row 2: x 155 and y = 405 - 300 = 105.
    const float x = columns == 2 ? tallColumn(index) : -330.0f + 330.0f * static_cast<float>(index % 3);
    const float top = columns == 2 ? 405.0f : 168.0f;
    const float step = low ? 112.0f : 150.0f, h = low ? 104.0f : 140.0f;
    // The division is done on whole numbers before the cast, which gives the row. Twelve cards
    // fill the page: the last wide row ends at -168 - 52 = -220 of -228, the last tall one at -345
    // - 70 = -415 of -480.
    const float y = top - step * static_cast<float>(index / columns);
    const float w = columns == 2 ? kTallCardW : kCardW;
    // On a tall page this is (314 - 300) / 2 = 7: the icon moves from -92 to -85 and the texts and
    // button from 62 to 55, keeping their distance from the card's edges. On a wide page it is 0.
    const float inset = (kCardW - w) * 0.5f;  // the insides move in with a narrower card's edges
    GameObject* card =
        L::plate(content, "Pack" + std::to_string(record.pack_id), "shop_cell", {x, y}, {w, h}, 30);
    auto* shop = card->addComponent<ItemShop>();
    const float icon = low ? 84.0f : 104.0f;
    shop->icon = L::picture(card, "Icon", "item_hint", {-92 + inset, low ? 0.0f : 4.0f}, {icon, icon})
                     ->getComponent<UIImage>();
    shop->itemNumber = L::label(card, "Number", "", low ? 30.0f : 36.0f, L::kInk, {62 - inset, low ? 31.0f : 38.0f},
                                {170, low ? 36.0f : 44.0f}, UIText::Align::Center, true);
    shop->itemDescription =
        L::label(card, "Description", "", 22, L::kInkSoft, {62 - inset, low ? 4.0f : 6.0f}, {170, low ? 26.0f : 30.0f});
    const float buyH = low ? 44.0f : 56.0f;
    GameObject* buy = L::button(card, "BuyButton", "button_green", "", {62 - inset, low ? -27.0f : -38.0f},
                                {172, buyH}, [shop] { shop->onClick(); });
    const PriceWidgets price = priceInside(buy, 172, low ? 24.0f : 28.0f);
    shop->coinImage = price.coin;
    shop->itemCost = price.cost;
    shop->buyButton = buy;
    // Last, because setInfo fills the entry from the record and the widgets must be assigned by
    // then.
    shop->setInfo(record);
    return card;
}

GameObject* removeAdsEntry(GameObject* content, const ItemShopBase& record) {
    const size_t index = content->childCount();
    const bool t = tall(content);
    // Rows go down by 150 with a height of 140, leaving 10 between them. The second row is at y 0
    // on a wide page and at 255 on a tall one.
    const float y = (t ? 405.0f : 150.0f) - 150.0f * static_cast<float>(index);
    GameObject* row = L::plate(content, "RemoveAds" + std::to_string(record.pack_id), "shop_cell", {0, y},
                               {t ? kTallRowW : kRowW, 140}, 30);
    auto* shop = row->addComponent<ItemShop>();
    shop->icon = L::picture(row, "Icon", "icon_remove_ads", pick(t, {-400, 0}, {-236, 0}), {110, 110})
                     ->getComponent<UIImage>();
    shop->itemDescription = L::label(row, "Description", "", 32, L::kInk, pick(t, {-110, 20}, {-40, 28}),
                                     pick(t, {480, 42}, {300, 42}), UIText::Align::Left, true);
    UIText* detail = L::label(row, "Detail", Texts::get("shop.noads_detail"), 22, L::kInkSoft,
                              pick(t, {-110, -20}, {-47, -22}), pick(t, {480, 30}, {286, 58}), UIText::Align::Left);
    // On a tall screen the text has 286 across in place of 480, so it may wrap, and its box is 58
    // high to take a second line.
    detail->wrap = t;
    const float buyW = t ? 186.0f : 240.0f;
    GameObject* buy = L::button(row, "BuyButton", "button_green", "", pick(t, {330, 0}, {203, 0}), {buyW, 72},
                                [shop] { shop->onClick(); });
    const PriceWidgets price = priceInside(buy, buyW, 30);
    shop->coinImage = price.coin;
    shop->itemCost = price.cost;
    shop->buyButton = buy;
    // The countdown lies over the same part of the button as the coin and the price, so it starts
    // hidden and is handed to the ItemShop along with them.
    UIText* left = L::label(buy, "Countdown", "", 22, kWhite, {0, 2}, {buyW - 16, 36}, UIText::Align::Center, true);
    left->outline = true;
    auto* countdown = left->gameObject()->addComponent<TimeCountDown>();
    countdown->text = left;
    countdown->isTimeFormat = true;
    left->gameObject()->setActive(false);
    shop->timeCountDown = countdown;
    shop->setInfo(record);
    return row;
}

// ------------------------------------------------------------------------------ picture sets

GameObject* previewPanel(GameObject* pageUI) {
    // Made as a child of the pictures page, so it disappears with that page. Its background
    // catches touches, which keeps them from the cards it covers.
    GameObject* view = L::plate(pageUI, "PreviewPanel", "panel_small", {0, -4}, {560, 448}, 48);
    view->getComponent<UIImage>()->raycastTarget = true;
    L::label(view, "Title", Texts::get("shop.preview"), 30, L::kInk, {0, 186}, {400, 40},
             UIText::Align::Center, true);
    L::button(view, "PreviewCloseButton", "button_close", "", {250, 194}, {64, 64},
              [] { UIPackController::hideViewListItem(); });
    // The preview has a back handler of its own that closes just the preview; the one for the
    // whole shop is registered on the panel in buildStorePanel.
    view->addComponent<BackKeyHandler>()->onBack = [] { UIPackController::hideViewListItem(); };
    GameObject* scroll = ui::panel(view, "PreviewScroll", Color{255, 255, 255, 0});
    L::place(scroll, {0.5f, 0.5f}, {0, -28}, {470, 360});
    GameObject* content = GameObject::create("Content", scroll);
    RectTransform* rt = ui::rect(content);
    // Anchored and pivoted at the top edge, the content grows downwards when its height is raised,
    // and a width of 0 means as wide as the scroll area. It begins at the scroll area's own height
    // of 360.
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    rt->sizeDelta = {0, 360};
    auto* list = scroll->addComponent<ScrollList>();
    list->content = content;
    list->horizontal = false;
    auto* grid = view->addComponent<UIPackListItemController>();
    grid->panel = content;
    // Four cells of 112 take 448 of the 470 width and leave 22; the start at x 67 is half a cell,
    // 56, plus half of that rest, 11. Change the scroll width, cell and start together.
    grid->cell = {112, 112};
    grid->DEFAULT_POSITON = {67, 60};
    view->setActive(false);
    return view;
}

GameObject* pictureSetEntry(GameObject* content, const ItemShopBase& record) {
    const size_t index = content->childCount();
    // Three across; on a tall screen two above and the third centred below.
    const bool t = tall(content);
    // There is room for three sets: x is -330, 0 and 330. A fourth would stand at 660, outside a
    // wide page, and on a tall one it would cover the third, as each index from 2 on gets the same
    // place.
    Vector2 at{-330.0f + 330.0f * static_cast<float>(index), 0};
    if (t) at = index < 2 ? Vector2{tallColumn(index), 245} : Vector2{0, -237};
    GameObject* card = L::plate(content, "Set" + std::to_string(record.item_id), "shop_cell", at,
                                {t ? kTallCardW : kCardW, kSetCardH}, 30);
    auto* pack = card->addComponent<UIPackItemController>();
    auto* shop = card->addComponent<ItemShop>();
    // Both components sit on one card and the pack is given the shop. The store refreshes this
    // list through the pack component, unlike the item and advertisement lists, which it refreshes
    // through ItemShop.
    pack->itemShop = shop;
    pack->back = card->getComponent<UIImage>();
    GameObject* halo = L::plate(card, "Halo", "level_cell", {0, 106}, {206, 206}, 0);
    halo->getComponent<UIImage>()->color = Color{246, 240, 255, 255};
    pack->ava =
        L::picture(card, "Picture", SpriteResource::shared().pictureSet(record.item_id), {0, 106}, {176, 176})
            ->getComponent<UIImage>();
    pack->status = L::label(card, "Name", "", 32, L::kInk, {0, -18}, {280, 40}, UIText::Align::Center, true);
    L::label(card, "Count", Texts::format("shop.picture_count", {GameConfig::total_tile_kind}), 22,
             L::kInkSoft, {0, -52}, {280, 30});
    // Preview over use (or buy), apart by what keeps each a fingertip's area.
    const float spread = (ui::touchPitch(card, 70) - 70) * 0.5f;
    // With a touch pitch of 70 the spread is 0 and the buttons are 70 apart, at -102 and -172.
    // With a pitch of 90 it is 10, and they move to -92 and -182, 90 apart.
    const float previewY = -102 + spread, useY = -172 - spread;
    pack->btn_preview = L::button(
        card, "PreviewButton", "button_blue", Texts::get("shop.preview"), {0, previewY}, {214, 58},
        [pack] { pack->review(); }, 26);
    GameObject* use = L::button(
        card, "UseButton", "button_green", Texts::get("shop.activate"), {0, useY}, {214, 62},
        [pack] { pack->use(); }, 28);
    pack->btn_use = use->getComponent<UIButton>();
    // Depends on L::button naming its caption object "Text"; renaming it there means renaming it
    // here.
    pack->btn_buy_text = use->findChild("Text")->getComponent<UIText>();
    // Buy takes the same place as Use, so the pack is given both buttons and has to show one at a
    // time.
    GameObject* buy =
        L::button(card, "BuyButton", "button_orange", "", {0, useY}, {214, 62}, [pack] { pack->buy(); });
    pack->btn_coin = buy->getComponent<UIButton>();
    const PriceWidgets price = priceInside(buy, 214, 28);
    pack->coin = price.cost;
    shop->coinImage = price.coin;
    // Left to the end, when the pack and its shop have all the widgets that the record is shown
    // in.
    pack->setData(record);
    return card;
}

// ------------------------------------------------------------------------------ coins page

GameObject* cardTypeButton(GameObject* form, const std::string& name, const std::string& sprite,
                           const std::string& caption, Vector2 at, StoreController2* coins,
                           StoreController2::CARD_TYPE type) {
    const float x = at.x;
    GameObject* b = ui::button(form, name, sprite, "", [coins, type] { coins->selectCard(type); });
    L::place(b, {0.5f, 0.5f}, at, {138, 86});
    b->getComponent<UIImage>()->preserveAspect = true;
    // The name matters: markCard in the coin store looks this child up as "Selected". It starts
    // hidden because no network is chosen at first.
    GameObject* ring = L::picture(b, "Selected", "icon_check", {58, 34}, {40, 40});
    ring->setActive(false);
    L::label(form, name + "Caption", caption, 20, L::kInkSoft, {x, at.y - 60}, {150, 28}, UIText::Align::Center,
             true);
    return b;
}

TextInput* cardField(GameObject* form, const std::string& name, const std::string& caption, Vector2 captionAt,
                     Vector2 fieldAt, float fieldWidth) {
    L::label(form, name + "Caption", caption, 22, L::kInkSoft, captionAt, {110, 30}, UIText::Align::Left, true);
    // The plate is just the frame; the input component sits on the text object inside it, inset by
    // 18 at the sides and 6 above and below. That component, not the plate, is returned.
    GameObject* field = L::plate(form, name, "input_field", fieldAt, {fieldWidth, 54}, 24);
    GameObject* entry = ui::text(field, "Text", "", 26, L::kInk);
    ui::rect(entry)->stretch(18, 6, 18, 6);
    entry->getComponent<UIText>()->wrap = false;
    auto* input = entry->addComponent<TextInput>();
    // Characters other than digits are refused, and coinPage hooks onRefused to tell the player
    // why.
    input->digitsOnly = true;
    input->maxLength = StoreController2::kMaxCardDigits;
    input->placeholder = caption;
    return input;
}

StoreController2* coinPage(GameObject* pageCoin) {
    auto* coins = pageCoin->addComponent<StoreController2>();
    // The card gateway is a component of this page, so it lives exactly as long as the page
    // object.
    pageCoin->addComponent<NganLuong>();
    const char* icons[3] = {"coin_icon_small", "coin_icon_normal", "coin_icon_big"};
    // Pointers to the controller's fields let the loop below assign the three packs by index. The
    // labels stay empty here; StoreController2::start writes the amounts and prices.
    UIText** nums[3] = {&coins->numItem1, &coins->numItem2, &coins->numItem3};
    UIText** costs[3] = {&coins->costItem1, &coins->costItem2, &coins->costItem3};
    const bool t = tall(pageCoin);
    for (int i = 0; i < 3; ++i) {
        // Three across; on a tall screen two above and the third centred below.
        Vector2 at{-330.0f + 330.0f * static_cast<float>(i), 129};
        if (t) at = i < 2 ? Vector2{tallColumn(static_cast<size_t>(i)), 375} : Vector2{0, 175};
        const float w = t ? kTallCardW : kCardW;
        const float inset = (kCardW - w) * 0.5f;
        GameObject* card =
            L::plate(pageCoin, "CoinPack" + std::to_string(i + 1), "shop_cell", at, {w, 190}, 30);
        L::picture(card, "Icon", icons[i], {-88 + inset, 8}, {126, 126});
        *nums[i] = L::label(card, "Coins", "", 46, L::kInk, {66 - inset, 46}, {160, 54}, UIText::Align::Center, true);
        L::label(card, "CoinsLabel", Texts::get("shop.coins"), 22, L::kInkSoft, {66 - inset, 12}, {160, 28});
        GameObject* buy = L::button(card, "BuyCoins" + std::to_string(i + 1), "button_orange", "", {66 - inset, -46},
                                    {172, 60}, [coins, i] {
                                        if (i == 0) coins->onClickItem1();
                                        if (i == 1) coins->onClickItem2();
                                        if (i == 2) coins->onClickItem3();
                                    });
        *costs[i] = L::label(buy, "Cost", "", 30, kWhite, {0, 2}, {150, 40}, UIText::Align::Center, true);
        (*costs[i])->outline = true;
    }

    // The card form: its title and rate, the three networks, the two fields and the button; on a
    // tall screen the fields go under the networks. On a small screen the fields and the button
    // stand apart by a fingertip's area: a tall form grows into the space above it, a wide one puts
    // the button under the networks and the status under the fields.
    const float fieldPitch = ui::touchPitch(pageCoin, 62);
    // 40 is the help button's own side, so the pitch is the distance that a touch on it needs.
    const float helpPitch = ui::touchPitch(pageCoin, 40);
    // Tall: the networks step down clear of the help button's area, the fields follow.
    const float netDrop = t ? std::max(0.0f, helpPitch * 0.5f - 28) : 0;
    // With both pitches at 80, netDrop is 40 - 28 = 12 and grow is 2 * 18 + 12 = 48. The form
    // becomes 488 high and its centre rises by 24 to -226, so the lower edge stays at -226 - 244 =
    // -470, inside the page's -480.
    const float grow = t ? 2 * (fieldPitch - 62) + netDrop : 0;
    const bool apart = !t && fieldPitch > 62;
    const float top = 220 + grow * 0.5f;  // the tall form's top edge from its centre
    GameObject* form =
        L::plate(pageCoin, "CardForm", "shop_cell", pick(t, {0, -95}, {0, -250 + grow * 0.5f}),
                 pick(t, {kRowW, 246}, {kTallRowW, 440 + grow}), 30);
    coins->cardGroup = form;
    L::label(form, "CardTitle", Texts::get("card.title"), 28, L::kInk, pick(t, {-286, 92}, {-110, top - 40}),
             {360, 36}, UIText::Align::Left, true);
    coins->rateExchange = L::label(form, "Rate", "", 22, kGreen, pick(t, {-20, 92}, {-160, top - 80}),
                                   {260, 30}, UIText::Align::Left, true);
    L::button(form, "RateHelpButton", "button_help", "", pick(t, {120, 92}, {0, top - 80}), {40, 40},
              [coins] { coins->togglePaymentDetail(); });
    const float netY = t ? top - 152 - netDrop : 18.0f;
    coins->iconVinaphone = cardTypeButton(form, "CardVinaphone", "card_vnp", "Vinaphone",
                                          {t ? -200.0f : -385.0f, netY}, coins, StoreController2::VNP);
    coins->iconViettel = cardTypeButton(form, "CardViettel", "card_viettel", "Viettel",
                                        {t ? -50.0f : -235.0f, netY}, coins, StoreController2::VIETTEL);
    coins->iconMobifone = cardTypeButton(form, "CardMobifone", "card_vms", "Mobifone",
                                         {t ? 100.0f : -85.0f, netY}, coins, StoreController2::VMS);
    // The tall column is counted down from the top edge. Without extra spacing top is 220, giving
    // the code at -52, the serial at -114 and the button at -180, whose lower edge is 12 above the
    // form's. Growth by pitch and netDrop keeps that 12, because the form gets taller by the same
    // amount that the column does.
    const float codeY = t ? top - 272 - netDrop : 50.0f;
    const float serialY = codeY - fieldPitch;
    const float sendY = t ? serialY - fieldPitch - 4 : (apart ? -86.0f : -82.0f);
    // Button and status trade sides on a wide form. Normally the button is under the fields and
    // the status under the networks; when the fields need a larger pitch, the button goes left to
    // x -235, clear of the serial field.
    const Vector2 sendAt = t ? Vector2{190, sendY} : Vector2{apart ? -235.0f : 290.0f, sendY};
    // Two lines under the card types (or the fields): the gateway's longer messages wrap inside the form.
    coins->statusText =
        L::label(form, "CardStatus", "", 20, Color{190, 60, 70, 255},
                 t ? Vector2{-110, sendY - 4} : (apart ? Vector2{306, serialY - 50} : Vector2{-235, -87}),
                 t ? Vector2{380, 58} : (apart ? Vector2{318, 58} : Vector2{470, 58}));
    coins->statusText->wrap = true;
    coins->numCode = cardField(form, "CardCode", Texts::get("card.code"), {t ? -240.0f : 66.0f, codeY},
                               {t ? 50.0f : 306.0f, codeY}, t ? 400.0f : 318.0f);
    coins->numSeri = cardField(form, "CardSerial", Texts::get("card.serial"), {t ? -240.0f : 66.0f, serialY},
                               {t ? 50.0f : 306.0f, serialY}, t ? 400.0f : 318.0f);
    // Letters typed into a field that takes digits only do not vanish without a word.
    for (TextInput* field : {coins->numCode, coins->numSeri})
        field->onRefused = [coins](const std::string&) {
            if (coins->statusText) coins->statusText->text = Texts::get("card.digits_only");
        };
    GameObject* send = L::button(
        form, "SendCardButton", "button_green", Texts::get("card.send"), sendAt, {t ? 200.0f : 240.0f, 56},
        [coins] { coins->onClickSendCard(); }, 28);
    coins->sendButton = send->getComponent<UIButton>();
    // Off (no card settings, a request on its way) it is grey, as the other buttons that are off.
    coins->sendButton->disabledSprite = Resources::sprite("button_gray");

    // Made after the rest of the form, so it is drawn over the networks and fields that it covers
    // while open.
    GameObject* detail =
        L::plate(form, "PaymentDetail", "panel_small", pick(t, {290, 62}, {100, 40}), {400, 300}, 30);
    // Touches stop at the table instead of reaching the fields below it, and a tap on it closes it
    // through the same toggle as the help button.
    detail->getComponent<UIImage>()->raycastTarget = true;
    detail->addComponent<UIButton>()->onClick = [coins] { coins->togglePaymentDetail(); };
    detail->addComponent<BackKeyHandler>()->onBack = [coins] { coins->togglePaymentDetail(); };
    L::label(detail, "Title", Texts::get("card.value"), 26, L::kInk, {0, 104}, {320, 34},
             UIText::Align::Center, true);
    std::string rows;
    // The coins in each row come from coinsForCardValue, the function creditCharged uses too, so
    // the table and the credit follow one rate and one rounding.
    for (int value : GameConfig::card_values)
        rows += (rows.empty() ? "" : "\n") +
                Texts::format("card.row",
                              {StringUtils::getNumberDot(value), StoreController2::coinsForCardValue(value)});
    UIText* table = L::label(detail, "Rows", rows, 21, L::kInkSoft, {0, -22}, {340, 190});
    table->wrap = true;
    // Not hidden here: StoreController2::start sets its visibility from isShowPaymentDetail, which
    // is false at first.
    coins->paymentDetail = detail;
    return coins;
}

}  // namespace

// Returns the backdrop, the root to show, hide or destroy; the StoreController is on the panel
// below it, which is why rebuildStorePanel searches the children. The controller has to exist
// before the buttons and tabs, as their handlers capture it.
GameObject* buildStorePanel(GameObject* canvas) {
    GameObject* backdrop = ui::panel(canvas, "StoreBackdrop");
    ui::rect(backdrop)->stretch();
    auto* dim = backdrop->addComponent<UIImage>();
    dim->sprite = Resources::sprite("popup_backdrop");
    // If the backdrop picture is missing, a dark, partly transparent colour dims the screen
    // instead.
    dim->color = dim->sprite ? Color::white() : Color{10, 8, 30, 170};

    const bool t = tall(canvas);
    const Vector2 panelSize = t ? kTallPanelSize : kPanelSize;
    GameObject* panel = L::plate(backdrop, "Store", "panel", {0, -16}, panelSize, 48);
    panel->getComponent<UIImage>()->raycastTarget = true;
    panel->getComponent<UIImage>()->contentInset = L::kPanelFrame;
    Popup::addShowHideStates(*panel->addComponent<Animator>());
    auto* fit = backdrop->addComponent<FitToCanvas>();
    fit->content = panel;
    fit->overhang = 40;  // the title ribbon
    fit->margin = 24;  // the close button stands out of the corner
    auto* store = panel->addComponent<StoreController>();
    L::header(panel, Texts::get("shop.title"), panelSize.y);
    L::button(panel, "StoreCloseButton", "button_close", "",
              {panelSize.x * 0.5f - 20, panelSize.y * 0.5f - 20}, {76, 76},
              [store] { store->hideStore(); });
    Popup::closeOnBack(panel, [store] { store->hideStore(); });

    // The coins on the left, then the player's items: hints, shuffles, undos and energy.
    const float countersY = t ? 505.0f : 252.0f;
    store->coinTxt = counter(panel, "CoinCounter", "coin", {t ? -235.0f : -360.0f, countersY}, t ? 160 : 200);
    // Tall counters are 114 apart and 108 wide, leaving 6 between them, the same as between the
    // coin plate's right edge at -155 and the first item's left edge at -149. Wide ones are 120
    // apart and leave 12.
    const float itemX = t ? -95.0f : 30.0f, itemStep = t ? 114.0f : 120.0f;
    store->hintTxt = counter(panel, "HintCounter", "item_hint", {itemX, countersY}, 108);
    store->randomTxt = counter(panel, "ShuffleCounter", "item_random", {itemX + itemStep, countersY}, 108);
    store->undoTxt = counter(panel, "UndoCounter", "item_undo", {itemX + 2 * itemStep, countersY}, 108);
    store->energyTxt = counter(panel, "EnergyCounter", "item_energy", {itemX + 3 * itemStep, countersY}, 108);

    // The number sets the place in the row and the TAB value says which page a click opens.
    // changeTab pairs tabs and pages in this same order.
    store->tabItem = tab(panel, "TabItems", Texts::get("shop.tab_items"), 0, store, StoreController::item);
    store->tabUI = tab(panel, "TabPictures", Texts::get("shop.tab_pictures"), 1, store, StoreController::ui);
    store->tabCoin = tab(panel, "TabCoins", Texts::get("shop.tab_coins"), 2, store, StoreController::coin);
    store->tabOther = tab(panel, "TabNoAds", Texts::get("shop.tab_noads"), 3, store, StoreController::other);

    store->pageItem = page(panel, "PageItems");
    store->pageUI = page(panel, "PagePictures");
    store->pageCoin = page(panel, "PageCoins");
    store->pageOther = page(panel, "PageNoAds");
    // Items and advertisements go straight onto their pages, so nothing else may be added to these
    // two pages: the templates count children to find the next place.
    store->contentItem = store->pageItem;
    store->contentOther = store->pageOther;
    // Pictures need a content object of their own, since their page also holds the preview panel,
    // which would be counted as an entry. Being created first, the sets are drawn under the
    // preview.
    GameObject* sets = GameObject::create("Sets", store->pageUI);
    ui::rect(sets)->stretch();
    store->contentUI = sets;
    auto* packs = store->pageUI->addComponent<UIPackController>();
    packs->viewListItem = previewPanel(store->pageUI);
    // The close handlers and StoreController call the static hideViewListItem without an instance,
    // so the static pointer has to name the newest shop's preview.
    UIPackController::staticViewListItem = packs->viewListItem;
    store->coinStore = coinPage(store->pageCoin);

    // Stored, not run: the cards are made by loadCatalogue in the first showStore, and each
    // template asks then whether the screen is tall.
    store->packItem = itemEntry;
    store->packUI = pictureSetEntry;
    store->packOther = removeAdsEntry;
    store->packItemHeight = 146;
    store->packUIHeight = kSetCardH;
    store->packCoinHeight = 190;

    // The shop (and the card form on its coin page) holds the play clocks while it is open.
    backdrop->addComponent<PlayClockHold>();
    // Starts hidden after everything is in place; showStore brings it up through Popup.
    backdrop->setActive(false);
    return backdrop;
}

// Swaps the shop for a new one built for the present canvas, keeping its place among the siblings,
// and its tab if it was open. The card form starts afresh, with no network chosen and empty
// fields. Without a canvas or an old shop nothing is done and old is returned.
GameObject* rebuildStorePanel(GameObject* canvas, GameObject* old) {
    if (!canvas || !old) return old;
    StoreController* was = old->getComponentInChildren<StoreController>();
    // Open state and tab are copied out now because the old controller must not be read once its
    // object is destroyed.
    const bool open = was && was->show;
    const StoreController::TAB tab = was ? was->currentTab : StoreController::none;
    // The child count is the fallback, which puts the new shop last when the old one is not a
    // direct child of the canvas.
    size_t place = canvas->childCount();
    for (size_t i = 0; i < canvas->children().size(); ++i)
        if (canvas->children()[i].get() == old) place = i;
    // From here on old and was serve only for comparing with stored pointers and are not followed.
    GameObject::destroy(old);
    GameObject* fresh = buildStorePanel(canvas);
    fresh->setSiblingIndex(place);  // drawn over and under what the old one was
    StoreController* store = fresh->getComponentInChildren<StoreController>();
    // The screen's references follow the new shop.
    if (GameObject* hub = GameObject::find("GameStatic"))
        if (auto* session = hub->getComponent<GameStatic>(); session && session->_store == old) session->_store = fresh;
    // A reference is moved only if it still names the old shop, so one that has been pointed
    // elsewhere is left alone.
    if (GameStatic::store == old) GameStatic::store = fresh;
    if (GameStatic::storeController == was) GameStatic::storeController = store;
    // Matters when neither the old onDestroy nor the new awake has run yet. If either has, ins no
    // longer equals the old controller and stays as it is.
    if (StoreController::ins == was) StoreController::ins = store;
    if (open && store) {
        // Only an open shop is shown again, which also builds its entries, as the new controller
        // has loaded none. One that was closed stays closed and opens on the items page next time
        // unless a tab is asked for.
        store->currentTab = tab;
        store->showStore(tab);
    }
    return fresh;
}
