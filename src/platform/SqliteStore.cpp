#include "platform/SqliteStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/BrowserPage.h"
#include "platform/Clock.h"
#include "platform/Log.h"

namespace platform {
namespace {

#ifdef __EMSCRIPTEN__
// The browser build's file lives in memory and is copied to IndexedDB whole after each commit:
// a rollback journal leaves one consistent file between commits, and there is no thread for the
// log's checkpoints.
constexpr const char* kJournalMode = "delete";
#else
constexpr const char* kJournalMode = "wal";
#endif

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// A non-empty file that does not start with SQLite's header is not a store, whatever SQLite would
// make of it; checking first keeps SQLite from touching the log files beside it.
bool hasForeignHeader(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    static const char header[16] = "SQLite format 3";  // with its terminating NUL: 16 bytes
    char bytes[16];
    const size_t got = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    return got > 0 && (got < sizeof bytes || std::memcmp(bytes, header, sizeof bytes) != 0);
}

bool isUnusableCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs a fixed statement (no values bound) and collects the first column of every row.
int runFixed(sqlite3* db, const char* sql, std::string* rows) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (rows) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            if (!rows->empty()) rows->push_back('\n');
            if (text) rows->append(reinterpret_cast<const char*>(text));
        }
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

// Checkpoints the log on its own connection and thread: a checkpoint flushes the log and the
// database file, which takes milliseconds the frame loop should not spend. It runs about a second
// after a commit, so a burst of commits costs one checkpoint. Should it fail, the main
// connection's own automatic checkpoint (at a large log size) still bounds the log.
class SqliteStore::Checkpointer {
  public:
    explicit Checkpointer(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(db_);
            db_ = nullptr;
            return;
        }
        // A connection learns that the file is in WAL mode with its first read; until then a
        // checkpoint request does nothing.
        if (runFixed(db_, "PRAGMA schema_version", nullptr) != SQLITE_OK) {
            sqlite3_close_v2(db_);
            db_ = nullptr;
            return;
        }
        thread_ = std::thread([this] { run(); });
    }
    ~Checkpointer() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
        if (db_) sqlite3_close_v2(db_);
    }
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    void committed() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (dirty_) return;
            dirty_ = true;
        }
        wake_.notify_all();
    }

  private:
    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return dirty_ || stop_; });
            if (stop_) return;  // the closing main connection checkpoints what is left
            wake_.wait_for(lock, std::chrono::seconds(1), [this] { return stop_; });
            if (stop_) return;
            dirty_ = false;
            lock.unlock();
            sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            lock.lock();
        }
    }

    sqlite3* db_ = nullptr;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool dirty_ = false;
    bool stop_ = false;
};

SqliteStore::SqliteStore(std::string path) : path_(std::move(path)) {
    open(true);
}

SqliteStore::~SqliteStore() {
    if (!pending_.empty() || clearAll_ || inTxn_) persist();
    closeDb();
}

bool SqliteStore::open(bool logFailure) {
    std::string reason;
    bool unusable = false;
    if (hasForeignHeader(path_)) {
        reason = "no SQLite header";
        unusable = true;
    } else {
        const int rc =
            sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc == SQLITE_OK && setUp(reason, unusable)) return true;
        if (rc != SQLITE_OK) reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        closeDb();
    }
    if (!unusable) {
        if (logFailure)
            Log::error("store: cannot open " + path_ + " (" + reason +
                       "); values stay in memory until it opens");
        return false;
    }

    moveAside();
    Log::error("store: " + path_ + " is not a usable database (" + reason + "); moved it to " +
               (movedAside_.empty() ? std::string("nowhere (rename failed)") : movedAside_) +
               " and started a fresh store");
    const int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK && setUp(reason, unusable)) return true;
    if (rc != SQLITE_OK) reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    closeDb();
    Log::error("store: cannot create a fresh store at " + path_ + " (" + reason +
               "); values stay in memory until it opens");
    return false;
}

bool SqliteStore::setUp(std::string& reason, bool& unusable) {
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 250);
    auto failed = [&](int rc, const std::string& what) {
        reason = what + ": " + sqlite3_errmsg(db_);
        unusable = isUnusableCode(rc);
        return false;
    };

    std::string mode;
    int rc = runFixed(db_, (std::string("PRAGMA journal_mode=") + kJournalMode).c_str(), &mode);
    if (rc != SQLITE_OK) return failed(rc, "journal mode");
    if (mode != kJournalMode)
        Log::warning("store: " + path_ + " runs in journal mode '" + mode + "', not " + kJournalMode);
    rc = runFixed(db_, "PRAGMA synchronous=NORMAL", nullptr);
    if (rc != SQLITE_OK) return failed(rc, "synchronous");
    rc = runFixed(db_, "PRAGMA wal_autocheckpoint=4000", nullptr);
    if (rc == SQLITE_OK) rc = runFixed(db_, "PRAGMA journal_size_limit=1048576", nullptr);
    if (rc != SQLITE_OK) return failed(rc, "log size");

    std::string check;
    rc = runFixed(db_, "PRAGMA quick_check", &check);
    if (rc != SQLITE_OK) return failed(rc, "quick check");
    if (check != "ok") {
        reason = "quick check: " + check.substr(0, 200);
        unusable = true;
        return false;
    }

    // One b-tree keyed by the key: a commit of one changed value writes one page.
    rc = runFixed(
        db_,
        "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
        "WITHOUT ROWID",
        nullptr);
    if (rc != SQLITE_OK) return failed(rc, "schema");

    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&get_, "SELECT type, value FROM kv WHERE key = ?1"},
        {&put_,
         "INSERT INTO kv (key, type, value) VALUES (?1, ?2, ?3) "
         "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&del_, "DELETE FROM kv WHERE key = ?1"},
        {&delAll_, "DELETE FROM kv"},
        {&begin_, "BEGIN"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
    };
    for (const auto& [stmt, sql] : statements) {
        rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
        if (rc != SQLITE_OK) {
            failed(rc, std::string("statement '") + sql + "'");
            // A table kv of another shape means the file belongs to something else.
            unusable = unusable || (rc & 0xff) == SQLITE_ERROR;
            return false;
        }
    }
    if (mode == "wal") checkpointer_ = std::make_unique<Checkpointer>(path_);
    return true;
}

void SqliteStore::closeDb() {
    checkpointer_.reset();  // before the main connection, so that one closes last and cleans up
    for (sqlite3_stmt** stmt : {&get_, &put_, &del_, &delAll_, &begin_, &commit_, &rollback_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    inTxn_ = false;
}

void SqliteStore::moveAside() {
    const DateTime now = Clock::localNow();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day, now.hour,
                  now.minute, now.second);
    std::string aside = path_ + ".corrupt-" + stamp;
    for (int n = 2; fileExists(aside); ++n) aside = path_ + ".corrupt-" + stamp + "-" + std::to_string(n);
    movedAside_.clear();
    if (std::rename(path_.c_str(), aside.c_str()) != 0) return;
    movedAside_ = aside;
    // A log left beside the bad file belongs to it; the fresh store must not replay it.
    if (fileExists(path_ + "-wal")) std::rename((path_ + "-wal").c_str(), (aside + "-wal").c_str());
    std::remove((path_ + "-shm").c_str());
}

std::string SqliteStore::lastError() const {
    return db_ ? sqlite3_errmsg(db_) : "the file is not open";
}

bool SqliteStore::exec(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

std::optional<SqliteStore::Value> SqliteStore::read(const std::string& key) {
    if (auto it = pending_.find(key); it != pending_.end()) return it->second;
    if (clearAll_ || !db_) return std::nullopt;
    sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    std::optional<Value> result;
    const int rc = sqlite3_step(get_);
    if (rc == SQLITE_ROW) {
        switch (sqlite3_column_int(get_, 0)) {
            case kInt: {
                const sqlite3_int64 v = sqlite3_column_int64(get_, 1);
                result = static_cast<int>(std::clamp<sqlite3_int64>(v, std::numeric_limits<int>::min(),
                                                                    std::numeric_limits<int>::max()));
                break;
            }
            case kFloat:
                result = static_cast<float>(sqlite3_column_double(get_, 1));
                break;
            case kText: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get_, 1));
                const int bytes = sqlite3_column_bytes(get_, 1);
                result = text ? std::string(text, static_cast<size_t>(bytes)) : std::string();
                break;
            }
            default:
                break;
        }
    } else if (rc != SQLITE_DONE) {
        Log::error("store: reading '" + key + "' from " + path_ + " failed: " + sqlite3_errmsg(db_));
    }
    sqlite3_reset(get_);
    sqlite3_clear_bindings(get_);
    return result;
}

bool SqliteStore::applyToDb(const std::string& key, const Pending& value) {
    if (!value) {
        sqlite3_bind_text(del_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        return exec(del_);
    }
    sqlite3_bind_text(put_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int* i = std::get_if<int>(&*value)) {
        sqlite3_bind_int(put_, 2, kInt);
        sqlite3_bind_int(put_, 3, *i);
    } else if (const float* f = std::get_if<float>(&*value)) {
        sqlite3_bind_int(put_, 2, kFloat);
        sqlite3_bind_double(put_, 3, *f);
    } else {
        const std::string& s = std::get<std::string>(*value);
        sqlite3_bind_int(put_, 2, kText);
        sqlite3_bind_text(put_, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    return exec(put_);
}

void SqliteStore::abandonTransaction() {
    if (db_ && !sqlite3_get_autocommit(db_)) exec(rollback_);
    inTxn_ = false;
    replay_ = true;
}

bool SqliteStore::beginAndReplay() {
    if (!sqlite3_get_autocommit(db_)) exec(rollback_);
    if (!exec(begin_)) return false;
    inTxn_ = true;
    if (clearAll_ && !exec(delAll_)) return false;
    for (const auto& [key, value] : pending_)
        if (!applyToDb(key, value)) return false;
    replay_ = false;
    return true;
}

void SqliteStore::write(const std::string& key, const Pending& value) {
    pending_[key] = value;
    if (!db_ || replay_) return;  // persist() replays everything into a fresh transaction
    if (!inTxn_) {
        if (!exec(begin_)) {
            Log::error("store: cannot start a transaction on " + path_ + ": " + lastError());
            abandonTransaction();
            return;
        }
        inTxn_ = true;
    }
    if (!applyToDb(key, value)) {
        Log::error("store: writing '" + key + "' to " + path_ + " failed (" + lastError() +
                   "); kept in memory until the next persist");
        abandonTransaction();
    }
}

bool SqliteStore::hasKey(const std::string& key) {
    return read(key).has_value();
}

int SqliteStore::getInt(const std::string& key, int def) {
    auto v = read(key);
    const int* i = v ? std::get_if<int>(&*v) : nullptr;
    return i ? *i : def;
}

float SqliteStore::getFloat(const std::string& key, float def) {
    auto v = read(key);
    const float* f = v ? std::get_if<float>(&*v) : nullptr;
    return f ? *f : def;
}

std::string SqliteStore::getString(const std::string& key, const std::string& def) {
    auto v = read(key);
    std::string* s = v ? std::get_if<std::string>(&*v) : nullptr;
    return s ? std::move(*s) : def;
}

void SqliteStore::setInt(const std::string& key, int value) {
    write(key, Value{value});
}

void SqliteStore::setFloat(const std::string& key, float value) {
    // SQLite keeps NaN as NULL; store 0 so the value reads the same before and after a restart.
    if (std::isnan(value)) {
        Log::warning("store: '" + key + "' set to NaN; stored 0");
        value = 0.0f;
    }
    write(key, Value{value});
}

void SqliteStore::setString(const std::string& key, const std::string& value) {
    write(key, Value{value});
}

void SqliteStore::deleteKey(const std::string& key) {
    write(key, std::nullopt);
}

void SqliteStore::deleteAll() {
    pending_.clear();
    clearAll_ = true;
    if (!db_ || replay_) return;
    if (!inTxn_) {
        if (!exec(begin_)) {
            abandonTransaction();
            return;
        }
        inTxn_ = true;
    }
    if (!exec(delAll_)) {
        Log::error("store: clearing " + path_ + " failed (" + lastError() + "); retried at the next persist");
        abandonTransaction();
    }
}

bool SqliteStore::persist() {
    const size_t count = pendingCount();
    if (count == 0 && !inTxn_) return true;

    bool ok = true;
    if (!db_) {
        ok = open((failures_ + 1) % 100 == 0);
        replay_ = true;
    }
    if (ok && (replay_ || !inTxn_)) ok = beginAndReplay();
    if (ok) ok = exec(commit_);

    if (!ok) {
        const std::string why = lastError();
        abandonTransaction();
        ++failures_;
        if (failures_ == 1 || failures_ % 100 == 0)
            Log::error("store: persist of " + std::to_string(count) + " writes to " + path_ + " failed (" +
                       why + "); they stay in memory and are retried at the next persist" +
                       (failures_ > 1 ? " (attempt " + std::to_string(failures_) + ")" : ""));
        return false;
    }
    pending_.clear();
    clearAll_ = false;
    inTxn_ = false;
    replay_ = false;
    if (checkpointer_) checkpointer_->committed();
    BrowserPage::storeCommitted();
    if (failures_ > 0)
        Log::info("store: persisted " + path_ + " again after " + std::to_string(failures_) +
                   " failed attempts");
    failures_ = 0;
    return true;
}

std::string SqliteStore::integrityCheck() {
    if (!db_) return "the file is not open";
    std::string rows;
    const int rc = runFixed(db_, "PRAGMA integrity_check", &rows);
    return rc == SQLITE_OK ? rows : std::string("integrity check failed: ") + sqlite3_errmsg(db_);
}

}  // namespace platform
