/*
 * Sizes and centres a picture on the main camera's view. `start` makes sure there is a renderer
 * and picks the sprite before `fitToView`, which measures that sprite.
 */
#include "screens/BackgroundController.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/SpriteRenderer.h"
#include "platform/Transform.h"

// The larger of the two ratios wins, so the picture may overhang on one axis but leaves no gap.
// For half-height 160, aspect 0.5 and a 200 × 200 picture they are 0.8 and 1.6; 1.6 gives 320 ×
// 320 over a 160 × 320 view.
float BackgroundController::coverScale(float halfHeight, float aspect, float w, float h) {
    if (w <= 0 || h <= 0) return 1.0f;
    return std::max(2.0f * halfHeight * aspect / w, 2.0f * halfHeight / h);
}

void BackgroundController::start() {
    auto* sr = gameObject()->getComponent<platform::SpriteRenderer>();
    if (!sr) sr = gameObject()->addComponent<platform::SpriteRenderer>();
    if (isGame) {
        const int n = platform::Random::range(1, kBackgroundCount + 1);
        sr->sprite = platform::Resources::sprite("Bg/" + std::to_string(n));
    }
    fitToView();
}

float BackgroundController::fitToView() {
    auto* sr = gameObject()->getComponent<platform::SpriteRenderer>();
    platform::Camera* cam = platform::Camera::main();
    if (!sr || !cam) return 1.0f;
    const float w = sr->sprite ? sr->sprite->width() : sr->placeholderSize;
    const float h = sr->sprite ? sr->sprite->height() : sr->placeholderSize;
    const float s = coverScale(cam->orthographicSize, cam->aspect(), w, h);
    transform().localScale = {s, s, 1};
    // Centred on the camera, which a tall screen sets below the origin.
    const platform::Vector3 eye = cam->transform().position();
    platform::Vector3 at = transform().position();
    // Keeps its own z, so its depth does not change.
    transform().setPosition({eye.x, eye.y, at.z});
    return s;
}

void BackgroundController::download(const std::string& /*url*/, bool /*cache*/) {}
