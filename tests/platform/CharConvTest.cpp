/*
 * Compares the portable number parser and formatter with std::from_chars and std::to_chars, which
 * serve as the reference. Each text or value goes through both, as double and as float, and error
 * code, end position and result must agree. The standard library running the tests therefore has
 * to support floating-point charconv.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>

#include "platform/CharConv.h"

namespace {

// The portable parse (the browser build's) gives what std::from_chars gives: the same value, the
// same end and the same error, for doubles and floats.
template <typename T>
void expectSameAsStandard(const std::string& text) {
    T mine = T(-7), theirs = T(-7);
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto a = platform::fromCharsPortable(first, last, mine);
    const auto b = std::from_chars(first, last, theirs);
    EXPECT_EQ(a.ec, b.ec) << "'" << text << "'";
    // Offsets show how much text was consumed: "12abc" stops after 2 characters, and "1e" after 1
    // because the exponent has no digits.
    EXPECT_EQ(a.ptr - first, b.ptr - first) << "'" << text << "'";
    // After an error only the code and the end are compared, not the value.
    if (b.ec == std::errc()) {
        // NaN is unequal even to itself, so it needs its own check.
        if (std::isnan(theirs))
            EXPECT_TRUE(std::isnan(mine)) << "'" << text << "'";
        else
            EXPECT_EQ(mine, theirs) << "'" << text << "'";
    }
}

TEST(CharConv, PortableFloatingParseMatchesTheStandardOne) {
    // Some texts split the two types: 3.4e39 fits a double but overflows a float. A leading "+" or
    // space is refused, and "0x10" reads as 0 and stops at the x.
    const char* cases[] = {"0",      "1.5",    "-0.25",  "1e3",    "2.5E-3", ".5",     "5.",     "-.5e1",
                           "12abc",  "1.5.6",  "1e",     "1e+",    "1e-x",   "",       "abc",    "+1",
                           " 1",     "-",      ".",      "-.",     "inf",    "-Infinity", "nan", "NaN(1)",
                           "0x10",   "1e400",  "3.4e39", "1e-50",  "123456789012345678901234567890",
                           "0.1",    "-0",     "7e0x"};
    for (const char* text : cases) {
        expectSameAsStandard<double>(text);
        expectSameAsStandard<float>(text);
    }
}

template <typename T>
void expectSameTextAsStandard(T value) {
    char mine[64], theirs[64];
    const auto a = platform::toCharsPortable(mine, mine + sizeof mine, value);
    const auto b = std::to_chars(theirs, theirs + sizeof theirs, value);
    // Assert rather than expect, since the end pointers mark a finished text only on success.
    ASSERT_EQ(a.ec, std::errc());
    ASSERT_EQ(b.ec, std::errc());
    EXPECT_EQ(std::string(mine, a.ptr), std::string(theirs, b.ptr)) << static_cast<double>(value);
}

// The portable shortest text (the browser build's) is the standard one, character for character.
TEST(CharConv, PortableShortestTextMatchesTheStandardOne) {
    // The standard picks the shorter of fixed and scientific notation, so the values sit around
    // that switch: 100000 becomes 1e+05 while 65536 stays fixed. The last two are the smallest and
    // largest positive doubles.
    const double values[] = {0.0,   -0.0,    1.0,     -1.5,   0.1,     1.0 / 3.0, 100000.0, 1e20, 1e21,
                             1e-5,  1.5e-7,  123.456, 2.5e16, 1e100,   -7e-300,   0.3,      65536.0,
                             1e15,  1234567.0, 12345678.9, 3.14159, 5e-324, 1.7976931348623157e308};
    for (double v : values) {
        expectSameTextAsStandard<double>(v);
        expectSameTextAsStandard<float>(static_cast<float>(v));
    }
    // Every tenth and a spread of magnitudes.
    for (int i = -2000; i <= 2000; i += 7) {
        expectSameTextAsStandard<double>(i / 10.0);
        expectSameTextAsStandard<float>(static_cast<float>(i) / 10.0f);
        // Varies mantissa and exponent together: from about 0.51 * 2^-100 to about 1.49 * 2^99 for
        // doubles, and half that exponent range for floats.
        expectSameTextAsStandard<double>(std::ldexp(1.0 + i / 4096.0, i / 20));
        expectSameTextAsStandard<float>(std::ldexp(1.0f + static_cast<float>(i) / 4096.0f, i / 40));
    }
    // "123" needs three characters, so two must give an error rather than a cut-off number.
    char tiny[2];
    EXPECT_EQ(platform::toCharsPortable(tiny, tiny + sizeof tiny, 123.0).ec, std::errc::value_too_large);
}

}  // namespace
