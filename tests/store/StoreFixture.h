/*
 * Groundwork for tests of saving and buying: StoreTest builds an engine world before a test and
 * takes its globals down afterwards, and the two stores let a test see what was saved and in which
 * order. Writes land in a pending map, reads look there before the committed map, and persist()
 * moves the one into the other, so a test can persist, crash() and read what survived.
 * useTransactionalStore() swaps such a store in after SetUp() has installed the plain memory one.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/Storage.h"
#include "platform/UI.h"
#include "session/Toast.h"
#include "session/ToastManager.h"
#include "session/GameStatic.h"

// A store in memory that keeps writes pending until persist(), like the file store: crash()
// forgets the pending writes, and each commit's keys are recorded.
class TransactionalStore : public platform::KeyValueStore {
  public:
    using Value = std::variant<int, float, std::string>;
    // One set per persist() that had something to write; a deleted key is listed just like a
    // written one.
    std::vector<std::set<std::string>> commits;

    bool hasKey(const std::string& key) override {
        // A pending entry decides alone: a pending deletion is held as nullopt and hides a value
        // that is still committed.
        if (auto it = pending_.find(key); it != pending_.end()) return it->second.has_value();
        return committed_.count(key) > 0;
    }
    int getInt(const std::string& key, int def) override { return get<int>(key, def); }
    float getFloat(const std::string& key, float def) override { return get<float>(key, def); }
    std::string getString(const std::string& key, const std::string& def) override {
        return get<std::string>(key, def);
    }
    void setInt(const std::string& key, int value) override { pending_[key] = Value(value); }
    void setFloat(const std::string& key, float value) override { pending_[key] = Value(value); }
    void setString(const std::string& key, const std::string& value) override {
        pending_[key] = Value(value);
    }
    void deleteKey(const std::string& key) override { pending_[key] = std::nullopt; }
    void deleteAll() override {
        for (auto& [k, v] : committed_) pending_[k] = std::nullopt;
    }
    bool persist() override {
        // An empty persist() succeeds without adding an empty set to commits.
        if (pending_.empty()) return true;
        std::set<std::string> keys;
        for (auto& [k, v] : pending_) {
            keys.insert(k);
            if (v)
                committed_[k] = *v;
            else
                committed_.erase(k);
        }
        pending_.clear();
        commits.push_back(keys);
        return true;
    }
    void crash() { pending_.clear(); }
    bool hasPending() const { return !pending_.empty(); }

  private:
    // The pending entry wins over the committed one. No conversion takes place: a key written with
    // setInt() and read with getString() gives the default.
    template <class T>
    T get(const std::string& key, const T& def) {
        const Value* v = nullptr;
        if (auto it = pending_.find(key); it != pending_.end()) {
            if (!it->second) return def;
            v = &*it->second;
        } else if (auto c = committed_.find(key); c != committed_.end()) {
            v = &c->second;
        }
        if (!v) return def;
        if (const T* t = std::get_if<T>(v)) return *t;
        return def;
    }
    std::map<std::string, Value> committed_;
    std::map<std::string, std::optional<Value>> pending_;
};

// What happened, in order: the commits of a FlushRecordingStore ("commit", "flush" for one
// flushed to the disk) and what a test adds (a confirmation to a store service).
struct Events {
    std::vector<std::string> list;
};
// A TransactionalStore that records its commits in Events.
class FlushRecordingStore : public TransactionalStore {
  public:
    explicit FlushRecordingStore(Events& events) : events_(events) {}
    bool persist() override {
        // Must be asked before the base persist(), which empties the pending map.
        if (hasPending()) events_.list.push_back("commit");
        return TransactionalStore::persist();
    }
    // Calls the base persist() directly, so a durable save adds "flush" without a "commit" before
    // it, and adds it even when nothing was pending.
    bool persistDurably() override {
        const bool ok = TransactionalStore::persist();
        events_.list.push_back("flush");
        return ok;
    }

  private:
    // Held by reference: the Events must outlive the store.
    Events& events_;
};
// A fresh world with an in-memory store, a canvas with a toast container, and the clock pinned.
class StoreTest : public ::testing::Test {
  protected:
    static constexpr int64_t kNow = 1700000000;  // 2023-11-14 22:13:20 UTC

    void SetUp() override {
        platform::Log::setEcho(false);
        platform::Log::clearRecent();
        platform::Engine::initForTests();
        platform::Storage::useMemoryStore();
        platform::Clock::setFixedNow(kNow);
        Toast::registerTemplate();
        canvas = platform::GameObject::create("Canvas");
        canvas->addComponent<platform::Canvas>();
        toasts = platform::GameObject::create("ToastPool", canvas);
        platform::ui::rect(toasts)->stretch();
        GameStatic::toastPool = toasts;
    }
    // The globals are cleared because they outlive the test, while the objects they point to
    // belong to its world.
    void TearDown() override {
        GameStatic::toastPool = nullptr;
        GameStatic::playerInfo = nullptr;
        platform::Engine::initForTests();
        platform::Services::setPurchases(nullptr);
        platform::Services::setPrimaryAds(nullptr);
        platform::Services::setSecondaryAds(nullptr);
        // Undoes the pinned time of SetUp().
        platform::Clock::setFixedNow(std::nullopt);
    }
    // Replaces the store with a transactional one and returns it.
    TransactionalStore* useTransactionalStore() {
        auto store = std::make_unique<TransactionalStore>();
        // Taken before the move, which leaves the unique_ptr null. Storage owns the store, so the
        // pointer is good until another store replaces it.
        TransactionalStore* raw = store.get();
        platform::Storage::setStore(std::move(store));
        return raw;
    }
    void run(float seconds, float dt = 0.02f) {
        // Rounds to the nearest whole frame, so a float quotient just under 15 for 0.3 s at 0.02 s
        // still gives 15 frames, not 14.
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i) platform::Engine::step(dt);
    }
    // The text of the toast shown last ("" when none).
    static std::string lastToast() {
        platform::GameObject* t = ToastManager::lastToast();
        // A toast that has been hidden counts as none, which is what lets tests call clearToast()
        // and then look for a new one.
        if (!t || !t->activeSelf()) return "";
        auto* toast = t->getComponent<Toast>();
        return toast ? toast->infoText : "";
    }
    // Some log line holds `part`.
    static bool logHas(const std::string& part) {
        for (const auto& line : platform::Log::recent())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    static void clearToast() { ToastManager::hideLastToast(); }

    platform::GameObject* canvas = nullptr;
    platform::GameObject* toasts = nullptr;
};
