/*
 * Starts the real game binary as a child process and judges it from outside, by exit code, printed
 * text and the files it leaves. A finished run exits with 0, a failing script with 1 and refused
 * arguments with 2.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "HeadlessRun.h"

TEST(HeadlessRun, GalleryScriptWritesScreenshotAndDump) {
    ScratchDir dir;
    ASSERT_FALSE(dir.path().empty());
    const RunResult r = runScript(dir, "run.txt",
                                  "# look at the gallery\n"
                                  "wait_frames 2\n"
                                  "expect_scene Gallery\n"
                                  "screenshot " +
                                      dir.file("shots/gallery.png") +
                                      "\n"
                                      "dump " +
                                      dir.file("state.json") +
                                      "\n"
                                      "quit\n",
                                  "--dt 0.02 --seed 7 --width 640 --height 360 --scene Gallery");
    ASSERT_EQ(r.exitCode, 0) << r.output;

    const auto size = pngSize(dir.file("shots/gallery.png"));
    // pngSize gives nothing for a missing file or one that is not a PNG, so the test must stop
    // before size is dereferenced.
    ASSERT_TRUE(size) << r.output;
    EXPECT_EQ(size->first, 640);
    EXPECT_EQ(size->second, 360);

    const auto dump = nlohmann::json::parse(ScratchDir::read(dir.file("state.json")));
    EXPECT_EQ(dump["scene"], "Gallery");
    // After two waited frames the dump is taken in the third, and three steps of 0.02 give the
    // time 0.06.
    EXPECT_EQ(dump["frame"], 3);
    EXPECT_NEAR(dump["time"].get<double>(), 0.06, 1e-6);
}

TEST(HeadlessRun, ScreenshotAfterTheLastFrame) {
    ScratchDir dir;
    // With no script to say quit, the frame limit ends the run. The single quotes keep each path
    // one word for the shell.
    const RunResult r = runGame("--headless --frames 2 --width 320 --height 200 --data-dir '" +
                                dir.file("data") + "' --screenshot '" + dir.file("last.png") + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto size = pngSize(dir.file("last.png"));
    ASSERT_TRUE(size);
    EXPECT_EQ(size->first, 320);
    EXPECT_EQ(size->second, 200);
}

TEST(HeadlessRun, ScriptErrorsExitNonZeroWithTheLine) {
    ScratchDir dir;
    RunResult r = runScript(dir, "bad.txt", "wait_frames 1\n\nexpect_scene Nowhere\n", "--scene Gallery");
    EXPECT_EQ(r.exitCode, 1);
    // Blank lines count: the failing command is the third line of the file, after an empty second
    // one.
    EXPECT_NE(r.output.find("bad.txt:3: expected scene 'Nowhere'"), std::string::npos) << r.output;

    r = runScript(dir, "syntax.txt", "# fine\ntap_cell x\n", "");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("syntax.txt:2:"), std::string::npos) << r.output;
}

TEST(HeadlessRun, BadArgumentsExitWithUsage) {
    // A bare --frames is the last word of the command, so no value follows it. An unknown scene on
    // the command line counts as a usage error, unlike a failed expect_scene in a script.
    for (const char* args : {"--frames", "--frames 0", "--renderer vulkan", "--width -5", "--dt fast",
                             "--mode 9", "--level 0", "--wat", "stray", "--scene NoSuchScene"}) {
        const RunResult r = runGame(std::string("--headless ") + args);
        EXPECT_EQ(r.exitCode, 2) << args << "\n" << r.output;
        EXPECT_NE(r.output.find("Usage:"), std::string::npos) << args;
    }
    // Asking for help is no error: it exits with 0, even without --headless.
    const RunResult help = runGame("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--script FILE"), std::string::npos);
}
