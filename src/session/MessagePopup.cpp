/*
 * One panel serves as message, yes/no question and recover-life offer. Each show method opens it
 * through Popup and then sets all three buttons, so none lingers from the previous use. Opening
 * and hiding share epoch_.
 */
#include "session/MessagePopup.h"

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "session/Popup.h"
#include "common/GameConfig.h"
#include "session/GameStatic.h"

using namespace platform;

namespace {
void setShown(GameObject* obj, bool shown) {
    if (obj) obj->setActive(shown);
}
}  // namespace

void MessagePopup::awake() {
    rect = ui::rect(gameObject());
}

// Cleared only while they still point here, so a box that has since taken over the role stays
// registered.
void MessagePopup::onDestroy() {
    if (GameStatic::messagePopup == this) GameStatic::messagePopup = nullptr;
    if (GameStatic::recoverLifePopup == this) GameStatic::recoverLifePopup = nullptr;
}

void MessagePopup::open() {
    Popup::showPanel(*this, epoch_);
}

void MessagePopup::showPopup() {
    open();
    setShown(no, true);
    setShown(yes, true);
    setShown(confirm, false);
    if (numHint) numHint->text = "+" + std::to_string(GameConfig::num_hint_bonus);
    if (numRandom) numRandom->text = "+" + std::to_string(GameConfig::num_random_bonus);
    const int32_t price = GameStatic::getCoinNeedToRecover();
    if (numCoin) numCoin->text = std::to_string(price);
    // Exactly the displayed price is kept, since LogicLevel::payRecovery() charges this value
    // later.
    GameStatic::coin_need_to_recover = price;
}

void MessagePopup::showPopup(const std::string& mes) {
    open();
    if (text) text->text = mes;
    setShown(yes, false);
    setShown(no, false);
    setShown(confirm, true);
}

void MessagePopup::showYesNo(const std::string& mes) {
    open();
    if (text) text->text = mes;
    setShown(yes, true);
    setShown(no, true);
    setShown(confirm, false);
}

void MessagePopup::hidePopup() {
    Popup::hidePanel(*this, epoch_);
}

void MessagePopup::hideParent() {
    Popup::backdrop(gameObject())->setActive(false);
}

void MessagePopup::MoveGuiElement(Vector2 position) {
    // Covers a call that comes before awake() has fetched the transform.
    if (!rect) rect = ui::rect(gameObject());
    rect->anchoredPosition = position;
}
