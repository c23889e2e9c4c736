#pragma once
#include <string>

namespace platform {

// One game at a time uses a data folder. The game that starts first holds a lock on a file in the
// folder for as long as it runs; the system lets go of it when the process ends, however it ends.
// A second game on the same folder finds the lock taken. (In the browser, the page asks for the
// tab's lock before the game starts, and a second tab never starts the game.)
class DataFolderLock {
  public:
    static inline const std::string kFileName = "twinlink.lock";
    enum class Result {
        acquired,       // this process holds the folder
        heldElsewhere,  // another game runs with the folder
        unavailable,    // no lock file can be made or opened there (nothing to share then either)
    };
    // Takes the lock of `dir` for this process; kept until release() or the end of the process.
    static Result acquire(const std::string& dir);
    static void release();
};

}  // namespace platform
