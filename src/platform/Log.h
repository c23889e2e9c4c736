#pragma once
#include <string>
#include <vector>

namespace platform {

// Debug log, one line per call (control characters and bytes that are not UTF-8 are escaped).
// Lines go to stderr (unless muted) and to a bounded in-memory list that tests can read.
class Log {
public:
    static void debug(const std::string& text);
    static void error(const std::string& text);
    static void setEcho(bool echo);
    static const std::vector<std::string>& recent();
    static bool contains(const std::string& text);
    static void clearRecent();
};

}  // namespace platform
