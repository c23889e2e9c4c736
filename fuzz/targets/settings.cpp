// settings.json, whatever its bytes, through every reader of the shop's settings: the text,
// number and yes/no readers for every key, the card gateway's settings and the advertising
// networks' settings taken by an advertising service. The password never reaches the log, and
// the readers agree with each other. No engine: the gateway and the service are used as plain
// objects (the service's loads run on engine frames and are left to its unit tests).
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzWorld.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "store/LocalAdService.h"
#include "store/NganLuong.h"
#include "store/StoreServices.h"
#include "store/StoreSettings.h"

namespace {

const char* const kKeys[] = {
    "card_gateway_host",     "card_gateway_ca_file",   "card_merchant_id", "card_merchant_password",
    "card_merchant_account", "ads_first_load_latency", "ads_load_latency", "ads_no_fill"};

// A password that cannot turn up in a log line by chance (a path, a number, a word of a message).
bool distinctive(const std::string& password) {
    if (password.size() < 4 || StoreSettings::filePath().find(password) != std::string::npos) return false;
    size_t letters = 0;
    for (char c : password) letters += std::isalpha(static_cast<unsigned char>(c)) ? 1 : 0;
    return letters > 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Device::setDataDir(fuzz::Scratch::dir());
    for (const char* key : kKeys) ::unsetenv(StoreSettings::environmentName(key).c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::freshSession(0);
    fuzz::Scratch::write(StoreSettings::filePath(), std::string(reinterpret_cast<const char*>(data), size));
    StoreSettings::reload();  // a run reads the file once; each input is a new file

    for (const char* key : kKeys) {
        const std::string text = StoreSettings::text(key);
        if (!text.empty() && (std::isspace(static_cast<unsigned char>(text.front())) ||
                              std::isspace(static_cast<unsigned char>(text.back()))))
            fuzz::fail(std::string("the setting ") + key + " is not trimmed", text);
        if (const auto n = StoreSettings::number(key); n && (!std::isfinite(*n) || text.empty()))
            fuzz::fail(std::string("the setting ") + key + " reads as a number it does not hold", text);
        if (StoreSettings::flag(key) && text.empty())
            fuzz::fail(std::string("the setting ") + key + " reads as a flag it does not hold");
    }

    NganLuong gateway;
    gateway.applySettings();  // as the shop's gateway reads them when it is created
    if (gateway.isConfigured() && gateway.url.rfind("https://", 0) != 0)
        fuzz::fail("the card gateway is configured without HTTPS", gateway.url);

    const auto settings = adSettings();
    LocalAdService ads("primary");
    ads.initialize(settings);
    if (!(ads.firstLoadLatency >= 0.0f && ads.firstLoadLatency <= 3600.0f) ||
        !(ads.loadLatency >= 0.0f && ads.loadLatency <= 3600.0f))
        fuzz::fail("an advertisement latency setting was taken outside 0 .. 3600 s");

    const std::string password = StoreSettings::text(NganLuong::kPasswordKey);
    if (distinctive(password))
        for (const std::string& line : platform::Log::recent())
            if (line.find(password) != std::string::npos)
                fuzz::fail("the merchant password reached the log", line);
    return 0;
}
