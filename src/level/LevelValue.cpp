/*
 * Converts JSON values to numbers without throwing on bad input. Numbers and numeric texts both
 * pass through numberOf, except JSON integers read as whole numbers, which are range-checked in
 * their own type. The keyed readers turn any failure into 0, while parseDecimal returns none so
 * that its caller can tell a failure from a real 0.
 */
#include "level/LevelValue.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

namespace {
std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// A text holding exactly one decimal number; hexadecimal, infinities and NaN are not decimals.
std::optional<double> parseText(const std::string& text) {
    const std::string t = trimmed(text);
    if (t.empty()) return std::nullopt;
    // strtod alone would also accept forms such as "0x10", "inf" and "nan"; the character filter
    // rules them out first.
    for (char ch : t)
        if (!(std::isdigit(static_cast<unsigned char>(ch)) || ch == '+' || ch == '-' || ch == '.' ||
              ch == 'e' || ch == 'E'))
            return std::nullopt;
    // strtod sets errno on a range error but never clears it, so an old value would look like a
    // failure.
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // The whole text must be consumed: "1.2.3" stops after "1.2" and is refused.
    if (end != t.c_str() + t.size() || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<double> numberOf(const nlohmann::json& value) {
    if (value.is_number_integer() || value.is_number_unsigned() || value.is_number_float()) {
        const double v = value.get<double>();
        if (!std::isfinite(v)) return std::nullopt;
        return v;
    }
    if (value.is_string()) return parseText(value.get_ref<const std::string&>());
    return std::nullopt;
}
}  // namespace

namespace LevelValue {

int32_t wholeNumber(const nlohmann::json& node, const std::string& key) {
    if (!node.is_object()) return 0;
    auto it = node.find(key);
    if (it == node.end()) return 0;
    // Tested first because is_number_integer is also true for unsigned values, and a huge one read
    // as int64_t could wrap to a negative number.
    if (it->is_number_unsigned()) {
        const auto v = it->get<uint64_t>();
        return v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) ? 0 : static_cast<int32_t>(v);
    }
    if (it->is_number_integer()) {
        const auto v = it->get<int64_t>();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return 0;
        return static_cast<int32_t>(v);
    }
    const auto v = numberOf(*it);
    // 3.0 and "3" give 3, while 3.5 gives 0 and is not rounded.
    if (!v || std::trunc(*v) != *v) return 0;
    // The range is checked before the cast, since converting an out-of-range double to an integer
    // is undefined.
    if (*v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max()) return 0;
    return static_cast<int32_t>(*v);
}

float decimalNumber(const nlohmann::json& node, const std::string& key) {
    if (!node.is_object()) return 0;
    auto it = node.find(key);
    if (it == node.end()) return 0;
    const auto v = numberOf(*it);
    if (!v || std::fabs(*v) > std::numeric_limits<float>::max()) return 0;
    return static_cast<float>(*v);
}

std::optional<float> parseDecimal(const nlohmann::json& value) {
    const auto v = numberOf(value);
    // A finite double can still be too large for a float, such as 1e39; it counts as unreadable.
    if (!v || std::fabs(*v) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(*v);
}

}  // namespace LevelValue
