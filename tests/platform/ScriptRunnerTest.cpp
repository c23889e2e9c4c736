/*
 * Checks the small script language that drives the game: first parsing text into commands, then
 * running them against a live engine. A runner gets one turn after each frame through afterFrame,
 * and the fixture alternates those turns with engine steps, so the tests can count exactly how
 * many frames a command takes. Board cells and the game's state reach the runner through two
 * static hooks, which the fixture clears before and after each test. Errors, from parsing or from
 * running, are expected to name the script and the line.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "ScratchDir.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "platform/ScriptRunner.h"
#include "platform/UI.h"

using namespace platform;
using K = ScriptCommand::Kind;

TEST(ScriptParse, ReadsEveryCommand) {
    const auto cmds = ScriptRunner::parse(
        "# a comment line\n"
        "\n"
        "tap_cell 3 12   # trailing comment\n"
        "tap Play Button\n"
        "tap_xy 10.5 20\n"
        "key Escape\n"
        "key back\n"
        "wait_frames 4\n"
        "wait 0.25\n"
        "screenshot out/shot.png\n"
        "dump out/state.json\n"
        "expect_scene GamePlay\n"
        "quit\r\n");
    ASSERT_EQ(cmds.size(), 11u);
    EXPECT_EQ(cmds[0].kind, K::TapCell);
    EXPECT_EQ(cmds[0].row, 3);
    EXPECT_EQ(cmds[0].col, 12);
    EXPECT_EQ(cmds[0].line, 3);
    EXPECT_EQ(cmds[1].kind, K::Tap);
    // The name runs to the end of the line, so it may contain spaces.
    EXPECT_EQ(cmds[1].text, "Play Button");
    EXPECT_EQ(cmds[2].kind, K::TapXY);
    EXPECT_FLOAT_EQ(cmds[2].x, 10.5f);
    EXPECT_FLOAT_EQ(cmds[2].y, 20.0f);
    // Key names are stored in lower case, and "back" is another name for the same key.
    EXPECT_EQ(cmds[3].text, "escape");
    EXPECT_EQ(cmds[4].text, "escape");
    EXPECT_EQ(cmds[5].frames, 4);
    EXPECT_DOUBLE_EQ(cmds[6].seconds, 0.25);
    EXPECT_EQ(cmds[7].text, "out/shot.png");
    EXPECT_EQ(cmds[8].kind, K::Dump);
    EXPECT_EQ(cmds[9].text, "GamePlay");
    EXPECT_EQ(cmds[10].kind, K::Quit);
    // This line ends in \r\n. The carriage return must not be taken for an argument, since quit
    // accepts none.
    EXPECT_EQ(cmds[10].line, 13);
}

TEST(ScriptParse, ErrorsNameTheLine) {
    // A faulty script, the line that must be blamed and a piece of the expected message.
    struct Case {
        const char* script;
        int line;
        const char* fragment;
    };
    const Case cases[] = {
        {"fly 3\n", 1, "unknown command 'fly'"},
        {"# ok\n\ntap_cell 3\n", 3, "tap_cell"},
        {"tap_cell a b\n", 1, "tap_cell"},
        {"tap_cell 1 2 3\n", 1, "tap_cell"},
        {"wait 1\ntap\n", 2, "tap needs"},
        {"tap_xy 1\n", 1, "tap_xy"},
        {"key\n", 1, "key needs"},
        {"key hyperspace\n", 1, "unknown key"},
        {"wait_frames -1\n", 1, "wait_frames"},
        {"wait_frames 2.5\n", 1, "wait_frames"},
        {"wait soon\n", 1, "wait needs"},
        {"wait -0.5\n", 1, "wait needs"},
        {"wait nan\n", 1, "wait needs"},
        {"screenshot shot.jpg\n", 1, ".png"},
        {"quit\ndump\n", 2, "dump needs"},
        {"expect_scene\n", 1, "expect_scene"},
        {"quit now\n", 1, "quit takes no arguments"},
    };
    for (const Case& c : cases) {
        try {
            ScriptRunner::parse(c.script, "t.txt");
            // Does not leave the test, so the remaining rows are still tried.
            ADD_FAILURE() << "no error for: " << c.script;
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.line(), c.line) << c.script;
            // The full text starts with file and line, as in "t.txt:3: "; the fragment is looked
            // for in the bare message.
            EXPECT_NE(std::string(e.what()).find("t.txt:" + std::to_string(c.line) + ": "), std::string::npos)
                << e.what();
            EXPECT_NE(e.message().find(c.fragment), std::string::npos) << e.what();
        }
    }
}

TEST(ScriptParse, MissingFileIsAnError) {
    EXPECT_THROW(ScriptRunner::fromFile("/nonexistent/dir/script.txt"), ScriptError);
}

namespace {
class ScriptRun : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::initForTests();
        Input::setScreenSize(1280, 720);
        GameObject* canvasObj = GameObject::create("Canvas");
        canvasObj->addComponent<Canvas>();
        GameObject* b = ui::button(canvasObj, "Ok", "", "OK", [this] { ++clicks; });
        // Centred on (100, 100) and 80 by 40 in size, so it covers x 60..140 and y 80..120. The
        // taps below aim at that centre.
        ui::rect(b)->setAnchor({0, 0}, {100, 100}, {80, 40});
        ScriptRunner::setCellLocator(nullptr);
        ScriptRunner::setStateDumper(nullptr);
    }
    void TearDown() override {
        ScriptRunner::setCellLocator(nullptr);
        ScriptRunner::setStateDumper(nullptr);
        Engine::initForTests();
    }
    // Runs frames the way the engine does: updates, then the script's turn.
    ScriptRunner::Status run(ScriptRunner& r, int maxFrames = 50) {
        // The script gets its turn before each step, so frames counts the steps taken while it was
        // still running. The limit ends a script that never finishes, and its status is then still
        // Running. The counter adds up over several runs within one test.
        for (int i = 0; i < maxFrames && r.afterFrame() == ScriptRunner::Status::Running; ++i) {
            ++frames;
            Engine::step(0.02f);
        }
        return r.status();
    }
    int clicks = 0;
    int frames = 0;
};
}  // namespace

TEST_F(ScriptRun, TapPressesOnOneFrameAndReleasesOnTheNext) {
    // Each tap takes one frame to press and one to release, so two taps make two clicks in four
    // frames. The first finds the button by name and the second by position.
    ScriptRunner r(ScriptRunner::parse("tap Ok\ntap_xy 100 100\n"), "s");
    EXPECT_EQ(run(r), ScriptRunner::Status::Finished);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(frames, 4);
}

TEST_F(ScriptRun, WaitsCountFramesAndGameTime) {
    ScriptRunner frameWait(ScriptRunner::parse("wait_frames 5\n"), "s");
    run(frameWait);
    EXPECT_EQ(frames, 5);
    // Without this the frames of the first wait would be added to those of the second.
    frames = 0;
    ScriptRunner timeWait(ScriptRunner::parse("wait 0.2\n"), "s");
    run(timeWait);
    EXPECT_EQ(frames, 10);  // 10 frames of 0.02 s
}

TEST_F(ScriptRun, TapCellUsesTheGamesLocator) {
    ScriptRunner noBoard(ScriptRunner::parse("wait_frames 1\ntap_cell 1 1\n"), "s");
    EXPECT_EQ(run(noBoard), ScriptRunner::Status::Failed);
    EXPECT_EQ(noBoard.error(), "s:2: the current screen has no board cells to tap");

    // The locator receives the row first, but the column sets x and the row sets y. Cell (1, 1)
    // lands on (100, 100), and row or column 0 has no position.
    ScriptRunner::setCellLocator([](int r, int c) -> std::optional<Vector2> {
        if (r < 1 || c < 1) return std::nullopt;
        return Vector2{100.0f * c, 100.0f * r};
    });
    ScriptRunner board(ScriptRunner::parse("tap_cell 1 1\n"), "s");
    EXPECT_EQ(run(board), ScriptRunner::Status::Finished);
    EXPECT_EQ(clicks, 1) << "cell (1, 1) is under the button";
    ScriptRunner ring(ScriptRunner::parse("tap_cell 0 3\n"), "s");
    EXPECT_EQ(run(ring), ScriptRunner::Status::Failed);
    EXPECT_NE(ring.error().find("s:1:"), std::string::npos);
}

TEST_F(ScriptRun, RuntimeErrorsNameTheLine) {
    ScriptRunner missing(ScriptRunner::parse("wait_frames 1\n\ntap Nowhere\ntap Ok\n"), "m.txt");
    EXPECT_EQ(run(missing), ScriptRunner::Status::Failed);
    EXPECT_EQ(missing.error(), "m.txt:3: no active object named 'Nowhere'");
    // The tap on the real button comes after the failing line, so a count of zero shows that the
    // script stopped there.
    EXPECT_EQ(clicks, 0);

    // An inactive object is treated as if it were not there, even though it still exists.
    GameObject::find("Ok")->setActive(false);
    ScriptRunner inactive(ScriptRunner::parse("tap Ok\n"), "m.txt");
    EXPECT_EQ(run(inactive), ScriptRunner::Status::Failed);

    ScriptRunner scene(ScriptRunner::parse("expect_scene NoSuchScene\n"), "m.txt");
    EXPECT_EQ(run(scene), ScriptRunner::Status::Failed);
    EXPECT_NE(scene.error().find("m.txt:1: expected scene 'NoSuchScene'"), std::string::npos)
        << scene.error();
}

TEST_F(ScriptRun, TapOnAWorldObjectGoesThroughTheCamera) {
    GameObject* cam = GameObject::create("Cam");
    cam->addComponent<Camera>();
    GameObject* thing = GameObject::create("Thing");
    // At 2.25 pixels per unit, -160 units are -360 pixels, so from the centre at 640 the expected
    // x is 280.
    thing->transform.localPosition = {-160, 0, 0};  // 360 px left of the centre at 2.25 px per unit
    const auto p = [] {
        std::string why;
        return ScriptRunner::screenPointOf("Thing", why);
    }();
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(p->x, 640 - 360, 1e-3);
    EXPECT_NEAR(p->y, 360, 1e-3);
    std::string why;
    const auto ok = ScriptRunner::screenPointOf("Ok", why);
    // An object on the canvas does not go through the camera: its point is simply the centre of
    // its rectangle.
    ASSERT_TRUE(ok.has_value());
    EXPECT_NEAR(ok->x, 100, 1e-3);
    EXPECT_NEAR(ok->y, 100, 1e-3);
}

TEST_F(ScriptRun, DumpHoldsSceneFrameTimeAndTheGamesState) {
    ScratchDir dir;
    // Supplies a "scene" of its own to show that the runner's value wins when the keys clash,
    // while "score" is passed through.
    ScriptRunner::setStateDumper([] { return nlohmann::json{{"score", 40}, {"scene", "not this"}}; });
    ScriptRunner r(ScriptRunner::parse("wait_frames 3\ndump " + dir.file("d.json") + "\n"), "s");
    EXPECT_EQ(run(r), ScriptRunner::Status::Finished);
    const auto j = nlohmann::json::parse(ScratchDir::read(dir.file("d.json")));
    EXPECT_EQ(j["scene"], SceneManager::activeSceneName());
    EXPECT_EQ(j["frame"], 3);
    // Three waited frames of 0.02 s each.
    EXPECT_NEAR(j["time"].get<double>(), 0.06, 1e-6);
    EXPECT_EQ(j["score"], 40);

    // A folder that cannot exist: its parent is a plain file.
    ScratchDir::write(dir.file("plain"), "x");
    ScriptRunner bad(ScriptRunner::parse("dump " + dir.file("plain/x/d.json") + "\n"), "s");
    EXPECT_EQ(run(bad), ScriptRunner::Status::Failed);
}
