#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Component.h"

namespace platform {
class GameObject;
class TextInput;
class UIButton;
class UIText;
}  // namespace platform

// The coin store: three coin packs bought through the purchaser, and the phone-card form that
// charges a card through the card gateway and credits coins for its value.
class StoreController2 : public platform::Component {
  public:
    enum CARD_TYPE : int32_t { NONE = 0, VNP = 1, VIETTEL = 2, VMS = 3 };

    // Coin packs.
    platform::UIText* numItem1 = nullptr;
    platform::UIText* numItem2 = nullptr;
    platform::UIText* numItem3 = nullptr;
    platform::UIText* costItem1 = nullptr;
    platform::UIText* costItem2 = nullptr;
    platform::UIText* costItem3 = nullptr;

    // Phone-card form.
    platform::GameObject* cardGroup = nullptr;
    platform::GameObject* paymentDetail = nullptr;  // the table of card values and coins
    platform::UIText* rateExchange = nullptr;
    platform::GameObject* iconVinaphone = nullptr;
    platform::GameObject* iconViettel = nullptr;
    platform::GameObject* iconMobifone = nullptr;
    platform::TextInput* numCode = nullptr;
    platform::TextInput* numSeri = nullptr;
    platform::UIText* statusText = nullptr;
    platform::UIButton* sendButton = nullptr;
    bool isShowPaymentDetail = false;
    CARD_TYPE cardType = NONE;

    static std::string notConfiguredText();
    static std::string chooseCardText();
    static constexpr size_t kMaxCardDigits = 20;

    void start() override;
    void update() override;
    void onDestroy() override;

    void onClickItem1();
    void onClickItem2();
    void onClickItem3();

    void selectCard(CARD_TYPE type);
    void togglePaymentDetail();
    // Checks the form and sends the card to the gateway.
    void onClickSendCard();
    bool isWaiting() const { return waiting_; }
    // The form as it should look now (configured or not, waiting, selected card).
    void refreshForm();

    // The type text sent to the gateway: "VNP", "VIETTEL", "VMS"; empty for NONE.
    static std::string cardTypeText(CARD_TYPE type);
    // Coins for a card value: coin_per_10000d per 10,000 VND, rounded down; 0 for a value of 0 or less.
    static int32_t coinsForCardValue(int64_t value);
    // A value the card form could have sold: more than 0 and at most the dearest card it offers.
    static bool creditableValue(int64_t value);
    // The keys of the card answers already credited (CardCreditKey; every key is kept).
    static inline const std::string kCardGrantedKey = "card_topup_granted";

    // What became of a card the gateway accepted.
    struct CardCredit {
        int32_t coins = 0;    // coins added (0: nothing added)
        bool saved = false;   // the coins and their record reached the disk
        std::string message;  // for the player
    };
    // Credits a card the gateway accepted with the value field `valueText` (read as `value` when
    // `readable`): adds the coins, the answer's key (its transaction id, else `cardKey`, the
    // card's CardCreditKey) and the sale's record in one commit, refreshes the coin display and
    // toasts the outcome. An amount that cannot be read, is not worth a coin or is more than any
    // card the form offers credits nothing and is recorded for support; an answer whose key was
    // credited before credits nothing and says so.
    static CardCredit creditCharged(int32_t value, bool readable, const std::string& valueText,
                                    const std::string& typeText, const std::string& transactionId,
                                    const std::string& cardKey);
    // creditCharged for a value read as a number, for the card with `serial` and `code`; returns
    // the coins credited.
    static int32_t creditCard(int32_t value, const std::string& typeText, const std::string& transactionId,
                              const std::string& serial, const std::string& code);

  private:
    // The gateway's answer reached the form: `accepted` when it took the card.
    void onCardAnswer(bool accepted, const std::string& message);
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool waiting_ = false;
};
