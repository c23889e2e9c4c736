#pragma once

#include <map>
#include <string>

// Installs the desktop's local store purchase service and advertising networks, wires the
// session's shop, advertisement and redirect hooks, and creates the kept object that carries the
// purchaser, the ad manager and the redirect check. Call once, after the engine has opened the
// store and before the first scene loads. Calling it again does nothing.
void installStoreServices();

// The settings the advertising networks are given (StoreSettings "ads_*" keys). Without a
// no-fill setting a headless run gets no fill, so scripted runs are never covered by a card.
std::map<std::string, std::string> adSettings();
