/*
 * Lays out a tree of interface components on canvases, finds what the pointer hits and runs the
 * controls. Sizes are in canvas units, which are screen pixels divided by the canvas's
 * scaleFactor, with y growing upward. Walks pass a Node from rootNode through childNode, gathering
 * position, scale, alpha and input flags on the way down. The object under a press or release is
 * found by raycast and cached for the frame, and each control's update checks whether it owns that
 * object. A list dragged far enough cancels clicks through the same shared state, which holds
 * until the next press.
 */
#include "platform/UI.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/UILayout.h"

namespace platform {

// ---------------------------------------------------------------------------------------------
// Layout helpers
namespace uilayout {
namespace {
// Raw pointers in the order the canvases woke: awake adds them and onDestroy takes them out.
// Canvas::main picks the first usable one, and canvases with equal sortingOrder keep this order.
std::vector<Canvas*>& canvasRegistry() {
    static std::vector<Canvas*> list;
    return list;
}

float screenAspect() {
    const int w = Input::screenWidth(), h = Input::screenHeight();
    if (w <= 0 || h <= 0) return 16.0f / 9.0f;
    return static_cast<float>(w) / static_cast<float>(h);
}
}  // namespace

// Rectangles that do not meet give a width or height of 0, never a negative one.
Rect intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Rect canvasRect(const Canvas& canvas) {
    return {0, 0, canvas.width(), canvas.height()};
}

Rect layoutRect(const RectTransform& rt, const Rect& parent) {
    const float minX = parent.x + parent.w * rt.anchorMin.x, minY = parent.y + parent.h * rt.anchorMin.y;
    const float maxX = parent.x + parent.w * rt.anchorMax.x, maxY = parent.y + parent.h * rt.anchorMax.y;
    // sizeDelta adds to the span between the anchors. When both anchors are one point it is the
    // size itself; with anchors at 0 and 1 in a parent 1000 wide, a sizeDelta.x of -20 gives 980.
    const float w = (maxX - minX) + rt.sizeDelta.x, h = (maxY - minY) + rt.sizeDelta.y;
    // The pivot sits at the anchors' reference point (the anchors' span interpolated by the pivot)
    // plus the anchored position.
    const float px = minX + (maxX - minX) * rt.pivot.x + rt.anchoredPosition.x;
    const float py = minY + (maxY - minY) * rt.pivot.y + rt.anchoredPosition.y;
    // Steps back from the pivot to the lower left corner: a pivot point at x = 510 with width 200
    // and pivot.x 0.5 puts the corner at 410.
    return {px - w * rt.pivot.x, py - h * rt.pivot.y, w, h};
}

Rect parentRectOf(const GameObject& obj) {
    // Ancestors with neither component are passed over. rt->rect() comes back here for that
    // ancestor, so the layout is worked out recursively up to a canvas.
    for (const GameObject* a = obj.parent(); a; a = a->parent()) {
        if (auto* c = a->getComponent<Canvas>()) return canvasRect(*c);
        if (auto* rt = a->getComponent<RectTransform>()) return rt->rect();
    }
    if (Canvas* c = Canvas::main()) return canvasRect(*c);
    return {0, 0, 720.0f * screenAspect(), 720.0f};
}

std::vector<Canvas*> canvasesInDrawOrder() {
    std::vector<Canvas*> out;
    for (Canvas* c : canvasRegistry()) {
        GameObject* o = c->gameObject();
        if (!o || o->isDestroyed() || !c->isActiveAndEnabled()) continue;
        // A canvas inside another canvas's tree is drawn with its own order too.
        out.push_back(c);
    }
    // raycast relies on this ascending order: a later canvas lies on top and overrides the hits of
    // earlier ones.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

// Gathers the parts in one pass over the components. A slot already filled skips its cast, so the
// first component of each kind wins.
Parts Parts::of(const GameObject& obj) {
    Parts p;
    for (const auto& up : obj.components()) {
        Component* c = up.get();
        if (!p.rect)
            if (auto* x = dynamic_cast<RectTransform*>(c)) {
                p.rect = x;
                continue;
            }
        if (!p.image)
            if (auto* x = dynamic_cast<UIImage*>(c)) {
                p.image = x;
                continue;
            }
        if (!p.text)
            if (auto* x = dynamic_cast<UIText*>(c)) {
                p.text = x;
                continue;
            }
        if (!p.button)
            if (auto* x = dynamic_cast<UIButton*>(c)) {
                p.button = x;
                continue;
            }
        if (!p.group)
            if (auto* x = dynamic_cast<CanvasGroup*>(c)) {
                p.group = x;
                continue;
            }
        if (!p.scroll)
            if (auto* x = dynamic_cast<ScrollList*>(c)) {
                p.scroll = x;
                continue;
            }
        if (!p.input)
            if (auto* x = dynamic_cast<TextInput*>(c)) {
                p.input = x;
                continue;
            }
        if (!p.canvas)
            if (auto* x = dynamic_cast<Canvas*>(c)) {
                p.canvas = x;
                continue;
            }
    }
    return p;
}

Node rootNode(Canvas& canvas) {
    Node n;
    n.obj = canvas.gameObject();
    n.parts = Parts::of(*n.obj);
    n.layout = canvasRect(canvas);
    n.drawn = n.layout;
    // Children without a RectTransform inherit this point and scale about it.
    n.pivotPoint = {n.layout.w * 0.5f, n.layout.h * 0.5f};
    if (n.parts.group && n.parts.group->enabled()) {
        n.alpha = std::clamp(n.parts.group->alpha, 0.0f, 1.0f);
        n.interactable = n.parts.group->interactable;
        n.blocksRaycasts = n.parts.group->blocksRaycasts;
    }
    return n;
}

Node childNode(const Node& parent, GameObject& child) {
    Node n;
    n.obj = &child;
    n.parts = Parts::of(child);
    n.depth = parent.depth + 1;
    if (n.parts.rect) {
        // Laid out against the parent's unscaled rectangle. Scale enters only through toCanvas
        // below, so it is not applied twice.
        n.layout = layoutRect(*n.parts.rect, parent.layout);
        n.pivotPoint = {n.layout.x + n.layout.w * n.parts.rect->pivot.x,
                        n.layout.y + n.layout.h * n.parts.rect->pivot.y};
    } else {
        n.layout = parent.layout;
        n.pivotPoint = parent.pivotPoint;
    }
    // This object's scale about its pivot and its local position as an extra offset, then the
    // parent's mapping.
    const Transform& t = child.transform;
    const float lx = t.localScale.x, ly = t.localScale.y;
    const Affine& pa = parent.toCanvas;
    n.toCanvas.sx = pa.sx * lx;
    n.toCanvas.sy = pa.sy * ly;
    // A point q goes to pivot + offset + scale * (q - pivot), then through the parent's mapping.
    // With the pivot at 100, an offset of 10, a scale of 0.5 and an unscaled parent, tx is 60: the
    // pivot lands on 110 and a point at 120 lands on 120.
    n.toCanvas.tx = pa.sx * (n.pivotPoint.x + t.localPosition.x - n.pivotPoint.x * lx) + pa.tx;
    n.toCanvas.ty = pa.sy * (n.pivotPoint.y + t.localPosition.y - n.pivotPoint.y * ly) + pa.ty;
    n.drawn = n.toCanvas.apply(n.layout);
    // The angle is only added up and does not enter toCanvas, so drawn remains an upright
    // rectangle even for a rotated object.
    n.rotation = parent.rotation + t.localRotation;
    n.alpha = parent.alpha;
    n.interactable = parent.interactable;
    n.blocksRaycasts = parent.blocksRaycasts;
    // Groups combine downward: alphas multiply, so 0.5 inside 0.5 shows at 0.25, while the two
    // flags can be switched off by a group but not back on by one further down.
    if (n.parts.group && n.parts.group->enabled()) {
        n.alpha *= std::clamp(n.parts.group->alpha, 0.0f, 1.0f);
        n.interactable = n.interactable && n.parts.group->interactable;
        n.blocksRaycasts = n.blocksRaycasts && n.parts.group->blocksRaycasts;
    }
    n.clipped = parent.clipped;
    n.clip = parent.clip;
    return n;
}

// ---------------------------------------------------------------------------------------------
// Pointer targets

namespace {
struct FrameTargets {
    // No frame count is negative, so the first resolve cannot mistake this for a cached result.
    long long frame = -1;
    bool down = false, up = false;
    Vector2 pos;
    GameObject* press = nullptr;
    GameObject* release = nullptr;
    // Kept across frames until the next press, so the release that ends a drag still finds it set.
    bool cancelled = false;
};
FrameTargets& targets() {
    static FrameTargets t;
    return t;
}

// Decides what stops a press from reaching things behind. An image counts only with raycastTarget
// set, whereas text is not looked at, so a label leaves the press to what lies around it.
bool takesPresses(const Parts& p) {
    return (p.image && p.image->enabled() && p.image->raycastTarget) || (p.button && p.button->enabled()) ||
           (p.scroll && p.scroll->enabled()) || (p.input && p.input->enabled());
}

void resolve() {
    FrameTargets& t = targets();
    const long long frame = Time::frameCount();
    const bool down = Input::pointerDown(), up = Input::pointerUp();
    const Vector2 pos = Input::pointerPosition();
    // Each control asks in its own update, and the first question of a frame does the walk for the
    // rest. The input state is compared as well, so input that changes under the same frame number
    // is resolved again.
    if (t.frame == frame && t.down == down && t.up == up && t.pos == pos) return;
    t.frame = frame;
    t.down = down;
    t.up = up;
    t.pos = pos;
    t.press = t.release = nullptr;
    if (!down && !up) return;
    GameObject* hit = raycast(pos);
    if (down) {
        t.press = hit;
        // A new press starts clean; a drag before it no longer cancels anything.
        t.cancelled = false;
    }
    if (up) t.release = hit;
}
}  // namespace

// Walks the canvases from back to front and returns the object that takes the press, or null. Two
// candidates are kept: the last object actually under the point, and the closest control whose
// enlarged touch area reaches it.
GameObject* raycast(Vector2 screen) {
    // The topmost object whose own rectangle holds the point, and the nearest grown touch target
    // drawn above it.
    GameObject* hit = nullptr;
    bool hitIsTarget = false;
    GameObject* near = nullptr;
    float nearDistance = 0;
    for (Canvas* canvas : canvasesInDrawOrder()) {
        const float scale = canvas->scaleFactor();
        if (scale <= 0) continue;
        const Vector2 p{screen.x / scale, screen.y / scale};
        // Whether the point is in the own rectangle of the innermost touch target entered (a
        // picture on a button is the button's).
        std::vector<bool> inTarget{false};
        walkCanvas(
            *canvas,
            [&](const Node& n) {
                // childNode never turns this flag back on, so nothing deeper in this branch could
                // take the press either.
                if (!n.blocksRaycasts) return false;
                // Children of a clipped node may still lie inside the clip (nested layouts).
                const bool shown = !n.clipped || n.clip.contains(p);
                const bool inside = shown && n.drawn.contains(p);
                const bool grows = growsTouchArea(n.parts);
                // A node that is no touch target itself repeats the state of the target around it;
                // the leave callback pops the entry again, so back() belongs to the branch being
                // walked.
                inTarget.push_back(grows ? inside : inTarget.back());
                if (!takesPresses(n.parts)) return true;
                if (inside) {
                    // Later visits overwrite earlier ones, so the last match is the one that
                    // counts.
                    hit = n.obj;
                    hitIsTarget = inTarget.back();
                    near = nullptr;  // covered
                    return true;
                }
                if (!grows || !touchRect(n, *canvas).contains(p)) return true;
                // Measured to the middle of the drawn rectangle and not of the grown one, which
                // may have been pushed inward at an edge. The squared distance is enough for
                // comparing.
                const float dx = n.drawn.x + n.drawn.w * 0.5f - p.x, dy = n.drawn.y + n.drawn.h * 0.5f - p.y;
                const float d = dx * dx + dy * dy;
                if (!near || d < nearDistance) {
                    near = n.obj;
                    nearDistance = d;
                }
                return true;
            },
            [&](const Node&) { inTarget.pop_back(); });
    }
    // A grown area wins over plain pictures but not over a control the point is really inside: a
    // tap just beside a small button goes to that button, while a tap on its neighbour stays with
    // the neighbour.
    return near && !hitIsTarget ? near : hit;
}

bool clipsChildren(const Parts& p) {
    return p.scroll && p.scroll->enabled();
}

bool growsTouchArea(const Parts& p) {
    return (p.button && p.button->enabled()) || (p.input && p.input->enabled());
}

namespace {
// Grows [pos, pos + size) about its middle to `least`, kept inside [0, limit) where the original
// was (a target by the screen's edge grows inward).
void growSpan(float& pos, float& size, float least, float limit) {
    if (size >= least) return;
    const float own = pos, ownEnd = pos + size;
    pos -= (least - size) * 0.5f;
    size = least;
    // A span that began on the screen is pushed back to 0: 5 to 25 grown to 44 would start at -7
    // and becomes 0 to 44. One that already began at -10 keeps that start and grows inward only.
    if (pos < 0) pos = std::min(0.0f, own);
    // The same at the far end: with a limit of 1000, 970 to 990 grown to 44 would end at 1002 and
    // becomes 956 to 1000. A span already reaching past the limit keeps its own end.
    if (limit > 0 && pos + size > limit) pos = std::max(limit - size, ownEnd - size);
}
}  // namespace

Rect touchRect(const Node& n, const Canvas& canvas) {
    Rect r = n.drawn;
    const float scale = canvas.scaleFactor();
    if (growsTouchArea(n.parts) && scale > 0) {
        // Points become pixels and then canvas units, so the smallest target keeps its physical
        // size at any canvas scale.
        const float least = kMinTouchPoints * Input::pixelsPerPoint() / scale;
        growSpan(r.x, r.w, least, canvas.width());
        growSpan(r.y, r.h, least, canvas.height());
    }
    // Clipping comes last, so growing cannot make a control take touches outside the area it is
    // clipped to.
    return n.clipped ? intersect(r, n.clip) : r;
}

GameObject* pressTarget() {
    resolve();
    return targets().press;
}

GameObject* releaseTarget() {
    resolve();
    return targets().release;
}

// Finds the targets ahead of the controls that ask for them. The pointer is marked as over the
// interface only on frames with a press or release that hit something, and the mark is not cleared
// here.
void prepareFrame() {
    resolve();
    if (targets().press || targets().release) Input::setPointerOverUI(true);
}

void cancelClicks() {
    targets().cancelled = true;
}
bool clicksCancelled() {
    return targets().cancelled;
}

}  // namespace uilayout

using uilayout::Parts;

// ---------------------------------------------------------------------------------------------
// Canvas

namespace {
// Reference canvas in the screen's orientation: long side across a landscape screen, down a
// portrait one.
Vector2 referenceSize(const Canvas& c, int w, int h) {
    const float shortSide = c.referenceHeight, longSide = c.referenceHeight * c.referenceAspect;
    return w >= h ? Vector2{longSide, shortSide} : Vector2{shortSide, longSide};
}

Vector2 screenSize() {
    const int w = Input::screenWidth(), h = Input::screenHeight();
    if (w <= 0 || h <= 0) return {1280, 720};
    return {static_cast<float>(w), static_cast<float>(h)};
}
}  // namespace

// Picks the smaller of the two ratios. A 1280 by 720 reference on a 2400 by 1080 screen gives
// min(1.875, 1.5) = 1.5, so the canvas measures 1600 by 720; on a 1080 by 2400 screen the
// reference turns and it measures 720 by 1600.
float Canvas::scaleFactor() const {
    // Guards the divisions below and in width and height, which divide by this result.
    if (referenceHeight <= 0 || referenceAspect <= 0) return 1.0f;
    const Vector2 s = screenSize();
    const Vector2 ref = referenceSize(*this, static_cast<int>(s.x), static_cast<int>(s.y));
    // The whole reference fits on the screen; the canvas extends along the longer side.
    return std::min(s.x / ref.x, s.y / ref.y);
}

float Canvas::width() const {
    return screenSize().x / scaleFactor();
}

float Canvas::height() const {
    return screenSize().y / scaleFactor();
}

// Goes by the order of waking, not by sortingOrder.
Canvas* Canvas::main() {
    for (Canvas* c : uilayout::canvasRegistry())
        if (c->gameObject() && !c->gameObject()->isDestroyed() && c->isActiveAndEnabled()) return c;
    return nullptr;
}

void Canvas::awake() {
    uilayout::canvasRegistry().push_back(this);
}

void Canvas::onDestroy() {
    auto& list = uilayout::canvasRegistry();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// ---------------------------------------------------------------------------------------------
// RectTransform

void RectTransform::setAnchor(Vector2 anchor, Vector2 position, Vector2 size) {
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

void RectTransform::stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    // Insets of 8, 4, 8, 4 in a parent of 220 by 64 give a sizeDelta of (-16, -8) and so a size of
    // 204 by 56.
    sizeDelta = {-(left + right), -(bottom + top)};
    // Makes up for the pivot so that the left and bottom insets come out as given. The pivot is
    // read now; changing it afterwards shifts the rectangle.
    anchoredPosition = {left + sizeDelta.x * pivot.x, bottom + sizeDelta.y * pivot.y};
}

// The plain layout rectangle, without the scale or local position of this object or its ancestors;
// worldRect includes them.
Rect RectTransform::rect() const {
    const GameObject* o = gameObject();
    if (!o) return {};
    if (auto* c = o->getComponent<Canvas>()) return uilayout::canvasRect(*c);
    return uilayout::layoutRect(*this, uilayout::parentRectOf(*o));
}

// Repeats the walk from the canvas down to this object through childNode, so the result agrees
// with the rectangle raycast tests for the same object.
Rect RectTransform::worldRect() const {
    const GameObject* o = gameObject();
    if (!o) return {};
    if (o->getComponent<Canvas>()) return rect();
    // Chain from the top interface ancestor down to this object.
    std::vector<GameObject*> chain;
    for (GameObject* a = const_cast<GameObject*>(o); a; a = a->parent()) {
        chain.push_back(a);
        // Stops at the nearest canvas: a nested canvas starts its own coordinates.
        if (a->getComponent<Canvas>()) break;
    }
    std::reverse(chain.begin(), chain.end());
    uilayout::Node node;
    size_t first = 0;
    if (Canvas* c = chain.front()->getComponent<Canvas>()) {
        node = uilayout::rootNode(*c);
        first = 1;
    } else {
        // With no canvas above, the topmost ancestor is laid out as if it were a child of the main
        // canvas, or of the fallback rectangle when there is none.
        Canvas* main = Canvas::main();
        node.layout = main ? uilayout::canvasRect(*main) : uilayout::parentRectOf(*chain.front());
        node.drawn = node.layout;
        node.pivotPoint = {node.layout.x + node.layout.w * 0.5f, node.layout.y + node.layout.h * 0.5f};
    }
    for (size_t i = first; i < chain.size(); ++i) node = uilayout::childNode(node, *chain[i]);
    return node.drawn;
}

Vector2 RectTransform::size() const {
    const Rect r = rect();
    return {r.w, r.h};
}

// ---------------------------------------------------------------------------------------------
// FitToCanvas

void FitToCanvas::fit() {
    GameObject* self = gameObject();
    Canvas* canvas = self ? self->getComponentInParent<Canvas>() : nullptr;
    if (!canvas) canvas = Canvas::main();
    RectTransform* panel = content ? content->getComponent<RectTransform>() : nullptr;
    if (!canvas || !panel) return;
    const float cw = canvas->width(), ch = canvas->height();
    const Vector2 size = panel->sizeDelta;
    // The panel's offset from the centre counts on both sides, so it stays clear of either edge.
    const float w = size.x + 2 * std::abs(panel->anchoredPosition.x);
    const float h = size.y + overhang + 2 * std::abs(panel->anchoredPosition.y);
    // Starting from 1 means the panel is only ever shrunk. A width of 700 on a canvas 640 wide
    // with a margin of 20 gives 600 / 700, about 0.86.
    float s = 1;
    if (w > 0) s = std::min(s, (cw - 2 * margin) / w);
    if (h > 0) s = std::min(s, (ch - 2 * margin) / h);
    // Margins wider than the canvas would make the scale zero or negative, and 1 / s below needs
    // it positive.
    s = std::max(s, 0.1f);
    scale_ = s;
    RectTransform* rt = ui::rect(self);
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = {0, 0};
    // Enlarges the layout by as much as the scale shrinks it, so this object still covers a parent
    // of canvas size: at 640 wide and s = 0.5 it is laid out 1280 wide and drawn 640 wide.
    rt->sizeDelta = {cw * (1 / s - 1), ch * (1 / s - 1)};
    self->transform.localScale = {s, s, 1};
}

// ---------------------------------------------------------------------------------------------
// UIButton

namespace {
// Checks the object and its ancestors up to the top; a single enabled group that is not
// interactable is enough to refuse.
bool groupsAllowInteraction(const GameObject* o) {
    for (; o; o = o->parent()) {
        if (auto* g = o->getComponent<CanvasGroup>(); g && g->enabled() && !g->interactable) return false;
    }
    return true;
}
}  // namespace

namespace {
std::function<void(UIButton&)>& buttonAddedHook() {
    static std::function<void(UIButton&)> hook;
    return hook;
}
}  // namespace

void UIButton::setAddedHook(std::function<void(UIButton&)> hook) {
    buttonAddedHook() = std::move(hook);
}

// Buttons that woke before a hook was set are not reported to it.
void UIButton::awake() {
    if (auto& hook = buttonAddedHook()) hook(*this);
}

void UIButton::click() {
    if (!interactable) return;
    const auto listeners = clickListeners;  // a listener may change the list
    for (const auto& listener : listeners)
        if (listener) listener();
    // Read only after the listeners have run, so a listener that sets or clears onClick affects
    // this very click.
    if (!onClick) return;
    auto fn = onClick;  // the handler may replace onClick
    fn();
}

void UIButton::release() {
    // Without a press there is no saved scale to restore, and an old one must not overwrite a
    // scale set since.
    if (!pressedInside_) return;
    pressedInside_ = false;
    transform().localScale = releasedScale_;
}

void UIButton::onDisable() {
    // A button switched off while held would otherwise keep its pressed scale and act on a later
    // release.
    release();
    pressedRefused_ = false;
}

void UIButton::refuse() {
    if (refusedTapAnswer) {
        auto answer = refusedTapAnswer;
        answer(*this);
    }
    if (onRefusedClick) {
        auto fn = onRefusedClick;  // the handler may replace it
        fn();
    }
}

// Follows a tap from press to release. The press marks the button as either pressed or refused,
// and the release settles it if the pointer is still on the same button. Both can happen in one
// call, because a quick tap may bring down and up in the same frame.
void UIButton::update() {
    const bool down = Input::pointerDown(), up = Input::pointerUp();
    if (!down && !up) return;
    // A button under a blocking group (a modal panel) takes nothing, not even a refused tap.
    const bool reachable = groupsAllowInteraction(gameObject());
    const bool canInteract = interactable && reachable;
    if (down && !pressedInside_ && !pressedRefused_) {
        GameObject* t = uilayout::pressTarget();
        // The hit may be a picture or another child inside the button, so the nearest button at or
        // above it is compared.
        if (t && t->getComponentInParent<UIButton>() == this && canInteract) {
            pressedInside_ = true;
            releasedScale_ = transform().localScale;
            transform().localScale = releasedScale_ * pressedScale;
        } else if (t && t->getComponentInParent<UIButton>() == this && reachable) {
            // Remembered so that the answer comes on release, as a click would. If the button has
            // become interactable by then, the tap brings neither an answer nor a click.
            pressedRefused_ = true;
        }
    }
    if (up && pressedRefused_) {
        pressedRefused_ = false;
        GameObject* t = uilayout::releaseTarget();
        if (t && t->getComponentInParent<UIButton>() == this && !interactable && reachable &&
            !uilayout::clicksCancelled())
            refuse();
    }
    if (up && pressedInside_) {
        // The scale is restored before the click, so a handler finds the button at its normal size
        // and may change that size itself.
        release();
        GameObject* t = uilayout::releaseTarget();
        if (t && t->getComponentInParent<UIButton>() == this && canInteract && !uilayout::clicksCancelled())
            click();
    }
}

// ---------------------------------------------------------------------------------------------
// ScrollList

namespace {
// Compared with pointer movement in screen pixels, before any division by the canvas scale.
constexpr float kDragThresholdPixels = 12.0f;
constexpr float kWheelStep = 60.0f;  // canvas units per wheel notch

float canvasScaleOf(const GameObject* o) {
    if (auto* c = o->getComponentInParent<Canvas>()) return c->scaleFactor();
    if (Canvas* c = Canvas::main()) return c->scaleFactor();
    return 1.0f;
}

struct ScrollGeometry {
    Rect view, content;
    Vector2 overflow;  // how far the content reaches beyond the view (>= 0)
};

// Measures both rectangles afresh and returns false, with g untouched, when either object lacks a
// RectTransform.
bool scrollGeometry(const GameObject* self, const GameObject* content, ScrollGeometry& g) {
    auto* viewRt = self->getComponent<RectTransform>();
    auto* contentRt = content ? content->getComponent<RectTransform>() : nullptr;
    if (!viewRt || !contentRt) return false;
    g.view = viewRt->rect();
    g.content = contentRt->rect();
    // Content 900 high in a view of 600 overflows by 300; content smaller than the view gives 0,
    // never less.
    g.overflow = {std::max(0.0f, g.content.w - g.view.w), std::max(0.0f, g.content.h - g.view.h)};
    return true;
}
}  // namespace

// Shifts the content by the difference between where it should be and where it is, so it works
// with whatever anchors and pivot the content uses. The clamping here also bounds what update
// adds.
void ScrollList::applyPosition() {
    ScrollGeometry g;
    if (!scrollGeometry(gameObject(), content, g)) return;
    normalizedPosition.x = std::clamp(normalizedPosition.x, 0.0f, 1.0f);
    normalizedPosition.y = std::clamp(normalizedPosition.y, 0.0f, 1.0f);
    auto* rt = content->getComponent<RectTransform>();
    if (vertical) {
        // 1 = the content's top at the view's top, 0 = its bottom at the view's bottom.
        const float wantedTop = g.view.y + g.view.h + (1.0f - normalizedPosition.y) * g.overflow.y;
        // With a view from 0 to 600, content 900 high and a position of 0.5, the content's top
        // belongs at 600 + 0.5 * 300 = 750. Without overflow the tops stay aligned.
        rt->anchoredPosition.y += wantedTop - (g.content.y + g.content.h);
    }
    if (horizontal) {
        // 0 = the content's left edge at the view's left, 1 = its right edge at the view's right.
        const float wantedLeft = g.view.x - normalizedPosition.x * g.overflow.x;
        rt->anchoredPosition.x += wantedLeft - g.content.x;
    }
}

void ScrollList::scrollTo(Vector2 normalized) {
    normalizedPosition = normalized;
    applyPosition();
}

void ScrollList::update() {
    ScrollGeometry g;
    if (!scrollGeometry(gameObject(), content, g)) return;
    const float scale = canvasScaleOf(gameObject());
    if (Input::pointerDown()) {
        GameObject* t = uilayout::pressTarget();
        // A press on a button inside the list counts too: the list starts following at once, and
        // the button keeps its click unless the movement passes the threshold.
        dragging_ = t && t->getComponentInParent<ScrollList>() == this;
        dragDistance_ = 0;
    }
    // The press frame's movement is the jump from wherever the pointer was before; it is not a drag.
    if (dragging_ && Input::pointerHeld() && !Input::pointerDown()) {
        const Vector2 d = Input::pointerDelta();
        // Sums the path travelled, not the distance from the press, so moving back and forth also
        // adds up to a drag.
        dragDistance_ += std::abs(d.x) + std::abs(d.y);
        if (dragDistance_ > kDragThresholdPixels) uilayout::cancelClicks();
        // Makes the content follow the pointer. A d.y of 30 pixels at scale 1.5 is 20 units; with
        // an overflow of 200 the position falls by 0.1, which raises the content by those 20
        // units. No overflow would mean dividing by zero.
        if (vertical && g.overflow.y > 0) normalizedPosition.y -= d.y / scale / g.overflow.y;
        if (horizontal && g.overflow.x > 0) normalizedPosition.x -= d.x / scale / g.overflow.x;
    }
    // Also ends the drag when the pointer is no longer held and no release was reported.
    if (Input::pointerUp() || !Input::pointerHeld()) dragging_ = false;

    const float wheel = Input::scrollDelta();
    if (wheel != 0.0f) {
        auto* rt = gameObject()->getComponent<RectTransform>();
        const Vector2 p = Input::pointerPosition();
        if (rt && rt->worldRect().contains({p.x / scale, p.y / scale})) {
            // A vertical overflow has first claim on the wheel; it moves the list sideways only
            // when there is nothing to scroll up or down.
            if (vertical && g.overflow.y > 0)
                normalizedPosition.y += wheel * kWheelStep / g.overflow.y;
            else if (horizontal && g.overflow.x > 0)
                normalizedPosition.x -= wheel * kWheelStep / g.overflow.x;
        }
    }
    // Runs on every frame, so a change in the content's size or a position written directly takes
    // effect without scrollTo.
    applyPosition();
}

// ---------------------------------------------------------------------------------------------
// UISlider

void UISlider::setValue(float v) {
    // clamp would let a NaN through, so any value that is not finite, negative infinity included,
    // becomes 1. onChanged is not called from here.
    value = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
    showValue();
}

void UISlider::showValue() {
    if (fill && fill->fill != UIImage::Fill::None) {
        fill->fillAmount = value;
    } else if (fill) {
        // A picture drawn whole (a rounded bar) grows to the value: its ends keep their shape.
        if (auto* r = fill->gameObject()->getComponent<RectTransform>()) r->anchorMax.x = value;
    }
    if (handle) {
        // The handle's anchors follow the value across the slider's width.
        handle->anchorMin.x = handle->anchorMax.x = value;
        // Puts the handle's pivot exactly on the anchor that carries the value.
        handle->anchoredPosition.x = 0;
    }
}

void UISlider::update() {
    // Matters only for starting a drag; one already begun goes on to its release even if the
    // slider is switched off meanwhile.
    const bool canInteract = interactable && groupsAllowInteraction(gameObject());
    if (Input::pointerDown() && canInteract) {
        GameObject* t = uilayout::pressTarget();
        dragging_ = t && t->getComponentInParent<UISlider>() == this;
    }
    if (!dragging_) return;
    auto* rt = gameObject()->getComponent<RectTransform>();
    // A quick tap brings its press and its release in one frame: the value goes there all the same.
    if (rt && (Input::pointerHeld() || Input::pointerDown() || Input::pointerUp())) {
        const float scale = canvasScaleOf(gameObject());
        const Rect r = rt->worldRect();
        const float x = Input::pointerPosition().x / scale;
        // A slider from x = 100 with width 200 reads 0.25 at x = 150, and positions past either
        // end stop at 0 or 1. Without a width the value stays as it is.
        const float v = r.w > 0 ? std::clamp((x - r.x) / r.w, 0.0f, 1.0f) : value;
        if (v != value) {
            value = v;
            showValue();
            if (onChanged) onChanged(value);
        }
    }
    // Closes each drag with one onReleased, even when the value did not change.
    if (Input::pointerUp() || !Input::pointerHeld()) {
        dragging_ = false;
        if (onReleased) onReleased(value);
    }
}

// ---------------------------------------------------------------------------------------------
// TextInput

namespace {
// Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx), so a two-byte letter
// counts once.
size_t codepointCount(const std::string& s) {
    size_t n = 0;
    for (unsigned char ch : s)
        if ((ch & 0xC0) != 0x80) ++n;
    return n;
}

// Drops trailing continuation bytes and then the lead byte before them, so no half character
// remains. An empty string is left alone.
void popCodepoint(std::string& s) {
    while (!s.empty()) {
        const unsigned char ch = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((ch & 0xC0) != 0x80) break;
    }
}

void setTextInputActive(bool on) {
    // SDL's text input needs its video subsystem; without it the field still keeps its focus and
    // reads Input::textInput.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}
}  // namespace

void TextInput::update() {
    if (Input::pointerDown()) {
        GameObject* t = uilayout::pressTarget();
        const bool mine = t && t->getComponentInParent<TextInput>() == this;
        if (mine && !focused) {
            focused = true;
            setTextInputActive(true);
        } else if (!mine && focused) {
            focused = false;
            setTextInputActive(false);
        }
    }
    if (!focused) return;

    const std::string before = text;
    std::string refused;
    const std::string& typed = Input::textInput();
    for (size_t i = 0; i < typed.size();) {
        // One UTF-8 sequence at a time.
        const unsigned char lead = static_cast<unsigned char>(typed[i]);
        size_t len = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xE  ? 3
                     : (lead >> 3) == 0x1E ? 4
                                           : 1;
        // A sequence cut off at the end of the input is taken as far as it goes, and i still
        // advances by at least one byte.
        len = std::min(len, typed.size() - i);
        const std::string cp = typed.substr(i, len);
        i += len;
        if (digitsOnly && !(cp.size() == 1 && cp[0] >= '0' && cp[0] <= '9')) {
            refused += cp;
            continue;
        }
        // Control characters such as tab or newline are dropped without being reported as refused.
        if (cp.size() == 1 && static_cast<unsigned char>(cp[0]) < 0x20) continue;
        // The limit counts characters, not bytes. The loop goes on past it, so that a digits-only
        // field still collects what it refuses.
        if (codepointCount(text) >= maxLength) continue;
        text += cp;
    }
    if (Input::keyDown("backspace")) popCodepoint(text);
    if (!refused.empty() && onRefused) {
        auto fn = onRefused;
        fn(refused);
    }
    // Compared with the text at the start, so several characters in a frame bring one call, and a
    // character typed and erased in the same frame brings none.
    if (text != before && onChanged) {
        auto fn = onChanged;
        fn(text);
    }
    if (Input::keyDown("return")) {
        // Focus is given up before onSubmit, so a handler that sets focused again has the last
        // word.
        focused = false;
        setTextInputActive(false);
        if (onSubmit) {
            auto fn = onSubmit;
            fn(text);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Builders

namespace ui {

// Returns the existing RectTransform or adds one, so builders can call it repeatedly on the same
// object.
RectTransform* rect(GameObject* obj) {
    if (!obj) return nullptr;
    if (auto* rt = obj->getComponent<RectTransform>()) return rt;
    return obj->addComponent<RectTransform>();
}

float touchPitch(const GameObject* o, float pitch) {
    const Canvas* c = o ? o->getComponentInParent<Canvas>() : nullptr;
    if (!c) c = Canvas::main();
    const float scale = c ? c->scaleFactor() : 1.0f;
    // No pitch can be derived from such a scale, so the caller's own is returned. Otherwise the
    // result only ever widens the spacing: at half the canvas scale a point takes twice as many
    // canvas units.
    if (scale <= 0) return pitch;
    // Two points to spare, so that rounding never lets the areas touch.
    return std::max(pitch, (uilayout::kMinTouchPoints + 2) * Input::pixelsPerPoint() / scale);
}

float readableFontSize(const GameObject* o, float size) {
    const Canvas* c = o ? o->getComponentInParent<Canvas>() : nullptr;
    if (!c) c = Canvas::main();
    const float scale = c ? c->scaleFactor() : 1.0f;
    if (scale <= 0) return size;
    return std::max(size, kMinTextPoints * Input::pixelsPerPoint() / scale);
}

GameObject* panel(GameObject* parent, const std::string& name, Color color) {
    GameObject* o = GameObject::create(name, parent);
    rect(o)->stretch();
    // A fully transparent panel gets no image, so it also does not stop presses from reaching what
    // is behind it.
    if (color.a > 0) {
        auto* img = o->addComponent<UIImage>();
        img->color = color;
    }
    return o;
}

GameObject* image(GameObject* parent, const std::string& name, const std::string& spriteName) {
    GameObject* o = GameObject::create(name, parent);
    auto* rt = rect(o);
    auto* img = o->addComponent<UIImage>();
    img->sprite = spriteName.empty() ? nullptr : Resources::sprite(spriteName);
    if (img->sprite) {
        rt->sizeDelta = {img->sprite->width(), img->sprite->height()};
    } else if (!spriteName.empty()) {
        Log::error("missing picture: " + spriteName);
        img->color = Color{255, 0, 255, 255};  // visible stand-in
    }
    return o;
}

GameObject* text(GameObject* parent, const std::string& name, const std::string& content, float size,
                 Color color) {
    GameObject* o = GameObject::create(name, parent);
    // A first guess at the box from the font size: size 28 gives 336 by 42, while size 16 meets
    // the minimum width and gives 200 by 24.
    rect(o)->sizeDelta = {std::max(200.0f, size * 12.0f), size * 1.5f};
    auto* t = o->addComponent<UIText>();
    t->text = content;
    t->fontSize = size;
    t->color = color;
    return o;
}

GameObject* button(GameObject* parent, const std::string& name, const std::string& spriteName,
                   const std::string& label, std::function<void()> onClick) {
    GameObject* o = image(parent, name, spriteName);
    auto* rt = rect(o);
    // image accepts an empty name without an error and leaves the sprite null, so the button gets
    // a size and a colour of its own here.
    if (spriteName.empty()) {
        rt->sizeDelta = {220, 64};
        o->getComponent<UIImage>()->color = Color{70, 110, 190, 255};
    }
    auto* b = o->addComponent<UIButton>();
    b->onClick = std::move(onClick);
    if (!label.empty()) {
        // The label is a child without a button component, so it takes no press itself and follows
        // the button's pressed scale.
        GameObject* t = text(o, "Text", label, 28);
        rect(t)->stretch(8, 4, 8, 4);
        t->getComponent<UIText>()->wrap = false;
    }
    return o;
}

}  // namespace ui
}  // namespace platform
