// The desktop build only: the browser build posts through the browser's fetch (Web.cpp).
#ifndef __EMSCRIPTEN__
#include "platform/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

#ifndef TWINLINK_CURL_SONAME
#define TWINLINK_CURL_SONAME "libcurl.so.4"
#endif

namespace platform {
namespace {

// The mutex guards the other fields; system(), systemError() and setSystemFile() each take it
// before touching them.
struct SystemLibrary {
    std::mutex mutex;
    std::string file = TWINLINK_CURL_SONAME;
    bool tried = false;
    std::unique_ptr<CurlLibrary> library;
    std::string error;
};

// Never destroyed: requests still running while the program ends keep their library.
SystemLibrary& systemLibrary() {
    static SystemLibrary* s = new SystemLibrary;
    return *s;
}

template <typename Call>
bool find(void* handle, const char* name, Call& call, std::string& missing) {
    call = reinterpret_cast<Call>(dlsym(handle, name));
    // Keeps only the first absent name, so the caller can run every lookup and then report one.
    if (!call && missing.empty()) missing = name;
    return call != nullptr;
}

}  // namespace

std::unique_ptr<CurlLibrary> CurlLibrary::open(const std::string& file, std::string& error) {
    // RTLD_NOW resolves the library's own symbols here, so a broken library fails at the open and
    // not in the middle of a request; RTLD_LOCAL keeps its names out of lookups by libraries
    // loaded later.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error = "the network library " + file + " cannot be loaded" + (why ? std::string(": ") + why : "");
        return nullptr;
    }
    std::unique_ptr<CurlLibrary> lib(new CurlLibrary);
    // From here the object owns the handle: each early return below closes it through the
    // destructor.
    lib->handle_ = handle;
    std::string missing;
    find(handle, "curl_global_init", lib->globalInit_, missing);
    find(handle, "curl_global_cleanup", lib->globalCleanup_, missing);
    find(handle, "curl_easy_init", lib->easyInit, missing);
    find(handle, "curl_easy_setopt", lib->easySetopt, missing);
    find(handle, "curl_easy_perform", lib->easyPerform, missing);
    find(handle, "curl_easy_getinfo", lib->easyGetinfo, missing);
    find(handle, "curl_easy_strerror", lib->easyStrerror, missing);
    find(handle, "curl_easy_cleanup", lib->easyCleanup, missing);
    if (!missing.empty()) {
        error = "the network library " + file + " has no " + missing;
        lib->globalCleanup_ = nullptr;  // never initialised
        return nullptr;
    }
    if (lib->globalInit_(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        error = "the network library " + file + " cannot be initialised";
        // A failed init gets no matching cleanup, so the destructor only closes the handle.
        lib->globalCleanup_ = nullptr;
        return nullptr;
    }
    return lib;
}

CurlLibrary::~CurlLibrary() {
    // Cleanup has to come first, since its code lives in the library that dlclose may unmap.
    if (globalCleanup_) globalCleanup_();
    if (handle_) dlclose(handle_);
}

const CurlLibrary* CurlLibrary::system() {
    SystemLibrary& s = systemLibrary();
    // Held during the open as well: a second thread asking meanwhile waits and then gets the same
    // result.
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.tried) {
        // Set whatever the outcome, so a failed load is not repeated until setSystemFile() clears
        // it.
        s.tried = true;
        s.library = open(s.file, s.error);
    }
    return s.library.get();
}

std::string CurlLibrary::systemError() {
    SystemLibrary& s = systemLibrary();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.error;
}

void CurlLibrary::setSystemFile(const std::string& file) {
    SystemLibrary& s = systemLibrary();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.file = file.empty() ? TWINLINK_CURL_SONAME : file;
    s.tried = false;
    // Pointers handed out by system() are invalid from here; its next call opens the new file.
    s.library.reset();
    s.error.clear();
}

}  // namespace platform

#endif  // __EMSCRIPTEN__
