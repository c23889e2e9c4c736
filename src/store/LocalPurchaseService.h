#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Services.h"

namespace platform {
class GameObject;
}

// The desktop's store purchase service. Buying shows a confirmation panel (product, price, Buy /
// Cancel) above everything; Buy completes the purchase with a new transaction id. Each completed
// purchase is kept in the game's store until the game confirms it, so a purchase whose grant was
// cut short (a crash, a power cut) is delivered again at the next start.
class LocalPurchaseService : public platform::PurchaseService {
  public:
    static inline const std::string kPendingKey = "local_store_pending";    // JSON array of pending purchases
    static inline const std::string kSequenceKey = "local_store_sequence";  // last transaction number
    // Pending purchases that could not be delivered (no usable transaction id), kept for support.
    static inline const std::string kSetAsideKey = "local_store_set_aside";
    static inline const std::string kCancelled = "The purchase was cancelled";
    static inline const std::string kNotRecorded = "The purchase could not be recorded";

    struct Pending {
        std::string transactionId;
        std::string productId;
    };

    ~LocalPurchaseService() override;

    // Takes the product list, reports ready, then delivers every purchase still pending.
    void initialize(const std::vector<platform::PurchaseProduct>& products,
                    std::function<void(bool)> ready) override;
    bool isInitialized() const override { return initialized_; }
    // Asks the player to confirm; an unknown product, or a second purchase while one is being
    // confirmed, fails at once.
    void buy(const std::string& productId) override;
    // The game has granted the purchase: it is no longer pending.
    void confirm(const std::string& transactionId) override;

    // The confirmation panel's two answers (the panel's buttons call them).
    void approve();
    void cancel();
    bool isAsking() const { return asking_.has_value(); }
    const platform::PurchaseProduct* askingProduct() const;
    platform::GameObject* panel() const { return panel_; }

    // The purchases completed but not yet confirmed, oldest first.
    static std::vector<Pending> pending();
    // Delivers the pending purchases again; those without a usable transaction id are set aside.
    void redeliver();

  private:
    friend class LocalPurchasePanelGuard;
    const platform::PurchaseProduct* product(const std::string& id) const;
    void showPanel(const platform::PurchaseProduct& p);
    void closePanel();
    void deliver(const platform::PurchaseResult& result);
    static std::string newTransactionId();
    // Returns whether the list was committed.
    static bool storePending(const std::vector<Pending>& list);

    std::vector<platform::PurchaseProduct> products_;
    bool initialized_ = false;
    std::optional<std::string> asking_;  // product being confirmed
    platform::GameObject* panel_ = nullptr;
};
