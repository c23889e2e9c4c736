#pragma once
// The desktop build only: the browser build posts through the browser's fetch (Web.cpp).
#ifndef __EMSCRIPTEN__
#include <curl/curl.h>

#include <memory>
#include <string>

namespace platform {

// libcurl, opened when the first web request needs it instead of when the program starts: the
// first picture does not wait for the library and its TLS stack to be loaded and linked. The
// headers give the types and constants; the calls are found in the library once it is open.
class CurlLibrary {
public:
    // Opens the library file (a name the dynamic loader looks up, or a path) and finds the calls
    // the game makes; null with the reason in `error` when either fails. A library opened here is
    // initialised (curl_global_init) once.
    static std::unique_ptr<CurlLibrary> open(const std::string& file, std::string& error);
    // The libcurl the game was built against, opened on the first call (from any thread, once)
    // and kept open until the program ends; null when it cannot be, with the reason in
    // systemError().
    static const CurlLibrary* system();
    static std::string systemError();
    // The file system() opens from now on (empty: the library's soname, the default); closes what
    // it had opened. Only while no request is running.
    static void setSystemFile(const std::string& file);

    ~CurlLibrary();
    CurlLibrary(const CurlLibrary&) = delete;
    CurlLibrary& operator=(const CurlLibrary&) = delete;

    CURL* (*easyInit)() = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyPerform)(CURL*) = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*easyStrerror)(CURLcode) = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;

private:
    CurlLibrary() = default;
    void* handle_ = nullptr;
    CURLcode (*globalInit_)(long) = nullptr;
    void (*globalCleanup_)() = nullptr;
};

}  // namespace platform

#endif  // __EMSCRIPTEN__
