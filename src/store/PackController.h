#pragma once

#include <string>

#include "platform/Component.h"

namespace platform {
class UIText;
}

// A card that lists what an item pack holds: a name, a price and its hints, shuffles and energy.
// The texts are found by child names on first use.
class PackController : public platform::Component {
  public:
    enum PackType { big = 0, normal = 1, small = 2 };

    platform::UIText* txtValue = nullptr;
    platform::UIText* txtInfo = nullptr;
    platform::UIText* txtName = nullptr;
    platform::UIText* txtHint = nullptr;
    platform::UIText* txtRandom = nullptr;
    platform::UIText* txtEnergy = nullptr;

    // The detail text is cleared (the `detail` argument is not shown).
    void updateInfo(const std::string& name, const std::string& detail, const std::string& value,
                    PackType type);

    struct Contents {
        int hint, random, energy;
    };
    static Contents contentsOf(PackType type);

  private:
    void findTexts();
};
