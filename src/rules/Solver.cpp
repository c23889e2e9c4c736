#include "rules/Solver.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <unordered_set>

#include "rules/Game.h"
#include "rules/Ice.h"
#include "rules/PairCounter.h"

namespace rules {
namespace {

// A board as a memo key: a 64-bit hash of each playable cell's code and ice mark. Two boards
// share a key by chance with a probability near 2^-64 per pair; no allocation, unlike a key text.
uint64_t keyOf(const Board& board) {
    uint64_t h = 0xcbf29ce484222325ull;
    const int32_t rows = board.rows(), cols = board.cols();
    for (int32_t r = 1; r <= rows - 2; ++r) {
        const int32_t* codes = board.codes[r];
        const int32_t* ice = board.ice[r];
        for (int32_t c = 1; c <= cols - 2; ++c) {
            const uint64_t v = (static_cast<uint64_t>(static_cast<uint32_t>(codes[c])) << 1) | (ice[c] != kEmpty ? 1u : 0u);
            h = (h ^ v) * 0x100000001b3ull;
            h ^= h >> 29;
        }
    }
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
}

// Whether any playable cell is iced.
bool hasIce(const Board& board) {
    for (size_t i = 0; i < board.ice.size(); ++i)
        if (board.ice.flat(i) != kEmpty) return true;
    return false;
}

void eraseFirst(std::vector<Cell>& list, const Cell& cell) {
    auto it = std::find(list.begin(), list.end(), cell);
    if (it != list.end()) list.erase(it);
}

class Search {
  public:
    Search(const std::vector<Rule>& rules, const SolveBudget& budget) : rules_(rules), budget_(budget) {}

    Solution run(const Board& board, const std::vector<Cell>& blockers) {
        Solution out;
        if (board.cleared()) {
            out.verdict = Solution::Verdict::clearable;
            return out;
        }
        if (board.empty() || iceLost(board)) {
            out.verdict = Solution::Verdict::stuck;
            return out;
        }
        ++nodes_;
        iced_ = hasIce(board);
        // Dives of growing length, each trying the pairs in another order after the first: a
        // wrong pair near the top is left sooner than a plain depth-first search would. The boards
        // found lost stay known from one dive to the next; a dive that ends uncut has searched
        // everything.
        int64_t length = kFirstDive;
        for (dive_ = 0;; ++dive_) {
            diveEnd_ = std::min(budget_.nodes, nodes_ + length);
            diveCut_ = false;
            if (expand(board, blockers)) {
                out.verdict = Solution::Verdict::clearable;
                out.pairs.assign(path_.rbegin(), path_.rend());
                break;
            }
            if (!diveCut_) {
                out.verdict = Solution::Verdict::stuck;
                break;
            }
            if (spent_) {
                out.verdict = Solution::Verdict::undecided;
                break;
            }
            length *= 2;
        }
        out.nodes = nodes_;
        return out;
    }

  private:
    static constexpr int32_t kDeadlineEvery = 32;  // nodes between two looks at the clock
    static constexpr int64_t kFirstDive = 200;     // nodes of the first dive; each next one is twice as long

    const std::vector<Rule>& rules_;
    const SolveBudget& budget_;
    std::unordered_set<uint64_t> lost_;  // keys of boards searched to the end without a way to clear them
    PairCounter counter_;
    std::vector<std::pair<Cell, Cell>> path_;  // the winning pairs, last first
    int64_t nodes_ = 0;
    int32_t dive_ = 0;
    int64_t diveEnd_ = 0;
    bool diveCut_ = false;  // this dive ran out of nodes
    bool spent_ = false;    // the whole budget ran out
    bool iced_ = false;     // the board has ice (without it no board on the way can be lost to ice)

    // Ends the dive when its nodes are used up, and the search when the budget is.
    bool outOfNodes() {
        if (nodes_ >= budget_.nodes ||
            (budget_.deadline && nodes_ % kDeadlineEvery == 0 && std::chrono::steady_clock::now() >= *budget_.deadline))
            spent_ = true;
        if (spent_ || nodes_ >= diveEnd_) diveCut_ = true;
        return diveCut_;
    }

    // A small deterministic spread of the scores in every dive after the first.
    int32_t jitter(const Cell& a, const Cell& b) const {
        if (dive_ == 0) return 0;
        uint32_t h = static_cast<uint32_t>(dive_) * 2654435761u ^ static_cast<uint32_t>(a.r * 131 + a.c) * 40503u ^
                     static_cast<uint32_t>(b.r * 137 + b.c) * 2246822519u;
        h ^= h >> 15;
        h *= 2246822519u;
        h ^= h >> 13;
        return static_cast<int32_t>(h % kJitter);
    }
    static constexpr uint32_t kJitter = 80;

    // The tiles of each kind on the board, iced ones included.
    static void countKinds(const Board& board, int32_t (&left)[kTileKinds]) {
        std::fill(std::begin(left), std::end(left), 0);
        for (int32_t r = 1; r <= board.rows() - 2; ++r)
            for (int32_t c = 1; c <= board.cols() - 2; ++c) {
                const int32_t code = board.codes[r][c];
                if (code >= 0 && code < kTileKinds) ++left[code];
            }
    }

    static int32_t icedAround(const Board& board, const Cell& a, const Cell& b) {
        int32_t ice = 0;
        for (const Cell& p : {a, b})
            for (const Cell& n : neighbours(board, p))
                if (board.iced(n)) ++ice;
        return ice;
    }

    // Takes the pair as Game::take and Game::settle do: both tiles leave, the ice next to a, then
    // next to b, breaks and stops bounding the rules, then the rule pass over the freed ice, a, b.
    void takeOn(Board& board, std::vector<Cell>& blockers, const Cell& a, const Cell& b) const {
        board.codes[a.r][a.c] = kEmpty;
        board.codes[b.r][b.c] = kEmpty;
        std::vector<Cell> changed;
        if (iced_)
            for (const Cell& p : {a, b})
                for (const Cell& n : breakIceAround(board, p)) {
                    eraseFirst(blockers, n);
                    changed.push_back(n);
                }
        if (rules_.empty()) return;
        changed.push_back(a);
        changed.push_back(b);
        applyRules(board, changed, rules_, blockers);
    }

    bool lostToIce(const Board& board) const { return iced_ && iceLost(board); }

    // A board one pair further on and its place in the order (its pairs are counted again when
    // it is searched: most children never are).
    struct Child {
        Cell a, b;
        Board board;
        std::vector<Cell> blockers;
        int32_t score = 0;
    };

    // The boards one pair further on that are still worth a look, best first: those that break
    // ice, then those that take the last two tiles of a kind, then those that leave the most pairs
    // to take. Without movement rules a pair taking the last two tiles of its kind is the only
    // child (it can only help). Sets `won` with the pair that clears the board.
    std::vector<Child> children(const Board& board, const std::vector<Cell>& blockers, const Pairs& pairs,
                                std::optional<std::pair<Cell, Cell>>& won) {
        int32_t left[kTileKinds];
        countKinds(board, left);
        std::vector<Child> out;
        // The last two tiles: the pair clears the board (no rule pass follows a clearing pair).
        if (pairs.tiles == 2 && pairs.count() > 0) {
            won = std::make_pair(pairs.first[0], pairs.second[0]);
            return {};
        }
        if (rules_.empty())
            for (size_t i = 0; i < pairs.first.size(); ++i) {
                const int32_t code = board.code(pairs.first[i]);
                if (code >= 0 && code < kTileKinds && left[code] == 2) {
                    if (outOfNodes()) return {};
                    Child only{pairs.first[i], pairs.second[i], board, blockers, 0};
                    takeOn(only.board, only.blockers, only.a, only.b);
                    if (lostToIce(only.board)) return {};
                    ++nodes_;
                    if (counter_.count(only.board).count() == 0) return {};
                    out.push_back(std::move(only));
                    return out;
                }
            }
        for (size_t i = 0; i < pairs.first.size(); ++i) {
            if (outOfNodes()) return {};
            Child child{pairs.first[i], pairs.second[i], board, blockers, 0};
            const int32_t code = board.code(child.a);
            const int32_t kindLeft = code >= 0 && code < kTileKinds ? left[code] : 4;
            const int32_t ice = iced_ ? icedAround(board, child.a, child.b) : 0;
            takeOn(child.board, child.blockers, child.a, child.b);
            if (lostToIce(child.board) || lost_.count(keyOf(child.board))) continue;
            const int32_t childPairs = counter_.count(child.board).count();
            ++nodes_;
            if (childPairs == 0) continue;
            child.score = ice * 1000 + (kindLeft == 2 ? 500 : 0) + childPairs * 10 - kindLeft + jitter(child.a, child.b);
            out.push_back(std::move(child));
        }
        std::stable_sort(out.begin(), out.end(), [](const Child& x, const Child& y) { return x.score > y.score; });
        return out;
    }

    bool expand(const Board& board, const std::vector<Cell>& blockers) {
        const uint64_t key = keyOf(board);
        if (lost_.count(key)) return false;
        // The counter's list is overwritten by the children's counts: keep this board's own.
        const Pairs pairs = counter_.count(board);
        std::optional<std::pair<Cell, Cell>> won;
        std::vector<Child> next = children(board, blockers, pairs, won);
        if (won) {
            path_.push_back(*won);
            return true;
        }
        for (const Child& child : next) {
            if (diveCut_) return false;
            if (expand(child.board, child.blockers)) {
                path_.emplace_back(child.a, child.b);
                return true;
            }
        }
        if (!diveCut_) lost_.insert(key);
        return false;
    }
};

}  // namespace

const char* verdictName(Solution::Verdict v) {
    switch (v) {
        case Solution::Verdict::clearable:
            return "clearable";
        case Solution::Verdict::stuck:
            return "stuck";
        case Solution::Verdict::undecided:
            return "undecided";
    }
    return "undecided";
}

Solution solve(const Board& board, const std::vector<Rule>& rules, const std::vector<Cell>& blockers,
               const SolveBudget& budget) {
    const auto started = std::chrono::steady_clock::now();
    Solution out = Search(rules, budget).run(board, blockers);
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return out;
}

Solution solve(const Game& game, const SolveBudget& budget) { return solve(game.board, game.rules, game.blockers, budget); }

bool iceLost(const Board& board) {
    if (tooFewFreeTiles(board)) return true;
    const int32_t rows = board.rows(), cols = board.cols();
    // Flood fill each group of iced cells; it is lost when no member can still be broken.
    std::vector<char> done(board.codes.size(), 0);
    std::vector<Cell> stack;
    for (int32_t r = 1; r <= rows - 2; ++r)
        for (int32_t c = 1; c <= cols - 2; ++c) {
            const size_t at = static_cast<size_t>(r * cols + c);
            if (done[at] || board.ice[r][c] == kEmpty) continue;
            done[at] = 1;
            bool breakable = false;
            stack.assign(1, Cell{r, c});
            while (!stack.empty()) {
                const Cell v = stack.back();
                stack.pop_back();
                breakable = breakable || canBreak(board, v);
                for (const Cell& n : neighbours(board, v)) {
                    const size_t ni = static_cast<size_t>(n.r * cols + n.c);
                    if (done[ni] || !board.iced(n)) continue;
                    done[ni] = 1;
                    stack.push_back(n);
                }
            }
            if (!breakable) return true;
        }
    return false;
}

}  // namespace rules
