// The phone-card top-up: the request form and its signature, the gateway's answer table, transport
// failures, the settings, the coins credited by the shop's card form, and secrets kept out of the
// log and the store file.
#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "StoreFixture.h"
#include "platform/Device.h"
#include "platform/Renderer.h"
#include "platform/ScratchDir.h"
#include "platform/Storage.h"
#include "platform/UI.h"
#include "platform/UILayout.h"
#include "session/Save.h"
#include "common/StringUtils.h"
#include "common/Texts.h"
#include "store/CardCreditKey.h"
#include "store/GrantLedger.h"
#include "store/NganLuong.h"
#include "store/StoreController.h"
#include "store/StoreController2.h"
#include "store/StorePanel.h"
#include "store/StoreSettings.h"

using namespace platform;

namespace {

// Characters of this password do not occur in the other test values by chance, so finding it in a
// log line or in the store file means that it leaked.
const std::string kPassword = "s3cr3t!";
const std::string kSignature = "1ce0adc339a8f1c5b42a730686df961c";  // md5("TL-42|s3cr3t!")
const std::string kPin = "918273645546";

// An answer of the gateway with `count` fields: code, then filler, the value in field 10 and a
// transaction id in field 12 when there are that many.
std::string answer(const std::string& code, size_t count, const std::string& value = "50000") {
    // Fields count from 0, so `count` 11 is the shortest answer that reaches the value:
    // "00|f1|…|f9|50000". With 10 the text ends at f9, and with 13 field 11 is the filler f11 and
    // field 12 is NL-777.
    std::string text = code;
    for (size_t i = 1; i < count; ++i)
        text += "|" + (i == 10 ? value : i == 12 ? std::string("NL-777") : "f" + std::to_string(i));
    return text;
}

// Replaces the gateway's static poster with a recorder, so no test here touches the network. A
// test sends a card, inspects the newest entry in `posts`, then plays the gateway by calling
// reply() or failTransport(), which run the stored callback synchronously.
class CardTopUp : public StoreTest {
  protected:
    struct Post {
        std::string url;
        Web::Fields fields;
        double timeout = 0;
        std::string caFile;
        // Kept so that the test decides when the answer arrives. Until it is called, the request
        // counts as under way and the form stays in its waiting state.
        std::function<void(const WebResult&)> done;
    };
    // Entries stay here after they are answered, so the size counts the requests sent during the
    // test. A test that expects nothing to be sent checks that this size did not grow.
    std::vector<Post> posts;

    void SetUp() override {
        StoreTest::SetUp();
        // The poster is shared by all gateways and the recorder below captures this fixture, so
        // the old one is remembered here and must be put back before the fixture is destroyed.
        saved = NganLuong::poster;
        NganLuong::poster = [this](const std::string& url, const Web::Fields& fields, double timeout,
                                   const std::string& caFile, std::function<void(const WebResult&)> done) {
            posts.push_back({url, fields, timeout, caFile, std::move(done)});
        };
        // The environment overrides the settings file, so a variable set on the developer's
        // machine would otherwise configure the gateway in tests that expect it to be off.
        for (const char* key : {"card_gateway_host", "card_merchant_id", "card_merchant_password",
                                "card_merchant_account", "card_gateway_ca_file"})
            ::unsetenv(StoreSettings::environmentName(key).c_str());
        savedDataDir = Device::dataDir();
        // The data directory must point at the scratch directory before the reload below. The
        // settings are read once and then kept, so a reload in the other order would hold on to
        // whatever file the previous directory had.
        Device::setDataDir(dir.path());
        StoreSettings::reload();
    }
    void TearDown() override {
        Device::setDataDir(savedDataDir);
        NganLuong::poster = saved;
        StoreTest::TearDown();
    }
    // With `configured` false the component keeps what it loaded from the settings on creation. In
    // an empty scratch directory that is nothing; a test that wants file settings must write
    // settings.json before it calls this.
    NganLuong* gateway(bool configured = true) {
        GameObject* o = GameObject::create("NganLuong", canvas);
        auto* g = o->addComponent<NganLuong>();
        if (configured) g->configure("gateway.example.vn", "TL-42", kPassword, "shop@example.vn");
        return g;
    }
    // Answers the last post.
    void reply(const std::string& body, long status = 200) {
        // A fatal assertion in a helper leaves only the helper, not the test that called it. It is
        // here to keep back() from being used on an empty vector.
        ASSERT_FALSE(posts.empty());
        WebResult r;
        r.ok = true;
        // The status is separate from `ok`: a server error page is still a completed transfer, so
        // reply(body, 500) has ok set and must be refused on the status alone.
        r.status = status;
        r.body = body;
        posts.back().done(r);
    }
    void failTransport(const std::string& error) {
        ASSERT_FALSE(posts.empty());
        // Only the error text is filled in; `ok` and `status` keep their defaults, which is what
        // separates a failed connection from an answer with a bad status.
        WebResult r;
        r.error = error;
        posts.back().done(r);
    }
    static std::string field(const Web::Fields& f, const std::string& name) {
        for (const auto& [k, v] : f)
            if (k == name) return v;
        // A marker instead of an empty string, because the form legitimately carries empty fields
        // such as client_email. A missing field and an empty one must not compare equal.
        return "<missing>";
    }

    NganLuong::Poster saved;
    std::string savedDataDir;
    ScratchDir dir;
};

// ------------------------------------------------------------------------------ request

TEST_F(CardTopUp, SignatureIsTheLowerCaseHexMd5OfIdBarPassword) {
    // The expected digests are written out rather than computed, so a change in separator, letter
    // case or part order fails here. Other tests call Md5Sum for their expected value and would
    // follow such a change.
    EXPECT_EQ(NganLuong::Md5Sum("m|p"), "fee7dd608d1e6c2c8e965102036d41a9");
    EXPECT_EQ(NganLuong::Md5Sum("|"), "b9254900a0316f9fb5dd313a800b1558");  // both empty
    NganLuong* g = gateway(false);
    g->configure("gateway.example.vn", "", "", "");
    // Even with an empty id and password the bar is still hashed, so the signature is the digest
    // of "|" and not that of an empty text.
    EXPECT_EQ(field(g->buildForm("1", "2", "VNP"), "merchant_password"), "b9254900a0316f9fb5dd313a800b1558");
}

TEST_F(CardTopUp, FormCarriesTheFieldsInOrderToTheSecureEndpoint) {
    NganLuong* g = gateway();
    // Null callbacks are allowed; a caller that does not care about the outcome may pass none.
    g->sendCard(kPin, "SER123", "VIETTEL", nullptr, nullptr);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].url, "https://gateway.example.vn/mobile_card.api.post.v2.php");
    EXPECT_GT(posts[0].timeout, 0.0);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"func", "CardCharge"},
        {"version", "2.0"},
        {"pin_card", kPin},
        {"card_serial", "SER123"},
        {"ref_code", Device::uniqueId()},
        {"client_fullname", ""},
        {"client_email", ""},
        {"client_mobile", ""},
        {"type_card", "VIETTEL"},
        {"merchant_id", "TL-42"},
        {"merchant_account", "shop@example.vn"},
        {"merchant_password", kSignature},
    };
    // Compares the whole list of pairs, so an extra, missing, repeated or reordered field fails,
    // not only a wrong value. The password itself is absent: merchant_password holds the digest of
    // "TL-42|s3cr3t!".
    EXPECT_EQ(posts[0].fields, expected);
    // No gateway setting reaches the log.
    for (const std::string& line : Log::recent())
        for (const char* secret : {"TL-42", "shop@example.vn", "gateway.example.vn"})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

// ------------------------------------------------------------------------------ answers

TEST_F(CardTopUp, AnswerTable) {
    // `success` and `value` are separate on purpose: a "00" answer whose amount does not parse is
    // still a success, with value 0, since the card was taken. Only a "00" answer too short to
    // have field 10 turns into an error.
    struct Case {
        std::string body;
        bool success;
        int value;
        std::string message;
    } cases[] = {
        {answer("00", 11), true, 50000, ""},
        {answer("00", 13), true, 50000, ""},
        {answer("00", 11, "abc"), true, 0, ""},          // not a number reads as 0
        {answer("00", 11, "99999999999"), true, 0, ""},  // beyond 32 bits: not a number
        {answer("00", 11, " 20000 ") + "\r\n", true, 20000, ""},
        {answer("00", 10), false, 0, NganLuong::kGenericError},  // a success without its value field
        {"00", false, 0, NganLuong::kGenericError},
        {"07|x", false, 0, "Thẻ đã được sử dụng."},
        {"08", false, 0, "Thẻ bị khoá."},
        {"09|a|b", false, 0, "Thẻ hết hạn sử dụng."},
        {"10", false, 0, "Thẻ chưa được kích hoạt hoặc không tồn tại."},
        {"11", false, 0, "Thẻ sai định dạng."},
        {"12", false, 0, "Sai số serial của thẻ"},
        {"16", false, 0, "Số lần thử (nhập sai liên tiếp) của thẻ vượt quá giới hạn cho phép"},
        {"99|x", false, 0, NganLuong::kGenericError},
        {"", false, 0, NganLuong::kGenericError},
        {"<html>Bad gateway</html>", false, 0,
         NganLuong::kGenericError},  // one field: the whole text is the code
    };
    NganLuong* g = gateway();
    for (const Case& c : cases) {
        // Each body is checked twice: here through the parser alone, and below through sendCard,
        // which must hand the same result to the right callback.
        const NganLuong::Answer a = NganLuong::parseAnswer(c.body);
        EXPECT_EQ(a.success, c.success) << c.body;
        EXPECT_EQ(a.value, c.value) << c.body;
        EXPECT_EQ(a.message, c.message) << c.body;

        // `value` starts at -1 because 0 is a real result in this table. If the success callback
        // passed nothing on, the check would see -1 instead of the 0 expected for "abc".
        int successes = 0, errors = 0, value = -1;
        std::string message;
        g->sendCard(
            kPin, "1", "VNP", [&](int32_t v) { ++successes, value = v; },
            [&](const std::string& m) { ++errors, message = m; });
        reply(c.body);
        // Exactly one of the two callbacks may run, and only once. A caller that got both, or
        // neither, would credit a refused card or wait forever.
        EXPECT_EQ(successes + errors, 1) << c.body;
        EXPECT_EQ(successes, c.success ? 1 : 0) << c.body;
        if (c.success)
            EXPECT_EQ(value, c.value) << c.body;
        else
            EXPECT_EQ(message, c.message) << c.body;
    }
    // Thirteen fields are the fewest that include a transaction id, as it sits in field 12.
    EXPECT_EQ(NganLuong::parseAnswer(answer("00", 13)).transactionId, "NL-777");
}

// The game's own messages follow the player's language; the gateway's generic error is Vietnamese
// and belongs to its answers only.
TEST_F(CardTopUp, TransportFailuresAndHttpErrorsSayItInThePlayersLanguage) {
    NganLuong* g = gateway();
    const std::pair<std::string, std::vector<std::string>> languages[] = {
        {"en",
         {"The card could not be sent: no safe connection to the payment service. Please try again.",
          "The payment service is not answering properly. Please try again later."}},
        {"vi",
         {"Không gửi được thẻ: không kết nối an toàn được với cổng thanh toán. Vui lòng thử lại.",
          "Cổng thanh toán đang không trả lời đúng. Vui lòng thử lại sau."}},
    };
    for (const auto& [language, expected] : languages) {
        // The language is global state, so it is changed for each round and set back to English
        // after the loop; later tests compare English texts.
        ASSERT_TRUE(Texts::setLanguage(language));
        std::vector<std::string> messages;
        auto err = [&](const std::string& m) { messages.push_back(m); };
        bool succeeded = false;
        g->sendCard(
            kPin, "1", "VMS", [&](int32_t) { succeeded = true; }, err);
        failTransport("SSL certificate problem: unable to get local issuer certificate");
        g->sendCard(
            kPin, "1", "VMS", [&](int32_t) { succeeded = true; }, err);
        // The body alone would credit 50000, so this proves that the HTTP status is looked at
        // before the answer is parsed.
        reply(answer("00", 11), 500);  // a server error page is never a charged card
        EXPECT_FALSE(succeeded);
        // The order matters: the transport message comes first, the HTTP one second. The
        // comparison has to come before the third send below, which appends to the same list.
        EXPECT_EQ(messages, expected) << language;
        // An unknown code is the gateway's own answer: passed on as it came.
        g->sendCard(kPin, "1", "VMS", nullptr, err);
        reply("99");
        EXPECT_EQ(messages.back(), NganLuong::kGenericError) << language;
    }
    Texts::setLanguage("en");
}

// curl names the host in its own words, without the port of the setting.
TEST_F(CardTopUp, TransportMessagesNeverNameTheGatewayHost) {
    NganLuong* g = gateway(false);
    g->configure("127.0.0.1:8443", "TL-42", kPassword, "shop@example.vn");
    ASSERT_TRUE(g->isConfigured());
    // Three forms in which the host turns up: in quotes without its port, followed by the port as
    // separate words, and joined to the port by a colon.
    const std::string errors[] = {
        "SSL: no alternative certificate subject name matches target host name '127.0.0.1'",
        "Failed to connect to 127.0.0.1 port 8443 after 0 ms: Connection refused",
        "Could not resolve host: 127.0.0.1:8443",
    };
    for (const std::string& error : errors) {
        g->sendCard(kPin, "SER9", "VNP", nullptr, nullptr);  // masked too, so none of the host's digits
        failTransport(error);
    }
    // Shows that the errors really were logged with the rest of their wording. Without it, the
    // loop below would also pass if nothing had been written to the log at all.
    EXPECT_TRUE(logHas("card top-up: the post failed: SSL: no alternative certificate subject name"));
    for (const std::string& line : Log::recent()) EXPECT_EQ(line.find("127.0.0.1"), std::string::npos) << line;
}

TEST_F(CardTopUp, WithoutSettingsNothingIsPostedAndTheErrorCallbackRuns) {
    NganLuong* g = gateway(false);
    EXPECT_FALSE(g->isConfigured());
    std::string message;
    // Nothing is posted, so no answer will ever arrive; the error callback has to run inside this
    // call, and the message can be checked right after it.
    g->sendCard(kPin, "1", "VNP", nullptr, [&](const std::string& m) { message = m; });
    EXPECT_TRUE(posts.empty());
    EXPECT_EQ(message, StoreController2::notConfiguredText());
}

// ------------------------------------------------------------------------------ settings

TEST_F(CardTopUp, SettingsComeFromTheSettingsFileAndTheEnvironmentWins) {
    // Must be written before the gateway is created, because creation is what triggers the reading
    // of the settings.
    ScratchDir::write(dir.file("settings.json"), R"({"card_gateway_host": "file.example.vn",
        "card_merchant_id": "FILE-1", "card_merchant_password": "filepass", "card_merchant_account": "a@b.vn"})");
    NganLuong* g = gateway(false);  // reads the settings when created
    EXPECT_TRUE(g->isConfigured());
    EXPECT_EQ(g->url, "https://file.example.vn/mobile_card.api.post.v2.php");
    EXPECT_EQ(g->id, "FILE-1");
    ::setenv("TWINLINK_CARD_MERCHANT_ID", "ENV-2", 1);
    g->loadSettings();
    ::unsetenv("TWINLINK_CARD_MERCHANT_ID");
    // The variable is already unset here, yet the id stays: the gateway keeps its own copy from
    // loadSettings() and does not look up the environment later.
    EXPECT_EQ(g->id, "ENV-2");
    // The override works key by key: the id comes from the environment, the password still from
    // the file, and the signature is made from the pair, "ENV-2|filepass".
    EXPECT_EQ(field(g->buildForm("1", "2", "VNP"), "merchant_password"), NganLuong::Md5Sum("ENV-2|filepass"));
}

TEST_F(CardTopUp, TheSettingsFileIsReadOnceForEveryLookupOfTheRun) {
    const std::string file = dir.file("settings.json");
    // ads_load_latency has nothing to do with cards. It is included to show that the cached text
    // serves other lookups as well, not just the gateway's keys.
    ScratchDir::write(file, R"({"card_gateway_host": "file.example.vn", "card_merchant_id": "FIRST",
        "card_merchant_password": "p", "card_merchant_account": "a@b.vn", "ads_load_latency": 2})");
    EXPECT_EQ(gateway(false)->id, "FIRST");
    // Edited behind the game's back: the shop of the next screen and every other lookup keep what
    // was read, without a warning about the new text.
    ScratchDir::write(file, R"({"card_merchant_id": "SECOND"})" + std::string(" trailing"));
    // Clears the log so that the check for the JSON warning below sees only what the second
    // gateway writes.
    Log::clearRecent();
    NganLuong* next = gateway(false);
    EXPECT_TRUE(next->isConfigured());
    EXPECT_EQ(next->id, "FIRST");
    EXPECT_EQ(StoreSettings::number("ads_load_latency"), 2.0);
    EXPECT_FALSE(logHas("is not a JSON object"));
    // Asked to read it again, the game takes the new text.
    ScratchDir::write(file, R"({"card_merchant_id": "SECOND"})");
    // loadSettings() refreshes the shared settings and not only this component, which is why the
    // latency lookup below also loses its value.
    next->loadSettings();
    EXPECT_EQ(next->id, "SECOND");
    // The new text has an id but no host, password or account. Values from the earlier file do not
    // fill the gaps.
    EXPECT_FALSE(next->isConfigured());
    EXPECT_EQ(StoreSettings::number("ads_load_latency"), std::nullopt);
}

TEST_F(CardTopUp, TheAuthoritiesFileSettingReachesThePostAndAnUnreadableOneTurnsTheTopUpOff) {
    const std::string ca = dir.file("staging-ca.pem");
    // The setting only requires a readable file at this stage. This one holds a header line and no
    // certificate, and the gateway still counts as configured.
    ScratchDir::write(ca, "-----BEGIN CERTIFICATE-----\n");
    ScratchDir::write(dir.file("settings.json"), R"({"card_gateway_host": "staging.example.vn",
        "card_merchant_id": "1", "card_merchant_password": "p", "card_merchant_account": "a@b.vn",
        "card_gateway_ca_file": ")" + ca + R"("})");
    NganLuong* g = gateway(false);
    EXPECT_TRUE(g->isConfigured());
    g->sendCard(kPin, "1", "VNP", nullptr, nullptr);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].caFile, ca);
    EXPECT_EQ(posts[0].url, "https://staging.example.vn/mobile_card.api.post.v2.php");

    // The environment wins; a file that is not there is not replaced by other authorities.
    ::setenv("TWINLINK_CARD_GATEWAY_CA_FILE", dir.file("missing.pem").c_str(), 1);
    g->loadSettings();
    ::unsetenv("TWINLINK_CARD_GATEWAY_CA_FILE");
    // The file settings are otherwise complete, so the missing authorities file alone turns the
    // gateway off. Falling back to the system's authorities would silently drop a check the
    // operator asked for.
    EXPECT_FALSE(g->isConfigured());
    EXPECT_TRUE(logHas("missing.pem cannot be read; the top-up is off"));
    g->sendCard(kPin, "1", "VNP", nullptr, nullptr);
    // Still the one post from before: the send above was refused without reaching the poster.
    EXPECT_EQ(posts.size(), 1u);

    // Without the setting the system's authorities check the gateway.
    ScratchDir::write(dir.file("settings.json"), R"({"card_gateway_host": "gw.example.vn",
        "card_merchant_id": "1", "card_merchant_password": "p", "card_merchant_account": "a@b.vn"})");
    // The gateway was turned off by the previous load, and a good load turns it on again, so the
    // off state is not sticky.
    g->loadSettings();
    EXPECT_TRUE(g->isConfigured());
    g->sendCard(kPin, "1", "VNP", nullptr, nullptr);
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[1].caFile, "");
}

TEST_F(CardTopUp, MissingOrBrokenSettingsLeaveTheTopUpOff) {
    NganLuong* g = gateway(false);
    EXPECT_FALSE(g->isConfigured());
    // Text that cannot be parsed counts as no settings at all. It must neither throw nor leave the
    // gateway half configured.
    ScratchDir::write(dir.file("settings.json"), "{ not json");
    g->loadSettings();
    EXPECT_FALSE(g->isConfigured());
    ScratchDir::write(dir.file("settings.json"), R"({"card_gateway_host": "x.vn", "card_merchant_id": "1",
        "card_merchant_account": "a@b.vn"})");  // no password
    g->loadSettings();
    EXPECT_FALSE(g->isConfigured());
}

TEST_F(CardTopUp, OnlyAPlainHostNameIsAcceptedAsTheGatewayHost) {
    // A port may follow the name, and a bare IPv4 address or a single label such as "localhost"
    // also passes.
    for (const char* good :
         {"nganluong.vn", "www.nganluong.vn", "10.0.0.7", "gw.example.vn:8443", "localhost"})
        EXPECT_TRUE(NganLuong::validHost(good)) << good;
    for (const char* bad : {"", "https://nganluong.vn", "evil.vn/steal?x=", "a b.vn", "user@host.vn",
                            "host.vn:", "host.vn:99999", "host.vn:80:80", ".vn", "-x.vn", "host.vn#frag"})
        EXPECT_FALSE(NganLuong::validHost(bad)) << bad;
    NganLuong* g = gateway(false);
    g->configure("evil.vn/path", "1", "2", "3");
    EXPECT_FALSE(g->isConfigured());
    // A refused host leaves the URL empty even though the other three settings were given, so
    // there is no half-built address to post to.
    EXPECT_TRUE(g->url.empty());
}

// ------------------------------------------------------------------------------ secrets

TEST_F(CardTopUp, NeitherThePasswordNorItsSignatureNorTheCardCodeReachTheLogOrTheStore) {
    // A real file is needed here, because the test later searches the raw bytes that reach the
    // disk.
    Storage::openFile(dir.file("save.db"));
    Log::clearRecent();
    NganLuong* g = gateway();
    // The gateway echoes the card code in its answer; it is masked in the log.
    g->sendCard(
        kPin, "SER1", "VNP", [](int32_t v) { StoreController2::creditCard(v, "VNP", "", "SER1", kPin); }, nullptr);
    // Field 3 repeats the card code and field 4 the serial; the four bars after "ref" leave fields
    // 7 to 9 empty, so 50000 lands in field 10 and NL-1 in field 12. The callback above passes an
    // empty transaction id, which makes the credit key come from the card itself.
    reply("00|TL-42|shop@example.vn|" + kPin + "|SER1|VNP|ref|||" + "|50000|50000|NL-1");
    g->sendCard(kPin, "SER1", "VNP", nullptr, nullptr);
    // A refusal that echoes the password, and below it a transport error that quotes the
    // signature: both texts go through other logging paths than a successful answer.
    reply("07|TL-42|" + kPassword);
    g->sendCard(kPin, "SER1", "VNP", nullptr, nullptr);
    failTransport("refused while sending " + kSignature);
    // Value 50000 gives 50 coins. The assertion makes sure a credit was really written, so that
    // the file searched below contains what a credit leaves behind.
    ASSERT_EQ(Save::getPlayerCoin(), 50);
    for (const auto& line : Log::recent()) {
        EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
        EXPECT_EQ(line.find(kSignature), std::string::npos) << line;
        EXPECT_EQ(line.find(kPin), std::string::npos) << line;
        EXPECT_EQ(line.find("SER1"), std::string::npos) << line;  // the serial, echoed or not
        EXPECT_EQ(line.find("TL-42"), std::string::npos) << line;  // the answer echoes the merchant
        EXPECT_EQ(line.find("shop@example.vn"), std::string::npos) << line;
    }
    EXPECT_TRUE(logHas("card top-up: the card was charged, value 50000 VND"));
    EXPECT_TRUE(logHas("card top-up: the card was refused (code 07)"));
    // Committed and closed before reading, so the bytes on the disk are complete. The write-ahead
    // log is read too, since SQLite may hold recent pages there and not in the main file.
    Storage::persist();
    Storage::close();
    const std::string bytes =
        ScratchDir::read(dir.file("save.db")) + ScratchDir::read(dir.file("save.db-wal"));
    // An empty text would pass every search below, so it is ruled out first.
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find(kPassword), std::string::npos);
    EXPECT_EQ(bytes.find(kSignature), std::string::npos);
    EXPECT_EQ(bytes.find(kPin), std::string::npos);
    EXPECT_EQ(bytes.find("SER1"), std::string::npos);
    // The file store was closed above; the tests that follow need a working store again.
    Storage::useMemoryStore();
}

// ------------------------------------------------------------------------------ the shop's form

class CardForm : public CardTopUp {
  protected:
    // Builds the real shop panel and opens its coin page, which brings its own gateway. The
    // scratch directory holds no settings, so the form starts unconfigured. A fatal assertion here
    // makes the test framework skip the test body, so the tests may use `form` without checking
    // it.
    void SetUp() override {
        CardTopUp::SetUp();
        backdrop = buildStorePanel(canvas);
        StoreController::ins->showStore(StoreController::coin);
        run(0.1f);
        form = backdrop->getComponentInChildren<StoreController2>();
        ASSERT_NE(form, nullptr);
        ASSERT_NE(NganLuong::ins, nullptr);
    }
    void configure() {
        // Configures the panel's own gateway through the static instance. A second one made with
        // gateway() would not be the one meant by these form tests.
        NganLuong::ins->configure("gateway.example.vn", "TL-42", kPassword, "shop@example.vn");
    }
    void tap(const std::string& name) {
        GameObject* o = backdrop->findDescendant(name);
        ASSERT_NE(o, nullptr) << name;
        // Goes through the button's click, so the wiring between the button and the form is tested
        // as well; calling onClickSendCard() or selectCard() directly skips it.
        o->getComponent<UIButton>()->click();
    }
    void fill(const std::string& code, const std::string& serial) {
        form->numCode->text = code;
        form->numSeri->text = serial;
    }
    // The scene owns both objects. Once a test destroys the backdrop, neither pointer may be used
    // again.
    GameObject* backdrop = nullptr;
    StoreController2* form = nullptr;
};

TEST_F(CardForm, CoinPacksShowTheirPricesWithTheCurrencySignFirst) {
    EXPECT_EQ(form->costItem1->text, "$0.99");
    EXPECT_EQ(form->costItem2->text, "$1.99");
    EXPECT_EQ(form->costItem3->text, "$5.49");
}

TEST_F(CardForm, WithoutSettingsTheFormSaysTheServiceIsNotSetUp) {
    EXPECT_EQ(form->statusText->text, StoreController2::notConfiguredText());
    // The button is disabled, but the handler is called directly below: it has to refuse by itself
    // and not rely on the button's state.
    EXPECT_FALSE(form->sendButton->interactable);
    form->selectCard(StoreController2::VNP);
    // A card type and both numbers are given, so the missing configuration is the only reason left
    // for the refusal.
    fill("123", "456");
    form->onClickSendCard();
    EXPECT_TRUE(posts.empty());
    EXPECT_EQ(lastToast(), StoreController2::notConfiguredText());
}

TEST_F(CardForm, CardTypeButtonsSendTheirTypeTexts) {
    configure();
    const std::pair<std::string, std::string> table[] = {
        {"CardVinaphone", "VNP"}, {"CardViettel", "VIETTEL"}, {"CardMobifone", "VMS"}};
    for (const auto& [button, sent] : table) {
        tap(button);
        fill("123", "456");
        form->onClickSendCard();
        ASSERT_FALSE(posts.empty());
        EXPECT_EQ(field(posts.back().fields, "type_card"), sent);
        EXPECT_TRUE(backdrop->findDescendant(button)->findChild("Selected")->activeSelf());
        // Ends the waiting state. Without an answer the form would ignore the next send, and the
        // following round would look at the old post.
        reply("07");
    }
    EXPECT_EQ(StoreController2::cardTypeText(StoreController2::NONE), "");
}

TEST_F(CardForm, MissingCardTypeOrNumbersAreRefusedBeforeAnyRequest) {
    configure();
    fill("123", "456");
    // The numbers are valid here and only the type is missing, which gets its own message. With a
    // type chosen below, an empty code or serial gets the other one.
    form->onClickSendCard();
    EXPECT_EQ(lastToast(), StoreController2::chooseCardText());
    form->selectCard(StoreController2::VIETTEL);
    for (const auto& [code, serial] : {std::pair<std::string, std::string>{"", "456"}, {"123", ""}}) {
        fill(code, serial);
        form->onClickSendCard();
        EXPECT_EQ(lastToast(), StringUtils::error_text_empty());
    }
    EXPECT_TRUE(posts.empty());
}

TEST_F(CardForm, ACharged50000CardCredits50CoinsLogsItAndSaysSuccess) {
    configure();
    // Starts from 7 rather than 0, so that 57 proves the coins were added to the balance and did
    // not replace it.
    Save::setPlayerCoin(7);
    form->selectCard(StoreController2::VIETTEL);
    fill("123456789012", "10000123");
    form->onClickSendCard();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_TRUE(form->isWaiting());
    form->onClickSendCard();  // a second tap while waiting sends nothing
    EXPECT_EQ(posts.size(), 1u);
    reply(answer("00", 13));
    EXPECT_EQ(Save::getPlayerCoin(), 57);
    EXPECT_EQ(lastToast(), StringUtils::success());
    EXPECT_FALSE(form->isWaiting());
    EXPECT_TRUE(form->numCode->text.empty());
    const auto log = GameStatic::getLogBuyCoinData();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0]["pack_id"], "card_VIETTEL");
    // "coin_add" is the amount of this top-up and "player_coin" the balance after it: 7 + 50 = 57.
    // Both are stored as text.
    EXPECT_EQ(log[0]["coin_add"], "50");
    EXPECT_EQ(log[0]["player_coin"], "57");
    EXPECT_EQ(log[0]["transaction_id"], "NL-777");
}

TEST_F(CardForm, ShortSuccessAndErrorsCreditNothingWithTheGatewaysMessage) {
    configure();
    form->selectCard(StoreController2::VMS);
    const std::pair<std::string, std::string> table[] = {
        {answer("00", 5), NganLuong::kGenericError},
        {"12", "Sai số serial của thẻ"},
    };
    for (const auto& [body, message] : table) {
        fill("1", "2");
        form->onClickSendCard();
        reply(body);
        EXPECT_EQ(Save::getPlayerCoin(), 0) << body;
        EXPECT_EQ(lastToast(), message) << body;
        EXPECT_EQ(form->statusText->text, message) << body;
        EXPECT_FALSE(form->isWaiting());
    }
    EXPECT_TRUE(GameStatic::getLogBuyCoinData().empty());
    // Ordinary refusals and short answers leave no support entry; that log is for cards the
    // gateway accepted but whose amount could not be credited.
    EXPECT_TRUE(Save::getLog(Save::key_log_card_support_data).empty());
}

// The gateway took the card (it may be used up), but its amount cannot be credited: the player is
// told so, and the top-up is recorded for support.
TEST_F(CardForm, ASuccessWithAnAmountThatCannotBeReadCreditsNothingSaysSoAndIsRecordedForSupport) {
    configure();
    form->selectCard(StoreController2::VMS);
    // 2,147,483,647 and 500,001 VND are numbers, but more than the dearest card the form offers.
    const std::string amounts[] = {"abc", "0", "-50000", "99999999999", "", "2147483647", "500001"};
    for (const std::string& amount : amounts) {
        fill("1", "2");
        form->onClickSendCard();
        reply(answer("00", 13, amount));
        EXPECT_EQ(Save::getPlayerCoin(), 0) << amount;
        EXPECT_EQ(lastToast(), StringUtils::card_amount_unreadable()) << amount;
        EXPECT_EQ(form->statusText->text, StringUtils::card_amount_unreadable()) << amount;
        EXPECT_TRUE(form->numCode->text.empty()) << amount;  // the card cannot be sent again
        EXPECT_FALSE(form->isWaiting());
    }
    EXPECT_TRUE(GameStatic::getLogBuyCoinData().empty());
    const auto support = Save::getLog(Save::key_log_card_support_data);
    // All seven answers carry the same transaction id, yet each gets its own entry, so support
    // records are not merged by id.
    ASSERT_EQ(support.size(), std::size(amounts));
    for (size_t i = 0; i < std::size(amounts); ++i) {
        // The text is recorded as the gateway sent it, not as parsed. "abc" and "99999999999" both
        // read as 0, and only the raw text lets support tell them apart.
        EXPECT_EQ(support[i]["amount"], amounts[i]);
        EXPECT_EQ(support[i]["transaction_id"], "NL-777");
        EXPECT_EQ(support[i]["type_card"], "VMS");
        EXPECT_EQ(support[i]["time"], std::to_string(kNow));
    }
    EXPECT_TRUE(logHas("recorded for support"));
}

// Bytes that are not UTF-8 in the answer (here the transaction id) neither throw nor split the
// grant: coins, transaction and record go into one commit.
TEST_F(CardForm, AnAnswerWithBytesThatAreNotUtf8CreditsAndRecordsInOneCommit) {
    TransactionalStore* store = useTransactionalStore();
    configure();
    form->selectCard(StoreController2::VNP);
    fill(kPin, "SER77");
    form->onClickSendCard();
    // Anything committed while the card was being sent is dropped, so the single commit counted
    // below belongs to the answer alone.
    store->commits.clear();
    // Ten bars put 5000 in field 10, worth 5 coins, and two more put the odd bytes in field 12,
    // the transaction id.
    reply("00||||||||||5000||\xff\x1b[2J\nERROR: fake line");
    EXPECT_EQ(Save::getPlayerCoin(), 5);
    EXPECT_EQ(lastToast(), StringUtils::success());
    EXPECT_FALSE(store->hasPending());
    ASSERT_EQ(store->commits.size(), 1u);
    // Balance and record have to be in the same commit. Split over two, a crash in between could
    // keep coins without a record, or a record without its coins.
    EXPECT_TRUE(store->commits[0].count(Save::key_player_coin));
    EXPECT_TRUE(store->commits[0].count(Save::key_log_buy_coin_data));
    const auto log = GameStatic::getLogBuyCoinData();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0]["coin_add"], "5");
    EXPECT_EQ(log[0]["transaction_id"], "\xef\xbf\xbd\x1b[2J\nERROR: fake line");  // U+FFFD for the bad byte
    // Outside text never splits a log line or drives the terminal; a refusal's code that is not
    // of the gateway's short form is not repeated at all.
    fill(kPin, "SER77");
    form->onClickSendCard();
    // There is no bar in this text, so all of it is taken as the answer's code, including the line
    // break and the escape sequence.
    reply("\x1b[2J\nERROR: fake line\xff");
    for (const auto& line : Log::recent()) {
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
    }
    EXPECT_TRUE(logHas("the card was refused (code not recognised)"));
}

// Every credited answer leaves a key, whatever its transaction id holds: a replay credits
// nothing and says so, in the player's language.
TEST_F(CardForm, AReplayedAnswerCreditsOnceByItsTransactionIdOrElseByItsCard) {
    configure();
    form->selectCard(StoreController2::VIETTEL);
    struct Case {
        const char* what;
        std::string transactionId;
        std::string code, serial;
    };
    // The ids differ in how well they fit the ledger: plain, with control characters, not valid
    // UTF-8, or absent. Each card also differs, so no case can be taken for a replay of another.
    const Case cases[] = {
        {"a plain id", "NL-777", "111", "211"},
        {"an id with a control character", std::string("NL-\x01-778"), "112", "212"},
        {"an id with an escape sequence", "NL-\x1b[2J", "113", "213"},
        {"an id that is not UTF-8", "NL-\xff", "114", "214"},
        {"no id", "", "PIN-115", "SER-215"},
    };
    const std::pair<std::string, std::string> languages[] = {
        {"en", "This card top-up was already credited."},
        {"vi", "Lượt nạp thẻ này đã được cộng trước đó."},
    };
    int coins = 0;
    for (const Case& c : cases) {
        const std::string body = "00|f1|f2|f3|f4|f5|f6|f7|f8|f9|50000|f11|" + c.transactionId;
        fill(c.code, c.serial);
        form->onClickSendCard();
        reply(body);
        // Only the first answer of a case adds coins. The two replays below, one per language,
        // must leave the total as it is: 50 after the first case, 250 after all five.
        coins += 50;
        EXPECT_EQ(Save::getPlayerCoin(), coins) << c.what;
        EXPECT_EQ(lastToast(), StringUtils::success()) << c.what;
        for (const auto& [language, text] : languages) {
            ASSERT_TRUE(Texts::setLanguage(language));
            // The same answer again; an answer without an id comes back for the same card.
            fill(c.code, c.serial);
            form->onClickSendCard();
            reply(body);
            EXPECT_EQ(Save::getPlayerCoin(), coins) << c.what << " " << language;
            EXPECT_EQ(lastToast(), text) << c.what << " " << language;
            EXPECT_EQ(form->statusText->text, text) << c.what << " " << language;
        }
        ASSERT_TRUE(Texts::setLanguage("en"));
    }
    // Fifteen answers were received, three per case, but only the five that were credited are in
    // the log.
    EXPECT_EQ(GameStatic::getLogBuyCoinData().size(), std::size(cases));
    EXPECT_TRUE(logHas("transaction was credited before"));
    EXPECT_TRUE(logHas("answer for this card was credited before"));
    // Another card without an id is its own top-up; the card is kept only as a salted digest.
    fill("116", "216");
    form->onClickSendCard();
    // Eleven fields carry a value but no transaction id. The credit key is made from this card,
    // 116 and 216, and so does not collide with the earlier card without an id.
    reply(answer("00", 11));
    EXPECT_EQ(Save::getPlayerCoin(), coins + 50);
    const std::string ledger = Storage::getString(StoreController2::kCardGrantedKey, "");
    EXPECT_EQ(ledger.find("PIN-115"), std::string::npos) << ledger;
    EXPECT_EQ(ledger.find("SER-215"), std::string::npos) << ledger;
    // Proves that the key for a card without an id really was stored; the two searches above would
    // also pass on an empty ledger.
    EXPECT_NE(ledger.find("card-sha256:"), std::string::npos) << ledger;
    EXPECT_EQ(Storage::getString(CardCreditKey::kSaltKey, "").size(), 32u);
}

// The digest of a card is salted per installation and tells the parts of the card apart.
TEST(CardKey, TheCardDigestIsSaltedAndKeepsSerialAndCodeApart) {
    Storage::useMemoryStore();
    const std::string a = CardCreditKey::ofCard("12", "3");
    // The same card has to give the same key every time, or a replay would not be recognised. The
    // salt is therefore created once and then read back from the store.
    EXPECT_EQ(CardCreditKey::ofCard("12", "3"), a);
    // Joined without a separator, both cards would read "123" and share a key, and the second
    // player's card would be refused as already credited.
    EXPECT_NE(CardCreditKey::ofCard("1", "23"), a);
    const std::string card = CardCreditKey::ofCard("SER-31415926", "PIN-27182818");
    EXPECT_EQ(card.find("SER-31415926"), std::string::npos) << card;  // neither part in the clear
    EXPECT_EQ(card.find("PIN-27182818"), std::string::npos) << card;
    // A fresh store has no salt yet, so a new one is made and the same card gives a different
    // digest.
    Storage::useMemoryStore();  // another installation
    EXPECT_NE(CardCreditKey::ofCard("12", "3"), a);
    // Ids: kept as they are when fit for the ledger, escaped or digested otherwise, never dropped.
    EXPECT_EQ(CardCreditKey::ofTransaction("NL-1"), "NL-1");
    EXPECT_EQ(CardCreditKey::ofTransaction(""), "");
    EXPECT_EQ(CardCreditKey::ofTransaction("NL\n1"), "tx-escaped:NL\\n1");
    // Escaping keeps a line feed and a carriage return apart. Replacing both with one placeholder
    // would make two transactions look like one, and the second would never be credited.
    EXPECT_NE(CardCreditKey::ofTransaction("NL\n1"), CardCreditKey::ofTransaction("NL\r1"));
    const std::string longId(300, 'x');
    // An id of 300 characters is reduced to a digest with its own prefix, so long ids stay
    // distinct where cutting them short could make them equal.
    EXPECT_EQ(CardCreditKey::ofTransaction(longId).rfind("tx-sha256:", 0), 0u);
    EXPECT_TRUE(GrantLedger::usableId(CardCreditKey::ofTransaction(longId + "\n")));
}

// A store whose commits fail (a disk that refuses them).
class RefusingStore : public TransactionalStore {
  public:
    // Public so that a test can let commits through again later and watch what was held back.
    bool refuse = true;
    bool persist() override { return refuse ? false : TransactionalStore::persist(); }
};

TEST_F(CardForm, CoinsThatCouldNotBeSavedAreNotReportedAsDone) {
    auto owned = std::make_unique<RefusingStore>();
    // Taken before the move below hands ownership to Storage; the pointer stays valid as long as
    // this store is the one installed.
    RefusingStore* store = owned.get();
    Storage::setStore(std::move(owned));
    configure();
    form->selectCard(StoreController2::VNP);
    fill("1", "2");
    form->onClickSendCard();
    reply(answer("00", 13));
    EXPECT_EQ(lastToast(), StringUtils::purchase_not_saved());
    EXPECT_EQ(form->statusText->text, StringUtils::purchase_not_saved());
    EXPECT_TRUE(store->hasPending());  // kept, and committed with the next commit that works
    // The balance in memory already includes the coins although the commit failed. The player is
    // told that the purchase was not saved, not that it failed.
    EXPECT_EQ(Save::getPlayerCoin(), 50);
    store->refuse = false;
    EXPECT_TRUE(Save::persist());
    ASSERT_EQ(store->commits.size(), 1u);
    // The credit key travels in the same commit as the coins. If only the coins were kept, the
    // same answer could be credited again later; if only the key, the coins would be lost for
    // good.
    EXPECT_TRUE(store->commits[0].count(StoreController2::kCardGrantedKey));
    EXPECT_TRUE(store->commits[0].count(Save::key_player_coin));
}

// A card can be charged only once: while its coins could not be kept, no card is sent.
TEST_F(CardForm, NoCardIsSentWhileTheStoreCannotSave) {
    class UnwritableStore : public TransactionalStore {
      public:
        // Reports the problem before any write is tried, unlike a store whose commit fails after
        // the card has been charged. The form has to ask this before it posts.
        bool canSave() override { return false; }
    };
    Storage::setStore(std::make_unique<UnwritableStore>());
    configure();
    form->selectCard(StoreController2::VNP);
    const std::pair<std::string, std::string> languages[] = {
        {"en", "Purchases are off while the game cannot save: the coins could not be kept. Please try "
               "again when saving works."},
        {"vi", "Tạm ngừng mua khi trò chơi không lưu được: xu sẽ không được giữ lại. Vui lòng thử lại "
               "khi lưu được."},
    };
    for (const auto& [language, text] : languages) {
        ASSERT_TRUE(Texts::setLanguage(language));
        fill("1", "2");
        form->onClickSendCard();
        EXPECT_TRUE(posts.empty()) << language;
        EXPECT_EQ(lastToast(), text) << language;
        EXPECT_EQ(form->statusText->text, text) << language;
        // A refused send must not leave the form waiting, or it would ignore taps even after
        // saving works again.
        EXPECT_FALSE(form->isWaiting()) << language;
    }
    Texts::setLanguage("en");
}

// The player hears of the coins once they are on the disk.
TEST_F(CardForm, ACreditIsFlushedToTheDiskBeforeItIsReportedDone) {
    Events events;
    Storage::setStore(std::make_unique<FlushRecordingStore>(events));
    configure();
    form->selectCard(StoreController2::VNP);
    fill("1", "2");
    form->onClickSendCard();
    // The events and the toast are cleared after the send, so what is checked below can only come
    // from the answer.
    events.list.clear();
    clearToast();
    reply(answer("00", 13));
    EXPECT_EQ(lastToast(), StringUtils::success());
    // The list must hold one flush and nothing else; a missing flush and a repeated one both fail.
    EXPECT_EQ(events.list, std::vector<std::string>{"flush"});
    EXPECT_EQ(Save::getPlayerCoin(), 50);
}

TEST_F(CardForm, TheCoinsArriveEvenWhenTheShopIsGoneBeforeTheAnswer) {
    configure();
    form->selectCard(StoreController2::VNP);
    fill("1", "2");
    form->onClickSendCard();
    GameObject::destroy(backdrop);
    // destroy() only marks the object, and this call carries the removal out, so the form is
    // really gone when the answer arrives. The success path may not reach into it.
    GameObject::destroyPending();
    reply(answer("00", 11, "100000"));
    EXPECT_EQ(Save::getPlayerCoin(), 100);
}

TEST(CardValue, CoinsPerTenThousandDongRoundedDown) {
    // The rate is 1 coin per 1000 dong with the rest dropped: 15000 gives 15, 9999 gives 9 and 999
    // gives 0. Negative values give 0. There is no upper limit here; the form refuses amounts
    // above its dearest card before it credits.
    const std::pair<int64_t, int> table[] = {
        {10000, 10}, {20000, 20}, {50000, 50}, {500000, 500}, {15000, 15},
        {9999, 9},   {999, 0},    {0, 0},      {-10000, 0},   {2147483647, 2147483}};
    for (const auto& [value, coins] : table)
        EXPECT_EQ(StoreController2::coinsForCardValue(value), coins) << value;
}

}  // namespace

namespace {

// The card form's message line, drawn by the software renderer: the longest gateway messages
// wrap inside the form, left of the code and serial fields, and never run past its edge.
TEST(CardFormDrawn, LongGatewayMessagesWrapInsideTheForm) {
    // Runs outside the fixtures because it needs a real engine with the software renderer. The
    // scratch directory serves as data directory, so no settings or saves from the machine can
    // change what is drawn.
    ScratchDir dir;
    Engine::initForTests();
    EngineOptions o;
    o.headless = true;
    o.renderer = "software";
    o.width = 1280;
    o.height = 720;
    o.fixedDt = 0.02f;
    o.dataDir = dir.path();
    ASSERT_TRUE(Engine::init(o));
    Log::setEcho(false);
    GameObject* canvas = GameObject::create("Canvas");
    canvas->addComponent<Canvas>()->referenceHeight = 720;  // one canvas unit per pixel
    GameObject* backdrop = buildStorePanel(canvas);
    StoreController::ins->showStore(StoreController::coin);
    // Thirty steps of 0.02 s, 0.6 s in all, so that the opened panel is laid out before its
    // rectangles are measured.
    for (int i = 0; i < 30; ++i) Engine::step(0.02f);
    auto* form = backdrop->getComponentInChildren<StoreController2>();
    ASSERT_NE(form, nullptr);
    GameObject* plate = backdrop->findDescendant("CardForm");
    GameObject* codeCaption = backdrop->findDescendant("CardCodeCaption");
    ASSERT_TRUE(plate && codeCaption);

    // Drawn rectangles in pixels from the top-left corner.
    auto drawnRect = [](GameObject* target) {
        // Stays all zero when the target is not drawn. The width check below catches that for the
        // form; for the caption, a left edge of 0 would count every changed pixel as an overlap.
        Rect found{};
        for (Canvas* c : uilayout::canvasesInDrawOrder())
            uilayout::walkCanvas(
                *c,
                [&](const uilayout::Node& n) {
                    if (n.obj == target) found = n.drawn;
                    return true;
                },
                [](const uilayout::Node&) {});
        // The layout measures y from the bottom while the pixels are counted from the top, so y is
        // flipped. For example, y = 100 and h = 50 gives 720 - 100 - 50 = 570.
        return Rect{found.x, 720.0f - found.y - found.h, found.w, found.h};
    };
    const Rect formRect = drawnRect(plate);
    const Rect fieldsRect = drawnRect(codeCaption);
    ASSERT_GT(formRect.w, 0.0f);

    auto frame = [](std::vector<uint8_t>& px) {
        int w = 0, h = 0;
        Renderer::current()->drawFrame();
        ASSERT_TRUE(Renderer::current()->readPixels(px, w, h));
        ASSERT_EQ(w, 1280);
        ASSERT_EQ(h, 720);
    };
    // A frame without any message serves as the reference. All else in the scene stays the same,
    // so each pixel that differs later belongs to the message.
    form->statusText->text = "";
    std::vector<uint8_t> empty;
    frame(empty);
    // The longest gateway messages and the form's own messages about an accepted card.
    const std::string messages[] = {NganLuong::messageFor("16"),          NganLuong::messageFor("10"),
                                    NganLuong::messageFor("99"),          StringUtils::card_amount_unreadable(),
                                    StringUtils::card_already_credited(), StringUtils::purchase_not_saved()};
    for (const std::string& message : messages) {
        SCOPED_TRACE(message);
        form->statusText->text = message;
        std::vector<uint8_t> shown;
        frame(shown);
        int changed = 0, outside = 0, overFields = 0, minY = 720, maxY = -1;
        for (int y = 0; y < 720; ++y)
            for (int x = 0; x < 1280; ++x) {
                // Rows follow one another from the top with four bytes per pixel. Pixel x = 3, y =
                // 2 starts at (2 * 1280 + 3) * 4 = 10252.
                const size_t i = (static_cast<size_t>(y) * 1280 + static_cast<size_t>(x)) * 4;
                if (std::equal(&shown[i], &shown[i] + 4, &empty[i])) continue;
                ++changed;
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
                if (x < formRect.x || x >= formRect.x + formRect.w || y < formRect.y ||
                    y >= formRect.y + formRect.h)
                    ++outside;
                // Compares with the left edge only, at any height, so text that passes below the
                // caption and into the column of input fields counts too.
                if (x >= fieldsRect.x) ++overFields;
            }
        // Makes sure the message was drawn at all; a blank line would satisfy the two checks
        // below.
        EXPECT_GT(changed, 200);
        EXPECT_EQ(outside, 0);
        EXPECT_EQ(overFields, 0);
    }
    Engine::shutdown();
    // Puts the engine back into the state the other tests expect, as the 1280 by 720 software
    // setup must not carry over to them.
    Engine::initForTests();
}

}  // namespace
