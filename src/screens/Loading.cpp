/*
 * Runs the shared wait overlay: showing switches on its "Active" child and restarts the clock,
 * update() counts the time, and hiding switches the child off. The time-out, clock and callback
 * are static, so there is one showing at a time and a new one takes over the values of the last.
 * createOverlay() must have run before a showing can appear; without an overlay, show() only logs.
 */
#include "screens/Loading.h"

#include <utility>

#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "screens/CustomDebug.h"
#include "screens/DontDestroy.h"

using namespace platform;

namespace {
constexpr int kOverlayOrder = 2000;  // above every screen and the scene cover
}  // namespace

void Loading::awake() {
    // A repeated overlay is destroyed by its single-copy rule before it gets here.
    if (gameObject()->isDestroyed()) return;
    _loading = gameObject();
    loading = _loading;
}

void Loading::onDestroy() {
    // Another overlay may have registered since, and its pointer must survive this one's end.
    if (loading == _loading) loading = nullptr;
}

GameObject* Loading::activeChild() {
    // Falls back to a search by name when no overlay is registered, so the static calls work
    // without a reference to it.
    if (!loading) loading = GameObject::find(kObjectName);
    if (!loading) return nullptr;
    return loading->findChild(kActiveChild);
}

void Loading::update() {
    // Only the registered overlay counts, and only while shown; a second instance would otherwise
    // advance the shared clock twice per frame.
    if (!_loading || loading != _loading || !isLoading()) return;
    _time += Time::deltaTime();
    if (TIME_OUT < _time) {
        // The overlay goes first, so a callback that shows it again keeps its new showing.
        std::function<void(bool)> call = std::move(callback);
        // A moved-from std::function has an unspecified value, so it is emptied explicitly.
        callback = nullptr;
        hideLoading();
        if (call) call(true);
    }
}

void Loading::show(const std::string& message) {
    if (!loading) loading = GameObject::find(kObjectName);
    if (!loading) {
        CustomDebug::Log("Can not find loading");
        return;
    }
    if (GameObject* active = loading->findChild(kActiveChild)) active->setActive(true);
    if (auto* own = loading->getComponent<Loading>()) own->setText(message);
    // Showing again while already shown restarts the time-out from zero.
    _time = 0;
}

// Leaves `callback` as it is, so one set by a showing that is still up stays armed and is called
// if this one times out.
void Loading::showLoading(const std::string& message) {
    TIME_OUT = TIME_OUT_DEF;
    show(message);
}

void Loading::showLoading(const std::string& message, float time) {
    TIME_OUT = time;
    show(message);
}

void Loading::showLoading(const std::string& message, std::function<void(bool)> call) {
    TIME_OUT = TIME_OUT_DEF;
    callback = std::move(call);
    show(message);
}

void Loading::showLoading(const std::string& message, float time, std::function<void(bool)> call) {
    TIME_OUT = time;
    // Stored before show() and replaces any earlier callback, which is then dropped without being
    // called.
    callback = std::move(call);
    show(message);
}

void Loading::hideLoading() {
    if (loading)
        if (GameObject* active = loading->findChild(kActiveChild)) active->setActive(false);
    // Hiding before the time-out drops the callback uncalled, so callers hear only of a time-out,
    // not of a normal end.
    callback = nullptr;
}

bool Loading::isLoading() {
    GameObject* active = activeChild();
    return active && active->activeSelf();
}

void Loading::setText(const std::string& message) {
    if (text) text->text = message;
}

GameObject* Loading::createOverlay() {
    GameObject* root = GameObject::create(kObjectName);
    // Must come before the Loading component is added: a repeated object is already destroyed at
    // this point, and nothing more may be built on it.
    if (!DontDestroy::keep(root)) return nullptr;
    root->addComponent<Canvas>()->sortingOrder = kOverlayOrder;
    auto* overlay = root->addComponent<Loading>();

    GameObject* active = ui::panel(root, kActiveChild, Color{8, 6, 28, 170});
    GameObject* card = ui::image(active, "Card", "panel_small");
    ui::rect(card)->setAnchor({0.5f, 0.5f}, {0, 0}, {460, 220});
    card->getComponent<UIImage>()->sliceBorder = 48;

    GameObject* spinner = ui::image(card, "Spinner", "loading_spinner");
    ui::rect(spinner)->setAnchor({0.5f, 0.5f}, {0, 30}, {84, 84});
    auto* spinnerImage = spinner->getComponent<UIImage>();
    spinnerImage->raycastTarget = false;
    spinnerImage->color = Color{112, 88, 204, 255};  // the white dots would vanish on the cream card
    auto* turn = spinner->addComponent<Animator>();
    AnimClip spin;
    spin.duration = 1.0f;
    spin.loop = true;
    // One full turn per loop ends at the angle it began with, so the repeat shows no jump.
    spin.rotation = {{0.0f, 0.0f}, {1.0f, -360.0f}};
    turn->addState("spin", spin);
    turn->setDefaultState("spin");

    GameObject* message = ui::text(card, "Text", "", 28, Color{64, 44, 120, 255});
    ui::rect(message)->setAnchor({0.5f, 0.5f}, {0, -52}, {420, 44});
    auto* messageText = message->getComponent<UIText>();
    messageText->bold = true;
    messageText->wrap = false;
    overlay->text = messageText;

    // Starts hidden, as isLoading() reads this child's active flag; the root stays active.
    active->setActive(false);
    return root;
}
