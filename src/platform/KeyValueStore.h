#pragma once
#include <string>

namespace platform {

// What the player should be told about the store; each is reported once (takeNotice).
enum class StoreNotice {
    none,
    notLoaded,  // the saved values could not be read at start: this run plays from memory only
    notSaving,  // the store cannot write its file now: values are kept in memory while the game runs
};

// A persistent key-value store of ints, floats and texts. Writes go into an open transaction;
// persist() commits it. A crash loses at most the writes after the last persist.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    virtual bool hasKey(const std::string& key) = 0;
    virtual int getInt(const std::string& key, int def) = 0;
    virtual float getFloat(const std::string& key, float def) = 0;
    virtual std::string getString(const std::string& key, const std::string& def) = 0;
    virtual void setInt(const std::string& key, int value) = 0;
    virtual void setFloat(const std::string& key, float value) = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;
    virtual void deleteKey(const std::string& key) = 0;
    virtual void deleteAll() = 0;
    // Commits the open transaction. Returns false (and keeps the writes pending) when the disk refuses.
    virtual bool persist() = 0;
    // Commits like persist() and returns once the commit is on the disk, where a power loss keeps
    // it: for what is reported done to someone outside the game. Returns false when it is not.
    virtual bool persistDurably() { return persist(); }
    // Whether writes reach the file now: false once a commit failed (until one works again) or
    // when the store keeps its values in memory only.
    virtual bool canSave() { return true; }
    // Called once per frame: tries again, now and then, a commit that failed.
    virtual void retryPending() {}
    // The notice for the player that arose since the last call (none when there is nothing new).
    virtual StoreNotice takeNotice() { return StoreNotice::none; }
    // True for a store that never reaches the disk (tests and tools).
    virtual bool keptInMemory() const { return false; }
};

}  // namespace platform
