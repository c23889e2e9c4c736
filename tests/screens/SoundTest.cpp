// The sound player and the sound toggle: clips per operation, the eat-clip rotation, music by
// level, muting by volume and the stored setting.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/Scenes.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "platform/Storage.h"
#include "platform/UI.h"
#include "session/SoundSystem.h"
#include "screens/SoundUI.h"
#include "session/GameStatic.h"
#include "session/Save.h"
#include "store/ButtonController.h"

namespace {

// Builds a SoundSystem on a freshly reset platform for each test, calls its operations, and reads
// the outcome back from platform::Audio: the last effect, the current track, the volumes and the
// pause state. The player in charge, the on/off flag and the level are statics shared by the
// tests, so the fixture resets them around each one. The setting is kept in a memory store, which
// lets a test destroy one player and make another to imitate the next launch. The closing test
// loads the real scenes instead and clicks the buttons it finds there.
class Sound : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Log::setEcho(false);
        platform::Engine::initForTests();
        platform::Storage::useMemoryStore();
        // A player that finds another already in charge does not replace it, so a pointer left
        // from an earlier test would keep the new player from taking over.
        SoundSystem::ins = nullptr;
        SoundSystem::isPlaySound = true;
        GameStatic::currentLevel = 1;
    }
    void TearDown() override {
        platform::Engine::initForTests();
        SoundSystem::ins = nullptr;
    }
    // Callers check the volume and the music straight after this returns, with no engine step, so
    // they rely on the player setting itself up while it is being added.
    SoundSystem* make(const std::string& name = "SoundSystem") {
        return platform::GameObject::create(name)->addComponent<SoundSystem>();
    }
};

TEST_F(Sound, FirstStartIsOnWithMusicAtThreeQuarters) {
    SoundSystem* s = make();
    EXPECT_EQ(SoundSystem::ins, s);
    EXPECT_TRUE(SoundSystem::isPlaySound);
    EXPECT_FLOAT_EQ(platform::Audio::musicVolume(), 0.75f);
    EXPECT_FLOAT_EQ(platform::Audio::effectsVolume(), 1.0f);
    EXPECT_EQ(platform::Audio::currentMusic(), "music_back1");  // level 1
}

TEST_F(Sound, ASecondPlayerLeavesTheFirstInCharge) {
    SoundSystem* first = make();
    SoundSystem* second = make("Other");
    EXPECT_EQ(SoundSystem::ins, first);
    EXPECT_NE(second, first);
    // The second player is still alive at this point but is not promoted: once the first is gone
    // the static becomes null, and code that uses it must expect that.
    platform::GameObject::destroy(first->gameObject());
    platform::Engine::step(0.02f);
    EXPECT_EQ(SoundSystem::ins, nullptr);  // never left pointing at a destroyed player
}

TEST_F(Sound, EveryEffectOperationPlaysItsClip) {
    SoundSystem* s = make();
    // Method and clip names do not follow one pattern (play_online_start plays
    // "sound_online_start"), so each pair is spelled out. A new effect operation needs its own row
    // to be covered.
    const std::vector<std::pair<void (SoundSystem::*)(), std::string>> ops = {
        {&SoundSystem::playSelect, "select"},
        {&SoundSystem::playDeSelect, "deSelect"},
        {&SoundSystem::play_sound_cant_move, "sound_cant_move"},
        {&SoundSystem::play_sound_shuffle, "sound_shuffle"},
        {&SoundSystem::play_sound_ice_break, "sound_ice_break"},
        {&SoundSystem::play_sound_ice_add, "sound_ice_add"},
        {&SoundSystem::play_sound_fall_down, "sound_fall_down"},
        {&SoundSystem::playOnlineEat, "onlineEat"},
        {&SoundSystem::playButtonClick, "sound_button_click"},
        {&SoundSystem::playSoundGameOver, "sound_gameover"},
        {&SoundSystem::playSoundGameWin, "sound_gamewin"},
        {&SoundSystem::play_sound_online_win, "sound_online_win"},
        {&SoundSystem::play_online_start, "sound_online_start"},
        {&SoundSystem::play_sound_rank_up, "sound_rank_up"},
    };
    for (const auto& [op, clip] : ops) {
        (s->*op)();
        // Neighbouring rows expect different clips, so an operation that plays nothing leaves the
        // previous name behind and fails here.
        EXPECT_EQ(platform::Audio::lastEffect(), clip);
    }
}

TEST_F(Sound, EatClipsWalkTheListAndStartAgainAtItsBeginning) {
    SoundSystem* s = make();
    EXPECT_EQ(s->sound_eat_list.size(), 5u);  // from the asset manifest
    // Three entries instead of five make the fourth call the one that wraps.
    s->sound_eat_list = {"e0", "e1", "e2"};
    std::vector<std::string> played;
    for (int i = 0; i < 4; ++i) {
        s->playEat();
        played.push_back(platform::Audio::lastEffect());
    }
    EXPECT_EQ(played, (std::vector<std::string>{"e0", "e1", "e2", "e0"}));
    // The counter keeps growing and is not reset at the wrap; the clip is picked by its remainder.
    // Calls one to four use 0, 1, 2 and 3, and 3 % 3 = 0 gives "e0" again.
    EXPECT_EQ(s->indexSoundEat, 4);
    s->sound_eat_list.clear();
    s->playEat();  // only the eat clip; no division by an empty list
    EXPECT_EQ(platform::Audio::lastEffect(), "eat");
}

TEST_F(Sound, MusicRotatesWithTheLevel) {
    SoundSystem* s = make();
    // The track follows the level modulo 3: 0 is "music_back", 1 is "music_back1", 2 is
    // "music_back2". So 29 (remainder 2) and 30 (remainder 0) fall on either side of a wrap.
    const std::pair<int, const char*> levels[] = {
        {3, "music_back"}, {4, "music_back1"}, {5, "music_back2"}, {29, "music_back2"}, {30, "music_back"}};
    for (const auto& [level, clip] : levels) {
        // The level is read when the music is started, so one player can serve all the rows
        // without being rebuilt.
        GameStatic::currentLevel = level;
        s->play_music_back();
        EXPECT_EQ(platform::Audio::currentMusic(), clip) << level;
    }
    s->play_music_off();
    EXPECT_EQ(platform::Audio::currentMusic(), "music_off");
    s->play_time_over_in_1_min();
    EXPECT_EQ(platform::Audio::currentMusic(), "time_tick");
    s->play_music_war();
    EXPECT_EQ(platform::Audio::currentMusic(), "music_war");
}

TEST_F(Sound, PauseHoldsBothPlayersAndPlayResumesTheSameTrack) {
    SoundSystem* s = make();
    GameStatic::currentLevel = 5;
    s->play_music_back();
    s->pause();
    EXPECT_TRUE(platform::Audio::isPaused());
    EXPECT_TRUE(s->isPaused());
    EXPECT_EQ(platform::Audio::currentMusic(), "music_back2");
    s->play();
    EXPECT_FALSE(platform::Audio::isPaused());
    EXPECT_EQ(platform::Audio::currentMusic(), "music_back2");
    s->pause();
    s->play_music_back();  // new music (a panel restarting it) plays at once
    EXPECT_FALSE(platform::Audio::isPaused());
    // Unlike a pause, which keeps the track's name so that play() can resume it, a stop forgets
    // the track.
    s->stop();
    EXPECT_EQ(platform::Audio::currentMusic(), "");
}

TEST_F(Sound, TurningOffMutesByVolumeStoresTheChoiceAndTheNextStartStaysSilent) {
    SoundSystem* s = make();
    s->turn(false);
    EXPECT_FALSE(SoundSystem::isPlaySound);
    EXPECT_FLOAT_EQ(platform::Audio::musicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(platform::Audio::effectsVolume(), 0.0f);
    EXPECT_FALSE(Save::getSound());
    s->playSelect();  // effects still run, silently
    EXPECT_EQ(platform::Audio::lastEffect(), "select");
    // Muting leaves the track current at volume zero.
    EXPECT_EQ(platform::Audio::currentMusic(), "music_back1");

    // Next start: a new player reads the stored setting; the toggle shows the off icon.
    platform::GameObject::destroy(s->gameObject());
    platform::Engine::step(0.02f);
    // Raises the volume by hand so that the zero expected below has to come from the new player
    // applying the stored setting, not from the earlier turn(false).
    platform::Audio::setMusicVolume(1);
    make();
    EXPECT_FALSE(SoundSystem::isPlaySound);
    EXPECT_FLOAT_EQ(platform::Audio::musicVolume(), 0.0f);
    platform::GameObject* button = platform::GameObject::create("SoundButton");
    platform::GameObject* off = platform::GameObject::create("Off", button);
    auto* ui = button->addComponent<SoundUI>();
    // The icon has to be assigned before the step, because the toggle first brings it in line with
    // the setting during that frame.
    ui->off = off;
    platform::Engine::step(0.02f);
    EXPECT_TRUE(off->activeSelf());
}

TEST_F(Sound, TheToggleFlipsSoundOnAndOff) {
    make();
    platform::GameObject* button = platform::GameObject::create("SoundButton");
    platform::GameObject* off = platform::GameObject::create("Off", button);
    auto* ui = button->addComponent<SoundUI>();
    ui->off = off;
    platform::Engine::step(0.02f);
    EXPECT_FALSE(off->activeSelf());
    ui->onClick();
    EXPECT_FALSE(SoundSystem::isPlaySound);
    EXPECT_TRUE(off->activeSelf());
    EXPECT_FALSE(Save::getSound());
    ui->onClick();
    EXPECT_TRUE(SoundSystem::isPlaySound);
    EXPECT_FALSE(off->activeSelf());
    // Turning the sound back on restores the starting music level of 0.75, not full volume.
    EXPECT_FLOAT_EQ(platform::Audio::musicVolume(), 0.75f);
    EXPECT_TRUE(Save::getSound());
}

}  // namespace

namespace {

// Every button of every screen carries the click sound, also in panels that are hidden, in
// buttons made after the screen is up, and when a screen gives a button another action.
TEST_F(Sound, EveryButtonOnEveryScreenPlaysTheClickSound) {
    platform::Input::setScreenSize(1280, 720);
    Save::setTutorial(1);  // the menu stays up instead of going on to the tutorial
    registerScenes();
    for (const char* scene : {"Main", "LevelSence", "GamePlay", "Help", "OnlineMenu", "OnlinePlay"}) {
        SCOPED_TRACE(scene);
        platform::SceneManager::loadScene(scene);
        // Gives the scene a few frames to load; the assertion that follows stops the test if it is
        // still not the active one.
        for (int i = 0; i < 5; ++i) platform::Engine::step(0.02f);
        ASSERT_EQ(platform::SceneManager::activeSceneName(), scene);
        ASSERT_NE(SoundSystem::ins, nullptr);
        std::vector<platform::UIButton*> buttons;
        // Objects kept across scene changes are listed apart from the active scene's own, so both
        // sets of roots are searched.
        for (platform::Scene* s :
             {&platform::SceneManager::activeScene(), &platform::SceneManager::keptObjects()})
            for (const auto& root : s->roots())
                for (platform::UIButton* b : root->getComponentsInChildren<platform::UIButton>())
                    buttons.push_back(b);
        EXPECT_FALSE(buttons.empty());
        for (platform::UIButton* b : buttons) {
            const std::string name = b->gameObject()->name;
            EXPECT_NE(b->gameObject()->getComponent<ButtonController>(), nullptr) << name;
            // Only the sound is heard: the button's own action is set aside for the click.
            const auto action = b->onClick;
            // The button is made interactable for the click, so that one disabled at this moment
            // is checked too; its real state is put back afterwards.
            const bool interactable = b->interactable;
            b->onClick = nullptr;
            b->interactable = true;
            // Overwrites the last effect with "select", so a click sound left by the previous
            // button cannot pass for this one's.
            SoundSystem::ins->playSelect();
            b->click();
            EXPECT_EQ(platform::Audio::lastEffect(), "sound_button_click") << name;
            b->onClick = action;
            b->interactable = interactable;
        }
    }
    int clicks = 0;
    platform::GameObject* canvas = platform::GameObject::find("Canvas");
    ASSERT_NE(canvas, nullptr);
    platform::GameObject* late = platform::ui::button(canvas, "LateButton", "", "Late", nullptr);
    platform::Engine::step(0.02f);
    // Replaces the action after the button is already set up. The sound must survive this, so it
    // cannot depend on what onClick holds; the counter shows that the new action runs as well.
    late->getComponent<platform::UIButton>()->onClick = [&clicks] { ++clicks; };
    SoundSystem::ins->playSelect();
    late->getComponent<platform::UIButton>()->click();
    EXPECT_EQ(platform::Audio::lastEffect(), "sound_button_click");
    EXPECT_EQ(clicks, 1);
    // The hook is static and would otherwise stay installed for tests that run later in the same
    // process.
    platform::UIButton::setAddedHook(nullptr);
}

}  // namespace
