/*
 * Tests the device services that touch the system: the stored device id, the data folder, opening
 * links, quitting and the language list. Device keeps its settings in static state and reads
 * environment variables, so the tests work in scratch folders and restore the variables they
 * change. Links are checked with a fake xdg-open placed first on PATH, which writes down its
 * arguments for the test to read.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Device.h"
#include "platform/ScratchDir.h"

using platform::Device;

namespace {

// Sets an environment variable for the scope and restores the old value.
class EnvVar {
  public:
    // A null value removes the variable for the scope. Only the pointer to the name is kept, so
    // the name must outlive this object.
    EnvVar(const char* name, const char* value) : name_(name) {
        // Copied into a string, because the setenv below may invalidate what getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    const char* name_;
    // Empty means the variable was not set, which differs from being set to empty text.
    std::optional<std::string> old_;
};

bool isDir(const std::string& path) {
    // The mode is read only after stat succeeds; a missing path gives false.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

TEST(Device, TheIdIsMadeOnceKeptInTheDataFolderAndStable) {
    ScratchDir dir;
    Device::setDataDir(dir.path());
    const std::string id = Device::uniqueId();
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}"))) << id;
    EXPECT_EQ(Device::uniqueId(), id);
    EXPECT_EQ(ScratchDir::read(dir.file("device_id")), id + "\n");

    Device::setDataDir(dir.path() + "/");  // read back from the file, as in the next run
    EXPECT_EQ(Device::uniqueId(), id);

    ScratchDir other;
    Device::setDataDir(other.path());
    EXPECT_NE(Device::uniqueId(), id);
}

TEST(Device, AFileThatHoldsNoIdIsReplacedByAFreshId) {
    ScratchDir dir;
    ScratchDir::write(dir.file("device_id"), "not an id\n");
    Device::setDataDir(dir.path());
    const std::string id = Device::uniqueId();
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}"))) << id;
    EXPECT_EQ(ScratchDir::read(dir.file("device_id")), id + "\n");
}

TEST(Device, TheDefaultDataFolderFollowsXdgThenHomeAndIsCreated) {
    ScratchDir dir;
    {
        // The inner scope puts XDG_DATA_HOME back before the next case sets its own.
        EnvVar xdg("XDG_DATA_HOME", dir.file("xdg").c_str());
        Device::setDataDir("");
        EXPECT_EQ(Device::dataDir(), dir.file("xdg") + "/twinlink");
        EXPECT_TRUE(isDir(Device::dataDir()));
    }
    {
        // A relative path is not accepted here, so the folder under HOME is used.
        EnvVar xdg("XDG_DATA_HOME", "relative/ignored");
        EnvVar home("HOME", dir.file("home").c_str());
        Device::setDataDir("");
        EXPECT_EQ(Device::dataDir(), dir.file("home") + "/.local/share/twinlink");
        EXPECT_TRUE(isDir(Device::dataDir()));
    }
    // A folder chosen explicitly is used as given, without an added subfolder, and missing parents
    // are created.
    Device::setDataDir(dir.file("chosen/deep"));
    EXPECT_EQ(Device::dataDir(), dir.file("chosen/deep"));
    EXPECT_TRUE(isDir(dir.file("chosen/deep")));
}

TEST(Device, PlatformNameAndQuit) {
#if defined(__linux__) && !defined(__ANDROID__)
    EXPECT_EQ(Device::platformName(), "LinuxPlayer");
#endif
    // Only raises a flag; the process goes on, and the owner of the main loop has to look at it.
    Device::quit();
    EXPECT_TRUE(Device::quitRequested());
}

// A stand-in xdg-open on PATH that records its arguments, one per line.
class FakeBrowser {
  public:
    FakeBrowser()
        : path_("PATH",
                (dir_.path() + ":" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "")).c_str()) {
        const std::string script = dir_.file("xdg-open");
        // The script writes to a temporary file and renames it, so a reader that sees the .args
        // file finds it complete. The rest of PATH is kept because the script needs mv.
        ScratchDir::write(script,
                          "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.tmp\"\nmv "
                          "\"$0.tmp\" \"$0.args\"\n");
        ::chmod(script.c_str(), 0755);
    }
    // The recorded arguments, waiting up to 5 s for the detached process; nullopt if it never ran.
    std::optional<std::string> args(double waitSeconds = 5.0) const {
        const std::string file = dir_.file("xdg-open.args");
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(waitSeconds);
        // The opener runs as a separate process, so its result can only be polled for.
        while (!std::filesystem::exists(file)) {
            if (std::chrono::steady_clock::now() > end) return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return ScratchDir::read(file);
    }

  private:
    // Declared before path_ because members are initialised in this order and path_ uses its path.
    ScratchDir dir_;
    EnvVar path_;
};

TEST(Device, OpenUrlPassesTheLinkAsOneArgumentWithoutAShell) {
    FakeBrowser browser;
    Device::setHeadless(false);
    // A shell would split this at the space and semicolon and run the substitutions; one unchanged
    // recorded line shows that none was involved.
    const std::string url = "https://example.com/a b;echo hacked $(id) `id`&x=1";
    Device::openUrl(url);
    Device::setHeadless(true);
    EXPECT_EQ(Device::lastOpenedUrl(), url);
    EXPECT_EQ(browser.args(), url + "\n");
}

TEST(Device, HeadlessRunsAndUnsafeLinksOnlyRecord) {
    struct Case {
        bool headless;
        const char* url;
    };
    // Only the first case is headless, so the others can be stopped by nothing but the link
    // itself.
    const Case cases[] = {
        {true, "https://example.com/"}, {false, "-a"},       {false, "file:///etc/passwd"},
        {false, "javascript:alert(1)"}, {false, "https://"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // A new folder for each case, so no record from an earlier one can be found.
        FakeBrowser browser;
        Device::setHeadless(c.headless);
        Device::openUrl(c.url);
        EXPECT_EQ(Device::lastOpenedUrl(), c.url);
        // Nothing is expected, so the full wait is spent each time; 0.3 s keeps the five cases to
        // about 1.5 s.
        EXPECT_EQ(browser.args(0.3), std::nullopt);
    }
    Device::setHeadless(true);
}

TEST(Device, PreferredLanguagesComeFromTheLocaleListInOrderWithoutRegions) {
    const char* before = std::getenv("SDL_PREFERRED_LOCALES");
    const std::string saved = before ? before : "";
    struct Case {
        const char* locales;
        std::vector<std::string> languages;
    };
    // Regions are dropped, letters lowered and repeats removed at their later place: en_GB, vi,
    // en_US gives en, vi.
    const Case cases[] = {
        {"vi_VN,en_US", {"vi", "en"}},
        {"en_GB,vi,en_US", {"en", "vi"}},
        {"VI_vn", {"vi"}},
        {"fr", {"fr"}},
    };
    for (const Case& c : cases) {
        ::setenv("SDL_PREFERRED_LOCALES", c.locales, 1);
        EXPECT_EQ(Device::preferredLanguages(), c.languages) << c.locales;
    }
    // Restores the variable, or removes it if it was not set before.
    if (before)
        ::setenv("SDL_PREFERRED_LOCALES", saved.c_str(), 1);
    else
        ::unsetenv("SDL_PREFERRED_LOCALES");
}

}  // namespace
