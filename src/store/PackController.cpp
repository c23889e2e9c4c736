/*
 * Fills one pack's entry in the shop with its name, price text and reward amounts. updateInfo()
 * first has findTexts() locate the labels under this object, then takes the amounts from
 * GameConfig through contentsOf(). Missing labels are skipped, so a layout may leave some out.
 */
#include "store/PackController.h"

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "common/GameConfig.h"

using namespace platform;

namespace {
// Null when the root, the child or its text component is absent; set() accepts that null.
UIText* textAt(GameObject* root, const std::string& path) {
    GameObject* o = root ? root->findChild(path) : nullptr;
    return o ? o->getComponent<UIText>() : nullptr;
}
void set(UIText* t, const std::string& text) {
    if (t) t->text = text;
}
}  // namespace

PackController::Contents PackController::contentsOf(PackType type) {
    switch (type) {
        case big:
            return {GameConfig::num_hint_big, GameConfig::num_random_big, GameConfig::num_energy_big};
        case normal:
            return {GameConfig::num_hint_normal, GameConfig::num_random_normal,
                    GameConfig::num_energy_normal};
        // Any type other than big and normal gets the lite amounts.
        default:
            return {GameConfig::num_hint_lite, GameConfig::num_random_lite, GameConfig::num_energy_lite};
    }
}

// Only labels that are still null are looked up, so ones assigned beforehand are kept and repeated
// calls are cheap.
void PackController::findTexts() {
    GameObject* self = gameObject();
    if (!txtName) txtName = textAt(self, "Name");
    if (!txtInfo) txtInfo = textAt(self, "Detail");
    if (!txtValue) txtValue = textAt(self, "Buy/TextValue");
    if (!txtHint) txtHint = textAt(self, "Rewards/Hint/Text");
    if (!txtEnergy) txtEnergy = textAt(self, "Rewards/Energy/Text");
    // The shuffle row's name ends in a space.
    if (!txtRandom) txtRandom = textAt(self, "Rewards/Random /Text");
}

void PackController::updateInfo(const std::string& name, const std::string& detail, const std::string& value,
                                PackType type) {
    (void)detail;
    findTexts();
    const Contents c = contentsOf(type);
    set(txtValue, value);
    set(txtInfo, "");
    set(txtName, name);
    set(txtHint, "+" + std::to_string(c.hint));
    set(txtRandom, "+" + std::to_string(c.random));
    set(txtEnergy, "+" + std::to_string(c.energy));
}
