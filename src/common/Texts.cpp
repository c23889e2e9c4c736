/*
 * Turns text keys into display strings from JSON language tables and remembers which language is
 * in use. All functions work on one shared state: the current table, the English table used as
 * fallback, and the keys already logged as missing. At start the stored or preferred language is
 * resolved and its table loaded; a later choice by the player goes through the same loading step
 * and is then stored. Formatting looks a text up first and replaces its numbered places
 * afterwards.
 */
#include "common/Texts.h"

#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/BrowserPage.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Storage.h"

using platform::Log;
using platform::Resources;

namespace {

using Table = std::map<std::string, std::string>;

struct State {
    std::string code = Texts::kDefault;
    Table current;
    Table english;
    bool englishLoaded = false;
    std::set<std::string> reportedMissing;
};

// The state is built on the first call, so a lookup made during another file's static
// initialisation still finds it ready.
State& state() {
    static State s;
    return s;
}

// The table of a language; empty (and logged) when its file is missing or not an object of texts.
Table loadTable(const std::string& code) {
    Table t;
    const std::string path = "lang/" + code + ".json";
    const auto text = Resources::loadText(path);
    if (!text) {
        Log::error("no text table " + path);
        return t;
    }
    const auto root = nlohmann::json::parse(*text, nullptr, false);
    if (!root.is_object()) {
        Log::error("text table " + path + " is not a JSON object");
        return t;
    }
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.value().is_string()) t[it.key()] = it.value().get<std::string>();
    return t;
}

// Loads English on first need. The flag is set even when the file gave an empty table, so a
// missing file is read and logged once, not at each lookup. If English is the language and nothing
// was loaded yet, it also becomes the current table, which lets get() work before start().
const Table& english() {
    State& s = state();
    if (!s.englishLoaded) {
        s.english = loadTable(Texts::kDefault);
        s.englishLoaded = true;
        if (s.code == Texts::kDefault && s.current.empty()) s.current = s.english;
    }
    return s.english;
}

}  // namespace

const std::vector<std::string>& Texts::languages() {
    static const std::vector<std::string> codes = {"en", "vi"};
    return codes;
}

const std::string& Texts::language() {
    return state().code;
}

bool Texts::setLanguage(const std::string& code) {
    bool known = false;
    for (const auto& c : languages()) known = known || c == code;
    if (!known) return false;
    State& s = state();
    s.current = code == kDefault ? english() : loadTable(code);
    s.code = code;
    // Lets a key that is still missing be logged once more under the new language.
    s.reportedMissing.clear();
    platform::BrowserPage::languageShown(code);
    return true;
}

std::string Texts::choose(const std::string& stored, const std::vector<std::string>& preferred) {
    auto known = [](const std::string& c) {
        for (const auto& k : languages())
            if (k == c) return true;
        return false;
    };
    if (known(stored)) return stored;
    for (const auto& p : preferred)
        if (known(p)) return p;
    return kDefault;
}

void Texts::start() {
    const std::string code = choose(platform::Storage::getString(kStoredLanguageKey, ""), platform::Device::preferredLanguages());
    setLanguage(code);
    Log::debug("texts in language " + code);
}

bool Texts::choose(const std::string& code) {
    if (!setLanguage(code)) return false;
    platform::Storage::setString(kStoredLanguageKey, code);
    platform::Storage::persist();
    return true;
}

std::string Texts::get(const std::string& key) {
    State& s = state();
    english();
    if (auto it = s.current.find(key); it != s.current.end()) return it->second;
    if (auto it = s.english.find(key); it != s.english.end()) return it->second;
    if (s.reportedMissing.insert(key).second) Log::error("no text for the key " + key);
    return key;
}

// Works in one pass over the template, so braces inside an inserted argument are not expanded.
std::string Texts::fill(const std::string& text, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(text.size() + 16);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            const size_t close = text.find('}', i);
            // A place holds one or two digits, which also keeps stoul from overflowing. "{}" and
            // "{123}" stay as written; in "{{0}" the first brace is copied and the second starts a
            // real place.
            if (close != std::string::npos && close > i + 1 && close - i <= 3) {
                bool digits = true;
                for (size_t k = i + 1; k < close; ++k) digits = digits && text[k] >= '0' && text[k] <= '9';
                if (digits) {
                    const size_t n = std::stoul(text.substr(i + 1, close - i - 1));
                    // A number without an argument vanishes: "{2}" with two arguments adds
                    // nothing.
                    if (n < args.size()) out += args[n];
                    i = close;
                    continue;
                }
            }
        }
        out += text[i];
    }
    return out;
}

std::string Texts::format(const std::string& key, std::initializer_list<Arg> args) {
    std::vector<std::string> text;
    for (const Arg& a : args) text.push_back(a.text);
    return fill(get(key), text);
}
