#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "platform/Storage.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// The key-value store in one SQLite file (table kv: key TEXT PRIMARY KEY, type INTEGER, value).
//
// Durability: WAL journal with synchronous=NORMAL. persist() commits the open transaction into the
// write-ahead log without waiting for the disk, so a commit costs a page write, not a flush. A
// background thread checkpoints the log (which flushes it to the disk) about one second after a
// burst of commits, so the main thread never waits for an fsync.
//  - A crash of the game (kill, abort, segfault) loses only the writes after the last persist():
//    committed frames are in the operating system's cache and reach the file anyway.
//  - A power loss or an operating-system crash can also undo the persists of roughly the last
//    second (those after the last background checkpoint). The file then opens at the state of an
//    earlier persist: whole transactions, never a mix, never corrupt.
//
// Every write also lands in an in-memory list of pending writes, which reads consult first. When a
// commit fails (disk full, read-only medium, missing folder) the failure is logged, the transaction
// is rolled back and the pending list is replayed in a fresh transaction at the next persist(). The
// game keeps reading its own writes meanwhile.
class SqliteStore : public KeyValueStore {
  public:
    explicit SqliteStore(std::string path);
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

    const std::string& path() const { return path_; }
    // True while the file is open (false after an open that failed; persist() tries again).
    bool isOpen() const { return db_ != nullptr; }
    // Writes not yet committed to the file.
    size_t pendingCount() const { return pending_.size() + (clearAll_ ? 1 : 0); }
    // The answer of PRAGMA integrity_check ("ok" for a sound file), or the error text.
    std::string integrityCheck();
    // Where the last unusable file was moved to (empty when none was).
    const std::string& movedAsidePath() const { return movedAside_; }

  private:
    using Value = std::variant<int, float, std::string>;
    enum Type { kInt = 0, kFloat = 1, kText = 2 };

    // A pending write: a value, or nullopt for a deletion.
    using Pending = std::optional<Value>;
    class Checkpointer;

    bool open(bool logFailure);
    bool setUp(std::string& reason, bool& unusable);
    void closeDb();
    void moveAside();
    std::optional<Value> read(const std::string& key);
    void write(const std::string& key, const Pending& value);
    bool applyToDb(const std::string& key, const Pending& value);
    bool beginAndReplay();
    void abandonTransaction();
    bool exec(sqlite3_stmt* stmt);
    std::string lastError() const;

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    sqlite3_stmt* delAll_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;

    std::unique_ptr<Checkpointer> checkpointer_;

    std::map<std::string, Pending> pending_;
    bool clearAll_ = false;  // a deleteAll() is pending (applied before the entries of pending_)
    bool inTxn_ = false;     // the open transaction holds every pending write
    bool replay_ = false;    // the pending writes must be replayed into a fresh transaction
    int failures_ = 0;       // consecutive failed persists
    std::string movedAside_;
};

}  // namespace platform
