#pragma once
#include <string>
#include <vector>

#include "app/LaunchOptions.h"
#include "platform/Engine.h"

// Parses the executable's arguments into engine and launch options.
struct CommandLine {
    platform::EngineOptions engine;
    LaunchOptions launch;
    bool help = false;
    bool verbose = false;  // print the debug lines of the log too
    std::string error;  // non-empty when the arguments are wrong

    static CommandLine parse(const std::vector<std::string>& args);  // args without the program name
    static CommandLine parse(int argc, char** argv);
    static std::string usage(const std::string& program);
};
