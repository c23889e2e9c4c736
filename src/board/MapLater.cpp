// Stand-ins for the board controller's other concerns. Each group below keeps the board
// consistent on its own and is replaced as a whole when that concern gets its own file (the
// controller, movement rules, ice and spawners live in MapController.cpp, MapUpdate.cpp,
// MapFrozen.cpp and MapAutoGen.cpp, with the sound and line display calls in MapController.cpp):
// The saved board is laid in MapLoadOld.cpp and the calls into items, score and the level log are
// in MapSession.cpp; what is left here is the board's access to the running level record.
#include <algorithm>
#include <map>
#include <string>

#include "board/Map.h"
#include "level/LevelData.h"
#include "level/LogicLevel.h"
#include "level/Pokemon.h"
#include "level/PokemonTemplate.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Routine.h"
#include "platform/Time.h"
#include "session/Const.h"
#include "session/GameConfig.h"
#include "session/GameStatic.h"
#include "session/Save.h"

// ============================================================================ bridges

LevelData* Map::currentLevelData() const { return logicLevel ? logicLevel->levelData.get() : nullptr; }
