#pragma once
// Building blocks shared by the menu, level list, tutorial and online scene layouts.
#include <functional>
#include <string>

#include "platform/Math.h"
#include "platform/UI.h"

namespace platform {
class GameObject;
class RectTransform;
class UIText;
}  // namespace platform

class EnergyBar;
class GameStatic;
class ItemController;
class PlayerInfo;
class RatePopup;

namespace screenparts {

inline const platform::Color kInk{64, 44, 120, 255};       // text on cream panels and plates
inline const platform::Color kInkSoft{110, 96, 150, 255};  // secondary text
inline const platform::Color kOutline{70, 40, 140, 230};   // outline of white titles
// The frame of the panel pictures ("panel", "panel_small"): their shadow and border, in their pixels.
inline constexpr float kPanelFrame = 22;

platform::RectTransform* place(platform::GameObject* o, platform::Vector2 anchor, platform::Vector2 pos,
                               platform::Vector2 size);
// A picture that lets presses through.
platform::GameObject* picture(platform::GameObject* parent, const std::string& name,
                              const std::string& sprite, platform::Vector2 anchor, platform::Vector2 pos,
                              platform::Vector2 size);
platform::UIText* label(platform::GameObject* parent, const std::string& name, const std::string& text,
                        float fontSize, platform::Color color, platform::Vector2 anchor,
                        platform::Vector2 pos, platform::Vector2 size,
                        platform::UIText::Align align = platform::UIText::Align::Center, bool bold = false);
// A white title with a purple outline.
platform::UIText* title(platform::GameObject* parent, const std::string& name, const std::string& text,
                        float fontSize, platform::Vector2 anchor, platform::Vector2 pos,
                        platform::Vector2 size);
platform::GameObject* iconButton(platform::GameObject* parent, const std::string& name,
                                 const std::string& sprite, platform::Vector2 anchor, platform::Vector2 pos,
                                 float size, std::function<void()> onClick);
// A wide coloured button with a bold outlined caption.
platform::GameObject* wideButton(platform::GameObject* parent, const std::string& name,
                                 const std::string& sprite, const std::string& caption,
                                 platform::Vector2 anchor, platform::Vector2 pos, platform::Vector2 size,
                                 std::function<void()> onClick, float fontSize = 32);
// The small energy picture on a button that spends one energy; the button gets EnergyUsing.
// Returns the space the picture takes at the button's right end.
float energyCost(platform::GameObject* button);
// A dimmed backdrop (inactive) holding a centred panel with the show and hide animations.
platform::GameObject* modal(platform::GameObject* canvas, const std::string& name, const std::string& sprite,
                            platform::Vector2 size);
// The ribbon with the panel's title across its top edge.
platform::UIText* header(platform::GameObject* panel, const std::string& text, float panelHeight);
// A full-screen picture that keeps its aspect and covers the canvas.
platform::GameObject* coverBackground(platform::GameObject* canvas, const std::string& sprite);

// A camera and the interface root panel of a screen.
platform::GameObject* screenCanvas(platform::Color sky = {30, 30, 40, 255});

// The refill meter and its countdown on an energy plate: the meter starts `left` units from the
// plate's left edge and is `width` wide; returns the bar that drives them.
EnergyBar* energyMeter(platform::GameObject* plate, ItemController* energy, float left, float width,
                       float meterY, float timeY);

// Coin and energy plates, laid out from the top-right corner inward.
struct Wallet {
    ItemController* energy = nullptr;
    EnergyBar* energyBar = nullptr;
    PlayerInfo* coins = nullptr;
    float width = 0;  // the space the plates take from the corner
};
Wallet wallet(platform::GameObject* parent, float topOffset = 0);

// The popup that answers a tap on a play button at zero energy: why, when the next unit comes, and
// a way to the shop's energy packs.
platform::GameObject* noEnergyPopup(platform::GameObject* canvas);

// The rating prompt (registered as the session's rating popup by the hub).
RatePopup* ratePopup(platform::GameObject* canvas);

// The toast container of a screen.
platform::GameObject* toastPool(platform::GameObject* canvas);

// The wait overlay (one copy, kept across screens), the scene loader's cover and the sound player.
void commonObjects();

}  // namespace screenparts
