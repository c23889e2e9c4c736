#pragma once
// Interface layout shared by the widgets, the renderer and the pointer hit test: the rectangles of
// the objects under a Canvas in canvas units (lower-left origin), with their transform scale and
// offset, inherited alpha, interaction flags and scroll-list clipping. It is defined with the
// widgets, in UI.cpp; this header only names the widgets and does not include theirs.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace platform {
class Canvas;
class CanvasGroup;
class RectTransform;
class ScrollList;
class TextInput;
class UIButton;
class UIImage;
class UIText;
}  // namespace platform

namespace platform::uilayout {

// Scale then offset, per axis (interface transforms ignore rotation for layout and hit tests).
struct Affine {
    float sx = 1, sy = 1, tx = 0, ty = 0;
    Vector2 apply(Vector2 p) const { return {p.x * sx + tx, p.y * sy + ty}; }
    Rect apply(const Rect& r) const {
        Vector2 a = apply(Vector2{r.x, r.y}), b = apply(Vector2{r.x + r.w, r.y + r.h});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
};

Rect intersect(const Rect& a, const Rect& b);
Rect canvasRect(const Canvas& canvas);
// The rectangle of `rt` inside a parent rectangle (anchors, size delta, pivot, anchored position).
Rect layoutRect(const RectTransform& rt, const Rect& parent);
// The parent rectangle of an object: the nearest ancestor with a RectTransform or a Canvas,
// else the main canvas (or a 720-high canvas of the screen's aspect when there is none).
Rect parentRectOf(const GameObject& obj);

// Active root canvases in drawing order (sortingOrder, then creation order).
std::vector<Canvas*> canvasesInDrawOrder();

// The widget components of one object, found in one pass over its components.
struct Parts {
    RectTransform* rect = nullptr;
    CanvasGroup* group = nullptr;
    UIImage* image = nullptr;
    UIText* text = nullptr;
    UIButton* button = nullptr;
    ScrollList* scroll = nullptr;
    TextInput* input = nullptr;
    Canvas* canvas = nullptr;
    static Parts of(const GameObject& obj);
};

struct Node {
    GameObject* obj = nullptr;
    Parts parts;
    Rect layout;         // before transforms
    Rect drawn;          // after the transforms of this object and its ancestors
    Affine toCanvas;     // layout space -> drawn space
    Vector2 pivotPoint;  // in layout space
    float rotation = 0;  // degrees, counter-clockwise, summed down the tree
    float alpha = 1;     // product of the CanvasGroup alphas
    bool interactable = true;
    bool blocksRaycasts = true;
    bool clipped = false;  // inside a scroll list: only `clip` is visible
    Rect clip;
    int depth = 0;
};

// Whether a node's children show only inside its rectangle (an enabled scroll list).
bool clipsChildren(const Parts& p);

// Node of a child object given its parent's node.
Node childNode(const Node& parent, GameObject& child);
Node rootNode(Canvas& canvas);

// Walks a canvas's tree in drawing order (parents before children, siblings in order), skipping
// inactive objects and nested canvases (they draw on their own). `enter` returns false to skip a
// subtree; `leave` runs after the children of an entered node.
template <class Enter, class Leave>
void walkNode(const Node& node, Enter& enter, Leave& leave) {
    if (!enter(node)) return;
    Node childBase = node;
    if (clipsChildren(node.parts)) {
        childBase.clip = node.clipped ? intersect(node.clip, node.drawn) : node.drawn;
        childBase.clipped = true;
    }
    for (const auto& ch : node.obj->children()) {
        if (!ch->activeSelf() || ch->isDestroyed()) continue;
        Node n = childNode(childBase, *ch);
        if (n.parts.canvas) continue;
        walkNode(n, enter, leave);
    }
    leave(node);
}

template <class Enter, class Leave>
void walkCanvas(Canvas& canvas, Enter enter, Leave leave) {
    Node root = rootNode(canvas);
    walkNode(root, enter, leave);
}

// The least a button or a text field takes presses over, in window points each way (CSS pixels
// on the web; what a fingertip hits without missing).
constexpr float kMinTouchPoints = 44.0f;
// Whether a node is a touch target whose press area grows to that size.
bool growsTouchArea(const Parts& p);
// Where a node of `canvas` takes presses, in canvas units: its drawn rectangle, grown about its
// centre to kMinTouchPoints each way for a button or a text field (the picture stays as it is;
// by the canvas's edge the area grows inward), and cut to the view of the scroll list it sits in.
Rect touchRect(const Node& n, const Canvas& canvas);

// Pointer targets of this frame's press and release (topmost interface object that takes
// presses under the pointer, or null). Computed once per frame. A button or text field takes a
// press in its grown area too unless something drawn above it takes the press in its own
// rectangle; where the grown areas of several meet, one whose own rectangle holds the point wins,
// else the one whose centre is nearest.
GameObject* raycast(Vector2 screenPixels);
GameObject* pressTarget();
GameObject* releaseTarget();
// Engine side, before a frame's updates: resolves the targets and marks Input::pointerOverUI.
void prepareFrame();
// A scroll list that is being dragged cancels the click of the press that started the drag.
void cancelClicks();
bool clicksCancelled();

}  // namespace platform::uilayout
