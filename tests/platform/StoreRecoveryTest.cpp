// The store when its file is out of reach: locked by another process at start or during play,
// deleted with its folder while the game runs, not a regular file, or holding values of another
// type than the game reads. Nothing read from the file is ever written over with defaults.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/Log.h"
#include "platform/ScratchDir.h"
#include "platform/SqliteStore.h"
#include "platform/Storage.h"

using platform::Log;
using platform::SqliteStore;
using platform::StoreNotice;

namespace {

bool logMentions(const std::string& text) {
    const auto& lines = Log::recent();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// A second connection to the file, as another process would hold it.
class OtherConnection {
  public:
    explicit OtherConnection(const std::string& path) {
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    }
    ~OtherConnection() { sqlite3_close_v2(db_); }
    bool run(const std::string& sql) {
        char* error = nullptr;
        const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
        if (error) ADD_FAILURE() << sql << ": " << error;
        sqlite3_free(error);
        return rc == SQLITE_OK;
    }
    // Takes the file for itself: nobody else can read or write it until release().
    void lockExclusively() {
        ASSERT_TRUE(run("PRAGMA locking_mode=EXCLUSIVE"));
        ASSERT_TRUE(run("BEGIN EXCLUSIVE"));
        ASSERT_TRUE(run("UPDATE kv SET value = value WHERE key = 'player_coin'"));
    }
    // Holds the write lock: others can read but not commit.
    void lockForWriting() { ASSERT_TRUE(run("BEGIN IMMEDIATE")); }
    void release() { ASSERT_TRUE(run("ROLLBACK")); }
    // An exclusive connection keeps its lock until it closes.
    void close() {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }

  private:
    sqlite3* db_ = nullptr;
};

// A store with the values of a player who has played a while.
void writeProgress(const std::string& path) {
    SqliteStore store(path);
    store.setInt("player_coin", 500);
    store.setInt("num_item_type_0", 9);
    store.setString("purchaser_granted", R"(["LOCAL-1"])");
    store.setString("log_buy_coin_data", R"([{"pack_id":"bigPack"}])");
    ASSERT_TRUE(store.persist());
}

void expectProgress(const std::string& path) {
    SqliteStore store(path);
    ASSERT_TRUE(store.isOpen());
    EXPECT_EQ(store.getInt("player_coin", 0), 500);
    EXPECT_EQ(store.getInt("num_item_type_0", 0), 9);
    EXPECT_EQ(store.getString("purchaser_granted", ""), R"(["LOCAL-1"])");
    EXPECT_EQ(store.getString("log_buy_coin_data", ""), R"([{"pack_id":"bigPack"}])");
    EXPECT_EQ(store.integrityCheck(), "ok");
}

// The first run's stock, as the game writes it when it reads nothing.
void playFromDefaults(SqliteStore& store) {
    store.setInt("player_coin", store.getInt("player_coin", 40));
    store.setInt("num_item_type_0", store.getInt("num_item_type_0", 5));
    store.setString("purchaser_granted", "[]");
    store.setString("log_buy_coin_data", "[]");
    store.persist();
}

TEST(StoreAtStart, AFileLockedByAnotherProcessIsNeverWrittenOverWithDefaults) {
    ScratchDir dir;
    const std::string path = dir.file("save.db");
    writeProgress(path);
    Log::clearRecent();
    {
        OtherConnection other(path);
        other.lockExclusively();
        int retries = 0;
        SqliteStore store(path, {3, 0, [&](int) { ++retries; }});
        EXPECT_EQ(retries, 2);  // tried three times
        EXPECT_TRUE(store.isMemoryOnly());
        EXPECT_FALSE(store.canSave());  // nothing is sold that could not be kept
        EXPECT_EQ(store.takeNotice(), StoreNotice::notLoaded);
        EXPECT_EQ(store.takeNotice(), StoreNotice::none);  // told once
        EXPECT_TRUE(logMentions("keeps its values in memory only"));

        playFromDefaults(store);
        EXPECT_EQ(store.getInt("player_coin", 0), 40);  // the run goes on in memory
        other.close();
        EXPECT_FALSE(store.persist());  // even once the file could be opened
        store.setInt("player_coin", 41);
    }  // closing commits nothing either
    expectProgress(path);
}

TEST(StoreAtStart, AFileThatIsFreedWhileTheOpenWaitsIsReadNormally) {
    ScratchDir dir;
    const std::string path = dir.file("save.db");
    writeProgress(path);
    OtherConnection other(path);
    other.lockExclusively();
    SqliteStore store(path, {5, 0, [&](int attempt) {
                                 if (attempt == 2) other.close();
                             }});
    ASSERT_TRUE(store.isOpen());
    EXPECT_FALSE(store.isMemoryOnly());
    EXPECT_EQ(store.takeNotice(), StoreNotice::none);
    EXPECT_EQ(store.getInt("player_coin", 40), 500);
    store.setInt("player_coin", 520);
    EXPECT_TRUE(store.persist());
}

TEST(StoreAtStart, AFileMissingAtStartIsNotWrittenWhenOneWithValuesTurnsUpLater) {
    ScratchDir dir;
    const std::string folder = dir.file("later");
    const std::string path = folder + "/save.db";
    SqliteStore store(path);  // no folder yet
    ASSERT_FALSE(store.isOpen());
    playFromDefaults(store);
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    writeProgress(path);  // someone else's store appears
    EXPECT_FALSE(store.persist());
    EXPECT_TRUE(store.isMemoryOnly());
    EXPECT_EQ(store.takeNotice(), StoreNotice::notSaving);
    expectProgress(path);
}

// ------------------------------------------------------------------------------ types

// Rows written by another program (or by hand) with a type code that does not match the reader.
TEST(StoreTypes, ValuesOfAnotherTypeInTheFileConvertWithoutLossAndTheRestIsLogged) {
    ScratchDir dir;
    const std::string path = dir.file("save.db");
    { SqliteStore create(path); }
    {
        OtherConnection other(path);
        ASSERT_TRUE(
            other.run("INSERT INTO kv (key, type, value) VALUES "
                      "('player_coin', 1, 500.0), ('num_item_type_0', 7, 9), ('num_item_type_1', 0, 12.0), "
                      "('time_energy', 0, 1700000000), ('pack_use', 2, '101'), ('pack_info1', 0, 1), "
                      "('half', 1, 500.5), ('word', 0, 'abc'), ('huge', 0, 99999999999)"));
    }
    Log::clearRecent();
    SqliteStore store(path);
    struct Case {
        const char* key;
        int asInt;
    } ints[] = {{"player_coin", 500}, {"num_item_type_0", 9}, {"num_item_type_1", 12}, {"pack_use", 101},
                {"half", -1},         {"word", -1},           {"huge", 2147483647}};
    for (const Case& c : ints) EXPECT_EQ(store.getInt(c.key, -1), c.asInt) << c.key;
    EXPECT_EQ(store.getFloat("time_energy", 0.0f), 1700000000.0f);
    EXPECT_EQ(store.getString("pack_info1", ""), "1");
    EXPECT_TRUE(logMentions("'num_item_type_0' has the unknown type code 7"));
    EXPECT_TRUE(logMentions("'half' holds 500.5 where a whole number is expected"));
    EXPECT_TRUE(logMentions("'word' holds the text \"abc\" where a whole number is expected"));
    EXPECT_TRUE(logMentions("'huge' holds 99999999999"));

    // Spending and earning go on from the converted value and store it under its own type.
    store.setInt("player_coin", store.getInt("player_coin", 0) - 20);
    ASSERT_TRUE(store.persist());
    SqliteStore again(path);
    EXPECT_EQ(again.getInt("player_coin", 0), 480);
}

// ------------------------------------------------------------------------------ during play

TEST(StoreDuringPlay, AFileDeletedWithItsFolderIsWrittenAgainWithEveryValue) {
    ScratchDir dir;
    const std::string folder = dir.file("data");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string path = folder + "/save.db";
    SqliteStore store(path);
    store.setInt("player_coin", 500);
    store.setString("purchaser_granted", R"(["LOCAL-1"])");
    ASSERT_TRUE(store.persist());

    std::filesystem::remove_all(folder);
    store.setInt("player_coin", 560);
    EXPECT_TRUE(store.persist());
    EXPECT_TRUE(logMentions("was deleted or replaced while the game ran"));
    {
        SqliteStore reader(path);
        EXPECT_EQ(reader.getInt("player_coin", 0), 560);
        EXPECT_EQ(reader.getString("purchaser_granted", ""), R"(["LOCAL-1"])");
        EXPECT_EQ(reader.integrityCheck(), "ok");
    }

    // The folder cannot come back (a file took its name): the values stay in memory, the player
    // is told once, and the commit is reported as failed until the folder can be made again.
    std::filesystem::remove_all(folder);
    ScratchDir::write(folder, "in the way");
    store.setInt("player_coin", 620);
    EXPECT_FALSE(store.persist());
    EXPECT_FALSE(store.persist());
    EXPECT_EQ(store.takeNotice(), StoreNotice::notSaving);
    EXPECT_EQ(store.takeNotice(), StoreNotice::none);
    EXPECT_EQ(store.getInt("player_coin", 0), 620);
    std::filesystem::remove(folder);
    EXPECT_TRUE(store.persist());
    SqliteStore reader(path);
    EXPECT_EQ(reader.getInt("player_coin", 0), 620);
    EXPECT_EQ(reader.getString("purchaser_granted", ""), R"(["LOCAL-1"])");
}

TEST(StoreDuringPlay, ACommitRefusedByAnotherProcessesLockIsRetriedWithoutANewWrite) {
    ScratchDir dir;
    const std::string path = dir.file("save.db");
    SqliteStore store(path);
    store.setInt("player_coin", 5);
    ASSERT_TRUE(store.persist());

    OtherConnection other(path);
    other.lockForWriting();
    store.setInt("player_coin", 65);
    EXPECT_FALSE(store.persist());  // refused at once, kept in memory
    EXPECT_EQ(store.getInt("player_coin", 0), 65);
    store.retryPending();
    other.release();

    // The frame loop calls retryPending(); the commit lands without any further write.
    bool landed = false;
    for (int i = 0; i < 2000 && !landed; ++i) {
        store.retryPending();
        landed = store.pendingCount() == 0;
        if (!landed) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(landed);
    SqliteStore reader(path);
    EXPECT_EQ(reader.getInt("player_coin", 0), 65);
}

// ------------------------------------------------------------------------------ two stores on one file

// Writes wait in memory until they are committed: a store that has written but not committed (the
// sound switch waits for the next commit) holds no lock, and another store's commits go through.
TEST(StoreSharing, WritesNotYetCommittedHoldNoLockOnTheFile) {
    ScratchDir dir;
    const std::string path = dir.file("save.db");
    writeProgress(path);
    SqliteStore idle(path);
    idle.setInt("sound", 0);
    SqliteStore other(path);
    other.setInt("player_coin", 560);
    EXPECT_TRUE(other.persist());
    EXPECT_EQ(idle.getInt("player_coin", 0), 560);  // read again: the file changed
    EXPECT_TRUE(idle.persist());
    SqliteStore reader(path);
    EXPECT_EQ(reader.getInt("player_coin", 0), 560);
    EXPECT_EQ(reader.getInt("sound", 1), 0);
}

// Writes made from values that another store has changed since are never committed over them:
// the file's newer value stays, and the writes (which may belong to one grant) are dropped together.
TEST(StoreSharing, ACommitNeverWritesAValueOlderThanTheFiles) {
    ScratchDir dir;
    const std::string path = dir.file("save.db");
    writeProgress(path);
    SqliteStore a(path);
    SqliteStore b(path);
    a.setInt("player_coin", a.getInt("player_coin", 0) + 10);  // 510, not committed yet
    a.setString("purchaser_granted", R"(["LOCAL-1","LOCAL-2"])");
    b.setInt("player_coin", b.getInt("player_coin", 0) + 120);  // 620: a purchase in the other store
    ASSERT_TRUE(b.persist());
    Log::clearRecent();
    EXPECT_FALSE(a.persist());  // not reported as saved
    EXPECT_TRUE(logMentions("another program changed " + path));
    EXPECT_EQ(a.pendingCount(), 0u);
    EXPECT_EQ(a.getInt("player_coin", 0), 620);
    EXPECT_EQ(a.getString("purchaser_granted", ""), R"(["LOCAL-1"])");
    {
        SqliteStore reader(path);
        EXPECT_EQ(reader.getInt("player_coin", 0), 620);
        EXPECT_EQ(reader.getString("purchaser_granted", ""), R"(["LOCAL-1"])");
    }
    // Keys the other store did not change are committed as usual, beside its newer values.
    b.setInt("level_lock", 4);
    ASSERT_TRUE(b.persist());
    a.setInt("sound", 0);
    EXPECT_TRUE(a.persist());
    EXPECT_EQ(a.getInt("level_lock", 0), 4);
    SqliteStore reader(path);
    EXPECT_EQ(reader.getInt("sound", 1), 0);
    EXPECT_EQ(reader.getInt("level_lock", 0), 4);
    EXPECT_EQ(reader.getInt("player_coin", 0), 620);
}

// ------------------------------------------------------------------------------ a commit cut short

// The state a power loss can leave on a first start (the browser build's store, and any store
// before it turns to a write-ahead log, uses a rollback journal): pages of an uncommitted
// transaction in the file, the hot journal with the pages as they were beside it, and the file's
// first sector zeroed. SQLite rolls the journal back and the file is whole again.
void leaveAHotJournal(const std::string& dir, const std::string& path) {
    const std::string work = dir + "/work.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(work.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    auto run = [&](const std::string& sql) {
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (error ? error : "");
        sqlite3_free(error);
    };
    run("PRAGMA journal_mode=DELETE");
    run("CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID");
    run("INSERT INTO kv VALUES ('player_coin', 0, 500), ('purchaser_granted', 2, '[\"LOCAL-1\"]')");
    // A small cache spills the transaction's pages into the file before any commit.
    run("PRAGMA cache_size=2");
    run("BEGIN");
    for (int i = 0; i < 400; ++i)
        run("INSERT INTO kv VALUES ('filler" + std::to_string(i) + "', 2, '" + std::string(300, 'f') + "')");
    // The files as the power loss left them, while the transaction is open.
    std::filesystem::copy_file(work, path);
    std::filesystem::copy_file(work + "-journal", path + "-journal");
    sqlite3_close_v2(db);
    ASSERT_GT(std::filesystem::file_size(path + "-journal"), 512u);
    std::FILE* f = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    const std::string zeros(512, '\0');
    ASSERT_EQ(std::fwrite(zeros.data(), 1, zeros.size(), f), zeros.size());
    std::fclose(f);
}

TEST(StoreAtStart, AFileWithAHotJournalIsRecoveredBySqliteBeforeItsHeaderIsJudged) {
    ScratchDir dir;
    const std::string path = dir.file("save.db");
    leaveAHotJournal(dir.path(), path);
    {
        SqliteStore store(path);
        ASSERT_TRUE(store.isOpen());
        EXPECT_EQ(store.movedAsidePath(), "");
        EXPECT_EQ(store.getInt("player_coin", 0), 500);
        EXPECT_EQ(store.getString("purchaser_granted", ""), R"(["LOCAL-1"])");
        EXPECT_FALSE(store.hasKey("filler0"));  // the cut transaction is undone
        EXPECT_EQ(store.integrityCheck(), "ok");
        store.setInt("player_coin", 520);
        EXPECT_TRUE(store.persist());
    }
    SqliteStore reopened(path);
    EXPECT_EQ(reopened.getInt("player_coin", 0), 520);
}

// Without a journal beside it, a file whose header is gone is still not read as a store.
TEST(StoreAtStart, AFileWithoutItsHeaderAndWithoutAJournalIsMovedAside) {
    ScratchDir dir;
    const std::string path = dir.file("save.db");
    leaveAHotJournal(dir.path(), path);
    std::filesystem::remove(path + "-journal");
    SqliteStore store(path);
    ASSERT_TRUE(store.isOpen());
    EXPECT_NE(store.movedAsidePath(), "");
    EXPECT_FALSE(store.hasKey("player_coin"));
}

// ------------------------------------------------------------------------------ not a file

TEST(StoreAtStart, APipeInPlaceOfTheFileIsMovedAsideWithoutBlocking) {
    ScratchDir dir;
    const std::string path = dir.file("save.db");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // In a child, so that a start that blocks on the pipe fails the test instead of hanging it.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(60);
        int code = 0;
        {
            SqliteStore store(path);
            if (!store.isOpen()) code = 2;
            store.setInt("player_coin", 7);
            if (!store.persist()) code = 3;
            if (store.movedAsidePath().empty()) code = 4;
        }
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the start blocked on the pipe";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    SqliteStore reopened(path);
    EXPECT_EQ(reopened.getInt("player_coin", 0), 7);
    bool pipeKept = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        pipeKept = pipeKept ||
                   (entry.path().filename().string().rfind("save.db.corrupt-", 0) == 0 && entry.is_fifo());
    EXPECT_TRUE(pipeKept);
}

}  // namespace
