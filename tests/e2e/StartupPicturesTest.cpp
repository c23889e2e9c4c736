// What a start decodes before its first picture, read from the log of a headless run: only the
// pictures the first screen draws; the others (the shop's, the panels') after it, in later frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "HeadlessRun.h"
#include "platform/Storage.h"
#include "session/Save.h"

namespace {

// A store in which the tutorial was seen, so a start shows the menu.
void tutorialSeen(const ScratchDir& dir) {
    std::filesystem::create_directories(dir.file("data"));
    platform::Storage::openFile(dir.file("data") + "/save.db");
    Save::setTutorial(1);
    platform::Storage::close();
}

}  // namespace

TEST(StartupPictures, TheFirstPictureIsShownBeforeThePicturesItDoesNotDrawAreDecoded) {
    ScratchDir dir;
    tutorialSeen(dir);
    const RunResult r = runShell("TWINLINK_STARTUP_REPORT=1 '" + std::string(TWINLINK_BINARY) +
                                 "' --headless --verbose --dt 0.02 --frames 60 --width 1280 --height 720 "
                                 "--data-dir '" + dir.file("data") + "'");
    ASSERT_EQ(r.exitCode, 0) << lastBytes(r.output, 3000);
    const std::string waitMark = "Resources: first frame shown, ";
    const std::string decodedMark = "Resources: decoded after the first frame: ";
    bool presented = false;
    int waiting = -1;
    std::set<std::string> decodedAfter;
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("startup: first frame presented", 0) == 0) presented = true;
        if (const auto at = line.find(waitMark); at != std::string::npos)
            waiting = std::stoi(line.substr(at + waitMark.size()));
        if (const auto at = line.find(decodedMark); at != std::string::npos) {
            EXPECT_TRUE(presented) << "decoded before the first picture was shown: " << line;
            decodedAfter.insert(line.substr(at + decodedMark.size()));
        }
    }
    ASSERT_TRUE(presented) << lastBytes(r.output, 3000);
    // The shop is built with the menu but closed: its pictures wait; every frame after the first
    // decodes at least one, so sixty frames decode them all.
    EXPECT_GT(waiting, 0);
    EXPECT_EQ(static_cast<int>(decodedAfter.size()), waiting);
    EXPECT_TRUE(decodedAfter.count("tab_active")) << "the closed shop's tab was decoded before the first picture";
    // The menu's own background is on the first picture, so it was decoded for it.
    EXPECT_FALSE(decodedAfter.count("bg_menu"));
}
