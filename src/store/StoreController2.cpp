#include "store/StoreController2.h"

#include "platform/Clock.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/UI.h"
#include "screens/ToastManager.h"
#include "session/GameConfig.h"
#include "session/GameStatic.h"
#include "session/PlayerInfo.h"
#include "session/Save.h"
#include "session/StringUtils.h"
#include "session/Texts.h"
#include "store/NganLuong.h"
#include "store/Purchaser.h"

using namespace platform;

namespace {

void buy(const std::string& productId) {
    if (Purchaser::ins)
        Purchaser::ins->BuyProductID(productId);
    else
        Purchaser::errorMessage();
}

void markCard(GameObject* icon, bool selected) {
    if (!icon) return;
    if (GameObject* ring = icon->findChild("Selected")) ring->setActive(selected);
    if (auto* img = icon->getComponent<UIImage>())
        img->color = selected ? Color::white() : Color{255, 255, 255, 150};
}

}  // namespace

void StoreController2::start() {
    if (!cost1.empty()) {
        if (costItem1) costItem1->text = cost1;
        if (costItem2) costItem2->text = cost2;
        if (costItem3) costItem3->text = cost3;
    }
    if (numItem1) numItem1->text = std::to_string(GameConfig::small_count);
    if (numItem2) numItem2->text = std::to_string(GameConfig::medium_count);
    if (numItem3) numItem3->text = std::to_string(GameConfig::big_count);
    if (rateExchange)
        rateExchange->text = Texts::format("card.rate", {GameConfig::coin_per_10000d});
    if (paymentDetail) paymentDetail->setActive(isShowPaymentDetail);
    if (numCode) numCode->maxLength = kMaxCardDigits;
    if (numSeri) numSeri->maxLength = kMaxCardDigits;
    refreshForm();
}

void StoreController2::update() {
    // The send button follows the form: a card type, both numbers, no request on the way.
    if (!sendButton) return;
    const bool ready = !waiting_ && NganLuong::ins && NganLuong::ins->isConfigured();
    sendButton->interactable = ready;
}

void StoreController2::onDestroy() {
    *alive_ = false;
}

void StoreController2::onClickItem1() {
    buy(Purchaser::kProductIDSmallPack);
}
void StoreController2::onClickItem2() {
    buy(Purchaser::kProductIDNormalPack);
}
void StoreController2::onClickItem3() {
    buy(Purchaser::kProductIDBigPack);
}

void StoreController2::selectCard(CARD_TYPE type) {
    cardType = type;
    markCard(iconVinaphone, type == VNP);
    markCard(iconViettel, type == VIETTEL);
    markCard(iconMobifone, type == VMS);
}

void StoreController2::togglePaymentDetail() {
    isShowPaymentDetail = !isShowPaymentDetail;
    if (paymentDetail) paymentDetail->setActive(isShowPaymentDetail);
}

void StoreController2::refreshForm() {
    selectCard(cardType);
    const bool configured = NganLuong::ins && NganLuong::ins->isConfigured();
    if (statusText && !waiting_ && !configured) statusText->text = notConfiguredText();
    if (sendButton) sendButton->interactable = configured && !waiting_;
}

std::string StoreController2::cardTypeText(CARD_TYPE type) {
    switch (type) {
        case VNP:
            return "VNP";
        case VIETTEL:
            return "VIETTEL";
        case VMS:
            return "VMS";
        default:
            return "";
    }
}

int32_t StoreController2::coinsForCardValue(int64_t value) {
    if (value <= 0) return 0;
    const int64_t coins = value * GameConfig::coin_per_10000d / 10000;
    return static_cast<int32_t>(std::min<int64_t>(coins, 1'000'000'000));
}

int32_t StoreController2::creditCard(int32_t value, const std::string& typeText,
                                     const std::string& transactionId) {
    const int32_t coins = coinsForCardValue(value);
    if (coins <= 0) {
        Log::error("card top-up: a charged card reported the value " + std::to_string(value) +
                   "; nothing credited");
        return 0;
    }
    Save::addPlayerCoin(coins);
    const int32_t stored = Save::getPlayerCoin();
    if (GameStatic::playerInfo) GameStatic::playerInfo->updatePlayerCoin(stored);
    const std::string tx = transactionId.empty() ? "card-" + std::to_string(Clock::unixNow()) : transactionId;
    GameStatic::logBuyCoin("card_" + typeText, coins, stored, tx, false);
    ToastManager::showToast(StringUtils::success(), false, ToastManager::kDefaultTime);
    return coins;
}

void StoreController2::onClickSendCard() {
    if (waiting_) return;
    NganLuong* gateway = NganLuong::ins;
    if (!gateway || !gateway->isConfigured()) {
        if (statusText) statusText->text = notConfiguredText();
        ToastManager::showToast(notConfiguredText(), false, ToastManager::kDefaultTime);
        return;
    }
    if (cardType == NONE) {
        if (statusText) statusText->text = chooseCardText();
        ToastManager::showToast(chooseCardText(), false, ToastManager::kDefaultTime);
        return;
    }
    const std::string code = numCode ? numCode->text : "";
    const std::string serial = numSeri ? numSeri->text : "";
    if (code.empty() || serial.empty()) {
        if (statusText) statusText->text = StringUtils::error_text_empty();
        ToastManager::showToast(StringUtils::error_text_empty(), false, ToastManager::kDefaultTime);
        return;
    }
    waiting_ = true;
    if (statusText) statusText->text = StringUtils::loading();
    if (sendButton) sendButton->interactable = false;
    const std::string typeText = cardTypeText(cardType);
    // The coins are credited even if the shop has closed by the time the gateway answers.
    std::weak_ptr<bool> alive = alive_;
    gateway->sendCard(
        code, serial, typeText,
        [this, alive, typeText](int32_t value) {
            const int32_t coins = creditCard(value, typeText, NganLuong::lastAnswer.transactionId);
            if (coins <= 0)
                ToastManager::showToast(NganLuong::kGenericError, false, ToastManager::kDefaultTime);
            if (auto a = alive.lock(); a && *a)
                onCardAnswer(coins > 0, coins, coins > 0 ? "" : NganLuong::kGenericError);
        },
        [this, alive](const std::string& message) {
            ToastManager::showToast(message, false, ToastManager::kDefaultTime);
            if (auto a = alive.lock(); a && *a) onCardAnswer(false, 0, message);
        });
}

void StoreController2::onCardAnswer(bool ok, int32_t coins, const std::string& message) {
    waiting_ = false;
    if (ok) {
        if (numCode) numCode->text.clear();
        if (numSeri) numSeri->text.clear();
        if (statusText)
            statusText->text = Texts::format("card.success", {coins});
    } else if (statusText) {
        statusText->text = message;
    }
    refreshForm();
}

std::string StoreController2::notConfiguredText() {
    return Texts::get("card.not_configured");
}

std::string StoreController2::chooseCardText() {
    return Texts::get("card.choose");
}
