/*
 * Derives the text key that marks an answer as credited. choose() prefers the transaction id, made
 * fit for the ledger where needed, and falls back on the card's digest, which rests on a stored
 * salt.
 */
#include "store/CardCreditKey.h"

#include <cstdio>
#include <random>

#include "platform/Digest.h"
#include "platform/SafeText.h"
#include "platform/Storage.h"
#include "store/GrantLedger.h"

using platform::SafeText;
using platform::Storage;

std::string CardCreditKey::ofTransaction(const std::string& transactionId) {
    if (transactionId.empty()) return {};
    if (GrantLedger::usableId(transactionId)) return transactionId;
    // The escapes start with a backslash, which the prefix marks as such.
    const std::string escaped = "tx-escaped:" + SafeText::forLog(transactionId);
    if (GrantLedger::usableId(escaped)) return escaped;
    // The digest always fits: 10 bytes of prefix and 64 of hex make 74, within the ledger's 256.
    return "tx-sha256:" + platform::sha256Hex(transactionId);
}

// After the salt, "12" and "3" are hashed as "2|12|3", "1" and "23" as "1|1|23".
std::string CardCreditKey::ofCard(const std::string& serial, const std::string& code) {
    // The lengths keep "12"+"3" apart from "1"+"23".
    return "card-sha256:" + platform::sha256Hex(salt() + "|" + std::to_string(serial.size()) + "|" + serial +
                                               "|" + code);
}

std::string CardCreditKey::choose(const std::string& transactionId, const std::string& cardKey) {
    const std::string key = ofTransaction(transactionId);
    return key.empty() ? cardKey : key;
}

std::string CardCreditKey::salt() {
    std::string value = Storage::getString(kSaltKey, "");
    // A full-length salt must be kept: a new one changes every card key.
    if (value.size() == 32) return value;
    std::random_device device;
    // Four groups of 8 hex digits and the closing zero.
    char hex[33];
    std::snprintf(hex, sizeof hex, "%08x%08x%08x%08x", static_cast<unsigned>(device()),
                  static_cast<unsigned>(device()), static_cast<unsigned>(device()),
                  static_cast<unsigned>(device()));
    value = hex;
    // Committed with the first credit it keys.
    Storage::setString(kSaltKey, value);
    return value;
}
