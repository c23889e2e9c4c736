#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/SequenceMatch.h"

namespace {
// The length of the longest common subsequence, by the textbook table.
size_t longestCommon(const std::string& a, const std::string& b) {
    std::vector<std::vector<size_t>> t(a.size() + 1, std::vector<size_t>(b.size() + 1, 0));
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j)
            t[i][j] = a[i - 1] == b[j - 1] ? t[i - 1][j - 1] + 1 : std::max(t[i - 1][j], t[i][j - 1]);
    return t[a.size()][b.size()];
}
}  // namespace

// The pairs found are equal items in increasing order of both sequences, as many as the longest
// common run; past the edit budget there is no answer.
TEST(SequenceMatch, FindsTheLongestRunInOrderWithinTheEditBudget) {
    struct Case {
        const char* what;
        std::string a, b;
        size_t maxEdits;
        bool found;
    };
    const Case cases[] = {
        {"both empty", "", "", 0, true},
        {"the same", "abcdef", "abcdef", 0, true},
        {"all put in", "", "abc", 3, true},
        {"all taken out", "abc", "", 3, true},
        {"one taken out near the start, one put in near the end", "abcdefghij", "acdefghixj", 2, true},
        {"one changed in place", "abcdef", "abXdef", 2, true},
        {"moved to the end", "abcdefg", "bcdefga", 2, true},
        {"repeated items", "aabbaabb", "ababab", 8, true},
        {"nothing in common", "abcd", "wxyz", 8, true},
        {"over the budget", "abcd", "wxyz", 7, false},
        {"one over the budget", "abcdefghij", "acdefghixj", 1, false},
    };
    for (const Case& c : cases) {
        const auto pairs = SequenceMatch::find(
            c.a.size(), c.b.size(), [&](size_t i, size_t j) { return c.a[i] == c.b[j]; }, c.maxEdits);
        ASSERT_EQ(pairs.has_value(), c.found) << c.what;
        if (!pairs) continue;
        EXPECT_EQ(pairs->size(), longestCommon(c.a, c.b)) << c.what;
        for (size_t k = 0; k < pairs->size(); ++k) {
            const auto [i, j] = (*pairs)[k];
            ASSERT_LT(i, c.a.size()) << c.what;
            ASSERT_LT(j, c.b.size()) << c.what;
            EXPECT_EQ(c.a[i], c.b[j]) << c.what << ", pair " << k;
            if (k > 0) {
                EXPECT_GT(i, (*pairs)[k - 1].first) << c.what;
                EXPECT_GT(j, (*pairs)[k - 1].second) << c.what;
            }
        }
    }
}

namespace {
// Every sequence of up to `longest` items out of "ab".
std::vector<std::string> allSequences(size_t longest) {
    std::vector<std::string> out{""};
    for (size_t k = 0; k < out.size(); ++k)
        if (out[k].size() < longest)
            for (const char c : {'a', 'b'}) out.push_back(out[k] + c);
    return out;
}
}  // namespace

// All pairs of short sequences (where paths run along the edges and off them): the pairs are a
// longest common run, in order, of equal items.
TEST(SequenceMatch, IsALongestRunForEveryPairOfShortSequences) {
    const std::vector<std::string> all = allSequences(6);
    for (const std::string& a : all)
        for (const std::string& b : all) {
            const auto pairs = SequenceMatch::find(
                a.size(), b.size(), [&](size_t i, size_t j) { return a[i] == b[j]; }, a.size() + b.size());
            ASSERT_TRUE(pairs.has_value()) << a << " / " << b;
            ASSERT_EQ(pairs->size(), longestCommon(a, b)) << a << " / " << b;
            for (size_t k = 0; k < pairs->size(); ++k) {
                const auto [i, j] = (*pairs)[k];
                ASSERT_TRUE(i < a.size() && j < b.size() && a[i] == b[j])
                    << a << " / " << b << ", pair " << k;
                if (k > 0)
                    ASSERT_TRUE(i > (*pairs)[k - 1].first && j > (*pairs)[k - 1].second) << a << " / " << b;
            }
        }
}
