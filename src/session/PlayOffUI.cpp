/*
 * Button actions that change to the level list or the main menu and then restart the background
 * music, and two that hand saving to GameStatic; the leaving actions make no save call themselves.
 */
#include "session/PlayOffUI.h"

#include "session/SoundSystem.h"
#include "session/GameStatic.h"
#include "common/StringUtils.h"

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
