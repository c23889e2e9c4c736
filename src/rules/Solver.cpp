#include "rules/Solver.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <unordered_set>

#include "rules/Game.h"
#include "rules/Ice.h"
#include "rules/PairCounter.h"

namespace rules {
namespace {

// A board as a memo key: each playable cell's code in one byte (an escape and four bytes for a
// code outside -1 .. 125, which only a strange saved board holds), then the ice as bits.
std::string keyOf(const Board& board) {
    std::string key;
    const int32_t rows = board.rows(), cols = board.cols();
    key.reserve(static_cast<size_t>(rows * cols) + static_cast<size_t>(rows * cols) / 8 + 1);
    uint8_t bits = 0;
    int32_t nbits = 0;
    for (int32_t r = 1; r <= rows - 2; ++r)
        for (int32_t c = 1; c <= cols - 2; ++c) {
            const int32_t code = board.codes[r][c];
            if (code >= -1 && code < 126) {
                key.push_back(static_cast<char>(code + 1));
            } else {
                key.push_back(static_cast<char>(127));
                for (int i = 0; i < 4; ++i)
                    key.push_back(static_cast<char>((static_cast<uint32_t>(code) >> (8 * i)) & 0xffu));
            }
            bits = static_cast<uint8_t>(bits | ((board.ice[r][c] != kEmpty ? 1u : 0u) << nbits));
            if (++nbits == 8) {
                key.push_back(static_cast<char>(bits));
                bits = 0;
                nbits = 0;
            }
        }
    if (nbits > 0) key.push_back(static_cast<char>(bits));
    return key;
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
        const Pairs first = counter_.count(board);
        // Dives of growing length, each trying the pairs in another order after the first: a
        // wrong pair near the top is left sooner than a plain depth-first search would. The boards
        // found lost stay known from one dive to the next; a dive that ends uncut has searched
        // everything.
        int64_t length = kFirstDive;
        for (dive_ = 0;; ++dive_) {
            diveEnd_ = std::min(budget_.nodes, nodes_ + length);
            diveCut_ = false;
            if (expand(board, blockers, first)) {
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
    std::unordered_set<std::string> lost_;  // boards searched to the end without a way to clear them
    PairCounter counter_;
    std::vector<std::pair<Cell, Cell>> path_;  // the winning pairs, last first
    int64_t nodes_ = 0;
    int32_t dive_ = 0;
    int64_t diveEnd_ = 0;
    bool diveCut_ = false;  // this dive ran out of nodes
    bool spent_ = false;    // the whole budget ran out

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
        for (const Cell& p : {a, b})
            for (const Cell& n : breakIceAround(board, p)) {
                eraseFirst(blockers, n);
                changed.push_back(n);
            }
        if (rules_.empty() || board.cleared()) return;
        changed.push_back(a);
        changed.push_back(b);
        applyRules(board, changed, rules_, blockers);
    }

    // A board one pair further on, with its own pairs counted.
    struct Child {
        Cell a, b;
        Board board;
        std::vector<Cell> blockers;
        Pairs pairs;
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
        if (rules_.empty())
            for (size_t i = 0; i < pairs.first.size(); ++i) {
                const int32_t code = board.code(pairs.first[i]);
                if (code >= 0 && code < kTileKinds && left[code] == 2) {
                    if (outOfNodes()) return {};
                    Child only{pairs.first[i], pairs.second[i], board, blockers, {}, 0};
                    takeOn(only.board, only.blockers, only.a, only.b);
                    if (only.board.cleared()) {
                        won = std::make_pair(only.a, only.b);
                        return {};
                    }
                    if (iceLost(only.board)) return {};
                    only.pairs = counter_.count(only.board);
                    ++nodes_;
                    out.push_back(std::move(only));
                    return out;
                }
            }
        for (size_t i = 0; i < pairs.first.size(); ++i) {
            if (outOfNodes()) return {};
            Child child{pairs.first[i], pairs.second[i], board, blockers, {}, 0};
            const int32_t code = board.code(child.a);
            const int32_t kindLeft = code >= 0 && code < kTileKinds ? left[code] : 4;
            const int32_t ice = icedAround(board, child.a, child.b);
            takeOn(child.board, child.blockers, child.a, child.b);
            if (child.board.cleared()) {
                won = std::make_pair(child.a, child.b);
                return {};
            }
            if (iceLost(child.board) || lost_.count(keyOf(child.board))) continue;
            child.pairs = counter_.count(child.board);
            ++nodes_;
            if (child.pairs.count() == 0) continue;
            child.score = ice * 1000 + (kindLeft == 2 ? 500 : 0) + child.pairs.count() * 10 - kindLeft +
                          jitter(child.a, child.b);
            out.push_back(std::move(child));
        }
        std::stable_sort(out.begin(), out.end(), [](const Child& x, const Child& y) { return x.score > y.score; });
        return out;
    }

    bool expand(const Board& board, const std::vector<Cell>& blockers, const Pairs& pairs) {
        const std::string key = keyOf(board);
        if (lost_.count(key)) return false;
        std::optional<std::pair<Cell, Cell>> won;
        std::vector<Child> next = children(board, blockers, pairs, won);
        if (won) {
            path_.push_back(*won);
            return true;
        }
        for (const Child& child : next) {
            if (diveCut_) return false;
            if (expand(child.board, child.blockers, child.pairs)) {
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
