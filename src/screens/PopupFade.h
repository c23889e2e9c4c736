#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {
class UIImage;
}

// Fades every image below its object in or out. The images' own colours are captured the first
// time a fade runs; a fade never raises an image above its captured alpha. A finished fade-out
// disables the images.
class PopupFade : public platform::Component {
  public:
    float fadeDelay = 0;
    float fadeTime = 0.5f;
    bool fadeInOnStart = false;
    bool fadeOutOnStart = false;
    bool logInitialFadeSequence = false;
    std::vector<platform::Color> colors;  // captured once

    void start() override;
    void update() override;

    void FadeIn() { FadeIn(fadeTime); }
    void FadeIn(float newFadeTime);
    void FadeOut() { FadeOut(fadeTime); }
    void FadeOut(float newFadeTime);
    // The largest alpha (0..1) among the images.
    float MaxAlpha() const;
    bool isFading() const { return fading_; }

  private:
    std::vector<platform::UIImage*> images() const;
    void begin(float signedDuration);
    void apply();
    bool fading_ = false;
    bool fadingOut_ = false;
    float speed_ = 0;
    float alpha_ = 0;
    bool captured_ = false;
    // Start-up sequence: wait, fade in, then fade out.
    bool startPending_ = false;
    float startWait_ = 0;
    bool startOutPending_ = false;
};
