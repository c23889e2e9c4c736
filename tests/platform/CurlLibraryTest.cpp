// libcurl is opened on the first web request: a library that is missing or is not libcurl gives a
// clear reason, and a request without it fails as a transport error without reaching the server.
#include <gtest/gtest.h>
#include <poll.h>

#include <string>
#include <vector>

#include "platform/CurlLibrary.h"

using platform::CurlLibrary;

TEST(CurlLibrary, AMissingLibraryOrOneWithoutTheCallsIsRefusedWithItsReason) {
    struct Case {
        std::string file;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"libtwinlink-absent.so.0", "the network library libtwinlink-absent.so.0 cannot be loaded"},
        {"libm.so.6", "the network library libm.so.6 has no curl_global_init"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(CurlLibrary::open(c.file, error), nullptr) << c.file;
        EXPECT_EQ(error.rfind(c.reason, 0), 0u) << error;
    }
}

TEST(CurlLibrary, TheSystemLibraryIsOpenedOnceWithEveryCall) {
    CurlLibrary::setSystemFile("");
    const CurlLibrary* lib = CurlLibrary::system();
    ASSERT_NE(lib, nullptr) << CurlLibrary::systemError();
    EXPECT_EQ(CurlLibrary::system(), lib);
    CURL* handle = lib->easyInit();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(lib->easySetopt(handle, CURLOPT_URL, "http://127.0.0.1:9/"), CURLE_OK);
    EXPECT_STRNE(lib->easyStrerror(CURLE_COULDNT_CONNECT), "");
    lib->easyCleanup(handle);
}
