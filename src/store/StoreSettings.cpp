/*
 * Looks a setting up by key, first in the environment and then in a JSON file, and converts the
 * text on request. number() and flag() both go through text(), so they share its precedence and
 * trimming. The parsed file stays in one static snapshot, which is read again when the path
 * changes or after reload(). Missing or malformed input ends as an empty text or nullopt.
 */
#include "store/StoreSettings.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/CharConv.h"
#include "platform/Device.h"
#include "platform/Log.h"

namespace {

// Text made only of white space comes back empty, since b then reaches e. The casts matter because
// isspace is undefined for negative char values.
std::string trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The settings file as read once for its data folder: a run looks settings up many times (each
// shop build, each advertisement service), and the file may be large.
struct FileSnapshot {
    std::string path;
    bool read = false;
    nlohmann::json values = nlohmann::json::object();
};

FileSnapshot& snapshot() {
    static FileSnapshot s;
    return s;
}

const nlohmann::json& fileValues() {
    FileSnapshot& s = snapshot();
    const std::string path = StoreSettings::filePath();
    // The path is compared as well, so a change of data folder causes a fresh read without
    // reload().
    if (s.read && s.path == path) return s.values;
    s.path = path;
    // Marked as read before the file is opened, so a missing or malformed file is not tried again,
    // nor warned about again, at each lookup.
    s.read = true;
    s.values = nlohmann::json::object();
    std::ifstream in(path, std::ios::binary);
    if (!in) return s.values;
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The false argument turns parse exceptions off; a syntax error gives a discarded value,
    // tested below.
    nlohmann::json j = nlohmann::json::parse(content, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        platform::Log::warning("settings: " + path + " is not a JSON object; ignored");
        return s.values;
    }
    s.values = std::move(j);
    return s.values;
}

// The value of `key` in the settings file as text; empty when the file, or the key, is missing.
// Values are never logged: the file holds secrets.
std::string fromFile(const std::string& key) {
    const nlohmann::json& j = fileValues();
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_boolean()) return it->get<bool>() ? "true" : "false";
    // A number is returned as its JSON text, so 8080 becomes "8080" and number() can parse it
    // again. Arrays and objects fall through to the empty result.
    if (it->is_number()) return it->dump();
    return {};
}

}  // namespace

std::string StoreSettings::environmentName(const std::string& key) {
    std::string name = "TWINLINK_";
    for (char c : key) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

std::string StoreSettings::filePath() {
    return platform::Device::dataDir() + "/" + kFileName;
}

void StoreSettings::reload() {
    // Only the mark is cleared; the old values stay in place until the next lookup replaces them.
    snapshot().read = false;
}

std::string StoreSettings::text(const std::string& key) {
    // A variable that is set but empty counts as unset, so the file's value is used.
    if (const char* env = std::getenv(environmentName(key).c_str()); env && *env) return trim(env);
    return trim(fromFile(key));
}

std::optional<double> StoreSettings::number(const std::string& key) {
    const std::string t = text(key);
    if (t.empty()) return std::nullopt;
    double value = 0;
    const auto [end, ec] = platform::fromChars(t.data(), t.data() + t.size(), value);
    // The whole text must be consumed: "5s" stops at the s and gives nullopt. The isfinite test
    // also turns away "inf" and "nan".
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<bool> StoreSettings::flag(const std::string& key) {
    const std::string t = lower(text(key));
    if (t == "1" || t == "true" || t == "yes" || t == "on") return true;
    if (t == "0" || t == "false" || t == "no" || t == "off") return false;
    return std::nullopt;
}
