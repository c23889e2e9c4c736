#pragma once

#include <cstdint>
#include <string>

// Formatting helpers shared by the screens: durations and grouped numbers.
class CommonFunction {
  public:
    // Duration text such as "1d 1h 1m 1sec": the day part appears from one day on, the hour and
    // minute parts only when non-zero, the seconds always. A negative time is written as its
    // seconds, e.g. "-65sec".
    static std::string getTimeFromSecond(int32_t time);

    // The same text ending in "sec ago" instead of "sec".
    static std::string getTimeMessageAgo(int32_t time);

    // The number rounded half away from zero to a whole number, with "," between groups of three
    // digits: 1234567 gives "1,234,567". A value that is not finite gives "0".
    static std::string getNumberDot(double number);
};
