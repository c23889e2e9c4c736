/*
 * Answers the game's questions about the machine it runs on and passes a few requests out to it.
 * One lazily built state object holds the data folder, the cached installation id, the last link
 * and the quit and leave flags. The id depends on the folder, so asking for it settles and creates
 * the folder first. Links are recorded, then filtered, then either logged or launched, depending
 * on whether the run is headless. Quit and leave requests only raise flags that other code polls.
 */
#include "platform/Device.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <random>

#include <SDL.h>

#include "platform/Log.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform {
namespace {

struct DeviceState {
    std::string dataDir;  // empty until first asked for or set
    std::string idDir;    // the folder the cached id was read from
    std::string id;
    std::string lastUrl;
    // Empty until setHeadless() is called; until then the SDL video driver decides.
    std::optional<bool> headless;
    // Atomic, so a quit may be requested from another thread; the other fields have no such
    // protection.
    std::atomic<bool> quit{false};
    bool leave = false;
};

DeviceState& state() {
    static DeviceState s;
    return s;
}

// mkdir -p; the folders it creates are private to the user.
bool makeDirs(const std::string& dir) {
    if (dir.empty()) return false;
    struct stat st {};
    // An existing path counts as success only when it is a folder, not a file of that name.
    if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    const auto slash = dir.find_last_of('/');
    // Parents are made first, by recursion: for /a/b/c with only /a present, the call for /a/b
    // creates b, then c follows. The slash > 0 test ends the recursion below the root.
    if (slash != std::string::npos && slash > 0 && !makeDirs(dir.substr(0, slash))) return false;
    // EEXIST is accepted because another process may create the folder between the stat and this
    // call.
    return ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

std::string defaultDataDir() {
#ifdef __EMSCRIPTEN__
    // The page mounts IndexedDB's file system there before the program starts.
    return "/data";
#endif
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Only an absolute XDG_DATA_HOME is used; a relative one falls through to the home folder.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/twinlink";
    const char* home = std::getenv("HOME");
    std::string homeDir = home && home[0] ? home : "";
    if (homeDir.empty()) {
        // Without a usable HOME the user database is asked, and failing that a folder relative to
        // the working directory is used.
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) homeDir = pw->pw_dir;
    }
    if (homeDir.empty()) return "twinlink-data";
    return homeDir + "/.local/share/twinlink";
}

bool isDeviceId(const std::string& text) {
    // 32 characters are the 16 bytes of randomHexId() at two digits each; upper-case digits are
    // rejected, as it never writes them.
    if (text.size() != 32) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string randomHexId() {
    unsigned char bytes[16];
#ifdef __EMSCRIPTEN__
    // The browser's crypto.getRandomValues.
    const bool got = ::getentropy(bytes, sizeof bytes) == 0;
#else
    const bool got = ::getrandom(bytes, sizeof bytes, 0) == static_cast<ssize_t>(sizeof bytes);
#endif
    // A failed or short read discards the whole buffer and refills it, keeping the low byte of
    // each random_device value.
    if (!got) {
        std::random_device rd;
        for (auto& b : bytes) b = static_cast<unsigned char>(rd());
    }
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        // High half first: byte 0xa7 becomes "a7".
        out.push_back(hex[b >> 4]);
        out.push_back(hex[b & 0x0f]);
    }
    return out;
}

bool writeFileAtomically(const std::string& path, const std::string& text) {
    // The temporary file sits beside the target, so the rename stays within one file system and
    // replaces the old file in one step. The inner scope closes the stream before that.
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text << '\n';
        out.flush();
        if (!out) return false;
    }
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

bool allowedLink(const std::string& url) {
    static const char* const schemes[] = {"https://", "http://", "mailto:", "market://", "itms-apps://"};
    // The scheme must stand at the very start, in lower case, with something after it: "mailto:"
    // alone (7 characters) is refused.
    for (const char* scheme : schemes)
        if (url.rfind(scheme, 0) == 0) return url.size() > std::strlen(scheme);
    return false;
}

bool headlessRun() {
    // An explicit setHeadless() wins over the environment, including setHeadless(false).
    if (state().headless) return *state().headless;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

#ifdef __EMSCRIPTEN__
// A new tab, which gets no handle on the game's page.
void launchBrowser(const std::string& url) {
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener,noreferrer"); }, url.c_str());
}
#else
// Starts `xdg-open url` detached (double fork, so no zombie is left behind); the URL is one argument.
void launchBrowser(const std::string& url) {
    char program[] = "xdg-open";
    std::string arg = url;
    // Built before the fork, so the child has only system calls left to make; the null ends the
    // list for execvp.
    char* argv[] = {program, arg.data(), nullptr};
    const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t child = ::fork();
    if (child < 0) {
        Log::error(std::string("device: cannot start xdg-open: ") + std::strerror(errno));
        if (devNull >= 0) ::close(devNull);
        return;
    }
    if (child == 0) {
        // The middle process exits at once, which leaves the launched program to be adopted and
        // reaped by the system instead of by the game.
        if (::fork() == 0) {
            ::setsid();
            // The copies made by dup2 do not inherit close-on-exec, so they stay open in the
            // launched program while devNull itself closes.
            if (devNull >= 0) {
                ::dup2(devNull, 0);
                ::dup2(devNull, 1);
                ::dup2(devNull, 2);
            }
            ::execvp(program, argv);
            ::_exit(127);
        }
        ::_exit(0);
    }
    int status = 0;
    // Reaps the middle process, so the wait is short; a signal arriving meanwhile only restarts
    // it.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (devNull >= 0) ::close(devNull);
}
#endif

}  // namespace

const std::string& Device::dataDir() {
    auto& s = state();
    // The default is settled on first use, so a folder set earlier is never replaced by it.
    if (s.dataDir.empty()) setDataDir(defaultDataDir());
    return s.dataDir;
}

void Device::setDataDir(const std::string& dir) {
    auto& s = state();
    std::string clean = dir;
    while (clean.size() > 1 && clean.back() == '/') clean.pop_back();
    // Trailing slashes are gone by now ("/tmp/x//" became "/tmp/x", while "/" stays), and an empty
    // name selects the default.
    s.dataDir = clean.empty() ? defaultDataDir() : clean;
    if (!makeDirs(s.dataDir))
        Log::error("device: cannot create the data folder " + s.dataDir + ": " + std::strerror(errno));
}

std::string Device::uniqueId() {
    auto& s = state();
    const std::string& dir = dataDir();
    // The cached id counts only for the folder it came from; after setDataDir() names another one,
    // the id is read again there.
    if (!s.id.empty() && s.idDir == dir) return s.id;
    const std::string path = dir + "/device_id";
    std::string id;
    {
        std::ifstream in(path);
        if (in) std::getline(in, id);
    }
    // A missing file gives an empty string and quietly gets a new id; other text that does not fit
    // is replaced with a warning.
    if (!isDeviceId(id)) {
        if (!id.empty()) Log::warning("device: " + path + " does not hold a device id; making a new one");
        id = randomHexId();
        if (!writeFileAtomically(path, id))
            Log::error("device: cannot write " + path + "; the id lasts for this run only");
    }
    s.id = id;
    s.idDir = dir;
    return s.id;
}

void Device::openUrl(const std::string& url) {
    auto& s = state();
    // Recorded before the checks, so lastOpenedUrl() also returns refused and headless links.
    s.lastUrl = url;
    if (!allowedLink(url)) {
        Log::error("device: refused to open the link '" + url + "'");
        return;
    }
    if (headlessRun()) {
        Log::info("device: open link " + url + " (headless: not launched)");
        return;
    }
    launchBrowser(url);
}

const std::string& Device::lastOpenedUrl() {
    return state().lastUrl;
}

void Device::setHeadless(bool headless) {
    state().headless = headless;
}

void Device::quit() {
    state().quit = true;
}

bool Device::quitRequested() {
    return state().quit;
}

void Device::leavePage() {
    // Raised in all builds, so leaveRequested() reports it even where there is no page to leave.
    state().leave = true;
    Log::info("back at the root: leaving the page");
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (Module.twinlinkLeavePage) Module.twinlinkLeavePage();
    });
#endif
}

bool Device::leaveRequested() {
    return state().leave;
}

std::string Device::platformName() {
#if defined(__EMSCRIPTEN__)
    // Tested from the specific to the general: the Linux name is the fallback, so Android has to
    // be picked out before it.
    return "WebGLPlayer";
#elif defined(__ANDROID__)
    return "Android";
#elif defined(__APPLE__)
#if TARGET_OS_IPHONE
    return "IPhonePlayer";
#else
    return "OSXPlayer";
#endif
#elif defined(_WIN32)
    return "WindowsPlayer";
#else
    return "LinuxPlayer";
#endif
}

}  // namespace platform

namespace platform {

std::vector<std::string> Device::preferredLanguages() {
    std::vector<std::string> out;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return out;
    // SDL ends the list with an entry whose language is null.
    for (const SDL_Locale* l = locales; l->language; ++l) {
        std::string code;
        for (const char* c = l->language; *c; ++c)
            code += static_cast<char>(*c >= 'A' && *c <= 'Z' ? *c - 'A' + 'a' : *c);
        // "C" and "POSIX" name no language; they are compared after the lowering above.
        if (code.empty() || code == "c" || code == "posix") continue;
        bool seen = false;
        // Countries are ignored, so en_US, en_GB, vi_VN gives "en", "vi": the first mention keeps
        // its rank.
        for (const auto& o : out) seen = seen || o == code;
        if (!seen) out.push_back(code);
    }
    SDL_free(locales);
    return out;
}

}  // namespace platform
