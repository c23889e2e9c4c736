/*
 * Converts between Unix seconds and calendar fields with integer arithmetic, and reads and prints
 * dates as text. Both conversions count in 400-year eras whose years start on 1 March, which puts
 * the leap day at the end of a year. Clock readings go through unixNow, so pinning g_fixedNow
 * moves UTC and local time together.
 */
#include "platform/Clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace platform {
namespace {
std::optional<int64_t> g_fixedNow;

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February count to the year before: 1970-01-01 gives y 1969, era 4, yoe 369, doy
    // 306 and doe 135080, so 584388 + 135080 - 719468 = 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}
}  // namespace

int64_t DateTime::unixSeconds() const {
    return daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
           hour * 3600 + minute * 60 + second;
}

DateTime DateTime::fromUnixUtc(int64_t unix) {
    // Rounds down, not towards zero, so that secs stays within 0 to 86399: -1 becomes day -1 at
    // 23:59:59.
    int64_t z = unix >= 0 ? unix / 86400 : (unix - 86399) / 86400;
    int64_t secs = unix - z * 86400;
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing. The last term matters on an era's final day: doe
    // 146096 gives 145999 / 365 = 399, while 146000 would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    DateTime dt;
    dt.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    dt.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    dt.year = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (dt.month <= 2));
    dt.hour = static_cast<int>(secs / 3600);
    dt.minute = static_cast<int>((secs % 3600) / 60);
    dt.second = static_cast<int>(secs % 60);
    return dt;
}

std::string DateTime::toString() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

std::optional<DateTime> DateTime::parse(const std::string& text) {
    DateTime dt;
    char tail = 0;
    // Text after the seconds lands in tail and makes n 7, which is refused like 4 or 5 fields.
    int n = std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d%c", &dt.year, &dt.month, &dt.day, &dt.hour, &dt.minute,
                        &dt.second, &tail);
    if (n == 3) {
        dt.hour = dt.minute = dt.second = 0;
    } else if (n != 6) {
        return std::nullopt;
    }
    if (dt.month < 1 || dt.month > 12 || dt.day < 1 || dt.day > 31 || dt.hour < 0 || dt.hour > 23 ||
        dt.minute < 0 || dt.minute > 59 || dt.second < 0 || dt.second > 60)
        return std::nullopt;
    return dt;
}

int64_t Clock::unixNow() {
    if (g_fixedNow) return *g_fixedNow;
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

DateTime Clock::utcNow() { return DateTime::fromUnixUtc(unixNow()); }

DateTime Clock::localNow() {
    // The fields below are local time, so unixSeconds() on the result, which reads them as UTC,
    // differs from unixNow() by the zone's offset.
    std::time_t t = static_cast<std::time_t>(unixNow());
    std::tm local{};
    localtime_r(&t, &local);
    DateTime dt;
    dt.year = local.tm_year + 1900;
    dt.month = local.tm_mon + 1;
    dt.day = local.tm_mday;
    dt.hour = local.tm_hour;
    dt.minute = local.tm_min;
    dt.second = local.tm_sec;
    return dt;
}

void Clock::setFixedNow(std::optional<int64_t> unixSeconds) { g_fixedNow = unixSeconds; }

}  // namespace platform
