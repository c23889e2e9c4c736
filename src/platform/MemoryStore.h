#pragma once
#include <map>
#include <string>
#include <variant>

#include "platform/KeyValueStore.h"

namespace platform {

// A store that lives only in memory: for tests and tools, and the fallback when no file is opened.
class MemoryStore : public KeyValueStore {
  public:
    bool hasKey(const std::string& key) override;
    int getInt(const std::string& key, int def) override;
    float getFloat(const std::string& key, float def) override;
    std::string getString(const std::string& key, const std::string& def) override;
    void setInt(const std::string& key, int value) override;
    void setFloat(const std::string& key, float value) override;
    void setString(const std::string& key, const std::string& value) override;
    void deleteKey(const std::string& key) override;
    void deleteAll() override;
    bool persist() override { return true; }
    bool keptInMemory() const override { return true; }

  private:
    std::map<std::string, std::variant<int, float, std::string>> values_;
};

}  // namespace platform
