#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

struct DateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    // Seconds since the Unix epoch, reading the fields as UTC.
    int64_t unixSeconds() const;
    static DateTime fromUnixUtc(int64_t unix);
    // "yyyy-MM-dd HH:mm:ss"
    std::string toString() const;
    // Parses "yyyy-MM-dd HH:mm:ss" (or "yyyy-MM-dd"); nullopt when it does not parse.
    static std::optional<DateTime> parse(const std::string& text);
};

// UTC and local wall clock. Tests may pin "now" with setFixedNow.
class Clock {
public:
    static int64_t unixNow();
    static DateTime utcNow();
    static DateTime localNow();
    static void setFixedNow(std::optional<int64_t> unixSeconds);
};

}  // namespace platform
