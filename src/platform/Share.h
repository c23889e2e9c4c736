#pragma once

#include <functional>
#include <string>

namespace platform {

// Hands a short text to the system for the player to pass on: on the desktop it goes to the
// clipboard; in the browser to the page's share sheet where the browser has one, else to the
// clipboard. The answer is delivered by pump(), which the engine calls once per frame (the
// browser's clipboard and sheet answer some frames later).
class Share {
  public:
    enum class Outcome {
        copied,     // the text is on the clipboard
        shared,     // the share sheet took it
        cancelled,  // the player closed the share sheet
        failed,     // neither the sheet nor the clipboard could take it
    };
    using Done = std::function<void(Outcome)>;

    static void text(const std::string& text, Done done);
    // The text last handed over (tests and the state dump read it).
    static const std::string& lastText();
    // What the system clipboard holds now (empty in the browser, whose clipboard is the page's).
    static std::string clipboard();
    // The system's answer for the text handed over last; a resting frame loop wakes for it.
    static void finish(Outcome outcome);
    // Delivers the answer that came since the last frame.
    static void pump();
};

}  // namespace platform
