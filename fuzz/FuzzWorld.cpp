#include "FuzzWorld.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Storage.h"
#include "session/GameStatic.h"

namespace fuzz {

namespace {
// A copy of the error output taken before libFuzzer starts: with -close_fd_mask=2 (which keeps the
// game's error lines out of the fuzzer's log) a failed property is still reported.
FILE* const g_report = [] {
    // A duplicated descriptor stays open when descriptor 2 is closed later. If dup or fdopen
    // fails, reports go to plain stderr.
    const int fd = ::dup(2);
    FILE* f = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
    return f ? f : stderr;
}();
}  // namespace

// The flush has to come before abort, which need not write out buffered stdio data; without it the
// message could be lost.
void fail(const std::string& what, const std::string& detail) {
    std::fprintf(g_report, "\n==== fuzz property failed: %s\n", what.c_str());
    if (!detail.empty()) std::fprintf(g_report, "%s\n", detail.c_str());
    std::fflush(g_report);
    std::abort();
}

const std::string& Scratch::dir() {
    // Never destroyed: the exit handler below removes the folder after static destructors ran.
    static const std::string* const path = [] {
        // In memory where the system has it: the store's commits then cost no disk flush.
        std::error_code ec;
        // The error_code overload makes a missing /dev/shm read as "not a directory" instead of
        // throwing, and access then rules out one this process cannot write to.
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
                ? std::filesystem::path("/dev/shm")
                : std::filesystem::temp_directory_path();
        // A run that crashed (abort skips the exit handler) left its folder: folders of processes
        // that are gone are removed. The folder name holds the process id.
        for (const auto& entry : std::filesystem::directory_iterator(base, ec)) {
            const std::string name = entry.path().filename().string();
            // Signal 0 delivers nothing and only asks whether the process exists.
            // "twinlink-fuzz-4321-ab12cd" gives pid 4321, and its folder goes only on ESRCH: EPERM
            // would mean a live process of another user. pid > 0 matters because zero and negative
            // values address process groups.
            int pid = 0;
            if (name.rfind("twinlink-fuzz-", 0) == 0 &&
                std::sscanf(name.c_str(), "twinlink-fuzz-%d-", &pid) == 1 && pid > 0 && ::kill(pid, 0) != 0 &&
                errno == ESRCH)
                std::filesystem::remove_all(entry.path(), ec);
        }
        // mkdtemp replaces the six X characters in place, so the string must be writable, and
        // afterwards it holds the real folder path.
        std::string pattern = (base / ("twinlink-fuzz-" + std::to_string(::getpid()) + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) fail("cannot create a scratch folder");
        // Removed at exit; a crashed run leaves it to the next run (above).
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(Scratch::dir(), ec);
        });
        return new std::string(pattern);
    }();
    return *path;
}

void Scratch::clear() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir(), ec))
        std::filesystem::remove_all(entry.path(), ec);
}

// Creates the parent folders first, so a caller can name a nested path that clear() has just
// removed. A failed open also ends in fail, because writing to a failed stream leaves it failed.
void Scratch::write(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) fail("cannot write " + path);
}

// A file that cannot be opened reads as an empty string, not as an error.
std::string Scratch::read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void freshSession(uint32_t seed) {
    platform::Storage::useMemoryStore();
    platform::Log::setEcho(false);
    platform::Log::clearRecent();
    platform::Clock::setFixedNow(kNow);
    platform::Random::seed(seed);
    GameStatic::mapData.reset();
    GameStatic::currentScore = 0;
    GameStatic::countPlayAgain = 0;
}

}  // namespace fuzz
