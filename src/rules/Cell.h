#pragma once

#include <cstdint>
#include <string>

namespace rules {

// A board cell: row r (0 is the bottom row) and column c (0 is the left column).
struct Cell {
    int32_t r = 0;
    int32_t c = 0;

    bool operator==(const Cell&) const = default;
    // The text key row + "_" + col ("3_12"); sets of cells keyed by it iterate in its text order.
    std::string key() const { return std::to_string(r) + "_" + std::to_string(c); }
};

// Orders cells as their keys order as text, the order the board's keyed sets visit them in.
struct KeyOrder {
    bool operator()(const Cell& a, const Cell& b) const { return a.key() < b.key(); }
};

}  // namespace rules
