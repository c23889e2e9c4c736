#include "platform/SqliteStore.h"

#include "platform/CharConv.h"

#include <errno.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/SafeText.h"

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

enum class FileKind { absent, empty, store, foreign, notRegular, unknown };

// The first bytes of a regular file (fewer when it is shorter), read without blocking.
std::string firstBytes(const std::string& path, size_t count) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return {};
    struct stat st {};
    std::string bytes(count, '\0');
    size_t got = 0;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        while (got < count) {
            const ssize_t n = ::read(fd, bytes.data() + got, count - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
    }
    ::close(fd);
    bytes.resize(got);
    return bytes;
}

// A rollback journal or a write-ahead log (by their magic numbers) beside the file: a commit cut
// short, by a power loss say, that SQLite completes or undoes when it opens the file, which may
// well mend its header. Anything else beside it is no journal and is not handed to SQLite.
bool hasJournalBeside(const std::string& path) {
    static const std::string journalMagic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    if (firstBytes(path + "-journal", 8) == journalMagic) return true;
    const std::string wal = firstBytes(path + "-wal", 4);
    return wal == std::string("\x37\x7f\x06\x82", 4) || wal == std::string("\x37\x7f\x06\x83", 4);
}

// What is at the path, read without blocking: only a regular file is opened, and only to read its
// first 16 bytes. A non-empty file that does not start with SQLite's header is not a store,
// whatever SQLite would make of it (checking first keeps SQLite from touching the log files beside
// it), unless a journal lies beside it: then SQLite recovers the file before anyone judges it, and
// a file it still cannot read is set aside.
FileKind inspect(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? FileKind::absent : FileKind::unknown;
    if (!S_ISREG(st.st_mode)) return FileKind::notRegular;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return FileKind::unknown;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return FileKind::notRegular;
    }
    static const char header[16] = "SQLite format 3";  // with its terminating NUL: 16 bytes
    char bytes[16];
    size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t n = ::read(fd, bytes + got, sizeof bytes - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (got == 0) return FileKind::empty;
    const bool headed = got == sizeof bytes && std::memcmp(bytes, header, sizeof bytes) == 0;
    return headed || hasJournalBeside(path) ? FileKind::store : FileKind::foreign;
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

SqliteStore::SqliteStore(std::string path, OpenPolicy policy) : path_(std::move(path)) {
    openAtStart(policy);
}

SqliteStore::~SqliteStore() {
    if (!memoryOnly_ && (!pending_.empty() || clearAll_)) {
        if (db_) sqlite3_busy_timeout(db_, kCloseBusyWaitMs);
        persist();
    }
    closeDb();
}

void SqliteStore::openAtStart(const OpenPolicy& policy) {
    const int attempts = std::max(1, policy.attempts);
    std::string reason;
    for (int attempt = 1;; ++attempt) {
        const FileKind kind = inspect(path_);
        if (kind == FileKind::absent || kind == FileKind::empty) {
            // Nothing stored yet: the defaults are the file's values.
            fileRead_ = true;
            if (openFresh(reason)) return;
            fileRead_ = kind == FileKind::empty;
            if (kind == FileKind::absent) {
                Log::error("store: cannot open " + path_ + " (" + reason +
                           "); values stay in memory until it opens");
                return;
            }
        } else if (kind == FileKind::foreign || kind == FileKind::notRegular) {
            reason = kind == FileKind::foreign ? "no SQLite header" : "not a regular file";
            break;  // moved aside below
        } else {
            const Opened opened = openExisting(reason, false);
            if (opened == Opened::yes) return;
            if (opened == Opened::unusable) break;
        }
        if (attempt >= attempts) {
            goMemoryOnly("cannot read " + path_ + " (" + reason + ")", StoreNotice::notLoaded);
            return;
        }
        if (policy.beforeRetry) policy.beforeRetry(attempt);
        if (policy.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(policy.delayMs));
    }

    moveAside();
    Log::error("store: " + path_ + " is not a usable database (" + reason + "); moved it to " +
               (movedAside_.empty() ? std::string("nowhere (rename failed)") : movedAside_) +
               " and started a fresh store");
    if (movedAside_.empty()) {
        goMemoryOnly("cannot move " + path_ + " aside", StoreNotice::notLoaded);
        return;
    }
    fileRead_ = true;
    if (openFresh(reason)) return;
    Log::error("store: cannot create a fresh store at " + path_ + " (" + reason +
               "); values stay in memory until it opens");
}

// Opens the file at the path and reads all of its values into values_.
SqliteStore::Opened SqliteStore::openExisting(std::string& reason, bool mayCreate) {
    const int flags = SQLITE_OPEN_READWRITE | (mayCreate ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
    bool unusable = false;
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db_, kOpenBusyWaitMs);
        std::map<std::string, Value> loaded;
        if (setUp(reason, unusable) && load(loaded, reason)) {
            values_ = std::move(loaded);
            fileRead_ = true;
            sqlite3_busy_timeout(db_, kBusyWaitMs);
            rememberIdentity();
            readDataVersion();
            return Opened::yes;
        }
    } else {
        reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    }
    closeDb();
    return unusable ? Opened::unusable : Opened::no;
}

// Creates (or opens the empty) file at the path for a store that holds nothing yet.
bool SqliteStore::openFresh(std::string& reason) {
    const int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    bool unusable = false;
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db_, kOpenBusyWaitMs);
        if (setUp(reason, unusable)) {
            sqlite3_busy_timeout(db_, kBusyWaitMs);
            rememberIdentity();
            readDataVersion();
            return true;
        }
    } else {
        reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    }
    closeDb();
    return false;
}

// A later open, for a store whose file was missing at start or went away during play: the file is
// created (its folder too, when the file was open before) and every value in memory is written to
// it. A file that turned up meanwhile with values of its own is left alone, and this run goes on
// from memory.
bool SqliteStore::reopen(std::string& reason) {
    if (fileRead_ && db_ == nullptr) {
        std::error_code ec;
        const std::filesystem::path parent = std::filesystem::path(path_).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    }
    const FileKind kind = inspect(path_);
    if (kind == FileKind::foreign || kind == FileKind::notRegular) {
        goMemoryOnly(path_ + " was replaced by something that is not this game's store",
                     StoreNotice::notSaving);
        return false;
    }
    const bool created = kind == FileKind::absent;
    const int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    bool unusable = false;
    bool ok = rc == SQLITE_OK;
    if (ok) {
        sqlite3_busy_timeout(db_, kOpenBusyWaitMs);
        ok = setUp(reason, unusable);
    } else {
        reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    }
    std::map<std::string, Value> found;
    if (ok) ok = load(found, reason);
    if (ok && !found.empty()) {
        closeDb();
        goMemoryOnly(path_ + " appeared with values this run never read", StoreNotice::notSaving);
        return false;
    }
    if (ok) ok = writeAll();
    if (!ok) {
        if (reason.empty()) reason = lastError();
        closeDb();
        if (created) {
            // Leaves no half-made store behind for the next attempt to take as someone else's.
            std::remove(path_.c_str());
            std::remove((path_ + "-wal").c_str());
            std::remove((path_ + "-shm").c_str());
        }
        return false;
    }
    sqlite3_busy_timeout(db_, kBusyWaitMs);
    rememberIdentity();
    readDataVersion();
    fileRead_ = true;
    return true;
}

void SqliteStore::readDataVersion() {
    if (!version_) return;
    if (sqlite3_step(version_) == SQLITE_ROW) dataVersion_ = sqlite3_column_int64(version_, 0);
    sqlite3_reset(version_);
}

// Writes every value in memory into the (empty) file in one transaction.
bool SqliteStore::writeAll() {
    if (!exec(begin_)) return false;
    inTxn_ = true;
    for (const auto& [key, value] : values_) {
        if (!applyToDb(key, value)) {
            abandonTransaction();
            return false;
        }
    }
    if (!exec(commit_)) {
        abandonTransaction();
        return false;
    }
    inTxn_ = false;
    return true;
}

bool SqliteStore::load(std::map<std::string, Value>& into, std::string& reason) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM kv", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        reason = std::string("reading the values: ") + sqlite3_errmsg(db_);
        return false;
    }
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (!keyText) continue;
        std::string key(keyText, static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        const int type = sqlite3_column_int(stmt, 1);
        const int storage = sqlite3_column_type(stmt, 2);
        if (type != kInt && type != kFloat && type != kText)
            Log::error("store: '" + key + "' has the unknown type code " + std::to_string(type) +
                       "; read as the value it holds");
        // The value as the file holds it; the readers convert it to the type they ask for.
        switch (storage) {
            case SQLITE_INTEGER:
                into[key] = static_cast<int64_t>(sqlite3_column_int64(stmt, 2));
                break;
            case SQLITE_FLOAT:
                into[key] = sqlite3_column_double(stmt, 2);
                break;
            case SQLITE_NULL:
                if (type == kInt) into[key] = int64_t{0};
                if (type == kFloat) into[key] = 0.0;
                if (type == kText) into[key] = std::string();
                break;
            default: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
                const int bytes = sqlite3_column_bytes(stmt, 2);
                into[key] = text ? std::string(text, static_cast<size_t>(bytes)) : std::string();
                break;
            }
        }
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        reason = std::string("reading the values: ") + sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

void SqliteStore::rememberIdentity() {
    struct stat st {};
    if (::stat(path_.c_str(), &st) == 0) {
        fileDev_ = st.st_dev;
        fileIno_ = st.st_ino;
    }
}

bool SqliteStore::fileReplaced() const {
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR;
    return st.st_dev != fileDev_ || st.st_ino != fileIno_;
}

void SqliteStore::goMemoryOnly(const std::string& why, StoreNotice notice) {
    Log::error("store: " + why + "; this run keeps its values in memory only and never writes the file");
    memoryOnly_ = true;
    closeDb();
    notify(notice);
}

void SqliteStore::notify(StoreNotice notice) {
    if (notice == StoreNotice::notSaving) {
        if (toldNotSaving_) return;
        toldNotSaving_ = true;
    }
    notice_ = notice;
}

StoreNotice SqliteStore::takeNotice() {
    const StoreNotice n = notice_;
    notice_ = StoreNotice::none;
    return n;
}

bool SqliteStore::setUp(std::string& reason, bool& unusable) {
    sqlite3_extended_result_codes(db_, 1);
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
        {&put_,
         "INSERT INTO kv (key, type, value) VALUES (?1, ?2, ?3) "
         "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&del_, "DELETE FROM kv WHERE key = ?1"},
        {&delAll_, "DELETE FROM kv"},
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&version_, "PRAGMA data_version"},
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
    for (sqlite3_stmt** stmt : {&version_, &put_, &del_, &delAll_, &begin_, &commit_, &rollback_}) {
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
    // A log or journal left beside the bad file belongs to it; the fresh store must not replay it.
    for (const char* suffix : {"-wal", "-journal"})
        if (fileExists(path_ + suffix)) std::rename((path_ + suffix).c_str(), (aside + suffix).c_str());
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

bool SqliteStore::applyToDb(const std::string& key, const Pending& value) {
    if (!value) {
        sqlite3_bind_text(del_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        return exec(del_);
    }
    sqlite3_bind_text(put_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int64_t* i = std::get_if<int64_t>(&*value)) {
        sqlite3_bind_int(put_, 2, kInt);
        sqlite3_bind_int64(put_, 3, *i);
    } else if (const double* f = std::get_if<double>(&*value)) {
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
}

SqliteStore::Replay SqliteStore::beginAndReplay() {
    if (!sqlite3_get_autocommit(db_)) exec(rollback_);
    if (!exec(begin_)) return Replay::failed;
    inTxn_ = true;
    if (!pending_.empty() && !clearAll_ && overwritesNewerValues()) return Replay::stale;
    if (clearAll_ && !exec(delAll_)) return Replay::failed;
    for (const auto& [key, value] : pending_)
        if (!applyToDb(key, value)) return Replay::failed;
    return Replay::ready;
}

// Inside the write transaction: whether another connection committed, since this store last read
// the file, a value of a key this store is about to write. Its writes were made from what it had
// read, so writing them would put an older state over a newer one.
bool SqliteStore::overwritesNewerValues() {
    if (version_) {
        const int rc = sqlite3_step(version_);
        const int64_t version = rc == SQLITE_ROW ? sqlite3_column_int64(version_, 0) : dataVersion_;
        sqlite3_reset(version_);
        std::map<std::string, Value> file;
        std::string reason;
        if (version != dataVersion_ && load(file, reason)) absorb(std::move(file), version);
    }
    return stale_;
}

// Takes the file's values as read now, with the pending writes over them; a pending write whose
// key the file changed since this store read it makes the pending writes stale.
void SqliteStore::absorb(std::map<std::string, Value> file, int64_t version) {
    if (!clearAll_) {
        for (const auto& [key, before] : base_) {
            const auto it = file.find(key);
            const Pending now = it == file.end() ? std::nullopt : Pending(it->second);
            if (now != before) stale_ = true;
        }
    }
    if (clearAll_) file.clear();
    for (const auto& [key, value] : pending_) {
        if (value)
            file[key] = *value;
        else
            file.erase(key);
    }
    values_ = std::move(file);
    dataVersion_ = version;
}

// The file holds newer values than the pending writes were made from: the file wins, all of the
// writes since the last commit are dropped together (they may belong to one grant), and this run
// goes on from the file's values. Those writes were never reported as saved, so a purchase among
// them comes again from its service.
void SqliteStore::dropStaleWrites() {
    abandonTransaction();
    Log::error("store: another program changed " + path_ + " since this game read it; " +
               std::to_string(pending_.size()) + " unsaved writes are dropped and the file's values kept");
    pending_.clear();
    base_.clear();
    stale_ = false;
    std::map<std::string, Value> file;
    std::string reason;
    if (load(file, reason)) values_ = std::move(file);
    readDataVersion();
}

void SqliteStore::write(const std::string& key, const Pending& value) {
    // The value this write replaces, as last read from the file, for the check before the commit.
    if (!pending_.count(key)) {
        const auto it = values_.find(key);
        base_[key] = it == values_.end() ? std::nullopt : std::optional<Value>(it->second);
    }
    if (value)
        values_[key] = *value;
    else
        values_.erase(key);
    // Committed by persist(): no transaction, and so no lock on the file, is held in between.
    pending_[key] = value;
}

void SqliteStore::refresh() {
    // Another connection (a second store on the same file) may have committed since the values
    // were read; data_version changes only then. The check never waits for a lock: a file locked
    // elsewhere keeps the values in memory.
    if (!db_ || !version_ || inTxn_) return;
    sqlite3_busy_timeout(db_, 0);
    const int rc = sqlite3_step(version_);
    const int64_t version = rc == SQLITE_ROW ? sqlite3_column_int64(version_, 0) : dataVersion_;
    sqlite3_reset(version_);
    if (version != dataVersion_) {
        std::map<std::string, Value> loaded;
        std::string reason;
        if (load(loaded, reason)) absorb(std::move(loaded), version);
    }
    sqlite3_busy_timeout(db_, kBusyWaitMs);
}

const SqliteStore::Value* SqliteStore::find(const std::string& key) {
    refresh();
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void SqliteStore::lossy(const std::string& key, const std::string& what) const {
    if (!warned_.insert(key).second) return;
    Log::error("store: '" + key + "' " + what);
}

namespace {

std::string describe(const std::string& text) {
    return "the text \"" + SafeText::shortened(text, 80) + "\"";
}

std::string shortest(double v) {
    char buf[64];
    const auto [end, ec] = toChars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}

}  // namespace

bool SqliteStore::hasKey(const std::string& key) {
    return find(key) != nullptr;
}

int SqliteStore::getInt(const std::string& key, int def) {
    const Value* v = find(key);
    if (!v) return def;
    constexpr int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    if (const int64_t* i = std::get_if<int64_t>(v)) {
        if (*i >= lo && *i <= hi) return static_cast<int>(*i);
        lossy(key, "holds " + std::to_string(*i) + ", beyond a 32-bit whole number; read as the nearest one");
        return static_cast<int>(std::clamp(*i, lo, hi));
    }
    if (const double* d = std::get_if<double>(v)) {
        if (std::isfinite(*d) && std::trunc(*d) == *d && *d >= static_cast<double>(lo) &&
            *d <= static_cast<double>(hi))
            return static_cast<int>(*d);
        lossy(key,
              "holds " + shortest(*d) + " where a whole number is expected; read as " + std::to_string(def));
        return def;
    }
    const std::string& text = std::get<std::string>(*v);
    int64_t parsed = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (!text.empty() && ec == std::errc() && end == text.data() + text.size() && parsed >= lo &&
        parsed <= hi)
        return static_cast<int>(parsed);
    lossy(key,
          "holds " + describe(text) + " where a whole number is expected; read as " + std::to_string(def));
    return def;
}

float SqliteStore::getFloat(const std::string& key, float def) {
    const Value* v = find(key);
    if (!v) return def;
    if (const double* d = std::get_if<double>(v)) return static_cast<float>(*d);
    if (const int64_t* i = std::get_if<int64_t>(v)) return static_cast<float>(*i);
    const std::string& text = std::get<std::string>(*v);
    double parsed = 0;
    const auto [end, ec] = fromChars(text.data(), text.data() + text.size(), parsed);
    if (!text.empty() && ec == std::errc() && end == text.data() + text.size() && std::isfinite(parsed))
        return static_cast<float>(parsed);
    lossy(key, "holds " + describe(text) + " where a number is expected; read as " + shortest(def));
    return def;
}

std::string SqliteStore::getString(const std::string& key, const std::string& def) {
    const Value* v = find(key);
    if (!v) return def;
    if (const std::string* s = std::get_if<std::string>(v)) return *s;
    if (const int64_t* i = std::get_if<int64_t>(v)) return std::to_string(*i);
    const double d = std::get<double>(*v);
    if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9.0e15)
        return std::to_string(static_cast<int64_t>(d));
    lossy(key, "holds " + shortest(d) + " where a text is expected; read as " + describe(def));
    return def;
}

void SqliteStore::setInt(const std::string& key, int value) {
    write(key, Value{int64_t{value}});
}

void SqliteStore::setFloat(const std::string& key, float value) {
    // SQLite keeps NaN as NULL; store 0 so the value reads the same before and after a restart.
    if (std::isnan(value)) {
        Log::warning("store: '" + key + "' set to NaN; stored 0");
        value = 0.0f;
    }
    write(key, Value{static_cast<double>(value)});
}

void SqliteStore::setString(const std::string& key, const std::string& value) {
    write(key, Value{value});
}

void SqliteStore::deleteKey(const std::string& key) {
    write(key, std::nullopt);
}

void SqliteStore::deleteAll() {
    values_.clear();
    pending_.clear();
    base_.clear();
    stale_ = false;
    clearAll_ = true;
}

bool SqliteStore::persist() {
    if (memoryOnly_) return false;
    const size_t count = pendingCount();
    if (count == 0) return true;
    const auto now = std::chrono::steady_clock::now();
    // While another process holds the lock, one short wait per retry interval is enough: the
    // commits of one frame (a purchase makes several) do not each wait for it again.
    if (lockedOut_ && now - lastAttempt_ < std::chrono::milliseconds(kRetryIntervalMs)) return false;
    lastAttempt_ = now;
    lockedOut_ = false;

    bool ok = true;
    std::string why;
    if (db_ && fileReplaced()) {
        // Deleted (with its folder, say) while open: commits would go into a file nobody can see.
        Log::error("store: " + path_ + " was deleted or replaced while the game ran; writing it again");
        closeDb();
    }
    if (!db_) {
        ok = reopen(why);
        if (memoryOnly_) return false;
        if (ok) {
            // Every value is in the new file.
            pending_.clear();
            base_.clear();
            clearAll_ = false;
            if (failures_ > 0)
                Log::debug("store: persisted " + path_ + " again after " + std::to_string(failures_) +
                           " failed attempts");
            failures_ = 0;
            toldNotSaving_ = false;
            return true;
        }
        if (fileRead_) notify(StoreNotice::notSaving);
    } else {
        const Replay replay = beginAndReplay();
        if (replay == Replay::stale) {
            dropStaleWrites();
            return false;
        }
        ok = replay == Replay::ready && exec(commit_);
        if (!ok) {
            why = lastError();
            const int code = sqlite3_extended_errcode(db_) & 0xff;
            lockedOut_ = code == SQLITE_BUSY || code == SQLITE_LOCKED;
            abandonTransaction();
        }
    }

    if (!ok) {
        ++failures_;
        if (failures_ == 1 || failures_ % 100 == 0)
            Log::error("store: persist of " + std::to_string(count) + " writes to " + path_ + " failed (" +
                       why + "); they stay in memory and are retried at the next persist" +
                       (failures_ > 1 ? " (attempt " + std::to_string(failures_) + ")" : ""));
        return false;
    }
    pending_.clear();
    base_.clear();
    clearAll_ = false;
    inTxn_ = false;
    readDataVersion();  // this commit is not another connection's
    if (checkpointer_) checkpointer_->committed();
    if (onCommitted_) onCommitted_();
    if (failures_ > 0)
        Log::info("store: persisted " + path_ + " again after " + std::to_string(failures_) +
                   " failed attempts");
    failures_ = 0;
    return true;
}

bool SqliteStore::persistDurably() {
    if (!persist()) return false;
    if (!db_) return false;
    // The commit is in the log in the system's cache; flushing the log (and the file, which a
    // checkpoint may have written since) to the disk makes it outlast a power loss. SQLite's own
    // synchronous=FULL does the same at every commit; here only the commits that need it pay.
    bool ok = true;
    for (const std::string& file : {path_ + "-wal", path_}) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) {
            if (errno == ENOENT && file != path_) continue;  // no log: the commit went into the file
            ok = false;
            continue;
        }
        if (::fsync(fd) != 0) ok = false;
        ::close(fd);
    }
    if (!ok) {
        Log::error("store: the commit to " + path_ + " could not be flushed to the disk: " + std::strerror(errno));
        return false;
    }
    ++durableSyncs_;
    return true;
}

void SqliteStore::retryPending() {
    if (memoryOnly_ || pendingCount() == 0) return;
    if (db_ && failures_ == 0) return;  // nothing failed: the next persist commits
    const auto now = std::chrono::steady_clock::now();
    if (now - lastAttempt_ < std::chrono::milliseconds(kRetryIntervalMs)) return;
    persist();
}

std::string SqliteStore::integrityCheck() {
    if (!db_) return "the file is not open";
    std::string rows;
    const int rc = runFixed(db_, "PRAGMA integrity_check", &rows);
    return rc == SQLITE_OK ? rows : std::string("integrity check failed: ") + sqlite3_errmsg(db_);
}

}  // namespace platform
