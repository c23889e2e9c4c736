#pragma once

#include <string>

#include "platform/Component.h"

// A background picture scaled to cover the whole view of the main camera. On the play screen it
// picks one of the 14 backgrounds at random.
class BackgroundController : public platform::Component {
  public:
    static constexpr int kBackgroundCount = 14;
    bool isGame = true;  // pick a random background ("Bg/1" .. "Bg/14")

    void start() override;
    // Scales the object so its picture covers the view; returns the scale used.
    float fitToView();
    // The scale that makes a picture of w × h world units cover a view of half-height `halfHeight`
    // and aspect ratio `aspect`.
    static float coverScale(float halfHeight, float aspect, float w, float h);
    // Remote backgrounds are not offered.
    void download(const std::string& url, bool cache);
};
