#pragma once

#include <initializer_list>
#include <string>
#include <vector>

// Every text the player sees, in the chosen language. Each language has one table,
// resources/lang/<code>.json: an object from short keys ("menu.play") to texts. A text with
// numbers or names in it marks their places with {0}, {1}, ... and is built with format().
//
// The language is chosen once at start: the stored choice when there is one, else the first of
// the system's preferred languages that has a table, else English. The settings panel changes
// it (and stores it); the screens built afterwards show the new language.
class Texts {
  public:
    static inline const std::string kDefault = "en";
    // The store key of the player's choice ("en", "vi"; missing: the system's).
    static inline const std::string kStoredLanguageKey = "language";
    // The languages with a table, in the order the settings panel offers them.
    static const std::vector<std::string>& languages();
    // The language of the texts now.
    static const std::string& language();
    // Loads the table of `code` (a language of languages()); false, and nothing changes, otherwise.
    static bool setLanguage(const std::string& code);
    // The language to start in: `stored` when it is one of languages(), else the first of the
    // preferred languages that is, else English.
    static std::string choose(const std::string& stored, const std::vector<std::string>& preferred);
    // Picks the language at start from the store and the system (see choose()) and loads it.
    static void start();
    // Stores the player's choice and loads it.
    static bool choose(const std::string& code);

    // The text of `key`; the English one when the current table lacks it; the key itself (and a
    // log line) when no table has it.
    static std::string get(const std::string& key);
    // An argument of format(): a text or a whole number.
    struct Arg {
        std::string text;
        Arg(std::string t) : text(std::move(t)) {}
        Arg(const char* t) : text(t) {}
        Arg(int n) : text(std::to_string(n)) {}
        Arg(long n) : text(std::to_string(n)) {}
        Arg(long long n) : text(std::to_string(n)) {}
        Arg(unsigned n) : text(std::to_string(n)) {}
        Arg(unsigned long n) : text(std::to_string(n)) {}
    };
    // get(key) with {0}, {1}, ... replaced by the arguments.
    static std::string format(const std::string& key, std::initializer_list<Arg> args);
    // Replaces {0}, {1}, ... in a text.
    static std::string fill(const std::string& text, const std::vector<std::string>& args);
};
