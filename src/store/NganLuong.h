#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Web.h"

// Charges a prepaid phone card through the card payment gateway: posts the card's code and serial
// with the merchant's credentials to the gateway's card-charge endpoint, reads its one-line answer
// and reports either the card's value or a Vietnamese message to the caller.
//
// The gateway host, merchant id, password and account are settings (StoreSettings); the
// password is never logged, shown or stored, and only its signature (MD5 of "id|pass") is sent.
// The card code and serial are masked in every log line, the gateway's echo of them included. A
// further setting may name the certificate authorities' file the gateway is checked against (a
// staging gateway with its own authority); the certificate is always checked.
class NganLuong : public platform::Component {
  public:
    static inline NganLuong* ins = nullptr;  // the component created last

    static inline const std::string kPath = "/mobile_card.api.post.v2.php";
    static inline const std::string kGenericError = "Có lỗi xảy ra. Vui lòng thử lại";
    static constexpr double kTimeoutSeconds = 30.0;
    static constexpr size_t kSuccessFields = 11;  // a success answer carries the value in field 10

    // Settings keys (see StoreSettings).
    static inline const std::string kHostKey = "card_gateway_host";
    static inline const std::string kMerchantIdKey = "card_merchant_id";
    static inline const std::string kPasswordKey = "card_merchant_password";
    static inline const std::string kAccountKey = "card_merchant_account";
    static inline const std::string kCaFileKey = "card_gateway_ca_file";

    std::string id;       // merchant id
    std::string url;      // https://<host>/mobile_card.api.post.v2.php, empty without a valid host
    std::string account;  // merchant account
    std::string caFile;   // PEM file of the authorities the gateway is checked against; empty: the system's

    // The web post used for requests; tests replace it. Its callback runs on the main thread.
    using Poster =
        std::function<void(const std::string& url, const platform::Web::Fields& fields, double timeout,
                           const std::string& caFile, std::function<void(const platform::WebResult&)> done)>;
    static Poster poster;

    void awake() override;
    void onDestroy() override;

    // Takes the merchant settings as read for this run (done at creation).
    void applySettings();
    // Reads the settings file again and takes its merchant settings.
    void loadSettings();
    // Host, merchant id, password and account are all set, the host is well formed and the
    // authorities' file, when one is set, is a readable file.
    bool isConfigured() const;
    // Sets the authorities' file (empty: the system's). A file that cannot be read turns the top-up
    // off rather than falling back to other authorities.
    void setCaFile(const std::string& path);
    // Sets the merchant credentials directly (tests and tools); the host is checked like a setting.
    void configure(const std::string& host, const std::string& merchantId, const std::string& password,
                   const std::string& merchantAccount);

    // Starts the request and returns at once; exactly one callback runs later (the success one may
    // be empty).
    void sendCard(const std::string& cardid, const std::string& cardSerial, const std::string& type_card,
                  std::function<void(int32_t value)> success_cal,
                  std::function<void(const std::string&)> error_cal);

    // The request form, in the gateway's order.
    platform::Web::Fields buildForm(const std::string& cardid, const std::string& cardSerial,
                                    const std::string& type_card) const;

    // Lower-case hex MD5 of the UTF-8 bytes of the text.
    static std::string Md5Sum(const std::string& strToEncrypt);

    // One parsed answer.
    struct Answer {
        bool success = false;
        std::string code;           // field 0
        int32_t value = 0;          // field 10 on success (0 when it is not a number)
        bool valueReadable = false;  // field 10 is a whole decimal number within 32 bits
        std::string valueText;       // field 10 as received
        std::string message;        // the player's message on failure
        std::string transactionId;  // field 12 on success, when present
        size_t fields = 0;
    };
    // Reads the "|"-separated answer. A "00" answer with fewer than 11 fields is an error with the
    // generic message; unknown codes give the generic message.
    static Answer parseAnswer(const std::string& body);
    // The answer being reported, readable from inside the callbacks (for the gateway's
    // transaction id).
    static Answer lastAnswer;
    // The message for an error code (the generic one for unknown codes).
    static const std::string& messageFor(const std::string& code);
    // True when `host` is a host name or address, optionally with ":port", and nothing else.
    static bool validHost(const std::string& host);

  private:
    std::string pass;  // merchant password: kept in memory only
    bool caFileUnreadable_ = false;
};
