#pragma once
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The log. Each line has a level; lines at the threshold level or more severe go to stderr (unless
// muted), and every line, whatever its level, goes to a bounded in-memory list that tests can read.
// The threshold is Info unless the command line or the environment variable TWINLINK_LOG asks
// for another ("debug", "info", "warning", "error").
class Log {
public:
    enum class Level { Error = 0, Warning = 1, Info = 2, Debug = 3 };

    static void error(const std::string& text);
    static void warning(const std::string& text);
    static void info(const std::string& text);
    static void debug(const std::string& text);
    static void write(Level level, const std::string& text);

    // The most detailed level printed.
    static void setLevel(Level level);
    static Level level();
    static bool enabled(Level level) { return level <= Log::level(); }
    // A level by its name, case-insensitive; nothing for an unknown name.
    static std::optional<Level> parseLevel(const std::string& name);
    // Applies TWINLINK_LOG when it names a level; returns whether it did.
    static bool levelFromEnvironment();

    // Mutes everything below errors on stderr (errors are still printed).
    static void setEcho(bool echo);
    static const std::vector<std::string>& recent();
    static bool contains(const std::string& text);
    static void clearRecent();
};

}  // namespace platform
