/*
 * Sends a line of small pictures walking along a path when the component starts. start registers
 * the creature template, reads the points from the path object's children and creates all the
 * creatures at once on the first point; growing delays then spread them out. A path tween moves
 * each creature, while its Animal receives the picture, lifetime and delay.
 */
#include "screens/MainSceneUI.h"

#include <algorithm>

#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Tween.h"
#include "platform/UI.h"
#include "screens/Animal.h"
#include "screens/CustomDebug.h"

using namespace platform;

namespace {
constexpr float kCreatureSize = 92.0f;
}  // namespace

// Scales the draw by 30 and truncates: 0.5 gives item15, and 0.99 gives 29.7, so item29.
std::string MainSceneUI::pictureFor(float draw) {
    // The draw may be exactly 1: that is still the last picture.
    const int k = std::clamp(static_cast<int>(draw * kPictures), 0, kPictures - 1);
    return "item/item" + std::to_string(k);
}

std::vector<Vector3> MainSceneUI::pathPoints(const GameObject* pathObject) {
    std::vector<Vector3> points;
    if (!pathObject) return points;
    for (const auto& child : pathObject->children()) points.push_back(child->transform.localPosition);
    return points;
}

void MainSceneUI::registerTemplate() {
    // start calls this each time, so a name already registered keeps its first template.
    if (Resources::hasTemplate("Prefab/Mochi")) return;
    Resources::registerTemplate("Prefab/Mochi", [](GameObject* parent) {
        GameObject* o = ui::image(parent, "Mochi", "item/item0");
        ui::rect(o)->setAnchor({0.5f, 0.5f}, {0, 0}, {kCreatureSize, kCreatureSize});
        auto* img = o->getComponent<UIImage>();
        // Keeps a passing creature from catching touches meant for buttons under it.
        img->raycastTarget = false;
        img->preserveAspect = true;
        o->addComponent<Animal>();
        // A waddle while walking.
        auto* waddle = o->addComponent<Animator>();
        AnimClip walk;
        walk.duration = 0.6f;
        walk.loop = true;
        // Both tracks end on the value they begin with, so the loop closes without a jump; the
        // size peaks twice a cycle, once in each swing.
        walk.rotation = {{0.0f, -6.0f}, {0.3f, 6.0f}, {0.6f, -6.0f}};
        walk.scale = {{0.0f, 1.0f}, {0.15f, 1.04f}, {0.3f, 1.0f}, {0.45f, 1.04f}, {0.6f, 1.0f}};
        waddle->addState("walk", walk);
        waddle->setDefaultState("walk");
        waddle->ambient = true;
        return o;
    });
}

void MainSceneUI::start() {
    registerTemplate();
    if (!path) path = GameObject::find(kPathName);
    const std::vector<Vector3> points = pathPoints(path);
    // A walk needs a start and an end; a missing path object gives no points and stops here too.
    if (points.size() < 2) {
        CustomDebug::Log("No parade path " + kPathName);
        return;
    }
    for (int n = 0; n < kCreatures; ++n) {
        const float i = static_cast<float>(2 * n);
        GameObject* creature = Resources::instantiate(prefab_piece, gameObject());
        creature->name = "Mochi" + std::to_string(n);
        creature->transform.localPosition = points.front();
        const std::string picture = pictureFor(Random::value());
        if (auto* animal = creature->getComponent<Animal>()) {
            // The wait is added to the walk: with timeLive at 30, creature 5 gets 40, the moment
            // its tween, delayed by 10, ends.
            animal->TimeLive = i + timeLive;
            animal->picture = picture;  // taken when it sets off
            animal->setOff = i;
        }
        Tweens::path(creature, points, timeLive).setDelay(i).setEase(Ease::InOutSine).setAmbient();
    }
}
