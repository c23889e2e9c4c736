#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Component.h"

namespace platform {
class GameObject;
class UIImage;
class UIText;
struct AsyncOperation;
}  // namespace platform

// The scene loader of one screen: prepares the game session when the target is the board, then
// loads the target scene behind a full-screen cover that shows the load's progress. The most
// recently created loader is reachable as `loadingScreen`.
class LoadingScene : public platform::Component {
  public:
    static inline LoadingScene* loadingScreen = nullptr;

    platform::GameObject* background = nullptr;       // the cover, shown when a load starts
    platform::UIText* loadingText = nullptr;          // "Loading...N%"
    platform::UIImage* fill = nullptr;                // progress 0..1 as its fill amount
    std::shared_ptr<platform::AsyncOperation> async;  // the pending asynchronous load

    void awake() override;
    void update() override;
    void onDestroy() override;

    // New games of each mode, resumed games, then the board scene.
    void loadLevelGamplayNormal();
    // A new normal-mode game that starts at `level` (the level list's choice).
    void loadLevelGamplayNormal(int32_t level);
    void loadLevelGamplayHard1();
    void loadLevelGamplayHard2();
    void loadLevelGamplayEvent();
    // Today's daily challenge: free, no saved game.
    void loadDailyChallenge();
    void loadOldGame();
    void loadOldGameEvent();
    // The level list, or the tutorial board while the tutorial has never been started.
    void loadLevelMode();
    void loadOnlineMenu();
    void loadOnlineMode();
    // The main menu, without the cover.
    void loadMain();

    // Spends the one energy a new game costs, from the counters of the mode being started (the
    // event mode keeps its own); false, with a toast, when none is left.
    static bool payEnergy(int32_t mode);

    // "Loading..." + the whole percent of `progress` (truncated) + "%".
    static std::string progressText(float progress);

    // The loader of the active screen; a screen without one gets a cover built on the spot.
    static LoadingScene* ensure();
    // Builds a loader with its cover on a canvas of its own above the screen.
    static LoadingScene* createCover();
    // Routes the session's scene changes (back actions, back key) through the loader.
    static void installSessionHook();

    // The cover is up for a load and stays over the scene change (see holdCover).
    bool isHoldingCover() const { return !coverTarget_.empty(); }

  private:
    // Steps 2 to 4 of every loader: stop when the target is showing, else cover and load.
    void load(const std::string& scene, bool cover, bool asynchronous);
    void showProgress(float progress);
    // Keeps this loader and its cover across the change to `scene`: the new screen is built and
    // switched in under the cover, which goes after that screen has run its first update and been
    // drawn under it once, so no half-built screen (counters not yet set, pictures not yet chosen)
    // is ever seen, and the cover is seen however fast the load.
    void holdCover(const std::string& scene);
    // Called every frame while the cover is held: lets it go when the new screen is up and has
    // been updated, or when the load ended without a change.
    void releaseCoverWhenReady();
    std::string coverTarget_;  // the scene the held cover waits for; empty when none is held
    int framesArrived_ = 0;    // frames run by the new screen while the cover was held
};
