// Checking levels in parallel: the engine keeps one world per process, so forked worker processes
// take the levels one at a time and send their reports back through a pipe as JSON.
#include <sched.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "LevelCheck.h"

namespace levelcheck {

// Shares a list of levels out to forked children and gathers their reports in the order of the
// ids. Each child draws indices from a counter in shared memory, runs checkLevel on them and
// writes all its reports as one text to its own pipe. The parent drains the pipes in turn,
// rebuilds the reports and stores them by index, then checks whatever did not arrive itself.
// reportToWire and reportFromWire pack many fields into arrays by position, so the two must change
// together.
nlohmann::json reportToWire(const LevelReport& r) {
    nlohmann::json j;
    j["mode"] = r.id.mode;
    j["level"] = r.id.level;
    j["resource"] = r.resource;
    j["seeds"] = r.seeds;
    j["loaded"] = r.loaded;
    j["dealValid"] = r.dealValid;
    j["problem"] = r.problem;
    j["time"] = {r.timeDead, r.timeStar1, r.timeStar2, r.timeStar3};
    j["counts"] = {r.wins, r.timeOuts, r.iceDeadEnds, r.stuck, r.noDeal};
    j["means"] = {r.meanMoves, r.meanReshuffles, r.meanTimeWon};
    j["maxTimeWon"] = r.maxTimeWon;
    j["stars"] = r.stars;
    j["seconds"] = r.seconds;
    j["proof"] = {r.proves, r.deals, r.dealsProven, r.firstDealsProven, r.solveSeconds, r.undecided, r.solverProven};
    j["games"] = nlohmann::json::array();
    // Each game is a row of 20 values without keys, from the seed at 0 to boardsProven at 19. A
    // field put in the middle shifts the later ones, and the reader's numbers must shift with
    // them.
    for (const GameResult& g : r.games)
        j["games"].push_back({g.seed, static_cast<int>(g.outcome), g.moves, g.reshuffles, g.timeUsed, g.stars,
                              g.dealValid, g.tilesDealt, g.tilesLeft, g.problem, g.finalBoard, g.proves,
                              g.dealProven, g.dealAttempts, g.firstDealProven, g.solveSeconds, g.undecided,
                              g.solverProven, g.boardsShown, g.boardsProven});
    return j;
}

// A missing key, a short array or a value of the wrong type throws a JSON exception here, which
// checkLevels catches.
LevelReport reportFromWire(const nlohmann::json& j) {
    LevelReport r;
    r.id = {j.at("mode").get<int32_t>(), j.at("level").get<int32_t>()};
    r.resource = j.at("resource").get<std::string>();
    r.seeds = j.at("seeds").get<int32_t>();
    r.loaded = j.at("loaded").get<bool>();
    r.dealValid = j.at("dealValid").get<bool>();
    r.problem = j.at("problem").get<std::string>();
    const auto& t = j.at("time");
    r.timeDead = t.at(0).get<float>();
    r.timeStar1 = t.at(1).get<float>();
    r.timeStar2 = t.at(2).get<float>();
    r.timeStar3 = t.at(3).get<float>();
    const auto& c = j.at("counts");
    r.wins = c.at(0).get<int32_t>();
    r.timeOuts = c.at(1).get<int32_t>();
    r.iceDeadEnds = c.at(2).get<int32_t>();
    r.stuck = c.at(3).get<int32_t>();
    r.noDeal = c.at(4).get<int32_t>();
    const auto& m = j.at("means");
    r.meanMoves = m.at(0).get<double>();
    r.meanReshuffles = m.at(1).get<double>();
    r.meanTimeWon = m.at(2).get<double>();
    r.maxTimeWon = j.at("maxTimeWon").get<float>();
    r.stars = j.at("stars").get<std::array<int32_t, 4>>();
    r.seconds = j.at("seconds").get<double>();
    const auto& p = j.at("proof");
    r.proves = p.at(0).get<bool>();
    r.deals = p.at(1).get<int32_t>();
    r.dealsProven = p.at(2).get<int32_t>();
    r.firstDealsProven = p.at(3).get<int32_t>();
    r.solveSeconds = p.at(4).get<std::vector<double>>();
    r.undecided = p.at(5).get<std::vector<std::string>>();
    r.solverProven = p.at(6).get<int32_t>();
    for (const auto& g : j.at("games")) {
        GameResult x;
        x.seed = g.at(0).get<uint32_t>();
        // The outcome crosses as its enumerator's number; both ends agree on it because a worker
        // is a fork of the same program.
        x.outcome = static_cast<Outcome>(g.at(1).get<int>());
        x.moves = g.at(2).get<int32_t>();
        x.reshuffles = g.at(3).get<int32_t>();
        x.timeUsed = g.at(4).get<float>();
        x.stars = g.at(5).get<int32_t>();
        x.dealValid = g.at(6).get<bool>();
        x.tilesDealt = g.at(7).get<int32_t>();
        x.tilesLeft = g.at(8).get<int32_t>();
        x.problem = g.at(9).get<std::string>();
        x.finalBoard = g.at(10).get<std::string>();
        x.proves = g.at(11).get<bool>();
        x.dealProven = g.at(12).get<bool>();
        x.dealAttempts = g.at(13).get<int32_t>();
        x.firstDealProven = g.at(14).get<bool>();
        x.solveSeconds = g.at(15).get<std::vector<double>>();
        x.undecided = g.at(16).get<std::vector<std::string>>();
        x.solverProven = g.at(17).get<bool>();
        x.boardsShown = g.at(18).get<int32_t>();
        x.boardsProven = g.at(19).get<int32_t>();
        r.games.push_back(std::move(x));
    }
    return r;
}

namespace {

// A write may take only part of the data, so the loop goes on from `done`; an interrupted call is
// repeated, and another failure returns false.
bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Reads until the write end is closed. A read error also ends the loop, so the text may be cut
// short and the caller has to parse it with care.
std::string readAll(int fd) {
    std::string out;
    char buf[1 << 16];
    while (true) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    return out;
}

// A pid of -1 marks a slot whose pipe or fork failed; the gathering loop skips it.
struct Worker {
    pid_t pid = -1;
    int fd = -1;
};

}  // namespace

int defaultJobs() {
    // A CPU mask (taskset, a container's cpuset) leaves fewer processors than the machine has;
    // more workers than that only take turns on them.
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (::sched_getaffinity(0, sizeof mask, &mask) == 0) return std::max(1, CPU_COUNT(&mask));
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of one.
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

std::vector<LevelReport> checkLevels(const std::vector<LevelId>& ids, int32_t seeds,
                                     const PlayOptions& options, uint32_t firstSeed, int jobs) {
    std::vector<LevelReport> reports(ids.size());
    // Three levels with 8 jobs give 3 workers. The floor of 1 is applied before the cast, since a
    // negative job count would turn into a huge size_t.
    const size_t workers = std::min(ids.size(), static_cast<size_t>(std::max(1, jobs)));
    if (workers <= 1) {
        for (size_t i = 0; i < ids.size(); ++i) reports[i] = checkLevel(ids[i], seeds, options, firstSeed);
        return reports;
    }
    // The workers take the next unchecked level from a counter they share, so a worker that drew
    // quick levels takes more of them.
    void* shared = ::mmap(nullptr, sizeof(std::atomic<size_t>), PROT_READ | PROT_WRITE,
                          MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        for (size_t i = 0; i < ids.size(); ++i) reports[i] = checkLevel(ids[i], seeds, options, firstSeed);
        return reports;
    }
    // Built before the first fork, so the children inherit the mapping and count on the same
    // number.
    auto* next = new (shared) std::atomic<size_t>(0);
    std::vector<Worker> pool(workers);
    // Text still buffered at the fork is copied into the child and could be printed a second time
    // from there.
    std::fflush(stdout);
    std::fflush(stderr);
    // The parent closes its write end before the next fork, so no later child holds it open and
    // readAll sees the end of the data once the owner is done.
    for (Worker& w : pool) {
        int fds[2];
        if (::pipe(fds) != 0) continue;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            nlohmann::json out = nlohmann::json::array();
            // fetch_add returns the old value, so no two workers get the same index. With 5 levels
            // the indices 0 to 4 are handed out, and a worker that draws 5 or more stops.
            for (size_t i = next->fetch_add(1); i < ids.size(); i = next->fetch_add(1))
                out.push_back(
                    {{"index", i}, {"report", reportToWire(checkLevel(ids[i], seeds, options, firstSeed))}});
            const bool ok = writeAll(fds[1], out.dump());
            ::close(fds[1]);
            ::_exit(ok ? 0 : 1);
        }
        ::close(fds[1]);
        if (pid < 0) {
            ::close(fds[0]);
            continue;
        }
        w.pid = pid;
        w.fd = fds[0];
    }
    std::vector<bool> done(ids.size(), false);
    for (Worker& w : pool) {
        if (w.pid < 0) continue;
        // The pipe is emptied before waitpid: a child whose text is larger than the pipe's buffer
        // blocks in write until someone reads, and waiting for it first would hang both.
        const std::string text = readAll(w.fd);
        ::close(w.fd);
        int status = 0;
        while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
        }
        // Exit code 0 means the whole text was written; otherwise the levels of this worker stay
        // undone.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) continue;
        // With exceptions turned off, broken text gives a discarded value, which is not an array.
        const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
        if (!j.is_array()) continue;
        try {
            for (const auto& e : j) {
                const size_t i = e.at("index").get<size_t>();
                if (i >= ids.size()) continue;
                reports[i] = reportFromWire(e.at("report"));
                // Set only after the report was converted, so an exception leaves that level and
                // the rest of this worker's list to the parent, while earlier entries are kept.
                done[i] = true;
            }
        } catch (const nlohmann::json::exception&) {
        }
    }
    ::munmap(shared, sizeof(std::atomic<size_t>));
    // What no worker brought back is checked here.
    for (size_t i = 0; i < ids.size(); ++i)
        if (!done[i]) reports[i] = checkLevel(ids[i], seeds, options, firstSeed);
    return reports;
}

}  // namespace levelcheck
