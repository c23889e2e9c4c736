#pragma once
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>

#include "platform/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// The key-value store in one SQLite file (table kv: key TEXT PRIMARY KEY, type INTEGER, value).
//
// Durability: WAL journal with synchronous=NORMAL. persist() commits the open transaction into the
// write-ahead log without waiting for the disk, so a commit costs a page write, not a flush. A
// background thread checkpoints the log (which flushes it to the disk) about one second after a
// burst of commits, so the main thread never waits for an fsync. persistDurably() commits and then
// flushes the log to the disk at once, for what is about to be reported done to someone outside
// the game (a purchase confirmed to its store service): one flush per such commit.
//  - A crash of the game (kill, abort, segfault) loses only the writes after the last persist():
//    committed frames are in the operating system's cache and reach the file anyway.
//  - A power loss or an operating-system crash can also undo the persists of roughly the last
//    second (those after the last background checkpoint). The file then opens at the state of an
//    earlier persist: whole transactions, never a mix, never corrupt.
//
// Every value of the file is read into memory when the file opens, and reads are answered from
// memory: a lock held by another process, a full disk or a vanished folder can never make a stored
// value read as missing. (When another connection commits to the file, the values are read again
// at the next read, if the file can be read without waiting.) Writes change the memory copy and
// wait in memory; persist() writes them in one transaction and commits it, so no transaction, and
// no lock on the file, is held between commits. Should another connection have changed a key of
// those writes since this store read it, the file's newer values win: the writes are dropped
// together and persist() reports false. When a commit fails (disk full, read-only medium, a lock held elsewhere)
// the failure is logged, the transaction is rolled back and the pending writes are written again in
// a fresh transaction at the next persist() (or retryPending(), which the frame loop calls). A
// commit waits at most a few milliseconds for a lock, so it never stalls a frame.
//
// The file is never written over with values that were not read from it:
//  - A file that exists but cannot be read at start (locked by another process, no room for the
//    shared-memory file) is tried again for a while; if it stays unreadable, this run plays from
//    memory only and never writes the file (StoreNotice::notLoaded).
//  - A file that is missing at start (first run) is created; if it cannot be (no folder yet), the
//    writes wait in memory and the file is created at a later persist, unless by then a file with
//    values of its own is there (then nothing is written).
//  - A file (or its folder) deleted while the game runs is noticed at the next persist: the folder
//    and the file are created again and every value in memory is written to it. Until that works
//    the values stay in memory (StoreNotice::notSaving) and persist() reports false.
// Only regular files are opened; anything else at the path (a pipe, a folder) is moved aside like a
// file that is not a database, without blocking on it.
//
// Values of another type than the one asked for (a REAL where an integer is expected, an unknown
// type code, a text) are converted when that loses nothing (500.0 reads as 500); a conversion that
// loses something (500.5, a text that is not a number) is logged once per key.
class SqliteStore : public KeyValueStore {
  public:
    // How long the first open keeps trying a file that exists but cannot be read.
    struct OpenPolicy {
        int attempts = 20;
        int delayMs = 100;
        std::function<void(int attempt)> beforeRetry;  // runs before each new attempt (tests)
    };
    static constexpr int kBusyWaitMs = 5;          // longest wait for a lock in a commit during play
    static constexpr int kOpenBusyWaitMs = 100;    // ... in an open attempt
    static constexpr int kCloseBusyWaitMs = 1000;  // ... in the last commit, when the store closes
    static constexpr int kRetryIntervalMs = 250;   // between retryPending() attempts

    explicit SqliteStore(std::string path) : SqliteStore(std::move(path), OpenPolicy{}) {}
    SqliteStore(std::string path, OpenPolicy policy);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    bool hasKey(const std::string& key) override;
    int getInt(const std::string& key, int def) override;
    float getFloat(const std::string& key, float def) override;
    std::string getString(const std::string& key, const std::string& def) override;
    void setInt(const std::string& key, int value) override;
    void setFloat(const std::string& key, float value) override;
    void setString(const std::string& key, const std::string& value) override;
    void deleteKey(const std::string& key) override;
    void deleteAll() override;
    bool persist() override;
    bool persistDurably() override;
    bool canSave() override { return !memoryOnly_ && db_ != nullptr && failures_ == 0; }
    void retryPending() override;
    StoreNotice takeNotice() override;

    const std::string& path() const { return path_; }
    // True while the file is open (false after an open that failed; persist() tries again).
    bool isOpen() const { return db_ != nullptr; }
    // True when this run keeps its values in memory only and never writes the file.
    bool isMemoryOnly() const { return memoryOnly_; }
    // Writes not yet committed to the file.
    size_t pendingCount() const { return pending_.size() + (clearAll_ ? 1 : 0); }
    // The answer of PRAGMA integrity_check ("ok" for a sound file), or the error text.
    std::string integrityCheck();
    // The commits flushed to the disk by persistDurably() so far.
    size_t durableSyncs() const { return durableSyncs_; }
    // Where the last unusable file was moved to (empty when none was).
    const std::string& movedAsidePath() const { return movedAside_; }
    // Runs after each commit of persist() (the browser page copies the store's folder then).
    void setOnCommitted(std::function<void()> onCommitted) { onCommitted_ = std::move(onCommitted); }

  private:
    // Integers are kept in 64 bits and reals as doubles, as the file holds them.
    using Value = std::variant<int64_t, double, std::string>;
    enum Type { kInt = 0, kFloat = 1, kText = 2 };

    // A pending write: a value, or nullopt for a deletion.
    using Pending = std::optional<Value>;
    class Checkpointer;
    enum class Opened { yes, no, unusable };

    void openAtStart(const OpenPolicy& policy);
    Opened openExisting(std::string& reason, bool mayCreate);
    bool openFresh(std::string& reason);
    bool reopen(std::string& reason);
    bool setUp(std::string& reason, bool& unusable);
    bool load(std::map<std::string, Value>& into, std::string& reason);
    bool writeAll();
    void closeDb();
    void moveAside();
    void rememberIdentity();
    bool fileReplaced() const;
    void goMemoryOnly(const std::string& why, StoreNotice notice);
    void notify(StoreNotice notice);
    void refresh();
    void readDataVersion();
    const Value* find(const std::string& key);
    void lossy(const std::string& key, const std::string& what) const;
    void write(const std::string& key, const Pending& value);
    bool applyToDb(const std::string& key, const Pending& value);
    enum class Replay { ready, failed, stale };
    Replay beginAndReplay();
    bool overwritesNewerValues();
    void absorb(std::map<std::string, Value> file, int64_t version);
    void dropStaleWrites();
    void abandonTransaction();
    bool exec(sqlite3_stmt* stmt);
    std::string lastError() const;

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    sqlite3_stmt* delAll_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* version_ = nullptr;
    int64_t dataVersion_ = 0;

    std::unique_ptr<Checkpointer> checkpointer_;

    std::map<std::string, Value> values_;     // every value: the file's as read, with the writes since
    std::map<std::string, Pending> pending_;  // writes not yet committed
    std::map<std::string, Pending> base_;     // for each key of pending_, its value before the writes
    bool stale_ = false;       // the file changed a key of pending_ since it was read
    bool clearAll_ = false;    // a deleteAll() is pending (applied before the entries of pending_)
    bool inTxn_ = false;       // a transaction is open (only inside persist and the first write-all)
    bool fileRead_ = false;    // values_ started from the file's values (or the file was new)
    bool memoryOnly_ = false;  // never write the file in this run
    int failures_ = 0;         // consecutive failed persists
    dev_t fileDev_ = 0;        // identity of the open file, to notice it was deleted or replaced
    ino_t fileIno_ = 0;
    std::chrono::steady_clock::time_point lastAttempt_{};
    bool lockedOut_ = false;  // the last commit was refused for a lock held elsewhere
    StoreNotice notice_ = StoreNotice::none;
    bool toldNotSaving_ = false;
    mutable std::set<std::string> warned_;  // keys whose lossy conversion was logged
    std::string movedAside_;
    std::function<void()> onCommitted_;
    size_t durableSyncs_ = 0;
};

}  // namespace platform
