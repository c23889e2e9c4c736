/*
 * Turns the program's arguments into one CommandLine value: engine settings, a launch request, the
 * help and verbose switches, and an error text. The argv form only copies its strings and hands
 * them to the list form, which walks them once from left to right, checking each value with the
 * small parsers below before storing it. Bad input is reported through the error text, and reading
 * stops there, so a caller has to look at that text before using the other fields, which may be
 * half filled. Rules that span several options are applied after the walk, so the order of the
 * options does not matter to them.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "common/Const.h"

namespace {

// Accepts a decimal number only if it fills the whole text: from_chars skips no blanks and takes
// no plus sign, so "3x", " 3" and "+3" all give nothing, as does a number too large for long long.
std::optional<long long> parseInteger(const std::string& text) {
    long long value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (text.empty() || ec != std::errc() || ptr != last) return std::nullopt;
    return value;
}

std::optional<float> parseSeconds(const std::string& text) {
    if (text.empty()) return std::nullopt;
    try {
        size_t used = 0;
        float value = std::stof(text, &used);
        // stof stops quietly at the first character it cannot use, so "0.5s" is caught by the
        // count of characters read. It also accepts "nan" and "inf"; a NaN must be refused here
        // because it would pass both range comparisons of --dt.
        if (used != text.size() || !std::isfinite(value)) return std::nullopt;
        return value;
    } catch (const std::exception&) {
        // stof throws when the text holds no number or one out of range for a float; both become
        // an empty result, so no exception leaves the parser.
        return std::nullopt;
    }
}

std::optional<int> parseMode(const std::string& text) {
    if (text == "normal") return Const::GAME_MODE_NORMAL;
    if (text == "hard1") return Const::GAME_MODE_HARD1;
    if (text == "hard2") return Const::GAME_MODE_HARD2;
    if (text == "event") return Const::GAME_MODE_EVENT;
    auto n = parseInteger(text);
    // The range test relies on GAME_MODE_NORMAL being the lowest mode value and GAME_MODE_EVENT
    // the highest, with no gaps between them.
    if (n && *n >= Const::GAME_MODE_NORMAL && *n <= Const::GAME_MODE_EVENT) return static_cast<int>(*n);
    return std::nullopt;
}

}  // namespace

CommandLine CommandLine::parse(int argc, char** argv) {
    std::vector<std::string> args;
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parse(args);
}

CommandLine CommandLine::parse(const std::vector<std::string>& args) {
    CommandLine cl;
    bool rendererGiven = false;
    // Keeps the first message; a later one never replaces it.
    auto fail = [&cl](const std::string& message) {
        if (cl.error.empty()) cl.error = message;
    };

    for (size_t i = 0; i < args.size() && cl.error.empty(); ++i) {
        std::string name = args[i];
        std::string value;
        bool hasInlineValue = false;
        // Accepts both "--frames 3" and "--frames=3".
        if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            // Cuts at the first equals sign, so "--data-dir=a=b" gives the value "a=b", and
            // "--frames=" gives an empty value rather than taking the next argument. Short options
            // are not cut: "-v=1" ends up as an unknown option.
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasInlineValue = true;
        }
        // Advances the loop's own index when it takes the next argument, so call it at most once
        // per option. That argument is taken even if it starts with a dash, which lets "--seed -1"
        // reach the range check. An empty result means the error is already set, so callers just
        // break out of the loop.
        auto takeValue = [&]() -> std::optional<std::string> {
            if (hasInlineValue) return value;
            if (i + 1 >= args.size()) {
                fail("option " + name + " needs a value");
                return std::nullopt;
            }
            return args[++i];
        };
        auto noValue = [&]() {
            if (hasInlineValue) fail("option " + name + " takes no value");
        };

        if (name == "--help" || name == "-h") {
            noValue();
            cl.help = true;
        } else if (name == "--verbose" || name == "-v") {
            noValue();
            cl.verbose = true;
        } else if (name == "--headless") {
            noValue();
            cl.engine.headless = true;
        } else if (name == "--renderer") {
            auto v = takeValue();
            if (!v) break;
            if (*v != "software" && *v != "opengl") {
                fail("--renderer must be 'software' or 'opengl', not '" + *v + "'");
            } else {
                cl.engine.renderer = *v;
                // Remembered because --headless, which decides the default renderer, may still
                // follow.
                rendererGiven = true;
            }
        } else if (name == "--frames") {
            auto v = takeValue();
            if (!v) break;
            auto n = parseInteger(*v);
            if (!n || *n < 1)
                fail("--frames needs a whole number of at least 1, not '" + *v + "'");
            else
                cl.engine.frames = *n;
        } else if (name == "--dt") {
            auto v = takeValue();
            if (!v) break;
            auto s = parseSeconds(*v);
            if (!s || *s <= 0.0f || *s > 1.0f)
                fail("--dt needs a frame step in seconds, above 0 and at most 1, not '" + *v + "'");
            else
                cl.engine.fixedDt = *s;
        } else if (name == "--seed") {
            auto v = takeValue();
            if (!v) break;
            auto n = parseInteger(*v);
            // Compared as long long before the cast; otherwise -1 would wrap to 4294967295 and
            // pass as a seed.
            if (!n || *n < 0 || *n > static_cast<long long>(std::numeric_limits<uint32_t>::max()))
                fail("--seed needs a whole number from 0 to 4294967295, not '" + *v + "'");
            else
                cl.engine.seed = static_cast<uint32_t>(*n);
        } else if (name == "--data-dir") {
            auto v = takeValue();
            if (!v) break;
            if (v->empty())
                fail("--data-dir needs a folder");
            else
                cl.engine.dataDir = *v;
        } else if (name == "--scene") {
            auto v = takeValue();
            if (!v) break;
            if (v->empty())
                fail("--scene needs a scene name");
            else
                cl.engine.scene = *v;
        } else if (name == "--script") {
            auto v = takeValue();
            if (!v) break;
            if (v->empty())
                fail("--script needs a file");
            else
                cl.engine.script = *v;
        } else if (name == "--screenshot") {
            auto v = takeValue();
            if (!v) break;
            if (v->empty())
                fail("--screenshot needs a file");
            else
                cl.engine.screenshot = *v;
        } else if (name == "--width" || name == "--height") {
            auto v = takeValue();
            if (!v) break;
            auto n = parseInteger(*v);
            // Both sizes share this check, and name, already stripped of any inline value, picks
            // the field afterwards.
            if (!n || *n < 16 || *n > 8192) {
                fail(name + " needs a number of pixels from 16 to 8192, not '" + *v + "'");
            } else if (name == "--width") {
                cl.engine.width = static_cast<int>(*n);
            } else {
                cl.engine.height = static_cast<int>(*n);
            }
        } else if (name == "--mode") {
            auto v = takeValue();
            if (!v) break;
            auto m = parseMode(*v);
            if (!m)
                fail("--mode must be 0-3 or normal, hard1, hard2, event, not '" + *v + "'");
            else
                cl.launch.mode = *m;
        } else if (name == "--level") {
            auto v = takeValue();
            if (!v) break;
            auto n = parseInteger(*v);
            // The bounds are tested before narrowing to int, so 4294967297 is refused instead of
            // wrapping to level 1.
            if (!n || *n < 1 || *n > 100000)
                fail("--level needs a level number of at least 1, not '" + *v + "'");
            else
                cl.launch.level = static_cast<int>(*n);
        } else if (name == "--continue") {
            noValue();
            cl.launch.continueGame = true;
        } else if (name.rfind("-", 0) == 0) {
            fail("unknown option '" + name + "'");
        } else {
            fail("unexpected argument '" + name + "'");
        }
    }

    // Tested after the loop so that "--continue --level 3" and "--level 3 --continue" are refused
    // alike.
    if (cl.error.empty() && cl.launch.continueGame && (cl.launch.mode || cl.launch.level))
        cl.error = "--continue resumes the saved game; it cannot be combined with --mode or --level";
    // "accelerated" is only ever set here: --renderer does not accept it as a value.
    if (cl.error.empty() && !rendererGiven)
        cl.engine.renderer = cl.engine.headless ? "software" : "accelerated";
    return cl;
}

// The text is written by hand and not derived from the parser, so a changed option, range or
// default must be updated in both places.
std::string CommandLine::usage(const std::string& program) {
    return "Usage: " + program +
           " [options]\n"
           "\n"
           "  --headless             run without a window (SDL offscreen video, no sound)\n"
           "  --renderer R           software (default headless, pixel-exact) or opengl\n"
           "  --frames N             stop after N frames\n"
           "  --dt S                 fixed frame step of S seconds (reproducible runs)\n"
           "  --seed N               seed of the game's random draws\n"
           "  --data-dir D           folder of the saved data (save.db, analytics, device id)\n"
           "  --scene NAME           first scene (default Main; Gallery shows every picture and sound)\n"
           "  --script FILE          run the commands of a script file (see README.md)\n"
           "  --screenshot F         write a PNG of the last frame to F\n"
           "  --width W --height H   window or offscreen size in pixels (default 1280 x 720)\n"
           "  --mode M --level L     start the play scene with mode M (0-3 or normal, hard1, hard2,\n"
           "                         event) at level L\n"
           "  --continue             resume the saved regular game in the play scene\n"
           "  --verbose              print the debug lines of the log too (or TWINLINK_LOG=debug;\n"
           "                         TWINLINK_LOG also takes info, warning or error)\n"
           "  --help                 show this text\n";
}
