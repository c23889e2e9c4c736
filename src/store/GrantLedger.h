#pragma once

#include <string>

// The transaction ids a paid grant was made for, kept under one store key as a JSON array of texts.
// Every id is kept for good: an id granted once is never granted again, however many purchases
// follow it. add() only writes; the id belongs in the same commit as the grant it records.
class GrantLedger {
  public:
    static constexpr size_t kMaxIdBytes = 256;

    explicit GrantLedger(std::string key) : key_(std::move(key)) {}

    bool has(const std::string& id) const;
    void add(const std::string& id);
    size_t size() const;

    // An id that can be recorded and compared: not empty, at most kMaxIdBytes bytes, UTF-8 without
    // control characters.
    static bool usableId(const std::string& id);

  private:
    const std::string key_;
};
