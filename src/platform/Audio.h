#pragma once
#include <string>

namespace platform {

// Sound effects (one-shot clips by name) and one looping music track. Silent when headless or
// when no audio device opens. Clip names are those of resources/manifest.json.
class Audio {
public:
    // Opens the mixer (unless silent). Music asked for before then starts playing (paused if
    // paused was asked for too); effects asked for before then are not played.
    static void init(bool silent);
    static void shutdown();
    static void playEffect(const std::string& clip, float volume = 1.0f);
    static void playMusic(const std::string& name, bool loop = true);
    static void stopMusic();
    // Pauses every playing effect and the music where they are; resume() goes on from there.
    // The music track stays the current one while paused.
    static void pause();
    static void resume();
    static bool isPaused();
    static void setEffectsVolume(float volume);  // 0..1
    static void setMusicVolume(float volume);    // 0..1
    static float effectsVolume();
    static float musicVolume();
    static const std::string& currentMusic();
    static const std::string& lastEffect();      // for tests and state dumps
    static unsigned long long effectsPlayed();  // effects asked for since the start
    static bool isSilent();
};

}  // namespace platform
