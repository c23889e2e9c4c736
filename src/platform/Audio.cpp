#include "platform/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace platform {
namespace {

// Upper limit of effects sounding at once, and the size of channelScale.
constexpr int kChannels = 16;

// The mixer's output. In the browser the mixer runs on the page's main thread once per buffer
// (SDL's ScriptProcessorNode callback) and the page's audio takes 32-bit floats. Every sound the
// game has is mono, so there it mixes one channel of floats (no conversion after the mix, half the
// samples; the browser plays one channel on both speakers) in buffers of 2048 frames, a callback
// every 46 ms instead of every 23 ms. The desktop keeps 16-bit stereo in 1024 frames.
struct MixerOutput {
    int frequency;
    Uint16 format;
    int channels;
    int bufferFrames;
};
#ifdef __EMSCRIPTEN__
constexpr MixerOutput kOutput{44100, AUDIO_F32SYS, 1, 2048};
#else
constexpr MixerOutput kOutput{44100, MIX_DEFAULT_FORMAT, 2, 1024};
#endif

struct AudioState {
    bool open = false;  // an SDL_mixer device is open; otherwise everything is silent
    float effects = 1.0f;
    float music = 1.0f;
    bool paused = false;  // pause() until resume(), or until new music starts
    std::string currentMusic;
    std::string lastEffect;
    unsigned long long effectsPlayed = 0;
    std::map<std::string, Mix_Chunk*> chunks;  // null for a clip that failed to load
    std::map<std::string, Mix_Music*> tracks;
    std::vector<float> channelScale = std::vector<float>(kChannels, 1.0f);
    std::set<std::string> reported;  // clips whose failure was already logged
};

AudioState& state() {
    static AudioState s;
    return s;
}

float clamp01(float v) {
    // NaN is handled first because std::clamp would pass it through, and rounding it to an integer
    // has no defined result.
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

int mixerVolume(float v) {
    // SDL_mixer volumes run from 0 to MIX_MAX_VOLUME (128), so 0.5 becomes 64.
    return static_cast<int>(std::lround(clamp01(v) * MIX_MAX_VOLUME));
}

void reportOnce(const std::string& what, const std::string& text) {
    // insert() reports true only for a new key. Callers prefix the key with the kind of failure,
    // so an effect and a track sharing a name are logged separately.
    if (state().reported.insert(what).second) Log::error(text);
}

Mix_Chunk* chunkFor(const std::string& clip) {
    auto& s = state();
    if (auto it = s.chunks.find(clip); it != s.chunks.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    const std::string path = Resources::soundPath(clip);
    if (path.empty()) {
        reportOnce("effect:" + clip, "audio: unknown sound clip '" + clip + "'");
    } else if (!(chunk = Mix_LoadWAV(path.c_str()))) {
        reportOnce("effect:" + clip, "audio: cannot load " + path + ": " + Mix_GetError());
    }
    // A failure is cached too, so a missing clip played often does not go back to the disk every
    // time.
    s.chunks[clip] = chunk;
    return chunk;
}

Mix_Music* trackFor(const std::string& name) {
    auto& s = state();
    if (auto it = s.tracks.find(name); it != s.tracks.end()) return it->second;
    Mix_Music* track = nullptr;
    const std::string path = Resources::musicPath(name);
    if (path.empty()) {
        reportOnce("music:" + name, "audio: unknown music '" + name + "'");
    } else if (!(track = Mix_LoadMUS(path.c_str()))) {
        reportOnce("music:" + name, "audio: cannot load " + path + ": " + Mix_GetError());
    }
    s.tracks[name] = track;
    return track;
}

void freeAll() {
    auto& s = state();
    // Playback stops before the data it reads is freed. This must run while the mixer is still
    // open.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [name, chunk] : s.chunks)
        if (chunk) Mix_FreeChunk(chunk);
    for (auto& [name, track] : s.tracks)
        if (track) Mix_FreeMusic(track);
    s.chunks.clear();
    s.tracks.clear();
    // After a new init(), failures are logged again.
    s.reported.clear();
}

}  // namespace

void Audio::init(bool silent) {
    auto& s = state();
    if (s.open) return;
    if (silent) {
        Log::debug("audio: silent");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warning(std::string("audio: no audio device (") + SDL_GetError() + "); running silent");
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(kOutput.frequency, kOutput.format, kOutput.channels, kOutput.bufferFrames) != 0) {
        Log::warning(std::string("audio: cannot open the mixer (") + Mix_GetError() + "); running silent");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kChannels);
    s.open = true;
    Mix_Volume(-1, mixerVolume(s.effects));
    Mix_VolumeMusic(mixerVolume(s.music));
    // Music asked for before the mixer opened (the engine opens it after the first frame) starts now.
    if (!s.currentMusic.empty()) {
        const bool paused = s.paused;
        playMusic(s.currentMusic);
        if (paused) pause();
    }
}

void Audio::shutdown() {
    auto& s = state();
    // Done even when silent, so that a later init() does not start the old music.
    s.currentMusic.clear();
    if (!s.open) return;
    freeAll();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.open = false;
}

void Audio::playEffect(const std::string& clip, float volume) {
    auto& s = state();
    s.lastEffect = clip;
    ++s.effectsPlayed;
    if (!s.open) return;
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return;
    const int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0) return;  // every channel busy: the effect is dropped
    const float scale = clamp01(volume);
    if (channel < kChannels) s.channelScale[static_cast<size_t>(channel)] = scale;
    Mix_Volume(channel, mixerVolume(scale * s.effects));
}

void Audio::playMusic(const std::string& name, bool loop) {
    auto& s = state();
    s.currentMusic = name;
    s.paused = false;
    if (!s.open) return;
    // The old track stops even if the new one turns out not to load.
    Mix_HaltMusic();
    Mix_Music* track = trackFor(name);
    if (!track) return;
    // -1 repeats without end, 1 plays the track once.
    if (Mix_PlayMusic(track, loop ? -1 : 1) != 0)
        reportOnce("play:" + name, "audio: cannot play music '" + name + "': " + Mix_GetError());
    Mix_VolumeMusic(mixerVolume(s.music));
}

void Audio::stopMusic() {
    auto& s = state();
    s.currentMusic.clear();
    if (s.open) Mix_HaltMusic();
}

void Audio::pause() {
    auto& s = state();
    s.paused = true;
    if (!s.open) return;
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void Audio::resume() {
    auto& s = state();
    s.paused = false;
    if (!s.open) return;
    Mix_Resume(-1);
    Mix_ResumeMusic();
}

bool Audio::isPaused() { return state().paused; }

void Audio::setEffectsVolume(float volume) {
    auto& s = state();
    s.effects = clamp01(volume);
    if (!s.open) return;
    // Effects already playing follow the change while keeping their own scale: 0.5 at a new level
    // of 0.8 gives 0.4.
    for (int channel = 0; channel < kChannels; ++channel)
        Mix_Volume(channel, mixerVolume(s.channelScale[static_cast<size_t>(channel)] * s.effects));
}

void Audio::setMusicVolume(float volume) {
    auto& s = state();
    s.music = clamp01(volume);
    if (s.open) Mix_VolumeMusic(mixerVolume(s.music));
}

float Audio::effectsVolume() {
    return state().effects;
}
float Audio::musicVolume() {
    return state().music;
}
const std::string& Audio::currentMusic() {
    return state().currentMusic;
}
const std::string& Audio::lastEffect() {
    return state().lastEffect;
}
unsigned long long Audio::effectsPlayed() {
    return state().effectsPlayed;
}
bool Audio::isSilent() {
    return !state().open;
}

}  // namespace platform
