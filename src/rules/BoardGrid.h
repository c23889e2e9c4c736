#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A rows × cols array of cells in one flat block, indexed grid[row][column]. Row r starts at
// r × cols. An empty grid (before the board layout) has no rows.
template <class T>
class BoardGrid {
  public:
    BoardGrid() = default;

    // Reallocates to rows × cols cells, every cell set to `value`.
    void assign(int32_t rows, int32_t cols, const T& value) {
        rows_ = rows > 0 ? rows : 0;
        cols_ = cols > 0 ? cols : 0;
        cells_.assign(static_cast<size_t>(rows_) * static_cast<size_t>(cols_), value);
    }
    void fill(const T& value) { cells_.assign(cells_.size(), value); }
    void clear() {
        rows_ = cols_ = 0;
        cells_.clear();
    }

    int32_t rows() const { return rows_; }
    int32_t cols() const { return cols_; }
    bool empty() const { return cells_.empty(); }
    bool inside(int32_t r, int32_t c) const { return r >= 0 && c >= 0 && r < rows_ && c < cols_; }

    // Unchecked row access: grid[r][c].
    T* operator[](int32_t r) { return cells_.data() + static_cast<size_t>(r) * static_cast<size_t>(cols_); }
    const T* operator[](int32_t r) const {
        return cells_.data() + static_cast<size_t>(r) * static_cast<size_t>(cols_);
    }
    // Cell by flat index r × cols + c.
    T& flat(size_t i) { return cells_[i]; }
    const T& flat(size_t i) const { return cells_[i]; }
    size_t size() const { return cells_.size(); }

  private:
    int32_t rows_ = 0, cols_ = 0;
    std::vector<T> cells_;
};
