/*
 * Shows and hides the name entry panel; confirming closes it when the field holds text, and
 * otherwise leaves it open with an error toast.
 */
#include "screens/InputName.h"

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "session/ToastManager.h"
#include "session/GameStatic.h"
#include "common/StringUtils.h"

void InputName::awake() {
    userName = gameObject()->getComponentInChildren<platform::TextInput>();
}

void InputName::onDestroy() {
    if (GameStatic::inputName == this) GameStatic::inputName = nullptr;
}

void InputName::show() {
    gameObject()->setActive(true);
}

void InputName::hide() {
    gameObject()->setActive(false);
}

void InputName::updateName() {
    // When awake found no field the children are searched again; if there is still none, the error
    // toast is shown.
    if (!userName) userName = gameObject()->getComponentInChildren<platform::TextInput>();
    if (userName && !userName->text.empty())
        hide();
    else
        ToastManager::showToast(StringUtils::error(), false, 2.5f);
}
