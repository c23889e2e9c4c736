#pragma once

namespace platform {
class GameObject;
}

// Lays out the shop on a scene's canvas: a dimmed backdrop (hidden) holding the panel "Store"
// with its tabs (items, picture sets, coins with the phone-card form, remove-ads windows), coin
// and item counters and a close button. Returns the backdrop; the panel carries the
// StoreController, which the session's openStorePanel hook opens.
platform::GameObject* buildStorePanel(platform::GameObject* canvas);
// Builds the shop under `canvas` again for the screen's shape now (a window resized, a phone
// turned), in the place of `old` among the canvas's children, and opens it on the tab it was open
// on. Returns the new shop's object.
platform::GameObject* rebuildStorePanel(platform::GameObject* canvas, platform::GameObject* old);
