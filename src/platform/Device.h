#pragma once
#include <string>
#include <vector>

namespace platform {

class Device {
  public:
    // A stable identifier of this installation (generated once, kept in the data folder).
    static std::string uniqueId();
    // Opens a link in the system browser (xdg-open on desktop; never through a shell).
    // Only http(s), mailto and app-store links are opened; others are logged and refused.
    static void openUrl(const std::string& url);
    static const std::string& lastOpenedUrl();
    // Headless runs and tests only record the link. Until this is called, a run whose SDL video
    // driver is "offscreen" or "dummy" counts as headless.
    static void setHeadless(bool headless);
    static void quit();
    static bool quitRequested();
    // A back at the game's root, as an app's back does: the browser goes back to the page before
    // the game's (a desktop or a headless run has nothing to go back to and stays).
    static void leavePage();
    static bool leaveRequested();
    // "Android", "IPhonePlayer", "LinuxPlayer", "WindowsPlayer", "OSXPlayer", "WebGLPlayer" (browser)
    static std::string platformName();
    // The languages the user prefers, most preferred first, as lower-case ISO 639 codes ("vi",
    // "en"), from the system's locale settings (SDL's preferred locales, which the environment
    // variable SDL_PREFERRED_LOCALES overrides, e.g. "vi_VN,en_US"). Empty when the system names none.
    static std::vector<std::string> preferredLanguages();
    // The user data folder (save.db, analytics, device id); --data-dir overrides.
    static const std::string& dataDir();
    static void setDataDir(const std::string& dir);
};

}  // namespace platform
