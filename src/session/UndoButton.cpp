/*
 * Copies the board's undo refusal onto the button each frame, and passes a refused click's current
 * reason back to the map to tell.
 */
#include "session/UndoButton.h"

#include "board/Map.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

void UndoButton::awake() {
    button_ = gameObject()->getComponent<platform::UIButton>();
    if (!button_) return;
    button_->onRefusedClick = [this] {
        if (map) map->tellUndoRefused(map->undoRefusal());
    };
}

void UndoButton::update() {
    if (!button_) return;
    button_->interactable = map && map->undoRefusal() == rules::Undo::Refusal::none;
}
