#include "platform/DataFolderLock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "platform/Log.h"

namespace platform {
namespace {

int heldFd = -1;

}  // namespace

#ifdef __EMSCRIPTEN__
// The page took the browser's lock for this tab before the game started (web/pre.js).
DataFolderLock::Result DataFolderLock::acquire(const std::string&) {
    return Result::acquired;
}
#else
DataFolderLock::Result DataFolderLock::acquire(const std::string& dir) {
    release();
    const std::string path = (std::filesystem::path(dir) / kFileName).string();
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);  // a read-only folder
    if (fd < 0) {
        Log::warning("data folder: cannot open the lock file " + path + " (" + std::strerror(errno) +
                     "); not checking for another game on it");
        return Result::unavailable;
    }
    // flock, not fcntl: its lock belongs to this open file, so it holds against any other opener,
    // and it ends with the process.
    int rc;
    do rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) return Result::heldElsewhere;
        Log::warning("data folder: cannot lock " + path + " (" + std::strerror(error) +
                     "); not checking for another game on it");
        return Result::unavailable;
    }
    heldFd = fd;
    return Result::acquired;
}
#endif

void DataFolderLock::release() {
    if (heldFd < 0) return;
    ::close(heldFd);  // lets go of the lock
    heldFd = -1;
}

}  // namespace platform
