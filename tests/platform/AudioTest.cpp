/*
 * Exercises the audio layer both in silent mode, where it only keeps its bookkeeping, and with a
 * real SDL mixer that plays small WAV files generated into a scratch folder. Volumes, the current
 * music and the resource root are static and outlive a test, so the tests put back what they
 * change. Failed loads are judged by the lines they leave in the recent log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <SDL_mixer.h>

#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/ScratchDir.h"

using platform::Audio;

namespace {

TEST(Audio, SilentModeKeepsTheApiWorking) {
    // Another test may have left the mixer open, so start from a closed one.
    Audio::shutdown();
    Audio::init(true);
    EXPECT_TRUE(Audio::isSilent());
    Audio::playEffect("select");
    EXPECT_EQ(Audio::lastEffect(), "select");
    Audio::playMusic("music_back1");
    EXPECT_EQ(Audio::currentMusic(), "music_back1");
    Audio::playMusic("time_tick", false);
    EXPECT_EQ(Audio::currentMusic(), "time_tick");
    Audio::stopMusic();
    EXPECT_EQ(Audio::currentMusic(), "");
    Audio::shutdown();
}

TEST(Audio, VolumesAreClampedToZeroToOne) {
    struct Case {
        float in, out;
    };
    // NaN compares false with everything and can slip through a plain range check; it has to come
    // out as 0.
    const Case cases[] = {{0.75f, 0.75f}, {-1.0f, 0.0f}, {2.0f, 1.0f}, {std::nanf(""), 0.0f}, {0.0f, 0.0f}};
    for (const Case& c : cases) {
        Audio::setMusicVolume(c.in);
        Audio::setEffectsVolume(c.in);
        EXPECT_EQ(Audio::musicVolume(), c.out);
        EXPECT_EQ(Audio::effectsVolume(), c.out);
    }
    Audio::setMusicVolume(1.0f);
    Audio::setEffectsVolume(1.0f);
}

// A 0.1 s, 44.1 kHz, 16-bit mono PCM file of a square wave.
std::string squareWave() {
    // 44100 samples per second for 0.1 s is 4410 samples, or 8820 bytes at two bytes each.
    const uint32_t samples = 4410, dataBytes = samples * 2;
    std::string w;
    // WAV numbers are little-endian; shifting writes the low byte first whatever the host's byte
    // order.
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) w.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto put16 = [&](uint16_t v) {
        w.push_back(static_cast<char>(v & 0xff));
        w.push_back(static_cast<char>(v >> 8));
    };
    w += "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk, 8 for
    // the data header, then the samples, 8856 in all.
    put32(36 + dataBytes);
    w += "WAVEfmt ";
    // Format chunk: 16 bytes long, PCM, one channel, sample rate, bytes per second, bytes per
    // sample frame, bits per sample.
    put32(16);
    put16(1);
    put16(1);
    put32(44100);
    put32(44100 * 2);
    put16(2);
    put16(16);
    w += "data";
    put32(dataBytes);
    // The sign flips every 50 samples, a period of 100 and so a 441 Hz tone; 0xe000 is -8192 as a
    // signed 16-bit value, 0x2000 is +8192.
    for (uint32_t i = 0; i < samples; ++i) put16((i / 50) % 2 ? 0x2000 : 0xe000);
    return w;
}

size_t logLinesWith(const std::string& text) {
    const auto& lines = platform::Log::recent();
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(text) != std::string::npos;
    }));
}

TEST(Audio, ARealMixerLoadsClipsOnceAndReportsBadOnesOnce) {
    ScratchDir dir;
    std::filesystem::create_directories(dir.file("Sound"));
    std::filesystem::create_directories(dir.file("Music"));
    ScratchDir::write(dir.file("Sound/beep.wav"), squareWave());
    ScratchDir::write(dir.file("Sound/broken.wav"), "RIFF but not really a wave file");
    ScratchDir::write(dir.file("Music/loop.wav"), squareWave());
    const std::string previousRoot = platform::Resources::root();
    platform::Resources::setRoot(dir.path());

    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    Audio::init(false);
    // Silent mode would not exercise the loading checked below. GTEST_SKIP returns from the test,
    // so the root is restored first.
    if (Audio::isSilent()) {
        platform::Resources::setRoot(previousRoot);
        GTEST_SKIP() << "no audio device, not even SDL's dummy driver";
    }
    platform::Log::clearRecent();
    // Repeating each request shows that a bad clip is reported on the first try only.
    for (int i = 0; i < 3; ++i) {
        Audio::playEffect("beep", 0.5f);
        Audio::playEffect("broken");
        Audio::playEffect("no_such_clip");
    }
    Audio::playMusic("loop");
    EXPECT_EQ(Audio::currentMusic(), "loop");
    Audio::setEffectsVolume(0.3f);
    Audio::playMusic("no_such_music");
    // The requested name is recorded even when nothing could be loaded for it.
    EXPECT_EQ(Audio::currentMusic(), "no_such_music");

    EXPECT_EQ(logLinesWith("beep"), 0u);
    EXPECT_EQ(logLinesWith("loop"), 0u);
    EXPECT_EQ(logLinesWith("audio: cannot load " + dir.file("Sound/broken.wav")), 1u);
    EXPECT_EQ(logLinesWith("audio: unknown sound clip 'no_such_clip'"), 1u);
    EXPECT_EQ(logLinesWith("audio: unknown music 'no_such_music'"), 1u);
    EXPECT_EQ(Audio::lastEffect(), "no_such_clip");

    Audio::shutdown();
    EXPECT_TRUE(Audio::isSilent());
    EXPECT_EQ(Audio::currentMusic(), "");
    Audio::setEffectsVolume(1.0f);
    platform::Resources::setRoot(previousRoot);
}

TEST(Audio, MusicAskedForBeforeTheMixerOpensStartsWhenItOpens) {
    ScratchDir dir;
    std::filesystem::create_directories(dir.file("Music"));
    ScratchDir::write(dir.file("Music/loop.wav"), squareWave());
    const std::string previousRoot = platform::Resources::root();
    platform::Resources::setRoot(dir.path());
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);

    // Each round ends with a shutdown, so the next request again arrives before the mixer is open.
    for (const bool paused : {false, true}) {
        Audio::playMusic("loop");
        if (paused) Audio::pause();
        Audio::init(false);
        if (Audio::isSilent()) {
            platform::Resources::setRoot(previousRoot);
            GTEST_SKIP() << "no audio device, not even SDL's dummy driver";
        }
        EXPECT_EQ(Audio::currentMusic(), "loop");
        // SDL_mixer counts paused music as playing, so this is 1 in both rounds and the next check
        // tells them apart.
        EXPECT_EQ(Mix_PlayingMusic(), 1) << "paused " << paused;
        EXPECT_EQ(Mix_PausedMusic(), paused ? 1 : 0);
        // Clears the pause so it does not carry over into later tests.
        Audio::resume();
        Audio::shutdown();
    }
    platform::Resources::setRoot(previousRoot);
}

}  // namespace
