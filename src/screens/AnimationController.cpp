/*
 * On activation plays `state`, or the animator's current state from `play` again when `state` is
 * empty; with neither, nothing is played.
 */
#include "screens/AnimationController.h"

#include "platform/Animator.h"
#include "platform/GameObject.h"

void AnimationController::onEnable() {
    if (!anim) anim = gameObject()->getComponent<platform::Animator>();
    if (!playOnActivate || !anim) return;
    if (!state.empty()) {
        anim->play(state);
    } else if (!anim->currentState().empty()) {
        anim->play(anim->currentState());
    }
}
