/*
 * Opens the popup for the level in ChosenLevel::number, taking stars and best score from the save,
 * and starts that level through a LoadingScene. The number has to be set before opening, and play
 * reads it again.
 */
#include "screens/LevelRank.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "screens/ChosenLevel.h"
#include "screens/LoadingScene.h"
#include "session/SoundSystem.h"
#include "screens/Star.h"
#include "common/Const.h"
#include "session/Save.h"
#include "common/Texts.h"

void LevelRank::awake() {
    ins = this;
}

void LevelRank::onDestroy() {
    if (ins == this) ins = nullptr;
}

std::string LevelRank::titleOf(int value) {
    return Texts::format("level.title", {value});
}

void LevelRank::showWithoutDownload() {
    Popup::showPopup();
    const int chosen = ChosenLevel::number;
    if (level) level->text = titleOf(chosen);
    const int earned = Save::getNumberStarLevel(chosen);
    // With 2 stars earned, s = 0 and s = 1 pass the test and s = 2 does not, so the third star is
    // switched off.
    for (int s = 0; s < 3; ++s)
        if (stars[s]) stars[s]->setActive(earned > s);
    if (best) {
        const int score = Save::GetBestScore(chosen, 0);
        best->text = score > 0 ? Texts::format("level.best", {score}) : Texts::get("level.not_played");
    }
    if (background) background->setActive(true);
}

void LevelRank::hidePopup() {
    Popup::hidePopup();
    if (background) background->setActive(false);
}

bool LevelRank::play() {
    // Starting a level spends one energy.
    if (!LoadingScene::payEnergy(Const::GAME_MODE_NORMAL)) return false;
    LoadingScene* loader = loading ? loading : LoadingScene::ensure();
    // The loader takes the number only from 1 to maxLevel; the energy is already spent by then.
    loader->loadLevelGamplayNormal(ChosenLevel::number);
    if (SoundSystem::ins) SoundSystem::ins->play_music_off();
    return true;
}
