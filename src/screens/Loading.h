#pragma once

#include <functional>
#include <string>

#include "platform/Component.h"

namespace platform {
class GameObject;
class UIText;
}  // namespace platform

// The modal wait overlay. Everything that matters is static, so any code can show or hide it.
// The overlay object (named "Loading") has a child "Active"; the overlay counts as shown exactly
// while that child is active. A showing ends by hideLoading() or when its time-out has passed;
// the time-out calls the optional callback once, with true.
class Loading : public platform::Component {
  public:
    static constexpr float TIME_OUT_DEF = 20.0f;
    static inline float TIME_OUT = TIME_OUT_DEF;  // time-out of the current showing
    static inline float _time = 0;                // seconds the overlay has been shown
    static inline platform::GameObject* loading = nullptr;
    static inline std::function<void(bool)> callback;

    platform::UIText* text = nullptr;          // the overlay's message
    platform::GameObject* _loading = nullptr;  // the overlay object registered at creation

    static inline const std::string kObjectName = "Loading";
    static inline const std::string kActiveChild = "Active";

    void awake() override;
    void update() override;
    void onDestroy() override;

    static void showLoading(const std::string& text);
    static void showLoading(const std::string& text, float time);
    static void showLoading(const std::string& text, std::function<void(bool)> call);
    static void showLoading(const std::string& text, float time, std::function<void(bool)> call);
    static void hideLoading();
    static bool isLoading();
    void setText(const std::string& message);

    // Builds the overlay (a canvas of its own above every screen, kept across scene changes, one
    // copy for the whole run). Returns the overlay object, or null when one is already kept.
    static platform::GameObject* createOverlay();

  private:
    static void show(const std::string& text);
    static platform::GameObject* activeChild();
};
