// The menu's settings panel in the whole game: a volume slider stores its value, and "Reset
// progress" asks first, then clears play progress and keeps the coins bought with money.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "HeadlessRun.h"
#include "platform/Log.h"
#include "platform/Storage.h"
#include "session/Save.h"

namespace {

using platform::Storage;

TEST(SettingsGame, AVolumeIsStoredAndResetKeepsTheCoinsBought) {
    ScratchDir dir;
    platform::Log::setEcho(false);
    const std::string db = dir.file("data") + "/save.db";
    std::filesystem::create_directories(dir.file("data"));
    Storage::openFile(db);
    Save::setTutorial(1);
    Save::logBuyCoin("coin_pack_small", 50, 50, "tx-1");
    Save::setPlayerCoin(80);
    Save::setLevelLock(9);
    Save::persist();
    Storage::close();

    // 1280 x 720: the music slider's track runs from x 544 to 896 at y 240 (480 from the bottom).
    const RunResult r = runScript(dir, "settings.txt",
                                  "wait 0.5\n"
                                  "expect_scene Main\n"
                                  "tap MenuSettingsButton\n"
                                  "wait 0.6\n"
                                  "tap_xy 580 480\n"
                                  "wait_frames 2\n"
                                  "tap ResetProgressButton\n"
                                  "wait 0.3\n"
                                  "tap ResetCancelButton\n"  // asked first: nothing happens on Keep
                                  "wait 0.3\n"
                                  "tap ResetProgressButton\n"
                                  "wait 0.3\n"
                                  "tap ResetConfirmButton\n"
                                  "wait 1\n"
                                  "expect_scene Main\n"
                                  "quit\n",
                                  "--dt 0.05 --seed 4 --width 1280 --height 720");
    ASSERT_EQ(r.exitCode, 0) << lastBytes(r.output, 3000);

    Storage::openFile(db);
    EXPECT_LT(Save::getMusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(Save::getSoundVolume(), 1.0f);
    EXPECT_EQ(Save::getPlayerCoin(), 50);
    EXPECT_FALSE(Storage::hasKey(Save::key_level_lock));
    EXPECT_EQ(Save::getTutorialStatus(), 1);
    Storage::close();
}

}  // namespace
