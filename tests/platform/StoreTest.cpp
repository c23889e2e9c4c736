/*
 * Checks how key-value stores read, convert, replace, delete and commit values. The parameterised
 * tests run one contract against a SQLite file store and a memory store, reaching both through a
 * KeyValueStore pointer. The SqliteStore tests then open further stores on the same path to tell
 * pending writes from committed ones. The Storage tests drive the process-wide facade through
 * open, write, persist and close; since its store outlives a single test, each of them ends with
 * close() so that the next starts without one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "platform/Log.h"
#include "platform/MemoryStore.h"
#include "platform/ScratchDir.h"
#include "platform/SqliteStore.h"
#include "platform/Storage.h"

using platform::KeyValueStore;
using platform::MemoryStore;
using platform::SqliteStore;

namespace {

// The same contract holds for the file store and the memory store.
struct StoreKind {
    // Becomes the suffix of the generated test names, so it has to be unique among the kinds and
    // hold only characters GoogleTest accepts there.
    const char* name;
    // Takes the test's folder so that a file store can put its file there; the memory kind ignores
    // it.
    std::function<std::unique_ptr<KeyValueStore>(const ScratchDir&)> make;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StoreKind. Without it a failure would print the parameter as raw bytes.
void PrintTo(const StoreKind& kind, std::ostream* os) { *os << kind.name; }

// The member order matters: members are destroyed in reverse, so the store is gone before the
// folder object that its file lives in.
class StoreContract : public ::testing::TestWithParam<StoreKind> {
  protected:
    void SetUp() override { store = GetParam().make(dir); }
    ScratchDir dir;
    std::unique_ptr<KeyValueStore> store;
};

TEST_P(StoreContract, MissingKeysReadAsTheirDefaults) {
    EXPECT_FALSE(store->hasKey("level_lock"));
    EXPECT_EQ(store->getInt("level_lock", 2), 2);
    EXPECT_EQ(store->getFloat("time_energy", 1.25f), 1.25f);
    EXPECT_EQ(store->getString("map_data", "none"), "none");
}

TEST_P(StoreContract, AValueOfAnotherTypeIsConvertedOnlyWhenNothingIsLost) {
    store->setInt("i", 42);
    store->setFloat("f", 0.1f);
    store->setString("s", "text");
    store->setFloat("whole", 500.0f);
    store->setString("digits", "500");

    // What one key must give through each of the three getters. A cell equal to the getter's
    // default (-1, -1.0f or "def") means the conversion was refused.
    struct Row {
        const char* key;
        int asInt;
        float asFloat;
        const char* asString;
    };
    // 0.1f has no whole-number form, so "f" falls back to -1 as an int, while 500.0f loses nothing
    // and reads as 500 and "500". Text converts only if it is a number: "digits" does, "s" does
    // not.
    const Row rows[] = {
        {"i", 42, 42.0f, "42"},        {"f", -1, 0.1f, "def"},         {"s", -1, -1.0f, "text"},
        {"whole", 500, 500.0f, "500"}, {"digits", 500, 500.0f, "500"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_TRUE(store->hasKey(row.key));
        EXPECT_EQ(store->getInt(row.key, -1), row.asInt);
        EXPECT_EQ(store->getFloat(row.key, -1.0f), row.asFloat);
        EXPECT_EQ(store->getString(row.key, "def"), row.asString);
    }
}

TEST_P(StoreContract, ANewValueOfAnotherTypeReplacesTheOldOne) {
    store->setInt("k", 7);
    store->setString("k", "seven");
    // The default comes back because "seven" is no number; a 7 here would mean that the old value
    // survived beside the new one.
    EXPECT_EQ(store->getInt("k", -1), -1);
    EXPECT_EQ(store->getString("k", ""), "seven");
}

TEST_P(StoreContract, ValuesRoundTripExactly) {
    // The length is passed because the constructor that takes only a pointer would stop at the NUL
    // and keep just "a".
    const std::string withNul("a\0b", 3);
    // The quote and bracket would end a literal if the text were pasted into an SQL statement. It
    // serves as key and as value, so both must be handled as plain data.
    const std::string hostile = "x'); DROP TABLE kv; --";
    store->setInt("min", INT_MIN);
    store->setInt("max", INT_MAX);
    store->setFloat("third", 1.0f / 3.0f);
    store->setString("nul", withNul);
    store->setString("viet", "Có lỗi xảy ra. Vui lòng thử lại");
    store->setString(hostile, hostile);
    store->setString("", "empty key");
    EXPECT_EQ(store->getInt("min", 0), INT_MIN);
    EXPECT_EQ(store->getInt("max", 0), INT_MAX);
    // Compared for exact equality: one third has no finite decimal form, so storing it with too
    // few digits would fail here.
    EXPECT_EQ(store->getFloat("third", 0.0f), 1.0f / 3.0f);
    EXPECT_EQ(store->getString("nul", ""), withNul);
    EXPECT_EQ(store->getString("viet", ""), "Có lỗi xảy ra. Vui lòng thử lại");
    EXPECT_EQ(store->getString(hostile, ""), hostile);
    EXPECT_EQ(store->getString("", ""), "empty key");
    EXPECT_TRUE(store->persist());
    // Read a second time because persist() lies between: the first reads may be served from
    // pending writes, these come after the commit.
    EXPECT_EQ(store->getString(hostile, ""), hostile);
    EXPECT_EQ(store->getString("nul", ""), withNul);
}

TEST_P(StoreContract, DeleteKeyAndDeleteAll) {
    store->setInt("a", 1);
    store->setInt("b", 2);
    ASSERT_TRUE(store->persist());
    store->deleteKey("a");
    EXPECT_FALSE(store->hasKey("a"));
    EXPECT_EQ(store->getInt("a", -1), -1);
    EXPECT_TRUE(store->hasKey("b"));
    // Deleting a key that does not exist must be harmless.
    store->deleteKey("never-there");

    store->deleteAll();
    EXPECT_FALSE(store->hasKey("b"));
    store->setInt("c", 3);  // written after the clear, so it stays
    // The commit has to keep the order of clear and write: applying the clear last would lose "c"
    // as well.
    ASSERT_TRUE(store->persist());
    EXPECT_FALSE(store->hasKey("a"));
    EXPECT_FALSE(store->hasKey("b"));
    EXPECT_EQ(store->getInt("c", 0), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Stores, StoreContract,
    ::testing::Values(StoreKind{"Sqlite",
                                [](const ScratchDir& d) -> std::unique_ptr<KeyValueStore> {
                                    return std::make_unique<SqliteStore>(d.file("save.db"));
                                }},
                      StoreKind{"Memory",
                                [](const ScratchDir&) -> std::unique_ptr<KeyValueStore> {
                                    return std::make_unique<MemoryStore>();
                                }}),
    [](const ::testing::TestParamInfo<StoreKind>& info) { return std::string(info.param.name); });

TEST(SqliteStore, PersistedValuesSurviveReopening) {
    ScratchDir dir;
    const std::string path = dir.file("save.db");
    {
        SqliteStore store(path);
        ASSERT_TRUE(store.isOpen());
        store.setInt("best_score4", 800);
        store.setFloat("time_energy", 12.5f);
        store.setString("map_data", "{\"level\":\"4\"}");
        store.setInt("gone", 1);
        ASSERT_TRUE(store.persist());
        // The key is already committed at this point, so the deletion has to reach the file in a
        // commit of its own; dropping a pending write would not be enough.
        store.deleteKey("gone");
        ASSERT_TRUE(store.persist());
    }
    SqliteStore store(path);
    EXPECT_EQ(store.getInt("best_score4", 0), 800);
    EXPECT_EQ(store.getFloat("time_energy", 0.0f), 12.5f);
    EXPECT_EQ(store.getString("map_data", ""), "{\"level\":\"4\"}");
    EXPECT_FALSE(store.hasKey("gone"));
    EXPECT_EQ(store.integrityCheck(), "ok");
}

TEST(SqliteStore, PendingWritesAreInvisibleToAnotherConnectionUntilPersisted) {
    ScratchDir dir;
    const std::string path = dir.file("save.db");
    SqliteStore writer(path);
    writer.setInt("player_coin", 5);
    writer.setString("old", "x");
    ASSERT_TRUE(writer.persist());

    writer.setInt("player_coin", 90);
    writer.setString("map_data", "board");
    writer.deleteKey("old");
    // One entry per touched key: a changed value, a new key and a deletion, which counts like a
    // write.
    EXPECT_EQ(writer.pendingCount(), 3u);
    // The writer reads its own pending writes.
    EXPECT_EQ(writer.getInt("player_coin", 0), 90);
    EXPECT_EQ(writer.getString("map_data", ""), "board");
    EXPECT_FALSE(writer.hasKey("old"));

    SqliteStore reader(path);
    ASSERT_TRUE(reader.isOpen());
    EXPECT_EQ(reader.getInt("player_coin", 0), 5);
    EXPECT_FALSE(reader.hasKey("map_data"));
    EXPECT_EQ(reader.getString("old", ""), "x");

    ASSERT_TRUE(writer.persist());
    EXPECT_EQ(writer.pendingCount(), 0u);
    // The same reader, still open, must now see the new values, so a store cannot go on answering
    // from what it read earlier.
    EXPECT_EQ(reader.getInt("player_coin", 0), 90);
    EXPECT_EQ(reader.getString("map_data", ""), "board");
    EXPECT_FALSE(reader.hasKey("old"));
}

TEST(SqliteStore, DeleteAllIsPendingUntilPersisted) {
    ScratchDir dir;
    const std::string path = dir.file("save.db");
    SqliteStore writer(path);
    writer.setInt("a", 1);
    ASSERT_TRUE(writer.persist());
    writer.deleteAll();
    SqliteStore reader(path);
    EXPECT_EQ(reader.getInt("a", 0), 1);
    ASSERT_TRUE(writer.persist());
    EXPECT_FALSE(reader.hasKey("a"));
}

TEST(SqliteStore, CommitsReachTheDatabaseFileThroughABackgroundCheckpoint) {
    ScratchDir dir;
    const std::string path = dir.file("save.db");
    SqliteStore store(path);
    const auto before = std::filesystem::file_size(path);
    // 50 values of 500 characters make 25,000 bytes, comfortably above the 20,000 that the size
    // checks below ask for.
    for (int k = 0; k < 50; ++k) store.setString("key" + std::to_string(k), std::string(500, 'x'));
    ASSERT_TRUE(store.persist());
    // The commit went into the log only; the checkpoint follows about a second later.
    EXPECT_EQ(std::filesystem::file_size(path), before);
    EXPECT_GT(std::filesystem::file_size(path + "-wal"), 20000u);
    // The wait ends as soon as the size changes; the ten seconds only bound a run in which no
    // checkpoint comes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::filesystem::file_size(path) == before && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GT(std::filesystem::file_size(path), before + 20000u);
}

TEST(Storage, FacadeOpensAFileAndCloseCommitsPendingWrites) {
    ScratchDir dir;
    const std::string path = dir.file("save.db");
    platform::Storage::openFile(path);
    platform::Storage::setInt("sound", 0);
    platform::Storage::setString("map_data", "m");
    platform::Storage::close();  // no persist() call: closing commits
    {
        SqliteStore store(path);
        EXPECT_EQ(store.getInt("sound", 1), 0);
        EXPECT_EQ(store.getString("map_data", ""), "m");
    }
    platform::Storage::openFile(path);
    EXPECT_EQ(platform::Storage::getInt("sound", 1), 0);
    // Without a default argument, a missing key reads as 0 or as empty text.
    EXPECT_EQ(platform::Storage::getInt("missing"), 0);
    EXPECT_EQ(platform::Storage::getString("missing"), "");
    platform::Storage::close();
}

// The browser page copies the store's folder after each commit: it hears of every commit that
// wrote something, the one made when the store closes included, and of nothing else.
TEST(Storage, WhoOpensTheFileHearsOfEachCommit) {
    ScratchDir dir;
    int commits = 0;
    // The counter is captured by reference and is still raised inside close(), so it must outlive
    // the open store.
    platform::Storage::openFile(dir.file("save.db"), [&commits] { ++commits; });
    EXPECT_TRUE(platform::Storage::persist());  // nothing to write
    EXPECT_EQ(commits, 0);
    platform::Storage::setInt("sound", 0);
    EXPECT_TRUE(platform::Storage::persist());
    EXPECT_EQ(commits, 1);
    platform::Storage::setInt("sound", 1);
    platform::Storage::close();  // closing commits
    EXPECT_EQ(commits, 2);
}

TEST(Storage, UsingTheStoreBeforeOpeningOneFallsBackToMemory) {
    // An earlier test in the same process could have left a store open, and then the fallback
    // would not be exercised.
    platform::Storage::close();
    platform::Log::clearRecent();
    platform::Storage::setInt("x", 3);
    EXPECT_EQ(platform::Storage::getInt("x"), 3);
    EXPECT_TRUE(platform::Storage::persist());
    bool logged = false;
    for (const auto& line : platform::Log::recent())
        logged = logged || line.find("before a store") != std::string::npos;
    EXPECT_TRUE(logged);
    // Starts an empty memory store in place of the fallback one, so "x" is gone.
    platform::Storage::useMemoryStore();
    EXPECT_FALSE(platform::Storage::hasKey("x"));
    platform::Storage::close();
}

}  // namespace
