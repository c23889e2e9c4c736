/*
 * Hands argument lists straight to CommandLine::parse and inspects the returned value, so no game
 * is started. Settings of the run land in cl.engine and the chosen mode and level in cl.launch,
 * while a refused argument shows up as text in cl.error.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

TEST(CommandLineParse, ReadsEveryOption) {
    // The step is given as "--dt=0.02" and the other values as separate elements, so both
    // spellings are covered by one list.
    const CommandLine cl = CommandLine::parse(std::vector<std::string>{
        "--headless", "--renderer", "opengl",   "--frames", "120",      "--dt=0.02", "--seed",       "42",
        "--data-dir", "/tmp/d",     "--scene",  "GamePlay", "--script", "s.txt",     "--screenshot", "o.png",
        "--width",    "800",        "--height", "600",      "--mode",   "hard2",     "--level",      "7"});
    // Stops at a parse error, whose text explains more than the field mismatches that would
    // follow.
    ASSERT_TRUE(cl.error.empty()) << cl.error;
    EXPECT_TRUE(cl.engine.headless);
    EXPECT_EQ(cl.engine.renderer, "opengl");
    EXPECT_EQ(cl.engine.frames, 120);
    EXPECT_FLOAT_EQ(*cl.engine.fixedDt, 0.02f);
    EXPECT_EQ(cl.engine.seed, 42u);
    EXPECT_EQ(cl.engine.dataDir, "/tmp/d");
    EXPECT_EQ(cl.engine.scene, "GamePlay");
    EXPECT_EQ(cl.engine.script, "s.txt");
    EXPECT_EQ(cl.engine.screenshot, "o.png");
    EXPECT_EQ(cl.engine.width, 800);
    EXPECT_EQ(cl.engine.height, 600);
    // The word hard2 is stored as the number 2.
    EXPECT_EQ(cl.launch.mode, 2);
    EXPECT_EQ(cl.launch.level, 7);
}

TEST(CommandLineParse, RendererDefaultsDependOnTheWindow) {
    // Without --renderer the choice follows --headless; a renderer that is named wins, as the
    // third check shows.
    EXPECT_EQ(CommandLine::parse(std::vector<std::string>{"--headless"}).engine.renderer, "software");
    EXPECT_EQ(CommandLine::parse(std::vector<std::string>{}).engine.renderer, "accelerated");
    EXPECT_EQ(CommandLine::parse(std::vector<std::string>{"--renderer", "software"}).engine.renderer,
              "software");
    // A mode that was not given stays empty, which keeps it distinct from mode 0.
    EXPECT_FALSE(CommandLine::parse(std::vector<std::string>{}).launch.mode.has_value());
}

TEST(CommandLineParse, BadArgumentsAreNamed) {
    struct Case {
        std::vector<std::string> args;
        // Text looked for anywhere in the error; where it is only the option's name, the rest of
        // the wording may change.
        const char* fragment;
    };
    const Case cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "12x"}, "--frames"},
        {{"--dt", "0"}, "--dt"},
        {{"--dt", "2"}, "--dt"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "99999999999"}, "--seed"},
        {{"--width", "10"}, "--width"},
        {{"--height", "100000"}, "--height"},
        {{"--renderer", "metal"}, "--renderer"},
        {{"--mode", "4"}, "--mode"},
        {{"--mode", "easy"}, "--mode"},
        {{"--level", "-3"}, "--level"},
        {{"--headless=yes"}, "takes no value"},
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"level7"}, "unexpected argument 'level7'"},
        {{"--script", ""}, "--script"},
    };
    for (const Case& c : cases) {
        const CommandLine cl = CommandLine::parse(c.args);
        // An empty error fails here too, since no fragment is found in it.
        EXPECT_NE(cl.error.find(c.fragment), std::string::npos) << c.args[0] << ": " << cl.error;
    }
}
