#pragma once

namespace platform {
class GameObject;
class SceneBuilder;
}  // namespace platform

class CameraController;
class LogicLevel;
class Map;
class PathSystem;

// The objects of the play scene that its panels and bars attach to.
struct GamePlayContext {
    platform::GameObject* camera = nullptr;
    CameraController* cameraController = nullptr;
    platform::GameObject* background = nullptr;
    platform::GameObject* board = nullptr;  // named "Map"
    Map* map = nullptr;
    LogicLevel* logicLevel = nullptr;
    PathSystem* pathSystem = nullptr;
    platform::GameObject* finger = nullptr;
    platform::GameObject* canvas = nullptr;  // the interface root panel
    platform::GameObject* first = nullptr;   // interface layer of the spawner clocks, named "First"
};

// The "GamePlay" scene: camera, random background, the board with its level logic and line
// display, the pointer finger, the interface root panel with the spawner layer, and the sound
// player. The mode and level come from the session, or from --mode / --level on the first load.
void buildGamePlayScene(platform::SceneBuilder& builder);

// Applies --mode / --level once (a new game of that mode at that level); otherwise, when no game
// has been prepared, starts a new normal game at level 1.
void prepareGamePlaySession();

// Lays the scene's objects out (the scene builder's main step); returns what panels attach to.
GamePlayContext layOutGamePlay();
