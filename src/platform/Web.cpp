#include "platform/Web.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/fetch.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>

#include "platform/Log.h"
#else
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "platform/CurlLibrary.h"
#include "platform/Log.h"
#endif

namespace platform {

// Keeps letters, digits and "-._~" and writes each other byte as % and two hex digits: "a b"
// becomes "a%20b", since a space is 0x20. The text is taken byte by byte, so a multi-byte UTF-8
// character gives several escapes.
std::string Web::urlEncode(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // The worst case is three characters for each input byte, so the string grows without
    // reallocating.
    out.reserve(text.size() * 3);
    // Unsigned, because a byte from 0x80 up could be negative as a plain char and `c >> 4` would
    // then index before the table.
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

namespace {

std::string formBody(const Web::Fields& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        // Even a pair with an empty name and value adds "=", so the body is empty only before the
        // first pair. Order and repeated names are kept.
        if (!body.empty()) body.push_back('&');
        body += Web::urlEncode(name) + "=" + Web::urlEncode(value);
    }
    return body;
}

}  // namespace

#ifdef __EMSCRIPTEN__

// The browser's fetch: answers arrive on the main thread between frames and wait in `finished`
// until Web::pump delivers them, as on the desktop.
namespace {

constexpr size_t kMaxBody = 4 * 1024 * 1024;
constexpr double kDefaultTimeout = 30.0;

struct Request {
    uint64_t id = 0;
    std::string body;  // must outlive the fetch
    std::function<void(const WebResult&)> done;
};

struct WebState {
    uint64_t nextId = 1;
    std::map<uint64_t, std::unique_ptr<Request>> running;
    std::vector<std::pair<std::unique_ptr<Request>, WebResult>> finished;
};

WebState& state() {
    static WebState s;
    return s;
}

// Serves success and error alike. `ok` tells only that an answer came: a 404 gives ok = true with
// status 404, while status 0 or too large a body leaves it false.
void onDone(emscripten_fetch_t* fetch) {
    auto& s = state();
    const uint64_t id = reinterpret_cast<uintptr_t>(fetch->userData);
    WebResult result;
    // A status of 0 is no answer: refused, offline, blocked or timed out.
    if (fetch->status != 0) {
        result.ok = true;
        result.status = fetch->status;
        if (fetch->numBytes > kMaxBody) {
            result.ok = false;
            result.error = "the answer is larger than " + std::to_string(kMaxBody) + " bytes";
        } else if (fetch->data && fetch->numBytes > 0) {
            result.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
        }
    } else {
        result.error = std::string("no answer from the server") +
                       (fetch->statusText[0] ? std::string(": ") + fetch->statusText : std::string());
    }
    // Closing frees the fetch with its data and status text, so the result has copied both by now.
    emscripten_fetch_close(fetch);
    auto it = s.running.find(id);
    if (it == s.running.end()) return;
    // The request moves along with its answer, which keeps the callback alive until pump has run
    // it.
    s.finished.emplace_back(std::move(it->second), std::move(result));
    s.running.erase(it);
}

}  // namespace

void Web::postForm(const std::string& url, const Fields& fields, double timeoutSeconds,
                   std::function<void(const WebResult&)> done, const std::string& caFile) {
    // The browser verifies the peer with its own authorities; a page cannot add one.
    (void)caFile;
    auto& s = state();
    auto request = std::make_unique<Request>();
    request->id = s.nextId++;
    request->body = formBody(fields);
    request->done = std::move(done);
    // Written as a negated comparison so that NaN, like zero and negative values, falls back to
    // the default.
    if (!(timeoutSeconds > 0.0) || !std::isfinite(timeoutSeconds)) timeoutSeconds = kDefaultTimeout;

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "POST");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // The fetch keeps this pointer instead of a copy. Moving the unique_ptr into `running` below
    // leaves the Request, and so the body, at the same address.
    attr.requestData = request->body.data();
    attr.requestDataSize = request->body.size();
    attr.timeoutMSecs = static_cast<unsigned long>(std::ceil(timeoutSeconds * 1000.0));
    static const char* const headers[] = {"Content-Type", "application/x-www-form-urlencoded", nullptr};
    attr.requestHeaders = headers;
    // The id travels in the pointer's own value, so there is nothing to free and onDone can look
    // the request up.
    attr.userData = reinterpret_cast<void*>(static_cast<uintptr_t>(request->id));
    attr.onsuccess = onDone;  // any HTTP status
    attr.onerror = onDone;    // an HTTP error status, or no answer (status 0)
    const uint64_t id = request->id;
    s.running[id] = std::move(request);
    // `rfind` with position 0 tests the start of the address only. A refused request still goes
    // through `finished`, so its callback runs from pump and not from inside postForm.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        // Only web addresses; anything else fails as a transport error, as curl's protocol list does.
        auto it = s.running.find(id);
        WebResult refused;
        refused.error = "unsupported protocol in " + url;
        s.finished.emplace_back(std::move(it->second), std::move(refused));
        s.running.erase(it);
        return;
    }
    emscripten_fetch(&attr, url.c_str());
}

void Web::pump() {
    auto& s = state();
    // The list is taken out first: a callback may post again, and a refused address appends to
    // `finished` at once, which would upset a loop over it. Such answers wait for the next pump.
    auto ready = std::move(s.finished);
    s.finished.clear();
    for (auto& [request, result] : ready) {
        if (!result.ok) Log::debug("web: post failed: " + result.error);
        if (request->done) request->done(result);
    }
}

size_t Web::pending() {
    auto& s = state();
    return s.running.size() + s.finished.size();
}

void Web::waitAll(double) {
    // The browser delivers answers only between frames; nothing can be waited for here.
    pump();
}

#else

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

    // Requests still waiting are dropped without their callbacks.
    ~WebState() {
        // Leaving the program: cut transfers short and wait for their threads.
        abort = true;
        // The threads are moved out under the lock but joined without it, as a worker needs the
        // same mutex to queue its answer before it can end.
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

// libcurl calls this for each piece of the body. The size is tested before appending, so the body
// never exceeds kMaxBody, and one of exactly that size still passes.
size_t collectBody(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<std::string*>(user);
    const size_t bytes = size * count;
    if (body->size() + bytes > kMaxBody) return 0;  // ends the transfer with a write error
    body->append(data, bytes);
    return bytes;
}

// libcurl calls this during a transfer, and a nonzero return ends it. This is how the destructor
// of WebState stops workers early.
int checkAbort(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return state().abort ? 1 : 0;
}

WebResult perform(const std::string& url, const std::string& body, double timeoutSeconds,
                  const std::string& caFile) {
    WebResult result;
    // The library is opened by the first request, on its worker; without it the request fails
    // as a transport error, as an unreachable server does.
    const CurlLibrary* lib = CurlLibrary::system();
    if (!lib) {
        result.error = CurlLibrary::systemError();
        return result;
    }
    CURL* curl = lib->easyInit();
    if (!curl) {
        result.error = "cannot create a web request";
        return result;
    }
    if (!(timeoutSeconds > 0.0) || !std::isfinite(timeoutSeconds)) timeoutSeconds = kDefaultTimeout;
    const long totalMs = static_cast<long>(std::ceil(timeoutSeconds * 1000.0));
    const long connectMs =
        static_cast<long>(std::ceil(std::min(timeoutSeconds, kMaxConnectTimeout) * 1000.0));
    char errorText[CURL_ERROR_SIZE] = {0};

    lib->easySetopt(curl, CURLOPT_URL, url.c_str());
    lib->easySetopt(curl, CURLOPT_POST, 1L);
    lib->easySetopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    lib->easySetopt(curl, CURLOPT_COPYPOSTFIELDS, body.c_str());
    lib->easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib->easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
    lib->easySetopt(curl, CURLOPT_TIMEOUT_MS, totalMs);
    lib->easySetopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    lib->easySetopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.empty()) lib->easySetopt(curl, CURLOPT_CAINFO, caFile.c_str());
    lib->easySetopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
#if LIBCURL_VERSION_NUM >= 0x075500
    lib->easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
#endif
    lib->easySetopt(curl, CURLOPT_USERAGENT, "Twinlink");
    lib->easySetopt(curl, CURLOPT_WRITEFUNCTION, collectBody);
    lib->easySetopt(curl, CURLOPT_WRITEDATA, &result.body);
    lib->easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
    lib->easySetopt(curl, CURLOPT_XFERINFOFUNCTION, checkAbort);
    lib->easySetopt(curl, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode rc = lib->easyPerform(curl);
    if (rc == CURLE_OK) {
        result.ok = true;
        lib->easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    } else {
        result.ok = false;
        result.body.clear();
        result.error = lib->easyStrerror(rc);
        if (errorText[0]) result.error += std::string(": ") + errorText;
    }
    lib->easyCleanup(curl);
    return result;
}

}  // namespace

void Web::postForm(const std::string& url, const Fields& fields, double timeoutSeconds,
                   std::function<void(const WebResult&)> done, const std::string& caFile) {
    std::string body = formBody(fields);
    auto& s = state();
    const uint64_t id = s.nextId++;
    s.callbacks[id] = std::move(done);
    std::lock_guard<std::mutex> lock(s.mutex);
    ++s.running;
    s.workers[id] = std::thread([id, url, body = std::move(body), timeoutSeconds, caFile] {
        WebResult result = perform(url, body, timeoutSeconds, caFile);
        auto& st = state();
        std::lock_guard<std::mutex> guard(st.mutex);
        st.finished.emplace_back(id, std::move(result));
        --st.running;
        st.changed.notify_all();
    });
}

// Works in two steps: takes answers and thread handles under the lock, then joins and calls back
// without it, so a callback can call postForm, which locks the same mutex.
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
        // Moved out and erased before the call, so `pending` no longer counts this request while
        // its callback runs.
        auto callback = std::move(it->second);
        s.callbacks.erase(it);
        // The reason goes to the caller only: it may name the host, which can be a private setting.
        if (!result.ok) Log::debug("web: a post failed");
        if (callback) callback(result);
    }
}

// An entry lives from postForm until pump delivers it, so this covers running and finished
// requests and needs no lock.
size_t Web::pending() {
    return state().callbacks.size();
}

void Web::waitAll(double maxSeconds) {
    auto& s = state();
    {
        std::unique_lock<std::mutex> lock(s.mutex);
        // A negative limit counts as 0. Requests still running when the time is up stay
        // registered, and a later pump delivers them.
        s.changed.wait_for(lock, std::chrono::duration<double>(std::max(0.0, maxSeconds)),
                           [&] { return s.running == 0; });
    }
    // The block above has released the mutex by now; pump locks it again.
    pump();
}

#endif

}  // namespace platform
