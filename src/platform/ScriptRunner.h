#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/ScriptWindow.h"

namespace platform {

// One line of a headless script.
struct ScriptCommand {
    enum class Kind { TapCell, Tap, TapXY, Key, WaitFrames, Wait, Screenshot, Dump, ExpectScene, Resize, Quit };
    Kind kind = Kind::Quit;
    int line = 0;      // 1-based line in the script file
    std::string text;  // object name, key name, file or scene
    int row = 0, col = 0;
    float x = 0, y = 0;
    long long frames = 0;
    double seconds = 0;
};

// A script error, with the line it was found on (0 when it concerns the whole file).
class ScriptError : public std::runtime_error {
  public:
    ScriptError(const std::string& source, int line, const std::string& message);
    int line() const { return line_; }
    const std::string& message() const { return message_; }

  private:
    int line_;
    std::string message_;
};

// Runs a script of taps, keys, waits, screenshots and state dumps, one command per line:
//   tap_cell R C | tap NAME | tap_xy X Y | key NAME | wait_frames N | wait S
//   screenshot FILE.png | dump FILE.json | expect_scene NAME | resize W H | quit
// '#' starts a comment. The engine calls afterFrame() once per frame after the updates; input
// injected there is seen by the next frame, so a tap is a press on one frame and a release on
// the next.
class ScriptRunner {
  public:
    using CellLocator = std::function<std::optional<Vector2>(int row, int col)>;
    using StateDumper = std::function<nlohmann::json()>;
    // The game maps a board cell to screen pixels (lower-left origin); nullopt when the cell has
    // no position (no board on the screen).
    static void setCellLocator(CellLocator locator);
    // The game adds its state (board grids, score, timer, store values) to every dump.
    static void setStateDumper(StateDumper dumper);
    // The window the scripts run in: frames presented, screenshots, resizing.
    static void setWindow(ScriptWindow window);

    // Parses a script; throws ScriptError naming the first bad line.
    static std::vector<ScriptCommand> parse(const std::string& text, const std::string& source = "script");
    // Reads and parses a file; throws ScriptError when it cannot be read or parsed.
    static ScriptRunner fromFile(const std::string& path);

    ScriptRunner(std::vector<ScriptCommand> commands, std::string source);

    enum class Status { Running, Finished, Failed };
    Status afterFrame();
    Status status() const { return status_; }
    const std::string& error() const { return error_; }  // "FILE:LINE: message" when Failed
    size_t position() const { return pc_; }              // index of the next command
    // While the script waits for game time (`wait S`): the game time it waits for. Otherwise (a
    // tap being released, frames being counted, commands to run) it needs the next frame.
    std::optional<double> waitingForGameTime() const;

    // The dump written by `dump`: scene, frame, time and the game's state.
    static nlohmann::json stateDump();
    // Screen point (pixels, lower-left origin) of the centre of an active object: its interface
    // rectangle, or its world position through the main camera. Nullopt with the reason in `why`.
    static std::optional<Vector2> screenPointOf(const std::string& name, std::string& why);
    // Screen point of a board cell through the game's locator; nullopt without a board.
    static std::optional<Vector2> cellPoint(int row, int col);

  private:
    bool fail(const ScriptCommand& c, const std::string& message);
    std::vector<ScriptCommand> commands_;
    std::string source_;
    size_t pc_ = 0;
    Status status_ = Status::Running;
    std::string error_;
    bool tapReleasePending_ = false;
    Vector2 tapPoint_;
    bool waiting_ = false;
    long long waitUntilHook_ = 0;
    double waitUntilTime_ = 0;
    long long hooks_ = 0;
};

}  // namespace platform
