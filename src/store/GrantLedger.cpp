/*
 * Keeps granted ids as a JSON array under one storage key and reads it anew on each call, holding
 * no copy in memory. add appends a usable id without looking for a duplicate; has does that check.
 */
#include "store/GrantLedger.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "platform/Log.h"
#include "platform/SafeText.h"
#include "platform/Storage.h"

using platform::Log;
using platform::Storage;

namespace {

// A missing key or an empty text counts as an empty list, while text that is not an array gives
// nullopt, so callers can tell the two apart. The false argument makes a parse error a discarded
// value instead of an exception.
std::optional<nlohmann::json> read(const std::string& key) {
    const std::string text = Storage::getString(key, "[]");
    nlohmann::json j = nlohmann::json::parse(text.empty() ? "[]" : text, nullptr, false);
    if (j.is_discarded() || !j.is_array()) return std::nullopt;
    return j;
}

}  // namespace

bool GrantLedger::usableId(const std::string& id) {
    if (id.empty() || id.size() > kMaxIdBytes || !platform::SafeText::isValidUtf8(id)) return false;
    // Read as unsigned, since a UTF-8 byte of 0x80 or more could be negative as char and pass for
    // a control character.
    for (unsigned char c : id)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

bool GrantLedger::has(const std::string& id) const {
    if (id.empty()) return false;
    const auto list = read(key_);
    if (!list) {
        Log::error("ledger: \"" + key_ + "\" is not a JSON array; no id in it can be checked");
        return false;
    }
    for (const auto& e : *list)
        if (e.is_string() && e.get_ref<const std::string&>() == id) return true;
    return false;
}

size_t GrantLedger::size() const {
    const auto list = read(key_);
    return list ? list->size() : 0;
}

void GrantLedger::add(const std::string& id) {
    if (!usableId(id)) return;
    auto list = read(key_);
    if (!list) {
        // Kept for a person to read, not written over.
        const std::string kept = key_ + "_unreadable";
        Log::error("ledger: \"" + key_ + "\" is not a JSON array; kept it under \"" + kept +
                   "\" and started it afresh");
        Storage::setString(kept, Storage::getString(key_, ""));
        list = nlohmann::json::array();
    }
    list->push_back(id);
    Storage::setString(key_, list->dump());
}
