#pragma once

namespace platform {
class GameObject;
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
