/*
 * Turns second counts and numbers into display text. Both duration functions go through
 * durationPrefix, which splits the time and takes its unit words from Texts, while getNumberDot
 * works on the printed digits alone.
 */
#include "common/CommonFunction.h"

#include <cmath>
#include <cstdio>

#include "common/Texts.h"

namespace {

// The duration as days, hours, minutes and seconds (the parts above zero, always the seconds).
std::string durationPrefix(int32_t time) {
    // Integer division truncates toward zero, so a negative time would split into negative parts;
    // it is written whole instead.
    if (time < 0) return Texts::format("time.seconds", {time});
    const int32_t days = time / 86400;
    // For 90061, days is 1, hours is 25 - 24 = 1 and rest is 61, which leaves 1 minute and 1
    // second.
    const int32_t hours = time / 3600 - 24 * days;
    const int32_t rest = time - days * 86400 - hours * 3600;
    const int32_t minutes = rest / 60;
    const int32_t seconds = rest - minutes * 60;
    std::string text;
    if (time >= 86400) text += Texts::format("time.days", {days});
    if (hours > 0) text += Texts::format("time.hours", {hours});
    if (minutes > 0) text += Texts::format("time.minutes", {minutes});
    return text + Texts::format("time.seconds", {seconds});
}

}  // namespace

std::string CommonFunction::getTimeFromSecond(int32_t time) {
    return durationPrefix(time);
}

std::string CommonFunction::getTimeMessageAgo(int32_t time) {
    return Texts::format("time.ago", {durationPrefix(time)});
}

std::string CommonFunction::getNumberDot(double number) {
    if (!std::isfinite(number)) return "0";
    // std::round rounds halves away from zero; adding 0.0 turns a negative zero into zero.
    const double whole = std::round(number) + 0.0;
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", whole);
    std::string digits = buffer;
    std::string sign;
    // The sign comes off first, or "-123" would be grouped as "-,123".
    if (!digits.empty() && digits[0] == '-') {
        sign = "-";
        digits.erase(0, 1);
    }
    std::string grouped;
    grouped.reserve(digits.size() + digits.size() / 3);
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where a multiple of three digits remains; i > 0 keeps 123456 from starting
        // with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return sign + grouped;
}
