/*
 * Shows and hides the update notice by switching this component's own game object, and publishes
 * the live panel through `ins`.
 */
#include "screens/UpdateVersionController.h"

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "session/GameStatic.h"

void UpdateVersionController::start() {
    ins = this;
    if (objContent) objContent->setActive(true);
    gameObject()->setActive(false);
}

void UpdateVersionController::onDestroy() {
    // Another panel may have taken `ins` since; only its current owner clears it.
    if (ins == this) ins = nullptr;
}

void UpdateVersionController::show(const std::string& text) {
    if (content) content->text = text;
    gameObject()->setActive(true);
}

void UpdateVersionController::hide() {
    gameObject()->setActive(false);
}

void UpdateVersionController::openUpdate() {
    GameStatic::openStore();
}
