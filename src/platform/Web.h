#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct WebResult {
    bool ok = false;         // the request reached the server and an answer came back
    long status = 0;         // HTTP status when ok
    std::string body;
    std::string error;       // transport error text when !ok (refused, time-out, bad certificate)
};

// Web form posts (application/x-www-form-urlencoded) on a worker thread, TLS verified. The
// callback runs on the main thread between frames (Web::pump, called by the engine). `caFile`, when
// not empty, names the PEM file of the certificate authorities the server's certificate is checked
// against instead of the system's; the check itself is never turned off.
class Web {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;
    static void postForm(const std::string& url, const Fields& fields, double timeoutSeconds,
                         std::function<void(const WebResult&)> done, const std::string& caFile = "");
    static void pump();       // delivers finished answers; engine calls it once per frame
    static size_t pending();  // requests not yet delivered
    static void waitAll(double maxSeconds);  // for tests: waits for the workers, then pump()
    static std::string urlEncode(const std::string& text);
};

}  // namespace platform
