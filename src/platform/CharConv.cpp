/*
 * Converts floating-point numbers to and from text with the interface of std::from_chars and
 * std::to_chars. The portable versions find the number's extent by hand and leave the arithmetic
 * to strtod and snprintf. Emscripten builds route fromChars() and toChars() to them, other builds
 * to the standard library, while the portable functions can be called in both.
 */
#include "platform/CharConv.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace platform {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Length of the text from `p` that matches `word` ignoring case (whole word or 0).
size_t matchWord(const char* p, const char* last, const char* word) {
    // The word must be given in lower case, as only the text is folded. Text after the match is
    // not looked at.
    size_t n = 0;
    for (; word[n]; ++n)
        if (p + n >= last || lower(p[n]) != word[n]) return 0;
    return n;
}

// The end of the longest prefix of [first, last) in from_chars' general format:
// [-] (digits [. digits] | . digits) [(e|E) [+|-] digits], or [-] inf[inity] / nan[(chars)].
const char* numberEnd(const char* first, const char* last) {
    const char* p = first;
    if (p < last && *p == '-') ++p;
    // The longer word goes first; otherwise "infinity" would end after "inf".
    if (size_t n = matchWord(p, last, "infinity")) return p + n;
    if (size_t n = matchWord(p, last, "inf")) return p + n;
    if (size_t n = matchWord(p, last, "nan")) {
        const char* q = p + n;
        if (q < last && *q == '(') {
            const char* r = q + 1;
            while (r < last && (isDigit(*r) || (lower(*r) >= 'a' && lower(*r) <= 'z') || *r == '_')) ++r;
            // The bracketed part counts only when it is closed: "nan(a1)" is taken whole, while
            // "nan(a1" ends after "nan".
            if (r < last && *r == ')') return r + 1;
        }
        return q;
    }
    const char* digitsStart = p;
    while (p < last && isDigit(*p)) ++p;
    bool any = p > digitsStart;
    if (p < last && *p == '.') {
        const char* q = p + 1;
        while (q < last && isDigit(*q)) ++q;
        // A point needs a digit on at least one side: "5." and ".5" are numbers, "." is not.
        if (any || q > p + 1) {
            any = true;
            p = q;
        }
    }
    // Returning first, not p, reports no number even after a minus sign. A leading plus ends up
    // here too.
    if (!any) return first;
    if (p < last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q < last && (*q == '+' || *q == '-')) ++q;
        const char* expDigits = q;
        while (q < last && isDigit(*q)) ++q;
        // An exponent without digits is left unread, so "2e+" ends after the 2.
        if (q > expDigits) p = q;
    }
    return p;
}

template <typename T>
std::from_chars_result parsePortable(const char* first, const char* last, T& value) {
    const char* end = numberEnd(first, last);
    if (end == first) return {first, std::errc::invalid_argument};
    // The copy gives strtod its terminating zero and hides what follows. From "0x10" only "0" is
    // passed on, so it is not read as hexadecimal.
    const std::string text(first, end);
    // strtod sets errno on a range error but does not clear it on success.
    errno = 0;
    char* stop = nullptr;
    const double parsed = std::strtod(text.c_str(), &stop);
    if (stop != text.c_str() + text.size()) return {first, std::errc::invalid_argument};
    // A range error leaves value untouched but still returns the number's end, so the caller can
    // continue behind it.
    if (errno == ERANGE) return {end, std::errc::result_out_of_range};
    const T narrowed = static_cast<T>(parsed);
    // Too large or too small for T although the double held it.
    if (std::isfinite(parsed) && (!std::isfinite(narrowed) || (parsed != 0.0 && narrowed == 0)))
        return {end, std::errc::result_out_of_range};
    value = narrowed;
    return {end, std::errc()};
}

template <typename T>
std::to_chars_result formatPortable(char* first, char* last, T value) {
    std::string out;
    if (std::isnan(value)) {
        out = std::signbit(value) ? "-nan" : "nan";
    } else if (std::isinf(value)) {
        out = value < 0 ? "-inf" : "inf";
    } else if (value == 0) {
        // Comparing with 0 cannot tell the two zeros apart, so the sign bit decides.
        out = std::signbit(value) ? "-0" : "0";
    } else {
        // The fewest significant digits that read back to the same value.
        constexpr int kMaxDigits = sizeof(T) == 4 ? 9 : 17;
        char buf[64];
        // The precision counts digits after the point, so the loop tries 1 to kMaxDigits
        // significant digits. The last try is kept even without a break, as 9 or 17 digits are
        // enough to restore a float or double.
        for (int precision = 0; precision < kMaxDigits; ++precision) {
            std::snprintf(buf, sizeof buf, "%.*e", precision, static_cast<double>(value));
            if (static_cast<T>(std::strtod(buf, nullptr)) == value) break;
        }
        // buf: [-]d[.ddd]e(+|-)xx
        std::string sci = buf;
        const bool negative = sci[0] == '-';
        const size_t ePos = sci.find('e');
        std::string digits;
        for (size_t i = negative ? 1 : 0; i < ePos; ++i)
            if (sci[i] != '.') digits.push_back(sci[i]);
        const int exponent = std::atoi(sci.c_str() + ePos + 1);
        std::string fixed;
        const int count = static_cast<int>(digits.size());
        if (exponent >= 0) {
            // For 1200 the digits are "12" and the exponent is 3, so no digits are left for a
            // fraction.
            if (exponent + 1 >= count) {
                // A whole number: of the texts of this length that read back, the exact value.
                char whole[400];
                std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(value)));
                fixed = whole;
            } else {
                // 123.45 has the digits "12345" and the exponent 2, so the point goes after the
                // third digit.
                fixed = digits.substr(0, static_cast<size_t>(exponent + 1)) + "." +
                        digits.substr(static_cast<size_t>(exponent + 1));
            }
        } else {
            // 0.0015 is 1.5e-03: two zeros follow the point, then "15".
            fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
        }
        if (negative) fixed = "-" + fixed;
        // The shorter form wins and a tie goes to the fixed one: 10000 stays as it is against
        // "1e+04", but 100000 becomes "1e+05".
        out = fixed.size() <= sci.size() ? fixed : sci;
    }
    // Nothing is written when the text does not fit. On success no terminating zero is added; the
    // returned pointer marks the end.
    if (static_cast<size_t>(last - first) < out.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, out.data(), out.size());
    return {first + out.size(), std::errc()};
}

}  // namespace

std::to_chars_result toCharsPortable(char* first, char* last, double value) {
    return formatPortable(first, last, value);
}
std::to_chars_result toCharsPortable(char* first, char* last, float value) {
    return formatPortable(first, last, value);
}

std::from_chars_result fromCharsPortable(const char* first, const char* last, double& value) {
    return parsePortable(first, last, value);
}
std::from_chars_result fromCharsPortable(const char* first, const char* last, float& value) {
    return parsePortable(first, last, value);
}

#ifdef __EMSCRIPTEN__
std::from_chars_result fromChars(const char* first, const char* last, double& value) {
    return fromCharsPortable(first, last, value);
}
std::from_chars_result fromChars(const char* first, const char* last, float& value) {
    return fromCharsPortable(first, last, value);
}
std::to_chars_result toChars(char* first, char* last, double value) {
    return toCharsPortable(first, last, value);
}
std::to_chars_result toChars(char* first, char* last, float value) {
    return toCharsPortable(first, last, value);
}
#else
std::from_chars_result fromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
std::from_chars_result fromChars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}
std::to_chars_result toChars(char* first, char* last, double value) {
    return std::to_chars(first, last, value);
}
std::to_chars_result toChars(char* first, char* last, float value) {
    return std::to_chars(first, last, value);
}
#endif

}  // namespace platform
