#include "platform/MemoryStore.h"

namespace platform {

bool MemoryStore::hasKey(const std::string& key) {
    return values_.count(key) != 0;
}

int MemoryStore::getInt(const std::string& key, int def) {
    auto it = values_.find(key);
    const int* v = it == values_.end() ? nullptr : std::get_if<int>(&it->second);
    return v ? *v : def;
}

float MemoryStore::getFloat(const std::string& key, float def) {
    auto it = values_.find(key);
    const float* v = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string MemoryStore::getString(const std::string& key, const std::string& def) {
    auto it = values_.find(key);
    const std::string* v = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return v ? *v : def;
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
