/*
 * Adds up frame time while the menu sees no input and no open panel, and loads the demo scene once
 * the total reaches the limit.
 */
#include "screens/MenuIdleWatch.h"

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "screens/DemoPlayer.h"

using platform::Input;

bool MenuIdleWatch::panelOpen() const {
    for (const platform::GameObject* p : panels)
        if (p && p->activeInHierarchy()) return true;
    return false;
}

void MenuIdleWatch::update() {
    if (started_) return;
    const bool touched = Input::pointerDown() || Input::pointerHeld() || Input::anyKeyDown() ||
                         Input::scrollDelta() != 0.0f || !Input::textInput().empty();
    if (touched || panelOpen()) {
        // Any activity restarts the full wait; idle time is not merely paused.
        idle_ = 0;
        return;
    }
    idle_ += platform::Time::deltaTime();
    if (idle_ < kIdleSeconds) return;
    // Latched before loading, so further updates cannot request the scene again.
    started_ = true;
    platform::SceneManager::loadScene(DemoPlayer::kSceneName);
}
