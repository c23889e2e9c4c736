#pragma once

#include <functional>
#include <string>

#include "platform/Math.h"
#include "platform/UI.h"

namespace platform {
class GameObject;
}

// Interface building blocks shared by the shop panel, the purchase confirmation, the
// advertisement card and its loading cover: anchored pictures, labels and buttons in the game's
// colours, and overlay canvases of their own that survive scene changes.
class ShopLayout {
  public:
    static inline const platform::Color kInk{64, 44, 120, 255};
    static inline const platform::Color kInkSoft{110, 96, 150, 255};
    // The frame of the "panel" picture (its shadow and border), in its pixels.
    static constexpr float kPanelFrame = 22;

    static platform::RectTransform* place(platform::GameObject* o, platform::Vector2 anchor,
                                          platform::Vector2 pos, platform::Vector2 size);
    static platform::GameObject* picture(platform::GameObject* parent, const std::string& name,
                                         const std::string& sprite, platform::Vector2 pos,
                                         platform::Vector2 size, platform::Vector2 anchor = {0.5f, 0.5f});
    static platform::UIText* label(platform::GameObject* parent, const std::string& name,
                                   const std::string& text, float fontSize, platform::Color color,
                                   platform::Vector2 pos, platform::Vector2 size,
                                   platform::UIText::Align align = platform::UIText::Align::Center,
                                   bool bold = false);
    // A picture button with a bold outlined caption ("Text" child).
    static platform::GameObject* button(platform::GameObject* parent, const std::string& name,
                                        const std::string& sprite, const std::string& caption,
                                        platform::Vector2 pos, platform::Vector2 size,
                                        std::function<void()> onClick, float fontSize = 28);
    // A nine-sliced plate.
    static platform::GameObject* plate(platform::GameObject* parent, const std::string& name,
                                       const std::string& sprite, platform::Vector2 pos,
                                       platform::Vector2 size, float border);
    // The title ribbon across a panel's top edge.
    static void header(platform::GameObject* panel, const std::string& title, float panelHeight);

    // A root object with a canvas of its own, drawn in `order`, kept across scene changes.
    static platform::GameObject* overlayCanvas(const std::string& name, int order);
    // The full-screen dimmed backdrop that takes every press.
    static platform::GameObject* blocker(platform::GameObject* canvas, platform::Color color);

    // The desktop store's confirmation: product, price, Buy / Cancel ("PurchaseBuyButton",
    // "PurchaseCancelButton").
    static platform::GameObject* purchaseConfirmation(const std::string& product, const std::string& price,
                                                      int order, std::function<void()> onBuy,
                                                      std::function<void()> onCancel);
    // The shop's question before a purchase for coins: what is bought, its picture and the price in
    // coins, Buy / Cancel ("CoinConfirmBuyButton", "CoinConfirmCancelButton"). It dims the whole
    // screen, the shop's counters included.
    static platform::GameObject* coinConfirmation(const std::string& product, const std::string& sprite,
                                                  int cost, int order, std::function<void()> onBuy,
                                                  std::function<void()> onCancel);
};
