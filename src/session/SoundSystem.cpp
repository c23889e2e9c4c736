/*
 * Picks the clip for each game event and hands it to platform::Audio. Effect methods go through
 * playEffect, where effectsHeld drops them all at once; music methods go through playMusic, which
 * replaces the current track and ends a pause. Loudness is set apart from playing, by
 * applyVolumes, from the sound switch and the stored volumes.
 */
#include "session/SoundSystem.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "level/CurrentGame.h"
#include "session/Save.h"

namespace {

// The eat clips played in turn, as the asset manifest lists them under "sound_lists".
std::vector<std::string> eatListFromManifest() {
    // A missing manifest, malformed JSON or an absent list gives an empty result. The parse runs
    // with exceptions off, so bad text yields a discarded value that fails the is_object test.
    std::vector<std::string> out;
    const auto text = platform::Resources::loadText("manifest.json");
    if (!text) return out;
    const auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object()) return out;
    const auto lists = doc.find("sound_lists");
    if (lists == doc.end() || !lists->is_object()) return out;
    const auto eat = lists->find("sound_eat_list");
    if (eat == lists->end() || !eat->is_array()) return out;
    // Entries that are not strings are skipped, so later clips move up one place.
    for (const auto& v : *eat)
        if (v.is_string()) out.push_back(v.get<std::string>());
    return out;
}

}  // namespace

SoundSystem::SoundSystem() : sound_eat_list(eatListFromManifest()) {}

SoundSystem* SoundSystem::ensure() {
    // ins is assigned in awake, not here; the object is kept across scene loads so that later
    // calls find the same instance.
    if (ins) return ins;
    platform::GameObject* obj = platform::GameObject::create("SoundSystem");
    platform::GameObject::dontDestroyOnLoad(obj);
    return obj->addComponent<SoundSystem>();
}

void SoundSystem::awake() {
    if (!ins) ins = this;
    play_music_back();
    // Writing the value just read changes nothing in the store; the call is needed to set
    // isPlaySound and both volumes.
    turn(Save::getSound());
}

void SoundSystem::onDestroy() {
    // A second instance that goes away must not clear the reference to the first.
    if (ins == this) ins = nullptr;
}

void SoundSystem::playEffect(const std::string& clip) {
    if (effectsHeld) return;
    platform::Audio::playEffect(clip, 1.0f);
}

void SoundSystem::playMusic(const std::string& clip) {
    // New music ends a pause of both players.
    if (paused_ || platform::Audio::isPaused()) platform::Audio::resume();
    platform::Audio::stopMusic();
    music_ = clip;
    paused_ = false;
    platform::Audio::playMusic(clip, true);
}

void SoundSystem::playSelect() {
    playEffect(select);
}
void SoundSystem::playDeSelect() {
    playEffect(deSelect);
}

void SoundSystem::playEat() {
    playEffect(eat);
    const int k = indexSoundEat;
    // Advances even while effects are held or the list is empty.
    indexSoundEat = k + 1;
    if (sound_eat_list.empty()) return;
    const int n = static_cast<int>(sound_eat_list.size());
    // The double modulo keeps the index in range for a negative count too: with 5 clips, 7 gives 2
    // and -1 gives 4.
    playEffect(sound_eat_list[static_cast<size_t>(((k % n) + n) % n)]);
}

void SoundSystem::play_sound_cant_move() {
    playEffect(sound_cant_move);
}
void SoundSystem::play_sound_time_up() {
    playEffect(sound_online_start);  // three alarm beeps
}
void SoundSystem::play_sound_star(int k) {
    // The eat chimes rise from one to the next.
    if (sound_eat_list.empty()) return;
    const int n = static_cast<int>(sound_eat_list.size());
    // Takes every second clip and stays on the last one: with 7 clips, k = 0, 1, 2, 3 picks 0, 2,
    // 4, 6, and k = 5 also picks 6.
    playEffect(sound_eat_list[static_cast<size_t>(std::clamp(k * 2, 0, n - 1))]);
}
void SoundSystem::play_sound_shuffle() {
    playEffect(sound_shuffle);
}
void SoundSystem::play_sound_ice_break() {
    playEffect(sound_ice_break);
}
void SoundSystem::play_sound_ice_add() {
    playEffect(sound_ice_add);
}
void SoundSystem::play_sound_fall_down() {
    playEffect(sound_fall_down);
}
void SoundSystem::playOnlineEat() {
    playEffect(onlineEat);
}
void SoundSystem::playButtonClick() {
    playEffect(sound_button_click);
}
void SoundSystem::playSoundGameOver() {
    playEffect(sound_gameover);
}
void SoundSystem::playSoundGameWin() {
    playEffect(sound_gamewin);
}
void SoundSystem::play_sound_online_win() {
    playEffect(sound_online_win);
}
void SoundSystem::play_online_start() {
    playEffect(sound_online_start);
}
void SoundSystem::play_sound_rank_up() {
    playEffect(sound_rank_up);
}

const std::string& SoundSystem::musicForLevel(int level) const {
    // Tracks rotate by level: 7 gives music_back1, 8 music_back2, 9 music_back. The added 3 keeps
    // a negative level within 0..2.
    switch (((level % 3) + 3) % 3) {
        case 1:
            return music_back1;
        case 2:
            return music_back2;
        default:
            return music_back;
    }
}

void SoundSystem::play_music_back() {
    playMusic(musicForLevel(CurrentGame::currentLevel));
}
void SoundSystem::play_music_off() {
    playMusic(music_off);
}
void SoundSystem::play_time_over_in_1_min() {
    playMusic(time_tick);
}
void SoundSystem::play_music_war() {
    playMusic(music_war);
}

void SoundSystem::stop() {
    platform::Audio::stopMusic();
    // Clears the flag without resuming the player, which is why playMusic also asks
    // Audio::isPaused().
    paused_ = false;
}

void SoundSystem::pause() {
    paused_ = true;
    platform::Audio::pause();
}

void SoundSystem::play() {
    paused_ = false;
    platform::Audio::resume();
}

void SoundSystem::turn(bool isOn) {
    // Must be set before applyVolumes, which reads it.
    isPlaySound = isOn;
    Save::turnSound(isOn);
    applyVolumes();
}

// Reads the stored volumes at the moment of the call, so it has to run again after they change.
void SoundSystem::applyVolumes() {
    // The sound switch silences both; the stored volumes scale each player.
    platform::Audio::setMusicVolume(isPlaySound ? kMusicVolumeOn * Save::getMusicVolume() : 0.0f);
    platform::Audio::setEffectsVolume(isPlaySound ? kEffectsVolumeOn * Save::getSoundVolume() : 0.0f);
}

void SoundSystem::onClick() {
    isPlaySound = !isPlaySound;
}
