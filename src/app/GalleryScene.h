#pragma once
#include "platform/SceneManager.h"

// Developer scene "Gallery": every picture of the manifest, grouped, with its name, and every
// sound clip and music track as a button that plays it. An art review tool.
void buildGalleryScene(platform::SceneBuilder& builder);
