#pragma once

#include <optional>
#include <string>

// Settings of the shop's outside services, read from the user's settings file
// (<data folder>/settings.json, a JSON object) and from the environment; an environment variable
// wins over the file. Nothing here is compiled in and nothing is written to the game's store.
//
//   key in settings.json        environment variable            meaning
//   card_gateway_host           TWINLINK_CARD_GATEWAY_HOST      host[:port] of the card gateway
//   card_merchant_id            TWINLINK_CARD_MERCHANT_ID       merchant id
//   card_merchant_password      TWINLINK_CARD_MERCHANT_PASSWORD merchant password (secret)
//   card_merchant_account       TWINLINK_CARD_MERCHANT_ACCOUNT  merchant account (e-mail)
//   card_gateway_ca_file        TWINLINK_CARD_GATEWAY_CA_FILE   certificate authorities (PEM) for the gateway
//   ads_first_load_latency      TWINLINK_ADS_FIRST_LOAD_LATENCY seconds before the first ad is ready
//   ads_load_latency            TWINLINK_ADS_LOAD_LATENCY       seconds before later ads are ready
//   ads_no_fill                 TWINLINK_ADS_NO_FILL            true: every ad load fails (no fill)
class StoreSettings {
  public:
    static inline const std::string kFileName = "settings.json";

    // The file is read once per data folder, at the first lookup; reload() reads it again at the
    // next one (after the file was edited).
    static void reload();
    // A setting's text, trimmed; empty when it is set nowhere.
    static std::string text(const std::string& key);
    // A number setting; nullopt when missing or not a number.
    static std::optional<double> number(const std::string& key);
    // A yes/no setting ("1", "true", "yes", "on" / "0", "false", "no", "off"); nullopt otherwise.
    static std::optional<bool> flag(const std::string& key);

    // The environment variable read for a key: "TWINLINK_" + the key in upper case.
    static std::string environmentName(const std::string& key);
    // The settings file path in the current data folder.
    static std::string filePath();
};
