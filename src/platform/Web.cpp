#include "platform/Web.h"

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "platform/Log.h"

namespace platform {
namespace {

constexpr size_t kMaxBody = 4 * 1024 * 1024;
constexpr double kDefaultTimeout = 30.0;
constexpr double kMaxConnectTimeout = 10.0;

// Requests run on their own threads; finished answers wait here until the main thread pumps them.
// Callbacks never leave the main thread: workers only see an id.
struct WebState {
    std::mutex mutex;
    std::condition_variable changed;
    std::map<uint64_t, std::thread> workers;               // guarded by mutex
    std::vector<std::pair<uint64_t, WebResult>> finished;  // guarded by mutex
    size_t running = 0;                                    // guarded by mutex
    std::atomic<bool> abort{false};
    uint64_t nextId = 1;                                                  // main thread only
    std::map<uint64_t, std::function<void(const WebResult&)>> callbacks;  // main thread only

    ~WebState() {
        // Leaving the program: cut transfers short and wait for their threads.
        abort = true;
        std::map<uint64_t, std::thread> all;
        {
            std::lock_guard<std::mutex> lock(mutex);
            all.swap(workers);
        }
        for (auto& [id, thread] : all)
            if (thread.joinable()) thread.join();
    }
};

WebState& state() {
    static WebState s;
    return s;
}

size_t collectBody(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<std::string*>(user);
    const size_t bytes = size * count;
    if (body->size() + bytes > kMaxBody) return 0;  // ends the transfer with a write error
    body->append(data, bytes);
    return bytes;
}

int checkAbort(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return state().abort ? 1 : 0;
}

WebResult perform(const std::string& url, const std::string& body, double timeoutSeconds) {
    WebResult result;
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "cannot create a web request";
        return result;
    }
    if (!(timeoutSeconds > 0.0) || !std::isfinite(timeoutSeconds)) timeoutSeconds = kDefaultTimeout;
    const long totalMs = static_cast<long>(std::ceil(timeoutSeconds * 1000.0));
    const long connectMs =
        static_cast<long>(std::ceil(std::min(timeoutSeconds, kMaxConnectTimeout) * 1000.0));
    char errorText[CURL_ERROR_SIZE] = {0};

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, body.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, totalMs);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
#endif
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Twinlink");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collectBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.body);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, checkAbort);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode rc = curl_easy_perform(curl);
    if (rc == CURLE_OK) {
        result.ok = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    } else {
        result.ok = false;
        result.body.clear();
        result.error = curl_easy_strerror(rc);
        if (errorText[0]) result.error += std::string(": ") + errorText;
    }
    curl_easy_cleanup(curl);
    return result;
}

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) Log::error("web: curl_global_init failed");
    });
}

}  // namespace

std::string Web::urlEncode(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0x0f]);
        }
    }
    return out;
}

void Web::postForm(const std::string& url, const Fields& fields, double timeoutSeconds,
                   std::function<void(const WebResult&)> done) {
    initCurlOnce();
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) body.push_back('&');
        body += urlEncode(name) + "=" + urlEncode(value);
    }
    auto& s = state();
    const uint64_t id = s.nextId++;
    s.callbacks[id] = std::move(done);
    std::lock_guard<std::mutex> lock(s.mutex);
    ++s.running;
    s.workers[id] = std::thread([id, url, body = std::move(body), timeoutSeconds] {
        WebResult result = perform(url, body, timeoutSeconds);
        auto& st = state();
        std::lock_guard<std::mutex> guard(st.mutex);
        st.finished.emplace_back(id, std::move(result));
        --st.running;
        st.changed.notify_all();
    });
}

void Web::pump() {
    auto& s = state();
    std::vector<std::pair<uint64_t, WebResult>> ready;
    std::vector<std::thread> ended;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        ready.swap(s.finished);
        for (const auto& [id, result] : ready) {
            auto it = s.workers.find(id);
            if (it == s.workers.end()) continue;
            ended.push_back(std::move(it->second));
            s.workers.erase(it);
        }
    }
    for (auto& thread : ended) thread.join();  // each has already queued its answer
    for (auto& [id, result] : ready) {
        auto it = s.callbacks.find(id);
        if (it == s.callbacks.end()) continue;
        auto callback = std::move(it->second);
        s.callbacks.erase(it);
        // The reason goes to the caller only: it may name the host, which can be a private setting.
        if (!result.ok) Log::debug("web: a post failed");
        if (callback) callback(result);
    }
}

size_t Web::pending() {
    return state().callbacks.size();
}

void Web::waitAll(double maxSeconds) {
    auto& s = state();
    {
        std::unique_lock<std::mutex> lock(s.mutex);
        s.changed.wait_for(lock, std::chrono::duration<double>(std::max(0.0, maxSeconds)),
                           [&] { return s.running == 0; });
    }
    pump();
}

}  // namespace platform
