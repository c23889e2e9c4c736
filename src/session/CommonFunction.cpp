/*
 * Turns numbers into display text: second counts into durations, and amounts into whole numbers
 * with commas between groups of three digits.
 */
#include "session/CommonFunction.h"

#include <cmath>
#include <cstdio>

namespace {

// Everything of the duration text except the final "sec".
std::string durationPrefix(int32_t time) {
    if (time < 0) return std::to_string(time);
    const int32_t days = time / 86400;
    const int32_t hours = time / 3600 - 24 * days;
    const int32_t rest = time - days * 86400 - hours * 3600;
    const int32_t minutes = rest / 60;
    const int32_t seconds = rest - minutes * 60;
    std::string text;
    // Zero days, hours and minutes are left out, while the seconds are printed even when 0: 90061
    // gives "1d 1h 1m 1" and 86400 gives "1d 0".
    if (time >= 86400) text += std::to_string(days) + "d ";
    if (hours > 0) text += std::to_string(hours) + "h ";
    if (minutes > 0) text += std::to_string(minutes) + "m ";
    text += std::to_string(seconds);
    return text;
}

}  // namespace

std::string CommonFunction::getTimeFromSecond(int32_t time) {
    return durationPrefix(time) + "sec";
}

std::string CommonFunction::getTimeMessageAgo(int32_t time) {
    return durationPrefix(time) + "sec ago";
}

std::string CommonFunction::getNumberDot(double number) {
    if (!std::isfinite(number)) return "0";
    // std::round rounds halves away from zero; adding 0.0 turns a negative zero into zero.
    const double whole = std::round(number) + 0.0;
    // Room for the largest double, which has 309 digits, plus sign and terminator.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", whole);
    std::string digits = buffer;
    std::string sign;
    if (!digits.empty() && digits[0] == '-') {
        sign = "-";
        digits.erase(0, 1);
    }
    std::string grouped;
    grouped.reserve(digits.size() + digits.size() / 3);
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in when the digits left are a multiple of 3: 1234567 gets one at i = 1 and
        // i = 4, giving 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return sign + grouped;
}
