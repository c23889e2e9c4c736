/*
 * Sells coins in two ways: the pack buttons pass a product id to the purchaser, and the card form
 * sends a phone card to the gateway. A card goes from selectCard and onClickSendCard to the
 * gateway, and an accepted one comes back through creditCharged, which books the coins, and then
 * onCardAnswer, which updates the form. waiting_ is true between sending and the answer and blocks
 * a second request. Crediting is static and works from the answer, the ledger and the save, so it
 * needs no living form.
 */
#include "store/StoreController2.h"

#include "platform/Clock.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SafeText.h"
#include "platform/UI.h"
#include "session/ToastManager.h"
#include "common/GameConfig.h"
#include "session/GameStatic.h"
#include "session/PlayerInfo.h"
#include "session/Save.h"
#include "common/StringUtils.h"
#include "store/CardCreditKey.h"
#include "store/GrantLedger.h"
#include "common/Texts.h"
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
    // A network that is not chosen is drawn at alpha 150 of 255, so the chosen one stands out even
    // without its ring.
    if (auto* img = icon->getComponent<UIImage>())
        img->color = selected ? Color::white() : Color{255, 255, 255, 150};
}

}  // namespace

void StoreController2::start() {
    if (costItem1) costItem1->text = Purchaser::priceOf(Purchaser::kProductIDSmallPack);
    if (costItem2) costItem2->text = Purchaser::priceOf(Purchaser::kProductIDNormalPack);
    if (costItem3) costItem3->text = Purchaser::priceOf(Purchaser::kProductIDBigPack);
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
    // Worked out again on each update because the gateway can appear or be configured without
    // telling this form. The card type and the two numbers are checked on the click instead, where
    // a missing one gets a message.
    const bool ready = !waiting_ && NganLuong::ins && NganLuong::ins->isConfigured();
    sendButton->interactable = ready;
}

// Gateway callbacks hold this flag weakly. Clearing it covers the time between onDestroy and the
// release of the object, when the weak pointer can still be locked but the form must not be
// touched.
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

// All three icons are marked on each call, so the earlier choice loses its ring and NONE clears
// them all.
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
    // The status is overwritten only when the gateway is not configured and no request is waiting;
    // otherwise the last outcome or the loading text stays readable.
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
    // Multiplying before dividing keeps the part below 10,000: at a rate of 5, a value of 15,000
    // gives 75,000 / 10,000 = 7 coins, where dividing first would give 5. The cap on the next line
    // keeps the cast inside int32_t.
    const int64_t coins = value * GameConfig::coin_per_10000d / 10000;
    return static_cast<int32_t>(std::min<int64_t>(coins, 1'000'000'000));
}

bool StoreController2::creditableValue(int64_t value) {
    // The last entry of card_values is taken as the dearest, so that list must be ascending and
    // not empty. The coin test also turns away a value so small that it rounds down to 0 coins.
    return value > 0 && value <= GameConfig::card_values.back() && coinsForCardValue(value) > 0;
}

// Works in a fixed order: coins from the amount, key from the answer, ledger lookup, one batch of
// writes, then display and toast. Both early returns leave coins at 0 and saved false, with a
// message for the player.
StoreController2::CardCredit StoreController2::creditCharged(int32_t value, bool readable,
                                                             const std::string& valueText,
                                                             const std::string& typeText,
                                                             const std::string& transactionId,
                                                             const std::string& cardKey) {
    CardCredit result;
    // More than the dearest card the form offers is no card's value: a misread, not a windfall.
    const int32_t coins = readable && creditableValue(value) ? coinsForCardValue(value) : 0;
    const std::string key = CardCreditKey::choose(transactionId, cardKey);
    // Without a key a repeated answer could not be recognised, so a good amount alone is not
    // enough. When both are bad, the support record names the amount as the reason.
    if (coins <= 0 || key.empty()) {
        // The gateway may have used the card up: the player and support must hear of it.
        Save::logCardSupport(typeText, transactionId, valueText,
                             coins <= 0 ? "amount not readable" : "neither a transaction id nor a card");
        // The gateway's own texts may echo the card's code or serial: they go to the support
        // record, not to the log.
        Log::error("card top-up: the gateway accepted a " + typeText +
                   " card with an amount that cannot be credited; nothing credited, recorded for support");
        result.message = StringUtils::card_amount_unreadable();
        ToastManager::showToast(result.message, false, ToastManager::kDefaultTime);
        return result;
    }
    // Every credit leaves its key: a replayed answer, with or without a transaction id, finds it.
    GrantLedger ledger(kCardGrantedKey);
    if (ledger.has(key)) {
        Log::error(std::string("card top-up: the gateway's ") +
                   (transactionId.empty() ? "answer for this card" : "transaction") +
                   " was credited before; nothing credited");
        result.message = StringUtils::card_already_credited();
        ToastManager::showToast(result.message, false, ToastManager::kDefaultTime);
        return result;
    }
    // Opened ahead of the first write, so that the key cannot be stored without the coins or the
    // coins without the key.
    Save::Batch batch;  // coins, the credit's key and the sale's record in one commit
    ledger.add(key);
    Save::addPlayerCoin(coins);
    // Read back after adding, so the sale's record and the coin display use the balance that Save
    // holds rather than a sum made here.
    const int32_t stored = Save::getPlayerCoin();
    // The record names the gateway's transaction even when it is not usable as an id.
    const std::string tx = GrantLedger::usableId(transactionId) ? transactionId
                           : !transactionId.empty()
                               ? SafeText::validUtf8(SafeText::shortened(transactionId, 256))
                               : "card-" + std::to_string(Clock::unixNow());
    // With no transaction id, tx is made from the clock, as in "card-1700000000", just to give the
    // record a reference. Repeats are caught by the ledger key, not by tx.
    GameStatic::logBuyCoin("card_" + typeText, coins, stored, tx, false);
    // On the disk before the player is told the coins are there.
    result.saved = batch.commitDurably();
    // Set even when the commit failed, since the coins are in memory by then; a caller that needs
    // them on the disk must look at saved as well.
    result.coins = coins;
    if (GameStatic::playerInfo) GameStatic::playerInfo->updatePlayerCoin(stored);
    if (!result.saved) {
        Log::error("card top-up: " + std::to_string(coins) + " coins are kept in memory but not saved yet");
        result.message = StringUtils::purchase_not_saved();
    } else {
        result.message = Texts::format("card.success", {coins});
    }
    // The toast stays short on success, while result.message, with the number of coins, is what
    // the form shows in its status line.
    ToastManager::showToast(result.saved ? StringUtils::success() : result.message, false,
                            ToastManager::kDefaultTime);
    return result;
}

int32_t StoreController2::creditCard(int32_t value, const std::string& typeText, const std::string& transactionId,
                                     const std::string& serial, const std::string& code) {
    // Goes the same way as a gateway answer, ledger check included, so a second call with the same
    // transaction id or card returns 0.
    return creditCharged(value, true, std::to_string(value), typeText, transactionId,
                         CardCreditKey::ofCard(serial, code))
        .coins;
}

// Each failed check writes its text to the status line and to a toast, then returns before
// waiting_ is set, so the player can correct the form and press again.
void StoreController2::onClickSendCard() {
    if (waiting_) return;
    NganLuong* gateway = NganLuong::ins;
    if (!gateway || !gateway->isConfigured()) {
        if (statusText) statusText->text = notConfiguredText();
        ToastManager::showToast(notConfiguredText(), false, ToastManager::kDefaultTime);
        return;
    }
    if (!Save::canSave()) {
        // A card can be charged only once: its coins must be kept.
        if (statusText) statusText->text = StringUtils::purchase_cannot_save();
        ToastManager::showToast(StringUtils::purchase_cannot_save(), false, ToastManager::kDefaultTime);
        return;
    }
    if (cardType == NONE) {
        if (statusText) statusText->text = chooseCardText();
        ToastManager::showToast(chooseCardText(), false, ToastManager::kDefaultTime);
        return;
    }
    // A field that was not set reads as empty and is turned away below like one left blank.
    const std::string code = numCode ? numCode->text : "";
    const std::string serial = numSeri ? numSeri->text : "";
    if (code.empty() || serial.empty()) {
        if (statusText) statusText->text = StringUtils::error_text_empty();
        ToastManager::showToast(StringUtils::error_text_empty(), false, ToastManager::kDefaultTime);
        return;
    }
    // Must come before sendCard: if the gateway answers within the call, onCardAnswer clears the
    // flag, and setting it afterwards would leave the form waiting for good.
    waiting_ = true;
    if (statusText) statusText->text = StringUtils::loading();
    if (sendButton) sendButton->interactable = false;
    const std::string typeText = cardTypeText(cardType);
    // Only the card's digest waits for the answer, for an answer without a transaction id.
    const std::string cardKey = CardCreditKey::ofCard(serial, code);
    // The coins are credited even if the shop has closed by the time the gateway answers.
    std::weak_ptr<bool> alive = alive_;
    // The callbacks copy what they need, because the form may be gone when they run; this is used
    // only after the alive check. Crediting and toasts stand outside that check.
    gateway->sendCard(
        code, serial, typeText,
        [this, alive, typeText, cardKey](int32_t value) {
            // lastAnswer is a single static slot, so it is read right here, together with the
            // value passed for the same answer.
            const NganLuong::Answer& answer = NganLuong::lastAnswer;
            const CardCredit credit = creditCharged(value, answer.valueReadable, answer.valueText, typeText,
                                                    answer.transactionId, cardKey);
            if (auto a = alive.lock(); a && *a) onCardAnswer(true, credit.message);
        },
        [this, alive](const std::string& message) {
            ToastManager::showToast(message, false, ToastManager::kDefaultTime);
            if (auto a = alive.lock(); a && *a) onCardAnswer(false, message);
        });
}

// A refused card keeps its code and serial in the fields, so a typing slip can be corrected and
// sent again.
void StoreController2::onCardAnswer(bool accepted, const std::string& message) {
    waiting_ = false;
    if (accepted) {
        // The gateway took the card: it cannot be sent again.
        if (numCode) numCode->text.clear();
        if (numSeri) numSeri->text.clear();
    }
    // Written before refreshForm, which leaves the message alone while the gateway is configured
    // and also sets the send button again now that waiting_ is false.
    if (statusText) statusText->text = message;
    refreshForm();
}

std::string StoreController2::notConfiguredText() {
    return Texts::get("card.not_configured");
}

std::string StoreController2::chooseCardText() {
    return Texts::get("card.choose");
}
