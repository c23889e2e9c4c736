/*
 * Copies a stored integer or string into a text label whenever a version number shared by the
 * labels has risen.
 */
#include "screens/SaveInfoAttribute.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Storage.h"
#include "platform/UI.h"

using platform::Storage;

void SaveInfoAttribute::start() {
    if (!text) text = gameObject()->getComponent<platform::UIText>();
}

void SaveInfoAttribute::update() {
    if (version <= updateVersion) return;
    // Marked as seen before the key check, so a missing key is not looked up again every frame.
    updateVersion = version;
    if (attribueName.empty() || !Storage::hasKey(attribueName)) return;
    const std::string value = type == number ? std::to_string(Storage::getInt(attribueName, 0))
                                             : Storage::getString(attribueName, "");
    if (!value.empty() && text) text->text = value;
    platform::Log::debug("Save attr " + attribueName + " " + value);
}
