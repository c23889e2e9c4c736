#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Sprite.h"

namespace platform {

class GameObject;

// The interface root panel, origin at the lower-left corner. The reference screen is
// `referenceHeight` on its short side and `referenceAspect` times that on its long side, turned to
// the screen's orientation (1280 x 720 on a landscape screen, 720 x 1280 on a portrait one); it is
// scaled to fit the screen whole, so the canvas is at least the reference on both sides and longer
// along one. Interface objects are its descendants; they draw after the world, in hierarchy order.
class Canvas : public Component {
public:
    float referenceHeight = 720.0f;
    float referenceAspect = 16.0f / 9.0f;
    int sortingOrder = 0;   // canvases draw in this order
    float width() const;    // canvas units
    float height() const;   // canvas units
    float scaleFactor() const;  // pixels per canvas unit
    static Canvas* main();
    void awake() override;
    void onDestroy() override;
};

// Anchored rectangle of an interface object, relative to its parent's rectangle.
class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;  // offset of the pivot from the anchor reference point
    Vector2 sizeDelta{100, 100};  // size added to the anchors' span

    // Convenience: fixed size at an anchor point (both anchors equal).
    void setAnchor(Vector2 anchor, Vector2 position, Vector2 size);
    // Stretches to the parent with margins (left, bottom, right, top).
    void stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // Rectangle in canvas units (lower-left origin), before this object's transform scale/rotation.
    Rect rect() const;
    // Rectangle as drawn, including the scale of this object and its parents (about each pivot).
    Rect worldRect() const;
    Vector2 size() const;
};

// Picture (or flat colour when sprite is null) filling its rectangle.
class UIImage : public Component {
public:
    enum class Fill { None, Horizontal, Vertical, Radial360 };
    SpritePtr sprite;
    Color color = Color::white();
    Fill fill = Fill::None;
    float fillAmount = 1.0f;  // 0..1
    bool fillFromEnd = false; // horizontal: from the right; vertical: from the top
    bool preserveAspect = false;
    bool raycastTarget = true;  // takes presses (stops them reaching the world)
    // Nine-slice border in pixels of the picture (0 = stretch the whole picture).
    float sliceBorder = 0;
    // The picture's frame, in its pixels: what sits on the picture belongs this far inside its edges.
    float contentInset = 0;
};

// Text drawn with the shipped font (covers Vietnamese). Supports "\n" line breaks and wraps to
// the rectangle's width when `wrap` is set.
class UIText : public Component {
public:
    enum class Align { Left, Center, Right };
    std::string text;
    float fontSize = 28;  // canvas units
    Color color = Color::white();
    Align align = Align::Center;
    bool bold = false;
    bool wrap = true;
    // One line made smaller, when it is wider than the rectangle, until it fits (titles whose
    // length depends on the language); `wrap` is then ignored.
    bool shrinkToFit = false;
    bool outline = false;
    Color outlineColor{0, 0, 0, 200};
};

// Calls onClick when a press starts and ends inside its rectangle (needs a RectTransform).
class UIButton : public Component {
public:
    std::function<void()> onClick;
    // Run before onClick on every click the button accepts (feedback such as a sound); unlike
    // onClick they stay when a screen replaces the button's action.
    std::vector<std::function<void()>> clickListeners;
    bool interactable = true;
    Color disabledTint{160, 160, 160, 255};
    // The picture shown while the button is off (a grey one), instead of its own picture tinted.
    SpritePtr disabledSprite;
    float pressedScale = 0.94f;
    // A tap on the button while it is not interactable: the shared answer runs (the game sets it,
    // e.g. a shake and a sound), then onRefusedClick when the button has one (e.g. why it is off).
    std::function<void()> onRefusedClick;
    static inline std::function<void(UIButton&)> refusedTapAnswer;
    void click();  // programmatic click (scripts), honours interactable
    void awake() override;
    void update() override;
    void onDisable() override;
    // Called for every button when it is added to its object, so the game can equip all buttons
    // alike (null: nothing).
    static void setAddedHook(std::function<void(UIButton&)> hook);

private:
    void release();
    void refuse();
    bool pressedInside_ = false;
    bool pressedRefused_ = false;  // pressed while not interactable
    Vector3 releasedScale_{1, 1, 1};  // scale to restore when the press ends
};

// Multiplies the alpha of everything below it and can block interaction.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Scrolls its `content` child (a RectTransform larger than itself) by dragging or the wheel;
// clips drawing to its rectangle.
class ScrollList : public Component {
public:
    bool horizontal = false, vertical = true;
    GameObject* content = nullptr;
    Vector2 normalizedPosition{0, 1};  // 0..1 per axis (vertical 1 = top)
    void update() override;
    void scrollTo(Vector2 normalized);

private:
    void applyPosition();
    bool dragging_ = false;
    float dragDistance_ = 0;  // pixels moved since the press
};

// A horizontal slider over its rectangle: a press on it and the drag that follows set `value`
// (0..1) from the pointer's position across the rectangle. `fill` (a horizontally filled image)
// and `handle` (moved along the rectangle) show the value. `onChanged` runs while it moves,
// `onReleased` once when the press ends.
class UISlider : public Component {
  public:
    float value = 1.0f;
    // Shows the value: a fill-amount picture is filled to it; any other picture is a bar whose
    // right anchor follows the value.
    UIImage* fill = nullptr;
    RectTransform* handle = nullptr;
    bool interactable = true;
    std::function<void(float)> onChanged;
    std::function<void(float)> onReleased;
    // Sets the value (clamped) and its display without calling back.
    void setValue(float v);
    void update() override;

  private:
    void showValue();
    bool dragging_ = false;
};

// Single-line text entry: focus by tapping, typing through Input::textInput, backspace, return.
class TextInput : public Component {
public:
    std::string text;
    std::string placeholder;
    size_t maxLength = 64;
    bool focused = false;
    bool digitsOnly = false;
    std::function<void(const std::string&)> onChanged;
    std::function<void(const std::string&)> onSubmit;
    // Typed characters the field does not take (letters in a digits-only field), so it can say why.
    std::function<void(const std::string&)> onRefused;
    void update() override;
};

// Keeps a panel on a small screen: put on a full-canvas object (a popup's backdrop) holding the
// panel, it scales itself about the canvas centre so that `content` (at its own size, plus
// `overhang` above it for a title ribbon) fits inside the canvas less `margin` on every side, and
// grows its rectangle by the inverse so that it still covers the whole canvas. Never enlarges.
class FitToCanvas : public Component {
public:
    GameObject* content = nullptr;
    float margin = 16;
    float overhang = 0;
    void onEnable() override { fit(); }
    void lateUpdate() override { fit(); }
    void fit();
    float scale() const { return scale_; }

private:
    float scale_ = 1;
};

// Helpers to build interface objects in code.
namespace ui {
GameObject* panel(GameObject* parent, const std::string& name, Color color = {0, 0, 0, 0});
GameObject* image(GameObject* parent, const std::string& name, const std::string& spriteName);
GameObject* text(GameObject* parent, const std::string& name, const std::string& text, float size,
                 Color color = Color::white());
GameObject* button(GameObject* parent, const std::string& name, const std::string& spriteName,
                   const std::string& label, std::function<void()> onClick);
RectTransform* rect(GameObject* obj);  // the object's RectTransform (added when missing)
// The distance, in canvas units, between the centres of two neighbouring touch targets under `o`'s
// canvas (the main one when `o` has none) at which their press areas stay clear of each other on
// this screen; never less than `pitch`, which it is on a screen large enough.
float touchPitch(const GameObject* o, float pitch);
// The least font size, in canvas units under `o`'s canvas, of a text a player reads on this screen:
// kMinTextPoints window points (CSS pixels on the web); `size` where that is larger.
constexpr float kMinTextPoints = 11.5f;
float readableFontSize(const GameObject* o, float size);
}  // namespace ui

}  // namespace platform
