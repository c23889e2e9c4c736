#pragma once

#include <string>

// The key a credited card answer is remembered by, so that the same answer never credits twice:
// the gateway's transaction id when the answer carries one, otherwise a salted digest of the card's
// serial and code (the card itself is never stored).
class CardCreditKey {
  public:
    // The installation's salt of the card digests (random, made at the first use).
    static inline const std::string kSaltKey = "card_topup_salt";

    // The key of a transaction id; empty when the id is empty. An id fit for the ledger is its own
    // key (as earlier versions stored it); one with control characters or bytes that are not UTF-8
    // is written with escapes, one longer than the ledger takes by its digest.
    static std::string ofTransaction(const std::string& transactionId);
    // The key of a card: a salted SHA-256 of its serial and code.
    static std::string ofCard(const std::string& serial, const std::string& code);
    // The answer's key: ofTransaction when it has an id, else `cardKey`.
    static std::string choose(const std::string& transactionId, const std::string& cardKey);

  private:
    static std::string salt();
};
