// levelcheck: deals and plays every level headless with the game's own board code and prints
// win rates, moves, reshuffles, losses and times per level. See LevelCheck.h for the options.
#include <cstdio>
#include <string>
#include <vector>

#include "LevelCheck.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string out, err;
    const int code = levelcheck::runCommandLine(args, out, err);
    std::fputs(out.c_str(), stdout);
    std::fputs(err.c_str(), stderr);
    return code;
}
