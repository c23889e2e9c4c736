/*
 * Puts the SQLite store through refused writes, a missing folder, a failed open and damaged files,
 * and checks that values are neither lost nor overwritten. Disk trouble is produced by lowering
 * the process's file size limit for a scope, then lifting it to see the store recover. Results are
 * read back through a second store on the same path, which sees only what was committed, and
 * through the recent log lines. Tests that look for a message clear that log first, because it is
 * shared by the process.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/ScratchDir.h"
#include "platform/SqliteStore.h"
#include "platform/Storage.h"

using platform::Log;
using platform::SqliteStore;

namespace {

// Matches part of a line, so a caller need not know what else the log puts around the message.
bool logMentions(const std::string& text) {
    const auto& lines = Log::recent();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// A file that does not exist counts as 0, as the log beside a database may be absent. The
// error_code overload reports that without throwing.
std::uintmax_t sizeOrZero(const std::string& path) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : size;
}

// Files may not grow past the current size of the store's files: a write that needs more space
// fails like a full disk (EFBIG). Unlike a read-only folder, this also bites when running as root.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        // By default SIGXFSZ ends the process when a write passes the limit. Ignored, the write
        // returns an error that the store can handle.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        // Only the soft limit is lowered. The hard limit stays as it was, so an unprivileged
        // process may raise the soft one again in lift().
        limited.rlim_cur = bytes;
        active_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() { lift(); }
    // May run twice, once by hand and once from the destructor. The flag and SIG_ERR mark what has
    // already been restored, so the second run does nothing.
    void lift() {
        if (active_) setrlimit(RLIMIT_FSIZE, &previous_);
        active_ = false;
        if (previousHandler_ != SIG_ERR) std::signal(SIGXFSZ, previousHandler_);
        previousHandler_ = SIG_ERR;
    }
    bool active() const { return active_; }

  private:
    rlimit previous_{};
    bool active_ = false;
    // SIG_ERR means there is no handler to restore, either because signal() failed or because
    // lift() has already run.
    void (*previousHandler_)(int) = SIG_ERR;
};

TEST(SqliteStoreFailure, APersistThatTheDiskRefusesIsLoggedKeptAndRetried) {
    ScratchDir dir;
    const std::string path = dir.file("save.db");
    SqliteStore store(path);
    store.setInt("player_coin", 10);
    ASSERT_TRUE(store.persist());

    const std::string board(512 * 1024, 'm');  // needs far more room in the log than the limit leaves
    store.setInt("player_coin", 250);
    store.setString("map_data", board);
    Log::clearRecent();
    {
        // The limit holds for each file separately, so it starts from the larger of the database
        // and its log. The 16 KiB on top are far less than the 512 KiB board needs.
        FileSizeLimit limit(std::max(sizeOrZero(path), sizeOrZero(path + "-wal")) + 16 * 1024);
        ASSERT_TRUE(limit.active());
        EXPECT_FALSE(store.persist());
        EXPECT_TRUE(logMentions("persist of 2 writes to " + path + " failed"));
        // The game goes on with the values in memory.
        EXPECT_EQ(store.getInt("player_coin", 0), 250);
        EXPECT_EQ(store.getString("map_data", ""), board);
        store.setInt("level_lock", 5);
        // The two refused writes are still queued, and the new one joins them.
        EXPECT_EQ(store.pendingCount(), 3u);
        EXPECT_FALSE(store.persist());  // tried again, still refused

        // A second connection sees the last commit only: the 10 coins from before the limit, and
        // nothing of the refused transaction, not even the small coin write.
        SqliteStore other(path);
        EXPECT_EQ(other.getInt("player_coin", 0), 10);
        EXPECT_FALSE(other.hasKey("map_data"));
    }
    EXPECT_TRUE(store.persist());
    // The two refusals inside the scope above are the attempts counted here.
    EXPECT_TRUE(logMentions("again after 2 failed attempts"));
    EXPECT_EQ(store.pendingCount(), 0u);

    SqliteStore other(path);
    EXPECT_EQ(other.getInt("player_coin", 0), 250);
    EXPECT_EQ(other.getInt("level_lock", 0), 5);
    EXPECT_EQ(other.getString("map_data", ""), board);
    EXPECT_EQ(other.integrityCheck(), "ok");
}

// The shop asks before it sells: a store whose commits are refused says it cannot save, until
// one works again.
TEST(SqliteStoreFailure, AStoreSaysItCannotSaveWhileTheDiskRefusesItsCommits) {
    ScratchDir dir;
    const std::string path = dir.file("save.db");
    SqliteStore store(path);
    store.setInt("player_coin", 10);
    ASSERT_TRUE(store.persist());
    EXPECT_TRUE(store.canSave());
    {
        FileSizeLimit limit(std::max(sizeOrZero(path), sizeOrZero(path + "-wal")) + 16 * 1024);
        ASSERT_TRUE(limit.active());
        // The large value is what makes the commit fail; a small one might still fit under the
        // limit.
        store.setString("map_data", std::string(512 * 1024, 'm'));
        EXPECT_FALSE(store.persist());
        EXPECT_FALSE(store.canSave());
        EXPECT_FALSE(store.persistDurably());
    }
    EXPECT_TRUE(store.persistDurably());
    EXPECT_TRUE(store.canSave());
    // The durable persist refused under the limit is not counted, only the one that succeeded.
    EXPECT_EQ(store.durableSyncs(), 1u);
}

TEST(SqliteStoreFailure, AStoreWhoseFolderIsMissingKeepsValuesAndWritesThemOnceItAppears) {
    ScratchDir dir;
    const std::string folder = dir.file("gone");
    const std::string path = folder + "/save.db";
    Log::clearRecent();
    SqliteStore store(path);
    EXPECT_FALSE(store.isOpen());
    EXPECT_TRUE(logMentions("cannot open " + path));

    store.setInt("current_level", 4);
    // Must wipe the level set just before but not the board set after it, even though there is no
    // file yet and the order exists only in memory.
    store.deleteAll();
    store.setString("map_data", "board");
    EXPECT_EQ(store.getString("map_data", ""), "board");
    EXPECT_FALSE(store.hasKey("current_level"));
    EXPECT_FALSE(store.persist());
    EXPECT_TRUE(logMentions("persist of 2 writes to " + path + " failed"));

    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    // The store opens its file as part of this persist. The caller does not have to create a new
    // store once the folder is there.
    EXPECT_TRUE(store.persist());
    EXPECT_TRUE(store.isOpen());
    SqliteStore other(path);
    EXPECT_EQ(other.getString("map_data", ""), "board");
    EXPECT_FALSE(other.hasKey("current_level"));
}

TEST(SqliteStoreFailure, AStoreThatFindsNoRoomToOpenItsFileAtStartNeverWritesDefaultsOverIt) {
    ScratchDir dir;
    const std::string path = dir.file("save.db");
    {
        SqliteStore store(path);
        store.setInt("player_coin", 500);
        store.setInt("num_item_type_0", 9);
        ASSERT_TRUE(store.persist());
    }
    // SQLite removes this file when the last connection closes, so the next open has to create it
    // again, which is the step the limit then blocks.
    ASSERT_FALSE(std::filesystem::exists(path + "-shm"));
    Log::clearRecent();
    {
        // No file may grow past the store itself: the shared-memory file cannot be made.
        FileSizeLimit limit(sizeOrZero(path));
        ASSERT_TRUE(limit.active());
        SqliteStore store(path, {2, 0, {}});
        // Lifted right after the open, so the refused persist below comes from the store being
        // memory-only and not from the limit.
        limit.lift();
        EXPECT_TRUE(store.isMemoryOnly());
        EXPECT_TRUE(logMentions("keeps its values in memory only"));
        // The first run's stock, computed from defaults, goes nowhere.
        store.setInt("player_coin", store.getInt("player_coin", 40));
        // The stored values could not be read, so the defaults 40 and 5 come back and are set.
        // Written to disk, they would replace the player's 500 and 9.
        store.setInt("num_item_type_0", store.getInt("num_item_type_0", 5));
        EXPECT_FALSE(store.persist());
    }
    SqliteStore reopened(path);
    EXPECT_EQ(reopened.getInt("player_coin", 0), 500);
    EXPECT_EQ(reopened.getInt("num_item_type_0", 0), 9);
}

// Pins the time zone and the clock, because the name of a file moved aside contains the local time
// and the tests compare the whole name.
class UnusableFile : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        platform::Clock::setFixedNow(1700000000);  // 2023-11-14 22:13:20 UTC
        Log::clearRecent();
    }
    void TearDown() override { platform::Clock::setFixedNow(std::nullopt); }
    ScratchDir dir;
};

TEST_F(UnusableFile, ATextFileIsMovedAsideAndTheGameGetsAFreshStore) {
    const std::string path = dir.file("save.db");
    std::string junk;
    for (int i = 0; i < 200; ++i) junk += "this is not a database\n";
    ScratchDir::write(path, junk);
    // A log belongs to the database beside it. It has to move along with the bad file, or it would
    // be left next to the fresh one of the same name.
    ScratchDir::write(path + "-wal", "stale log");

    platform::Storage::openFile(path);
    platform::Storage::setInt("player_coin", 3);
    EXPECT_TRUE(platform::Storage::persist());
    platform::Storage::close();

    const std::string aside = path + ".corrupt-20231114-221320";
    EXPECT_EQ(ScratchDir::read(aside), junk);
    EXPECT_EQ(ScratchDir::read(aside + "-wal"), "stale log");
    EXPECT_TRUE(logMentions("is not a usable database"));
    EXPECT_TRUE(logMentions("moved it to " + aside));

    SqliteStore reopened(path);
    // The second open finds a sound file and moves nothing, so the fresh store made after the
    // first move is kept.
    EXPECT_EQ(reopened.movedAsidePath(), "");
    EXPECT_EQ(reopened.getInt("player_coin", 0), 3);
    EXPECT_EQ(reopened.integrityCheck(), "ok");
}

TEST_F(UnusableFile, DamagedStoresOfSeveralKindsAreMovedAsideWithoutClobberingEarlierCopies) {
    const std::string path = dir.file("save.db");
    {
        SqliteStore good(path);
        // 300 values of 200 bytes make about 60,000 bytes, so plenty of data lies beyond the first
        // 4096 bytes that one of the cases below keeps.
        for (int i = 0; i < 300; ++i) good.setString("key" + std::to_string(i), std::string(200, 'v'));
        ASSERT_TRUE(good.persist());
    }
    std::string store = ScratchDir::read(path);
    ASSERT_GT(store.size(), 8192u);
    // Keeps the 16 bytes by which SQLite recognises its files and fills the rest with one repeated
    // byte, so a look at the signature alone would accept it.
    std::string headerOnly = store.substr(0, 16) + std::string(5000, '\x5a');
    std::string damagedPages = store;
    // The first 4096 bytes stay intact, so the file starts like a good store and the damage shows
    // only further in.
    for (size_t i = 4096; i < damagedPages.size(); ++i) damagedPages[i] = static_cast<char>(i * 7);
    std::string randomBytes(6000, '\0');
    // Computed from the index, so the bytes look random but are the same in every run.
    for (size_t i = 0; i < randomBytes.size(); ++i)
        randomBytes[i] = static_cast<char>((i * 2654435761u) >> 13);

    const std::string cases[] = {headerOnly, damagedPages, randomBytes};
    const std::string stamp = path + ".corrupt-20231114-221320";
    // The clock stands still, so all three rounds produce the same stamp and only the suffix keeps
    // a later copy from replacing an earlier one.
    const std::string expectedAside[] = {stamp, stamp + "-2", stamp + "-3"};
    for (size_t n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        // Clears what the previous round's store may have left, so the damaged file is opened
        // without a log that belongs to another database.
        std::filesystem::remove(path + "-wal");
        std::filesystem::remove(path + "-shm");
        ScratchDir::write(path, cases[n]);
        SqliteStore opened(path);
        ASSERT_TRUE(opened.isOpen());
        EXPECT_EQ(opened.movedAsidePath(), expectedAside[n]);
        EXPECT_EQ(ScratchDir::read(expectedAside[n]), cases[n]);
        // This key was in the good store. Its absence shows that the game starts empty rather than
        // with partly recovered data.
        EXPECT_FALSE(opened.hasKey("key1"));
        opened.setInt("fresh", 1);
        EXPECT_TRUE(opened.persist());
        EXPECT_EQ(opened.integrityCheck(), "ok");
    }
}

}  // namespace
