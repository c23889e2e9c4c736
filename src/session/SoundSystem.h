#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"

// The game's one sound player: short effects on the effects player and one looping background
// track on the music player. Every other part triggers sounds only through these operations.
// Sound is switched off by volume (effects and music keep running silently); the choice is
// stored as the "sound" setting.
class SoundSystem : public platform::Component {
  public:
    static inline SoundSystem* ins = nullptr;  // the first sound player created
    static inline bool isPlaySound = true;
    // While set the effects are not played (the menu's demo plays the music alone).
    static inline bool effectsHeld = false;

    static constexpr float kMusicVolumeOn = 0.75f;
    static constexpr float kEffectsVolumeOn = 1.0f;

    // Effect clips.
    std::string eat = "eat";
    std::string onlineEat = "onlineEat";
    std::string select = "select";
    std::string deSelect = "deSelect";
    std::string sound_gameover = "sound_gameover";
    std::string sound_gamewin = "sound_gamewin";
    std::string sound_online_win = "sound_online_win";
    std::string sound_button_click = "sound_button_click";
    std::string sound_shuffle = "sound_shuffle";
    std::string sound_cant_move = "sound_cant_move";
    std::string sound_rank_up = "sound_rank_up";
    std::string sound_online_start = "sound_online_start";
    std::string sound_ice_break = "sound_ice_break";
    std::string sound_fall_down = "sound_fall_down";
    std::string sound_ice_add = "sound_ice_add";
    std::vector<std::string> sound_eat_list;  // played in turn after `eat`
    int indexSoundEat = 0;

    // Music clips.
    std::string music_back = "music_back";
    std::string music_back1 = "music_back1";
    std::string music_back2 = "music_back2";
    std::string music_war = "music_war";
    std::string music_off = "music_off";
    std::string time_tick = "time_tick";

    SoundSystem();

    void awake() override;
    void onDestroy() override;

    // The kept sound player; created (kept across scene changes) when there is none.
    static SoundSystem* ensure();

    // Effects.
    void playSelect();
    void playDeSelect();
    void playEat();
    void play_sound_cant_move();
    void play_sound_time_up();       // the level's time has run out
    void play_sound_star(int k);     // star k (0, 1, 2) of a won level lands
    void play_sound_shuffle();
    void play_sound_ice_break();
    void play_sound_ice_add();
    void play_sound_fall_down();
    void playOnlineEat();
    void playButtonClick();
    void playSoundGameOver();
    void playSoundGameWin();
    void play_sound_online_win();
    void play_online_start();
    void play_sound_rank_up();

    // Music.
    void play_music_back();
    void play_music_off();
    void play_time_over_in_1_min();
    void play_music_war();
    // The music track for a level: music_back, music_back1, music_back2 by level mod 3.
    const std::string& musicForLevel(int level) const;

    // Both players.
    void stop();
    void pause();
    void play();
    void turn(bool isOn);
    // Sets both players' volumes from the sound switch and the stored music and sound volumes.
    static void applyVolumes();
    void onClick();

    bool isPaused() const { return paused_; }
    const std::string& currentMusic() const { return music_; }

  private:
    void playEffect(const std::string& clip);
    void playMusic(const std::string& clip);
    std::string music_;  // clip of the music player
    bool paused_ = false;
};
