#include "platform/Log.h"

#include <algorithm>
#include <cstdio>

namespace platform {
namespace {
constexpr size_t kRecentLimit = 2000;
bool g_echo = true;
std::vector<std::string>& recentLines() {
    static std::vector<std::string> lines;
    return lines;
}
void remember(const std::string& line) {
    auto& lines = recentLines();
    if (lines.size() >= kRecentLimit) lines.erase(lines.begin(), lines.begin() + kRecentLimit / 2);
    lines.push_back(line);
}
}  // namespace

void Log::debug(const std::string& text) {
    remember(text);
    if (g_echo) std::fprintf(stderr, "%s\n", text.c_str());
}

void Log::error(const std::string& text) {
    remember(text);
    std::fprintf(stderr, "ERROR: %s\n", text.c_str());
}

void Log::setEcho(bool echo) { g_echo = echo; }
const std::vector<std::string>& Log::recent() { return recentLines(); }
bool Log::contains(const std::string& text) {
    const auto& lines = recentLines();
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}
void Log::clearRecent() { recentLines().clear(); }

}  // namespace platform
