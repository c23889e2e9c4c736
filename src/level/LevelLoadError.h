#pragma once

#include <stdexcept>
#include <string>

// A level that cannot be loaded: no such resource, a text that is not a JSON object, a missing or
// non-numeric time value, or a level number outside its mode's range. Carries the resource path
// (empty when no path could be formed) and the reason.
class LevelLoadError : public std::runtime_error {
  public:
    LevelLoadError(const std::string& path, const std::string& reason)
        : std::runtime_error(reason + (path.empty() ? std::string() : ": " + path)),
          path_(path),
          reason_(reason) {}

    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }

  private:
    std::string path_;
    std::string reason_;
};
