/*
 * Moves one shared alpha up or down each frame and writes it, capped by the captured colour, to
 * every image below the object. A fade is set up in begin and advanced by update, which also runs
 * the optional start sequence of delay, fade-in and fade-out.
 */
#include "screens/PopupFade.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/UI.h"

using namespace platform;

void PopupFade::start() {
    startPending_ = fadeInOnStart || fadeOutOnStart;
    startWait_ = fadeDelay;
}

std::vector<UIImage*> PopupFade::images() const {
    return gameObject()->getComponentsInChildren<UIImage>();
}

float PopupFade::MaxAlpha() const {
    float best = 0;
    for (UIImage* img : images()) best = std::max(best, img->color.a / 255.0f);
    return best;
}

void PopupFade::FadeIn(float newFadeTime) {
    begin(newFadeTime);
}

void PopupFade::FadeOut(float newFadeTime) {
    begin(-newFadeTime);
}

void PopupFade::begin(float d) {
    fading_ = false;  // stops a running fade
    fadingOut_ = d < 0;
    // The sign carries the direction: FadeIn(0.5) gives 2 alpha per second, FadeOut(0.5) gives -2.
    speed_ = d != 0 ? 1.0f / d : (fadingOut_ ? -1e9f : 1e9f);
    const auto list = images();
    if (!captured_) {
        captured_ = true;
        colors.clear();
        for (UIImage* img : list) colors.push_back(img->color);
    }
    for (UIImage* img : list) img->setEnabled(true);
    // Starting from the present alpha lets a fade that interrupts another go on without a jump.
    alpha_ = MaxAlpha();
    if (!fadingOut_ && logInitialFadeSequence) {
        alpha_ = 0;
        logInitialFadeSequence = false;
    }
    fading_ = true;
}

void PopupFade::apply() {
    const auto list = images();
    for (size_t i = 0; i < list.size(); ++i) {
        // Colours are matched by position in the list; an image beyond the captured ones keeps its
        // present colour as the cap.
        Color c = i < colors.size() ? colors[i] : list[i]->color;
        const float captured = c.a / 255.0f;
        const float a = std::clamp(std::min(captured, alpha_), 0.0f, 1.0f);
        c.a = static_cast<uint8_t>(a * 255.0f + 0.5f);
        list[i]->color = c;
    }
}

void PopupFade::update() {
    if (startPending_) {
        startWait_ -= Time::deltaTime();
        if (startWait_ <= 0) {
            startPending_ = false;
            if (fadeInOnStart) {
                logInitialFadeSequence = true;
                FadeIn(fadeTime);
                // Picked up further down once the fade-in has ended.
                startOutPending_ = fadeOutOnStart;
            } else if (fadeOutOnStart) {
                FadeOut(fadeTime);
            }
        }
        return;
    }
    if (!fading_) {
        if (startOutPending_) {
            startOutPending_ = false;
            FadeOut(fadeTime);
        }
        return;
    }
    // Tested before the step, so alpha_ may pass the limit once; apply clamps it and the next
    // frame ends the fade.
    if (fadingOut_ ? alpha_ >= 0 : alpha_ <= 1) {
        alpha_ += Time::deltaTime() * speed_;
        apply();
        return;
    }
    fading_ = false;
    if (fadingOut_)
        for (UIImage* img : images()) img->setEnabled(false);
}
