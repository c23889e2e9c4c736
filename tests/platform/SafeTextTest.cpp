// Outside text made safe to store and to log.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/SafeText.h"

using platform::Log;
using platform::SafeText;

namespace {

// The replacement character stands for each bad byte, not for each bad sequence: the three bytes
// of the surrogate give three of them, and the four bytes beyond the range give four.
TEST(SafeText, InvalidUtf8IsReplacedAndTheResultAlwaysDumpsAsJson) {
    const std::pair<std::string, std::string> table[] = {
        {"plain", "plain"},
        {"Thẻ bị khoá.", "Thẻ bị khoá."},
        {"\xff", "\xef\xbf\xbd"},
        {"a\xc3", "a\xef\xbf\xbd"},                                                // cut short
        {"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},                                  // overlong
        {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},                  // a surrogate
        {"\xf4\x90\x80\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // beyond U+10FFFF
        {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
    };
    for (const auto& [in, out] : table) {
        EXPECT_EQ(SafeText::validUtf8(in), out) << in;
        // The table needs no separate validity column, since text is valid exactly when the repair
        // leaves it unchanged.
        EXPECT_EQ(SafeText::isValidUtf8(in), in == out) << in;
        // By default dump throws on invalid UTF-8, so this proves that the repaired text can be
        // stored.
        EXPECT_NO_THROW(nlohmann::json(SafeText::validUtf8(in)).dump()) << in;
    }
}

TEST(SafeText, ALogLineCannotBeSplitOrDriveTheTerminal) {
    // The literal with \x9b is split in two because a hex escape takes in every hex digit that
    // follows, and the "31" would become part of it.
    const std::pair<std::string, std::string> table[] = {
        {"Res : 07|x", "Res : 07|x"},
        {"a\nERROR: fake", "a\\nERROR: fake"},
        {"a\r\tb", "a\\r\\tb"},
        {"\x1b[2J\x07", "\\x1b[2J\\x07"},
        {"\x7f", "\\x7f"},
        {"\xc2\x9b"
         "31m",
         "\\u009b31m"},  // the 8-bit control introducer
        {"\xff\xfe", "\\xff\\xfe"},
        {"Sai số serial", "Sai số serial"},
    };
    for (const auto& [in, out] : table) {
        EXPECT_EQ(SafeText::forLog(in), out) << in;
        Log::setEcho(false);
        Log::debug(in);
        Log::error(in);
        Log::setEcho(true);
        // Guards the subtraction below, which would wrap around on an unsigned size smaller than
        // 2.
        ASSERT_GE(Log::recent().size(), 2u);
        EXPECT_EQ(Log::recent()[Log::recent().size() - 2], out);
        EXPECT_EQ(Log::recent().back(), out);
    }
}

TEST(SafeText, ShortenedCutsAtACharacterBoundary) {
    EXPECT_EQ(SafeText::shortened("abcdef", 10), "abcdef");
    // The limit counts the kept text only; the three dots come on top of it.
    EXPECT_EQ(SafeText::shortened("abcdef", 3), "abc...");
    EXPECT_EQ(SafeText::shortened("aé", 2), "a...");  // é is two bytes
}

}  // namespace
