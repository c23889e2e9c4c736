/*
 * Turns a board into JSON text and back. Writing builds the string directly. Reading first has
 * Reader parse the whole text into a tree of Nodes; cellOf then looks up each playable cell by its
 * row and column names, and numberOf turns its text into a code or an ice mark. Malformed JSON or
 * a missing grid refuses the text with a reason, while a missing cell just stays empty.
 * unpairedKinds works on a finished board and lists the tile kinds present in odd numbers.
 */
#include "rules/BoardText.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace rules::BoardText {
namespace {

// A number that fills the whole of `text`, read as std::from_chars reads one (no sign '+', no
// spaces, no hexadecimal). The browser build's standard library has no floating-point
// from_chars, so this is strtod in the "C" locale, which the game never changes.
bool readDouble(std::string_view text, double& out) {
    // strtod would skip leading spaces and accept a plus sign or hexadecimal, so these are turned
    // away before the call.
    if (text.empty() || text.front() == '+' || std::isspace(static_cast<unsigned char>(text.front())) ||
        text.find_first_of("xX") != std::string_view::npos)
        return false;
    const std::string copy(text);
    char* end = nullptr;
    // strtod sets errno on a range error but does not reset it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    out = std::strtod(copy.c_str(), &end);
    return end == copy.c_str() + copy.size() && errno != ERANGE;
}

void appendInt(std::string& out, int32_t v) {
    char buf[16];
    // to_chars writes no terminating zero, so the end comes from res.ptr. The longest value,
    // -2147483648, takes 11 of the 16 characters.
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, res.ptr);
}

// A JSON value reduced to what a board needs: objects (members by name), scalars (as text);
// arrays, literals and nesting below are read and kept as opaque scalars.
struct Node {
    bool object = false;
    std::string scalar;
    bool isString = false;
    std::map<std::string, std::unique_ptr<Node>> members;
};

class Reader {
  public:
    // Keeps only a view, so the text must outlive the Reader; the Nodes own copies of their
    // strings and may outlive both.
    explicit Reader(std::string_view text) : s_(text) {}

    std::unique_ptr<Node> document(std::string& why) {
        auto node = value(0);
        skipSpace();
        if (node && pos_ != s_.size()) node = fail("text after the value");
        if (!node) why = why_.empty() ? "not JSON" : why_;
        return node;
    }

  private:
    // Bounds the recursion of value, object and array, so deeply nested input ends in an error and
    // not in an exhausted stack. A board needs only depth 3: root, grid, row, cell.
    static constexpr int kMaxDepth = 64;
    std::string_view s_;
    size_t pos_ = 0;
    std::string why_;

    std::unique_ptr<Node> fail(const std::string& what) {
        // Only the first reason is kept, as it is the one nearest the fault. The null result lets
        // a caller report and return in one statement.
        if (why_.empty()) why_ = what + " at offset " + std::to_string(pos_);
        return nullptr;
    }
    void skipSpace() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r'))
            ++pos_;
    }
    // Skips spaces even when the character does not match; the position then rests on the next
    // visible character, ready for another try.
    bool take(char c) {
        skipSpace();
        if (pos_ < s_.size() && s_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    // Chooses the parser by the first character without consuming it: object, array and string
    // each step over their own opening mark.
    std::unique_ptr<Node> value(int depth) {
        if (depth > kMaxDepth) return fail("nesting too deep");
        skipSpace();
        if (pos_ >= s_.size()) return fail("unexpected end");
        const char c = s_[pos_];
        if (c == '{') return object(depth);
        if (c == '[') return array(depth);
        if (c == '"') {
            auto node = std::make_unique<Node>();
            if (!string(node->scalar)) return nullptr;
            node->isString = true;
            return node;
        }
        return literal();
    }

    std::unique_ptr<Node> object(int depth) {
        ++pos_;
        auto node = std::make_unique<Node>();
        node->object = true;
        if (take('}')) return node;
        for (;;) {
            skipSpace();
            std::string key;
            if (pos_ >= s_.size() || s_[pos_] != '"') return fail("member name expected");
            if (!string(key)) return nullptr;
            if (!take(':')) return fail("':' expected");
            auto member = value(depth + 1);
            if (!member) return nullptr;
            // A repeated name replaces the earlier member, so the last one wins.
            node->members.insert_or_assign(std::move(key), std::move(member));
            // After a comma the loop insists on another name, so a trailing comma before the
            // closing brace is an error.
            if (take(',')) continue;
            if (take('}')) return node;
            return fail("',' or '}' expected");
        }
    }

    std::unique_ptr<Node> array(int depth) {
        ++pos_;
        if (take(']')) return std::make_unique<Node>();
        for (;;) {
            // Elements are checked for syntax and then dropped. The array becomes an empty scalar,
            // which numberOf reads as 0.
            if (!value(depth + 1)) return nullptr;
            if (take(',')) continue;
            if (take(']')) return std::make_unique<Node>();
            return fail("',' or ']' expected");
        }
    }

    // A string's characters; escapes are checked, and only plain ones decoded (names and numbers
    // of a board need no others).
    bool string(std::string& out) {
        ++pos_;
        while (pos_ < s_.size()) {
            const char c = s_[pos_++];
            if (c == '"') return true;
            if (static_cast<unsigned char>(c) < 0x20) return fail("control character in a string"), false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= s_.size()) break;
            const char e = s_[pos_++];
            if (e == 'u') {
                // Needs all four digits within the text before looking at them; a shorter rest
                // ends as an unterminated string.
                if (pos_ + 4 > s_.size()) break;
                for (int i = 0; i < 4; ++i)
                    if (!std::isxdigit(static_cast<unsigned char>(s_[pos_ + static_cast<size_t>(i)])))
                        return fail("bad \\u escape"), false;
                pos_ += 4;
                // The code point is not decoded: a question mark stands in for it, so such a name
                // cannot match a row or column number.
                out += '?';
                continue;
            }
            const std::string_view plain = "\"\\/bfnrt";
            if (plain.find(e) == std::string_view::npos) return fail("bad escape"), false;
            out += e;
        }
        return fail("unterminated string"), false;
    }

    std::unique_ptr<Node> literal() {
        const size_t start = pos_;
        // Takes the longest run of characters that numbers and the three words can contain, then
        // judges the run as a whole: 12true is one bad number, not two values.
        while (pos_ < s_.size() && std::string_view("+-.0123456789eEtruefalsn").find(s_[pos_]) != std::string_view::npos)
            ++pos_;
        const std::string_view text = s_.substr(start, pos_ - start);
        if (text.empty()) return fail("value expected");
        if (text != "true" && text != "false" && text != "null") {
            double d;
            if (!readDouble(text, d)) return fail("bad number");
        }
        auto node = std::make_unique<Node>();
        // The text is kept, not the double, so numberOf handles quoted and bare numbers alike.
        node->scalar = std::string(text);
        return node;
    }
};

// A cell's value: decimal text (an integer, or a number whose integer part is taken), 0 when it
// is not a number.
int32_t numberOf(const Node& node) {
    const std::string& t = node.scalar;
    int32_t v = 0;
    auto res = std::from_chars(t.data(), t.data() + t.size(), v);
    // The exact integer path must use up the whole text. For 12.7 it stops at the point, and the
    // double below is cut to 12; -3.9 gives -3.
    if (res.ec == std::errc() && res.ptr == t.data() + t.size()) return v;
    double d = 0;
    // Converting a double outside the int32 range is undefined, so such values give 0. The negated
    // test also catches NaN, which fails both comparisons.
    if (!readDouble(t, d) || !(d > -2147483648.0 && d < 2147483648.0))
        return 0;
    return static_cast<int32_t>(d);
}

// The value at grid[row][col], or none when the text does not hold it.
const Node* cellOf(const Node& grid, int32_t r, int32_t c) {
    // Names must match the plain decimal form, so a row called 01 is not found. The returned
    // pointer belongs to the tree and is valid only as long as it.
    auto row = grid.members.find(std::to_string(r));
    if (row == grid.members.end() || !row->second->object) return nullptr;
    auto cell = row->second->members.find(std::to_string(c));
    if (cell == row->second->members.end() || cell->second->object) return nullptr;
    return cell->second.get();
}

}  // namespace

std::string writeGrid(const BoardGrid<int32_t>& grid, int32_t rows, int32_t cols) {
    std::string out;
    appendGrid(out, grid, rows, cols);
    return out;
}

void appendGrid(std::string& out, const BoardGrid<int32_t>& grid, int32_t rows, int32_t cols) {
    out += '{';
    // Runs to rows - 1 and cols - 1, so the far ring row and column are written too, though read
    // takes only the playable cells. With rows and cols of 4, 1 to 3 are written and 1 to 2 read
    // back.
    for (int32_t r = 1; r <= rows - 1; ++r) {
        if (r > 1) out += ", ";
        out += '"';
        appendInt(out, r);
        out += "\":{";
        for (int32_t c = 1; c <= cols - 1; ++c) {
            if (c > 1) out += ", ";
            out += '"';
            appendInt(out, c);
            out += "\":\"";
            // The sizes asked for may exceed the grid; cells beyond it are written as -1.
            appendInt(out, grid.inside(r, c) ? grid[r][c] : -1);
            out += '"';
        }
        out += '}';
    }
    out += '}';
}

std::string write(const Board& board) {
    return "{\"" + kCodesKey + "\":" + writeGrid(board.codes, board.rows(), board.cols()) + ", \"" + kIceKey +
           "\":" + writeGrid(board.ice, board.rows(), board.cols()) + "}";
}

std::optional<Board> read(const std::string& text, int32_t rows, int32_t cols, std::string* why) {
    std::string reason;
    const std::unique_ptr<Node> root = Reader(text).document(reason);
    // The reason is optional: a null why is left alone, and on success why is not touched.
    auto refuse = [&](const std::string& what) -> std::optional<Board> {
        if (why) *why = what;
        return std::nullopt;
    };
    if (!root) return refuse(reason);
    if (!root->object) return refuse("not a JSON object");
    auto codes = root->members.find(kCodesKey);
    auto ice = root->members.find(kIceKey);
    if (codes == root->members.end() || !codes->second->object) return refuse("\"" + kCodesKey + "\" is not an object");
    if (ice == root->members.end() || !ice->second->object) return refuse("\"" + kIceKey + "\" is not an object");
    // Starts with every cell empty, so the ring and the cells absent from the text need no further
    // work.
    Board board(rows, cols);
    for (int32_t r = 1; r <= rows - 2; ++r)
        for (int32_t c = 1; c <= cols - 2; ++c) {
            if (const Node* code = cellOf(*codes->second, r, c)) board.codes[r][c] = numberOf(*code);
            // Any number from 1 up is stored as kIce, so boards that differ only in the size of
            // their marks compare equal.
            if (const Node* mark = cellOf(*ice->second, r, c); mark && numberOf(*mark) >= 1)
                board.ice[r][c] = kIce;
        }
    return board;
}

// Three tiles of kind 5, one of kind 7 and two of kind 9 give "kind 5 has 3 tiles, kind 7 has 1
// tile". The map puts kinds in ascending order, and an empty result means every kind pairs up.
std::string unpairedKinds(const Board& board) {
    std::map<int32_t, int32_t> kinds;
    for (int32_t r = 1; r <= board.rows() - 2; ++r)
        for (int32_t c = 1; c <= board.cols() - 2; ++c)
            if (isTile(board.codes[r][c])) ++kinds[board.codes[r][c]];
    std::string out;
    for (const auto& [kind, n] : kinds) {
        if (n % 2 == 0) continue;
        if (!out.empty()) out += ", ";
        out += "kind " + std::to_string(kind) + " has " + std::to_string(n) + (n == 1 ? " tile" : " tiles");
    }
    return out;
}

}  // namespace rules::BoardText
