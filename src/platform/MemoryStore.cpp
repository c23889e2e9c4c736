/*
 * Keeps values in a map from key to a variant of int, float or string, and converts on reading. A
 * setter replaces the value together with its type. A getter looks for its own type first, then
 * tries a conversion, and returns the caller's default when the key is absent or the conversion is
 * refused.
 */
#include "platform/MemoryStore.h"

#include "platform/CharConv.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace platform {
namespace {

// A whole decimal number within 32 bits, and nothing else.
bool parseInt(const std::string& text, int& out) {
    // Parsed as long long so that a number just past the int range, such as 2147483648, is read
    // and then refused rather than wrapped.
    long long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // A leftover character fails the parse: for "12x" end stops at the x.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return false;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
}

bool wholeFloat(float f, int& out) {
    // The upper bound is exclusive because a float cannot hold 2147483647; the nearest one is
    // 2147483648, which would overflow the cast.
    if (!std::isfinite(f) || std::trunc(f) != f || f < -2147483648.0f || f >= 2147483648.0f) return false;
    out = static_cast<int>(f);
    return true;
}

}  // namespace

// Like the file store, a value of another type is converted when that loses nothing.

bool MemoryStore::hasKey(const std::string& key) {
    return values_.count(key) != 0;
}

int MemoryStore::getInt(const std::string& key, int def) {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    int out = def;
    if (const int* i = std::get_if<int>(&it->second)) return *i;
    if (const float* f = std::get_if<float>(&it->second)) return wholeFloat(*f, out) ? out : def;
    return parseInt(std::get<std::string>(it->second), out) ? out : def;
}

float MemoryStore::getFloat(const std::string& key, float def) {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (const float* f = std::get_if<float>(&it->second)) return *f;
    if (const int* i = std::get_if<int>(&it->second)) return static_cast<float>(*i);
    const std::string& text = std::get<std::string>(it->second);
    double v = 0;
    const auto [end, ec] = fromChars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
        return def;
    return static_cast<float>(v);
}

std::string MemoryStore::getString(const std::string& key, const std::string& def) {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (const std::string* s = std::get_if<std::string>(&it->second)) return *s;
    if (const int* i = std::get_if<int>(&it->second)) return std::to_string(*i);
    int whole = 0;
    // 3.0 is returned as "3", while 2.5 gives def.
    return wholeFloat(std::get<float>(it->second), whole) ? std::to_string(whole) : def;
}

void MemoryStore::setInt(const std::string& key, int value) {
    values_[key] = value;
}
void MemoryStore::setFloat(const std::string& key, float value) {
    values_[key] = value;
}
void MemoryStore::setString(const std::string& key, const std::string& value) {
    values_[key] = value;
}
void MemoryStore::deleteKey(const std::string& key) {
    values_.erase(key);
}
void MemoryStore::deleteAll() {
    values_.clear();
}

}  // namespace platform
