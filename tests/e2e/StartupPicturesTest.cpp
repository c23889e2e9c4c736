// What a run decodes, read from the log of a headless run: the first picture waits only for the
// pictures it draws, and a closed panel's (the shop's) are decoded by the frame that opens it.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <vector>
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

// The pictures a run decoded, from its --verbose log, and whether each came before the first
// picture was presented.
struct Decoded {
    std::string name;
    bool beforeFirstPicture = false;
};

std::vector<Decoded> decodedPictures(const std::string& output, int& waiting) {
    const std::string waitMark = "Resources: first frame shown, ";
    const std::string decodedMark = "Resources: decoded when first drawn: ";
    std::vector<Decoded> out;
    bool presented = false;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("startup: first frame presented", 0) == 0) presented = true;
        if (const auto at = line.find(waitMark); at != std::string::npos)
            waiting = std::stoi(line.substr(at + waitMark.size()));
        if (const auto at = line.find(decodedMark); at != std::string::npos)
            out.push_back({line.substr(at + decodedMark.size()), !presented});
    }
    return out;
}

const Decoded* find(const std::vector<Decoded>& all, const std::string& name) {
    for (const Decoded& d : all)
        if (d.name == name) return &d;
    return nullptr;
}

// A headless menu run of the script, logged in full.
RunResult menuRun(const ScratchDir& dir, const std::string& name, const std::string& script) {
    ScratchDir::write(dir.file(name), script);
    return runShell("TWINLINK_STARTUP_REPORT=1 '" + std::string(TWINLINK_BINARY) +
                    "' --headless --verbose --dt 0.02 --width 1280 --height 720 --data-dir '" + dir.file("data") +
                    "' --script '" + dir.file(name) + "'");
}

}  // namespace

TEST(StartupPictures, APictureIsDecodedOnlyWhenAFrameFirstDrawsIt) {
    ScratchDir dir;
    tutorialSeen(dir);
    // Sixty frames of the menu with the shop built but closed: its pictures wait, and no frame
    // decodes them.
    const RunResult closed = menuRun(dir, "closed.txt", "wait_frames 60\nquit\n");
    ASSERT_EQ(closed.exitCode, 0) << lastBytes(closed.output, 3000);
    ASSERT_NE(closed.output.find("startup: first frame presented"), std::string::npos)
        << lastBytes(closed.output, 3000);
    int waiting = -1;
    const std::vector<Decoded> decoded = decodedPictures(closed.output, waiting);
    EXPECT_GT(waiting, 0);
    EXPECT_EQ(find(decoded, "tab_active"), nullptr) << "the closed shop's tab was decoded";
    // The menu's own background is on the first picture, so it was decoded for it.
    const Decoded* background = find(decoded, "bg_menu");
    ASSERT_NE(background, nullptr);
    EXPECT_TRUE(background->beforeFirstPicture);

    // Opened, the shop's pictures are decoded by the frames that show it.
    const RunResult opened = menuRun(dir, "opened.txt", "wait_frames 60\ntap ShopButton\nwait_frames 30\nquit\n");
    ASSERT_EQ(opened.exitCode, 0) << lastBytes(opened.output, 3000);
    const std::vector<Decoded> openedDecoded = decodedPictures(opened.output, waiting);
    const Decoded* tab = find(openedDecoded, "tab_active");
    ASSERT_NE(tab, nullptr) << "the open shop's tab was never decoded";
    EXPECT_FALSE(tab->beforeFirstPicture);
}
