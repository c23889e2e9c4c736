/*
 * Sends log lines to stderr, filtered by level and echo setting, and keeps a bounded history in
 * memory. The level helpers all go through write(), which records a line before filtering it, so
 * recent() and contains() also see lines that were never printed.
 */
#include "platform/Log.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {
constexpr size_t kRecentLimit = 2000;
bool g_echo = true;
Log::Level g_level = Log::Level::Info;

std::vector<std::string>& recentLines() {
    static std::vector<std::string> lines;
    return lines;
}
void remember(const std::string& line) {
    auto& lines = recentLines();
    // At 2000 lines the oldest 1000 go at once, so the costly erase at the front runs once per
    // thousand lines instead of on every call.
    if (lines.size() >= kRecentLimit) lines.erase(lines.begin(), lines.begin() + kRecentLimit / 2);
    lines.push_back(line);
}
const char* prefix(Log::Level level) {
    switch (level) {
        case Log::Level::Error:
            return "ERROR: ";
        case Log::Level::Warning:
            return "WARNING: ";
        case Log::Level::Debug:
            return "debug: ";
        case Log::Level::Info:
            break;
    }
    return "";
}
}  // namespace

void Log::write(Level level, const std::string& text) {
    // Stored without the level prefix, so contains() has to be given the bare text.
    remember(text);
    if (!enabled(level)) return;
    // Turning echo off silences everything except errors.
    if (level != Level::Error && !g_echo) return;
    std::fprintf(stderr, "%s%s\n", prefix(level), text.c_str());
}

void Log::error(const std::string& text) { write(Level::Error, text); }
void Log::warning(const std::string& text) { write(Level::Warning, text); }
void Log::info(const std::string& text) { write(Level::Info, text); }
void Log::debug(const std::string& text) { write(Level::Debug, text); }

void Log::setLevel(Level level) { g_level = level; }
Log::Level Log::level() { return g_level; }

std::optional<Log::Level> Log::parseLevel(const std::string& name) {
    std::string n = name;
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
    if (n == "error") return Level::Error;
    if (n == "warning" || n == "warn") return Level::Warning;
    if (n == "info") return Level::Info;
    if (n == "debug" || n == "verbose") return Level::Debug;
    return std::nullopt;
}

// An unset or unknown value returns false and leaves the current level as it was.
bool Log::levelFromEnvironment() {
    const char* value = std::getenv("TWINLINK_LOG");
    if (!value) return false;
    const auto parsed = parseLevel(value);
    if (!parsed) return false;
    g_level = *parsed;
    return true;
}

void Log::setEcho(bool echo) { g_echo = echo; }
const std::vector<std::string>& Log::recent() { return recentLines(); }
bool Log::contains(const std::string& text) {
    const auto& lines = recentLines();
    // Compares whole lines, so part of a message doesn't match, nor does a line already dropped
    // from the history.
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}
void Log::clearRecent() { recentLines().clear(); }

}  // namespace platform
