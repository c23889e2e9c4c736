/*
 * Shows one of two objects by the active flag; a missing one is skipped.
 */
#include "store/TabHeader.h"

#include "platform/GameObject.h"

void TabHeader::setActive(bool isActive) {
    active = isActive;
    apply();
}

void TabHeader::apply() {
    if (objActive) objActive->setActive(active);
    if (objInActive) objInActive->setActive(!active);
}
