#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "platform/ScratchDir.h"
#include "platform/SqliteStore.h"

using platform::SqliteStore;

namespace {

std::string padding(int i) {
    return "value " + std::to_string(i) + std::string(3000, 'p');
}

// The child: counts up from the stored counter, one transaction per step, and reports each
// counter that persist() committed. It runs until it is killed.
[[noreturn]] void writeUntilKilled(const std::string& path, int reportFd) {
    SqliteStore store(path);
    for (int i = store.getInt("i", 0) + 1;; ++i) {
        store.setInt("i", i);
        store.setString("text", padding(i));
        store.setFloat("half", static_cast<float>(i) * 0.5f);
        if (store.persist() && ::write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(3);
    }
}

TEST(SqliteStoreCrash, AKilledWriterLeavesASoundFileHoldingEveryPersistedValue) {
    ScratchDir dir;
    const std::string path = dir.file("save.db");
    // The last round writes long enough for background checkpoints (about one a second) to run
    // while it is killed.
    const int reportsBeforeKill[] = {300, 517, 1100};
    const double secondsBeforeKill[] = {0.0, 0.0, 2.5};
    int previous = 0;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            writeUntilKilled(path, fds[1]);
        }
        ::close(fds[1]);

        int last = 0, value = 0, reports = 0;
        const auto start = std::chrono::steady_clock::now();
        auto elapsed = [&] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
        while ((reports < reportsBeforeKill[round] || elapsed() < secondsBeforeKill[round]) &&
               ::read(fds[0], &value, sizeof value) == sizeof value) {
            last = value;
            ++reports;
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped by itself";
        // Counters the child reported between our last read and its death.
        while (::read(fds[0], &value, sizeof value) == sizeof value) last = value;
        ::close(fds[0]);
        ASSERT_GE(reports, reportsBeforeKill[round]);
        EXPECT_GT(last, previous);

        SqliteStore store(path);
        ASSERT_TRUE(store.isOpen());
        EXPECT_EQ(store.movedAsidePath(), "");
        EXPECT_EQ(store.integrityCheck(), "ok");
        const int stored = store.getInt("i", 0);
        EXPECT_GE(stored, last);
        // The three values of one step were committed together.
        EXPECT_EQ(store.getString("text", ""), padding(stored));
        EXPECT_EQ(store.getFloat("half", 0.0f), static_cast<float>(stored) * 0.5f);
        previous = stored;
    }
}

}  // namespace
