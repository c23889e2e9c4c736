#pragma once

#include <map>
#include <string>

#include "platform/Component.h"

// Keeps a single copy of an object that outlives scene changes. Added as the first component of
// the object: when an object of the same name is already kept, the new one is destroyed at once
// (its other components see a destroyed object); otherwise the name is recorded and the object
// is kept across scene changes.
class DontDestroy : public platform::Component {
  public:
    // Object name -> 1, shared by every instance for the whole run.
    static inline std::map<std::string, int> collection;

    void awake() override;
    void onDestroy() override;

    // Whether this instance is the kept copy (false for a repeated object).
    bool isKept() const { return kept_; }

    // Adds the component to `obj`; returns false when `obj` repeats a kept object and was destroyed.
    static bool keep(platform::GameObject* obj);

  private:
    bool kept_ = false;
};
