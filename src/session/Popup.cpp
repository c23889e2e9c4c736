#include "session/Popup.h"

#include "platform/Animator.h"
#include "platform/BackKeyHandler.h"
#include "platform/GameObject.h"
#include "platform/ScreenCover.h"
#include "platform/UI.h"

using namespace platform;

namespace {

// The backdrop that shows and hides with the panel: its parent, or the panel itself when it sits
// directly on a canvas (never the whole canvas).
GameObject* backdropOf(GameObject* self) {
    GameObject* parent = self ? self->parent() : nullptr;
    if (!parent || parent->getComponent<Canvas>()) return self;
    return parent;
}

Routine deactivateLater(GameObject* parent, const unsigned* epoch, unsigned expected, float delay) {
    co_await waitSeconds(delay);
    // A show since the hide keeps the panel up.
    if (*epoch == expected && parent) parent->setActive(false);
}

}  // namespace

void Popup::addShowHideStates(Animator& animator) {
    AnimClip idle;
    idle.duration = 0.1f;
    animator.addState("idle", idle);
    AnimClip show;
    show.duration = 0.25f;
    show.scale = {{0.0f, 0.7f}, {0.17f, 1.05f}, {0.25f, 1.0f}};
    animator.addState(kShowState, show);
    AnimClip hide;
    hide.duration = 0.2f;
    hide.scale = {{0.0f, 1.0f}, {0.2f, 0.7f}};
    animator.addState(kHideState, hide);
    animator.setDefaultState("idle");
}

void Popup::playState(GameObject* obj, const std::string& state) {
    if (!obj) return;
    if (auto* a = obj->getComponent<Animator>()) a->play(state);
}

void Popup::showPanel(Component& owner, unsigned& epoch) {
    ++epoch;
    GameObject* self = owner.gameObject();
    GameObject* backdrop = backdropOf(self);
    // While the panel is up, the decorations of the screen beneath it rest.
    if (!backdrop->getComponent<ScreenCover>()) backdrop->addComponent<ScreenCover>();
    backdrop->setActive(true);
    self->setActive(true);
    playState(self, kShowState);
}

void Popup::hidePanel(Component& owner, unsigned& epoch, float delay) {
    GameObject* self = owner.gameObject();
    playState(self, kHideState);
    GameObject* parent = backdropOf(self);
    if (!owner.isActiveAndEnabled()) {
        // Nothing is drawn: no animation to wait for.
        if (parent) parent->setActive(false);
        return;
    }
    owner.startCoroutine(deactivateLater(parent, &epoch, epoch, delay));
}

void Popup::showPopup() {
    showPanel(*this, epoch_);
    show = true;
}

void Popup::hidePopup() {
    hidePanel(*this, epoch_);
    show = false;
}

void Popup::hideParent() {
    backdropOf(gameObject())->setActive(false);
}

platform::GameObject* Popup::backdrop(platform::GameObject* panel) {
    return backdropOf(panel);
}

bool Popup::isShown(const platform::GameObject* panel) {
    if (!panel || !panel->activeInHierarchy()) return false;
    const auto* a = panel->getComponent<Animator>();
    return !a || !a->isInState(kHideState);
}

platform::BackKeyHandler* Popup::closeOnBack(platform::GameObject* panel, std::function<void()> close) {
    if (!panel) return nullptr;
    auto* h = panel->addComponent<BackKeyHandler>();
    h->onBack = std::move(close);
    h->isOpen = [panel] { return isShown(panel); };
    return h;
}
