/*
 * Passes button presses on to GameStatic; the two ways out of the play screen request the scene
 * first and then restart the music, if a sound system exists.
 */
#include "session/PlayOffUI.h"

#include "screens/SoundSystem.h"
#include "session/GameStatic.h"
#include "session/StringUtils.h"

namespace {
void restartMusic() {
    if (SoundSystem::ins) SoundSystem::ins->play_music_back();
}
}  // namespace

void PlayOffUI::BackToLevelSelect() {
    GameStatic::goToScene(StringUtils::scene_level);
    restartMusic();
}

void PlayOffUI::BackToMainMenu() {
    GameStatic::goToScene(StringUtils::scene_main);
    restartMusic();
}

void PlayOffUI::saveGame() {
    GameStatic::saveGame();
}

void PlayOffUI::saveGameWithoutMap() {
    GameStatic::saveGameWithoutMap();
}
