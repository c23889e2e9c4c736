/*
 * Turns a card code and serial into one form post and its answer into one callback. Settings
 * arrive through applySettings() when the component awakes, or again through loadSettings(), and
 * isConfigured() gates each request on them. sendCard() builds the form, passes it to the
 * replaceable poster, and its handler sorts the result into transport failure, HTTP failure,
 * refusal or success. The handler fills the shared lastAnswer before calling back, so a callback
 * can read details that its single argument does not carry.
 */
#include "store/NganLuong.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <map>
#include <optional>

#include "platform/Device.h"
#include "platform/Digest.h"
#include "platform/Log.h"
#include "common/Texts.h"
#include "store/StoreSettings.h"

using platform::Log;
using platform::WebResult;

NganLuong::Answer NganLuong::lastAnswer;

// The default forwards to the platform's web post, where the authorities' file is the last
// argument, after the callback.
NganLuong::Poster NganLuong::poster = [](const std::string& url, const platform::Web::Fields& fields,
                                         double timeout, const std::string& caFile,
                                         std::function<void(const WebResult&)> done) {
    platform::Web::postForm(url, fields, timeout, std::move(done), caFile);
};

namespace {

std::string trim(const std::string& s) {
    // The half-open range [b, e) shrinks from both ends, so a blank string gives an empty result.
    // The casts are needed because isspace is undefined for negative char values.
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// Empty fields are kept, so positions stay meaningful: "00||5" gives three fields. An empty text
// gives one empty field, so the result has at least one element, which parseAnswer() relies on.
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(sep, start);
        out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return out;
}

// A whole decimal integer within 32 bits; nullopt for anything else.
std::optional<int32_t> parseValue(const std::string& field) {
    const std::string t = trim(field);
    // Parsing into 64 bits lets the range check below see values that are too large: "3000000000"
    // parses but is then rejected. "50.000" is rejected because parsing stops at the dot, before
    // the end of the text.
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(v);
}

// A gateway answer code as the log names it: the gateway's codes are one to four letters or
// digits; anything else is not repeated.
std::string shortCodeOrUnknown(const std::string& code) {
    const bool plain = !code.empty() && code.size() <= 4 &&
                       std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
    return plain ? code : "not recognised";
}

// The answer with every copy of the secrets replaced, fit for the log.
std::string masked(std::string text, std::vector<std::string> secrets) {
    // Longest first: a secret that holds another is masked whole, not around the shorter one.
    std::sort(secrets.begin(), secrets.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& secret : secrets) {
        if (secret.empty()) continue;
        // The search resumes after the four asterisks just written. Starting again at the same
        // place would never finish for a secret that itself consists of asterisks.
        for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 4))
            text.replace(at, secret.size(), "****");
    }
    return text;
}

}  // namespace

void NganLuong::awake() {
    ins = this;
    applySettings();
}

void NganLuong::onDestroy() {
    // A newer component may have taken over ins in its awake(); destroying the older one must not
    // clear that.
    if (ins == this) ins = nullptr;
}

void NganLuong::loadSettings() {
    StoreSettings::reload();
    applySettings();
}

void NganLuong::applySettings() {
    configure(StoreSettings::text(kHostKey), StoreSettings::text(kMerchantIdKey),
              StoreSettings::text(kPasswordKey), StoreSettings::text(kAccountKey));
    setCaFile(StoreSettings::text(kCaFileKey));
}

void NganLuong::setCaFile(const std::string& path) {
    caFile = path;
    // Reset first, so a bad path set earlier does not keep the top-up off after a good or empty
    // one is given.
    caFileUnreadable_ = false;
    if (path.empty()) return;
    struct stat st {};
    // A directory passes the read check, so the regular-file test is needed too. The file is
    // examined only when the path is set, not before each request.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ::access(path.c_str(), R_OK) != 0) {
        caFileUnreadable_ = true;
        Log::error("card top-up: the certificate authorities' file " + path +
                   " cannot be read; the top-up is off");
    }
}

void NganLuong::configure(const std::string& host, const std::string& merchantId, const std::string& password,
                          const std::string& merchantAccount) {
    // An empty url is the mark of a missing or malformed host, and isConfigured() tests for it.
    // Only the malformed case is logged below; an empty host simply leaves the top-up off.
    url = validHost(host) ? "https://" + host + kPath : std::string();
    if (!host.empty() && url.empty())
        Log::error("card top-up: the gateway host setting is not a host name; the top-up is off");
    id = merchantId;
    pass = password;
    account = merchantAccount;
}

bool NganLuong::isConfigured() const {
    return !url.empty() && !id.empty() && !pass.empty() && !account.empty() && !caFileUnreadable_;
}

bool NganLuong::validHost(const std::string& host) {
    if (host.empty() || host.size() > 253) return false;
    const size_t colon = host.find(':');
    const std::string name = host.substr(0, colon);
    if (name.empty() || name.front() == '.' || name.front() == '-' || name.back() == '.') return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
    if (colon == std::string::npos) return true;
    // A second colon ends up in this part and fails the digit test.
    const std::string port = host.substr(colon + 1);
    if (port.empty() || port.size() > 5) return false;
    for (char c : port)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    // At most five digits remain, so stoi cannot overflow; "70000" gets this far and is rejected
    // by the range.
    const int p = std::stoi(port);
    return p >= 1 && p <= 65535;
}

std::string NganLuong::Md5Sum(const std::string& strToEncrypt) {
    return platform::md5Hex(strToEncrypt);
}

// merchant_password must stay the last entry: sendCard() takes the signature from the back of the
// form to mask it in the log.
platform::Web::Fields NganLuong::buildForm(const std::string& cardid, const std::string& cardSerial,
                                           const std::string& type_card) const {
    return {
        {"func", "CardCharge"},
        {"version", "2.0"},
        {"pin_card", cardid},
        {"card_serial", cardSerial},
        {"ref_code", platform::Device::uniqueId()},
        {"client_fullname", ""},
        {"client_email", ""},
        {"client_mobile", ""},
        {"type_card", type_card},
        {"merchant_id", id},
        {"merchant_account", account},
        {"merchant_password", Md5Sum(id + "|" + pass)},
    };
}

// Both possible results have static storage, so the returned reference stays valid after the call.
const std::string& NganLuong::messageFor(const std::string& code) {
    static const std::map<std::string, std::string> messages = {
        {"07", "Thẻ đã được sử dụng."},
        {"08", "Thẻ bị khoá."},
        {"09", "Thẻ hết hạn sử dụng."},
        {"10", "Thẻ chưa được kích hoạt hoặc không tồn tại."},
        {"11", "Thẻ sai định dạng."},
        {"12", "Sai số serial của thẻ"},
        {"16", "Số lần thử (nhập sai liên tiếp) của thẻ vượt quá giới hạn cho phép"},
    };
    auto it = messages.find(code);
    return it == messages.end() ? kGenericError : it->second;
}

NganLuong::Answer NganLuong::parseAnswer(const std::string& body) {
    Answer a;
    const std::vector<std::string> fields = split(trim(body), '|');
    a.fields = fields.size();
    a.code = trim(fields[0]);
    if (a.code == "00") {
        // Field 10 is read below, so 11 fields are the minimum. A shorter "00" answer keeps its
        // code but leaves success false, which sends it down the refusal path.
        if (fields.size() < kSuccessFields) {
            a.message = kGenericError;
            return a;
        }
        a.success = true;
        a.valueText = fields[10];
        // An unreadable value does not undo the success: the value becomes 0, and valueReadable
        // with valueText tells this apart from a real 0.
        const std::optional<int32_t> value = parseValue(fields[10]);
        a.valueReadable = value.has_value();
        a.value = value.value_or(0);
        // Index 12 needs at least 13 fields. An answer of 11 or 12 fields is still a success, with
        // an empty transaction id.
        if (fields.size() > 12) a.transactionId = trim(fields[12]);
        return a;
    }
    a.message = messageFor(a.code);
    return a;
}

void NganLuong::sendCard(const std::string& cardid, const std::string& cardSerial,
                         const std::string& type_card, std::function<void(int32_t)> success_cal,
                         std::function<void(const std::string&)> error_cal) {
    // This refusal calls error_cal before sendCard() returns and leaves lastAnswer as it was.
    if (!isConfigured()) {
        Log::error("card top-up: the card gateway is not configured");
        if (error_cal) error_cal(Texts::get("card.not_configured"));
        return;
    }
    const platform::Web::Fields form = buildForm(cardid, cardSerial, type_card);
    Log::info("card top-up: sending a " + type_card + " card");
    // The answer may come after this component is gone: the handler keeps only copies.
    // Neither the card nor any gateway setting reaches the log.
    const std::string host = url.substr(std::string("https://").size(),
                                        url.size() - std::string("https://").size() - kPath.size());
    // The transport names the host without its port ("target host name '127.0.0.1'").
    const std::string hostName = host.substr(0, host.find(':'));
    // The signature from the form is listed beside the plain password, since an error text could
    // repeat either one.
    const std::vector<std::string> secrets = {cardid, cardSerial, pass,    form.back().second,
                                              id,     account,    host,    hostName};
    poster(
        url, form, kTimeoutSeconds, caFile,
        [secrets, success_cal = std::move(success_cal),
         error_cal = std::move(error_cal)](const WebResult& r) {
            // Cleared first, so a failed post does not leave the previous card's transaction id or
            // value for the callback to read.
            lastAnswer = Answer{};
            lastAnswer.message = kGenericError;
            // The game's own texts are in the player's language; only the gateway's answers
            // are passed on as they came.
            if (!r.ok) {
                Log::warning("card top-up: the post failed: " + masked(r.error, secrets));
                lastAnswer.message = Texts::get("card.no_connection");
                if (error_cal) error_cal(lastAnswer.message);
                return;
            }
            // A completed post can still carry an HTTP error. Status 0 is let through along with
            // 200 to 299, while a 302 or 500 ends here without its body being parsed.
            if (r.status != 0 && (r.status < 200 || r.status > 299)) {
                Log::warning("card top-up: the gateway answered with HTTP status " + std::to_string(r.status));
                lastAnswer.message = Texts::get("card.gateway_failed");
                if (error_cal) error_cal(lastAnswer.message);
                return;
            }
            const Answer a = parseAnswer(r.body);
            // Stored before either callback runs; the local copy keeps this answer's values for
            // the code below even if lastAnswer changes.
            lastAnswer = a;
            if (a.success) {
                Log::info("card top-up: the card was charged, value " + std::to_string(a.value) + " VND");
                // The caller receives 0 when the gateway's value was unreadable, and must look at
                // lastAnswer.valueReadable to notice.
                if (success_cal) success_cal(a.value);
                return;
            }
            // The code is the gateway's text and may echo the card like the rest of its answer:
            // only a code of the gateway's own short form is named.
            Log::info("card top-up: the card was refused (code " + shortCodeOrUnknown(a.code) + ")");
            if (error_cal) error_cal(a.message);
        });
}
