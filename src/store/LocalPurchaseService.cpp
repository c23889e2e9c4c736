/*
 * Carries a purchase from request to confirmed grant. buy() sets asking_ and opens the panel, and
 * the panel's buttons lead to approve() or cancel(), which clear both before reporting through
 * deliver(). approve() writes the purchase to the stored pending list first, confirm() takes it
 * out, and redeliver() sends whatever is still listed. The list is read from Storage afresh each
 * time rather than cached in the object, so static pending() and the instance methods see the same
 * data. initialize() has to run before buy() can succeed.
 */
#include "store/LocalPurchaseService.h"

#include <nlohmann/json.hpp>
#include <random>

#include "board/PlayClockHold.h"
#include "platform/Clock.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Storage.h"
#include "platform/UI.h"
#include "store/GrantLedger.h"
#include "store/ShopLayout.h"

using namespace platform;

// Forgets the panel when the engine destroys it (scene reset in tests, shutdown).
class LocalPurchasePanelGuard : public Component {
  public:
    // Null once the service has let go of the panel; onDestroy() then leaves the service's state
    // alone.
    LocalPurchaseService* owner = nullptr;
    void onDestroy() override {
        // The comparison keeps a guard on an older panel from wiping the state of a newer one.
        // Clearing asking_ as well matters because buy() refuses every request while it is set.
        if (owner && owner->panel_ == gameObject()) {
            owner->panel_ = nullptr;
            owner->asking_.reset();
        }
    }
};

namespace {

constexpr int kPanelOrder = 1500;  // above the game's canvases and the advertisement card

}  // namespace

// The panel's buttons hold callbacks to this object, so the panel must not outlive it. The guard
// is detached first, so its onDestroy() cannot reach a service that is already gone, whenever the
// engine runs it.
LocalPurchaseService::~LocalPurchaseService() {
    if (panel_) {
        if (auto* guard = panel_->getComponent<LocalPurchasePanelGuard>()) guard->owner = nullptr;
        GameObject::destroy(panel_);
    }
}

void LocalPurchaseService::initialize(const std::vector<PurchaseProduct>& products,
                                      std::function<void(bool)> ready) {
    products_ = products;
    initialized_ = true;
    Log::debug("local store: " + std::to_string(products_.size()) + " products for sale");
    // Readiness is reported before redelivery, so the game hears that the store is up before old
    // purchases arrive through onPurchase.
    if (ready) ready(true);
    redeliver();
}

// The pointer refers into products_, so it is good only until initialize() replaces the list. With
// duplicate ids the first entry wins.
const PurchaseProduct* LocalPurchaseService::product(const std::string& id) const {
    for (const auto& p : products_)
        if (p.id == id) return &p;
    return nullptr;
}

const PurchaseProduct* LocalPurchaseService::askingProduct() const {
    return asking_ ? product(*asking_) : nullptr;
}

// Each refusal is delivered before buy() returns, so onPurchase can run inside this call. Only the
// accepted case returns early, leaving the result to approve() or cancel().
void LocalPurchaseService::buy(const std::string& productId) {
    PurchaseResult failed;
    failed.productId = productId;
    if (!initialized_) {
        failed.error = "The store is not ready";
    } else if (asking_) {
        failed.error = "Another purchase is waiting for confirmation";
    } else if (const PurchaseProduct* p = product(productId)) {
        asking_ = productId;
        showPanel(*p);
        return;
    } else {
        failed.error = "Unknown product";
    }
    Log::info("local store: cannot buy " + productId + ": " + failed.error);
    deliver(failed);
}

void LocalPurchaseService::approve() {
    if (!asking_) return;
    // A copy is needed because the reset on the next line destroys the string. The question is
    // closed before any result goes out, so a handler may call buy() again at once.
    const std::string productId = *asking_;
    asking_.reset();
    closePanel();
    PurchaseResult result;
    result.productId = productId;
    result.transactionId = newTransactionId();
    result.success = true;
    // Pending before the game hears of it: a crash from here on ends in a redelivery. A purchase
    // this service cannot record would be lost with the game: it fails instead.
    const std::vector<Pending> before = pending();
    std::vector<Pending> list = before;
    list.push_back({result.transactionId, productId});
    if (!storePending(list)) {
        // The failed call has already put the longer list into Storage. Writing the earlier list
        // back keeps a later successful persist from committing a purchase that the game was told
        // had failed.
        storePending(before);
        PurchaseResult failed;
        failed.productId = productId;
        failed.error = kNotRecorded;
        Log::info("local store: cannot buy " + productId + ": " + failed.error);
        deliver(failed);
        return;
    }
    Log::info("local store: purchase of " + productId + " completed as " + result.transactionId);
    deliver(result);
}

void LocalPurchaseService::cancel() {
    if (!asking_) return;
    PurchaseResult result;
    result.productId = *asking_;
    result.error = kCancelled;
    asking_.reset();
    closePanel();
    deliver(result);
}

void LocalPurchaseService::confirm(const std::string& transactionId) {
    std::vector<Pending> list = pending();
    std::vector<Pending> kept;
    for (auto& p : list)
        if (p.transactionId != transactionId) kept.push_back(p);
    // Equal sizes mean the id was not pending, for example on a second confirmation, and the store
    // is left untouched.
    if (kept.size() == list.size()) return;
    storePending(kept);
}

void LocalPurchaseService::redeliver() {
    std::vector<Pending> list = pending();
    // A record without a usable transaction id (a damaged or edited store) can never be confirmed:
    // it moves to the set-aside list for support instead of coming back at every start.
    std::vector<Pending> usable, unusable;
    // The conditional picks the destination vector itself, so each record lands in exactly one of
    // them and both keep the stored order.
    for (const Pending& p : list) (GrantLedger::usableId(p.transactionId) ? usable : unusable).push_back(p);
    if (!unusable.empty()) {
        // With exceptions turned off, bad JSON comes back as a discarded value. Anything but an
        // array is replaced by an empty one so that push_back works.
        nlohmann::json aside = nlohmann::json::parse(Storage::getString(kSetAsideKey, "[]"), nullptr, false);
        if (aside.is_discarded() || !aside.is_array()) aside = nlohmann::json::array();
        for (const Pending& p : unusable) {
            Log::error("local store: a pending purchase of '" + p.productId +
                       "' has no usable transaction id; set aside, not delivered");
            aside.push_back({{"transaction_id", p.transactionId}, {"product_id", p.productId}});
        }
        Storage::setString(kSetAsideKey,
                           aside.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        // The set-aside list is written to Storage before the pending list shrinks, and the
        // persist inside storePending() follows both changes.
        storePending(usable);
    }
    // The loop walks a local list, so a handler that calls confirm() during delivery changes the
    // stored list without disturbing the iteration. Each repeat carries the original transaction
    // id, not a new one.
    for (const Pending& p : usable) {
        Log::info("local store: delivering the unconfirmed purchase " + p.transactionId + " again");
        PurchaseResult result;
        result.productId = p.productId;
        result.transactionId = p.transactionId;
        result.success = true;
        deliver(result);
    }
}

// Without a handler the result is dropped, but a successful purchase stays on the pending list and
// goes out at the next redeliver(). Calling through a copy keeps the running function alive if the
// handler assigns a new one.
void LocalPurchaseService::deliver(const PurchaseResult& result) {
    if (onPurchase) {
        auto fn = onPurchase;  // the handler may replace it
        fn(result);
    }
}

std::vector<LocalPurchaseService::Pending> LocalPurchaseService::pending() {
    std::vector<Pending> out;
    const std::string text = Storage::getString(kPendingKey, "[]");
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_array()) {
        Log::error("local store: the pending purchases are unreadable; none is delivered");
        return out;
    }
    for (const auto& e : j) {
        if (!e.is_object()) continue;
        const auto tx = e.find("transaction_id");
        const auto product = e.find("product_id");
        // An entry lacking either field, or holding a non-string there, is skipped by itself; the
        // remaining entries are still returned.
        if (tx == e.end() || product == e.end() || !tx->is_string() || !product->is_string()) continue;
        out.push_back({tx->get<std::string>(), product->get<std::string>()});
    }
    return out;
}

bool LocalPurchaseService::storePending(const std::vector<Pending>& list) {
    nlohmann::json j = nlohmann::json::array();
    for (const auto& p : list)
        j.push_back({{"transaction_id", p.transactionId}, {"product_id", p.productId}});
    // The replace handler substitutes invalid UTF-8 instead of letting dump() throw, so a damaged
    // id cannot stop the list from being saved.
    Storage::setString(kPendingKey, j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    if (Storage::persist()) return true;
    Log::error("local store: the pending purchases could not be saved yet");
    return false;
}

// With a stored sequence of 4 and a random value of 42, the id ends in "-5-0000002a". The new
// sequence is only set here; approve() persists it along with the pending list.
std::string LocalPurchaseService::newTransactionId() {
    const int sequence = Storage::getInt(kSequenceKey, 0) + 1;
    Storage::setInt(kSequenceKey, sequence);
    // The random part keeps ids unique even when the store was reset.
    static std::random_device device;
    // Eight hex digits and the terminating null.
    char tail[9];
    std::snprintf(tail, sizeof tail, "%08x", static_cast<unsigned>(device()));
    return "LOCAL-" + std::to_string(Clock::unixNow()) + "-" + std::to_string(sequence) + "-" + tail;
}

void LocalPurchaseService::showPanel(const PurchaseProduct& p) {
    closePanel();
    panel_ = ShopLayout::purchaseConfirmation(
        p.title, p.price, kPanelOrder, [this] { approve(); }, [this] { cancel(); });
    if (panel_) {
        panel_->addComponent<LocalPurchasePanelGuard>()->owner = this;
        // A purchase form opened during play holds the play clocks until it closes.
        panel_->addComponent<PlayClockHold>();
    }
}

void LocalPurchaseService::closePanel() {
    if (!panel_) return;
    // Detached before destruction, because the owner's fields are cleared here or by the caller
    // and the guard has nothing left to do.
    if (auto* guard = panel_->getComponent<LocalPurchasePanelGuard>()) guard->owner = nullptr;
    GameObject::destroy(panel_);
    panel_ = nullptr;
}
