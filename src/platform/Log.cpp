#include "platform/Log.h"

#include <algorithm>
#include <cstdio>

#include "platform/SafeText.h"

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

// Every line is escaped: a line may quote outside text, which must not start a line of its own.
void Log::debug(const std::string& text) {
    const std::string line = SafeText::forLog(text);
    remember(line);
    if (g_echo) std::fprintf(stderr, "%s\n", line.c_str());
}

void Log::error(const std::string& text) {
    const std::string line = SafeText::forLog(text);
    remember(line);
    std::fprintf(stderr, "ERROR: %s\n", line.c_str());
}

void Log::setEcho(bool echo) { g_echo = echo; }
const std::vector<std::string>& Log::recent() { return recentLines(); }
bool Log::contains(const std::string& text) {
    const auto& lines = recentLines();
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}
void Log::clearRecent() { recentLines().clear(); }

}  // namespace platform
