#pragma once

#include <string>

namespace platform {

// The browser build's page around the game: the page hidden and shown again (audio paused, the
// clock held), the browser's back gesture as the back key, the store's folder copied to
// IndexedDB after each commit, and the read-only hooks the browser tests use to find cells and
// buttons on the canvas. In the desktop build every call does nothing.
class BrowserPage {
  public:
    // Registers the handlers; called once by the engine after the window opens.
    static void install();
    // The store committed: its folder is copied to IndexedDB in the background (a copy under
    // way is followed by one more, so the last commit always reaches it).
    static void storeCommitted();
    // The game's first picture is on the canvas: the page takes its loading cover away.
    static void firstFrameShown();
    // The game shows its texts in `code` ("en", "vi"): the page keeps it, outside the store, for
    // what it says before a game runs (another tab holding the store).
    static void languageShown(const std::string& code);
    // Whether the page is hidden (no frames run then).
    static bool hidden();
    // True once after the page was shown again: the next frame step restarts from zero so the
    // time away does not count.
    static bool takeShown();
    // Whether the page was shown again since the last takeShown(): the next frame is due at once.
    static bool shownAgain();
};

}  // namespace platform
