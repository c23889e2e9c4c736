#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// The longest run of items two sequences have in common in the same order (a shortest edit
// script, Myers' difference algorithm), for telling which steps of a picture stayed when others
// came or went between them.
class SequenceMatch {
  public:
    using Pair = std::pair<size_t, size_t>;  // an item of the first sequence and its equal in the second
    // The pairs of equal items, in increasing order of both; nullopt when the sequences differ by
    // more than `maxEdits` items taken out or put in (the search costs (n + m) x edits comparisons).
    static std::optional<std::vector<Pair>> find(size_t n, size_t m,
                                                 const std::function<bool(size_t, size_t)>& same,
                                                 size_t maxEdits);
};
