#include "platform/Storage.h"

#include "platform/Log.h"
#include "platform/MemoryStore.h"
#include "platform/SqliteStore.h"

namespace platform {
namespace {
std::unique_ptr<KeyValueStore>& current() {
    // The log's line list is built first so it outlives the store, which may still log when it
    // commits at exit.
    static const bool logReady = (Log::recent(), true);
    (void)logReady;
    static std::unique_ptr<KeyValueStore> store;
    return store;
}
}  // namespace

void Storage::openFile(const std::string& path, std::function<void()> onCommitted) {
    auto store = std::make_unique<SqliteStore>(path);
    store->setOnCommitted(std::move(onCommitted));
    setStore(std::move(store));
}

void Storage::useMemoryStore() {
    setStore(std::make_unique<MemoryStore>());
}

void Storage::setStore(std::unique_ptr<KeyValueStore> store) {
    // The previous store commits what it still holds when it is destroyed.
    current() = std::move(store);
    ++stores_;
}

KeyValueStore& Storage::store() {
    auto& store = current();
    if (!store) {
        Log::error("store: used before a store was opened; keeping values in memory only");
        store = std::make_unique<MemoryStore>();
    }
    return *store;
}

bool Storage::keptInMemory() {
    const auto& store = current();
    return store && store->keptInMemory();
}

void Storage::retryPending() {
    if (auto& store = current()) store->retryPending();
}

StoreNotice Storage::takeNotice() {
    auto& store = current();
    return store ? store->takeNotice() : StoreNotice::none;
}

void Storage::close() {
    current().reset();
    ++stores_;
}

}  // namespace platform
