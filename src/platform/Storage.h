#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/KeyValueStore.h"

namespace platform {

// The game's store: static access to the current KeyValueStore (SQLite file by default).
class Storage {
public:
    // Opens (or creates) the SQLite store at `path`. A file that is not a database is moved aside
    // (renamed with the time) and a fresh store is created; the event is logged. `onCommitted`, if
    // given, runs after each commit.
    static void openFile(const std::string& path, std::function<void()> onCommitted = nullptr);
    // An in-memory store, for tests and tools.
    static void useMemoryStore();
    static void setStore(std::unique_ptr<KeyValueStore> store);
    static KeyValueStore& store();
    static void close();

    static bool hasKey(const std::string& key) { return store().hasKey(key); }
    static int getInt(const std::string& key, int def = 0) { return store().getInt(key, def); }
    static float getFloat(const std::string& key, float def = 0.0f) { return store().getFloat(key, def); }
    static std::string getString(const std::string& key, const std::string& def = "") {
        return store().getString(key, def);
    }
    static void setInt(const std::string& key, int value) {
        ++writes_;
        store().setInt(key, value);
    }
    static void setFloat(const std::string& key, float value) {
        ++writes_;
        store().setFloat(key, value);
    }
    static void setString(const std::string& key, const std::string& value) {
        ++writes_;
        store().setString(key, value);
    }
    static void deleteKey(const std::string& key) {
        ++writes_;
        store().deleteKey(key);
    }
    static void deleteAll() {
        ++writes_;
        store().deleteAll();
    }
    static bool persist() { return store().persist(); }
    static bool persistDurably() { return store().persistDurably(); }
    static bool canSave() { return store().canSave(); }
    // True while the open store lives only in memory: what the game writes beside its store (the
    // analytics events) stays out of the data folder then. False while no store is open.
    static bool keptInMemory();
    // Both do nothing while no store is open.
    static void retryPending();
    static StoreNotice takeNotice();
    // Writes (sets and deletes) made through this class since the program started: lets a caller
    // check that a stretch of play wrote nothing.
    static unsigned long long writeCount() { return writes_; }
    // Changes a reader may have missed: the writes, and a store opened or closed. A value read
    // when this count stood where it stands now still holds.
    static unsigned long long changeCount() { return writes_ + stores_; }

private:
    static inline unsigned long long writes_ = 0;
    static inline unsigned long long stores_ = 0;
};

}  // namespace platform
