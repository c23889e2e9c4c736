#include "platform/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "platform/Camera.h"
#include "platform/FrameLoop.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/SequenceMatch.h"
#include "platform/SpriteRenderer.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/UILayout.h"

namespace platform {
namespace {

// Whether every pixel of the picture is fully opaque: no alpha channel and no colour key, or an
// alpha channel that is 255 everywhere (pictures saved as RGBA without using it).
bool isOpaque(SDL_Surface* s) {
    // A colour key makes its matching pixels transparent even when the format has no alpha
    // channel, so it is ruled out first.
    if (SDL_HasColorKey(s)) return false;
    const SDL_PixelFormat* f = s->format;
    if (f->palette) {
        for (int i = 0; i < f->palette->ncolors; ++i)
            if (f->palette->colors[i].a != 255) return false;
        return true;
    }
    if (f->Amask == 0) return true;
    // Other pixel sizes with alpha are reported as not opaque without a look at the pixels. That
    // answer costs just the blending, whereas a wrong true would draw transparent pixels as solid.
    if (f->BytesPerPixel != 4) return false;
    // An RLE surface has to be locked before its pixels can be read; if that fails, the picture
    // counts as not opaque.
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        // Rows are stepped by pitch, in bytes, because a row may be padded beyond w * 4.
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & f->Amask) != f->Amask) {
                opaque = false;
                break;
            }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return opaque;
}

// What current() returns: the latest renderer built on a non-null SDL renderer. When that one is
// destroyed this goes back to null, not to an earlier renderer.
Renderer* g_current = nullptr;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// Scales a channel by a float and rounds to nearest; the clamp keeps a factor above 1 or below 0
// within the byte. 255 * 0.5 + 0.5 = 128.
uint8_t mul8(uint8_t a, float k) {
    return static_cast<uint8_t>(std::clamp(a * k + 0.5f, 0.0f, 255.0f));
}
// Multiplies two channels as fractions of 255, rounded, so 255 is neutral: 100 and 200 give 20127
// / 255 = 78.
uint8_t mul8(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>((a * b + 127) / 255);
}

// World transform as a 2x3 matrix: p' = (a x + b y + tx, c x + d y + ty).
struct Mat {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    // The right-hand matrix is applied first, so parent * local takes a point from the object's
    // own space through its parent to the world. The operands cannot be swapped: the child's
    // transform would then act on the parent's position.
    Mat operator*(const Mat& m) const {
        return {a * m.a + b * m.c, a * m.b + b * m.d,        c * m.a + d * m.c,
                c * m.b + d * m.d, a * m.tx + b * m.ty + tx, c * m.tx + d * m.ty + ty};
    }
    // Scales first, then rotates counterclockwise (y grows upward), then moves. With scale (2, 1)
    // and 90 degrees, the point (1, 0) becomes (2, 0), then (0, 2), and then the position is
    // added.
    static Mat local(const Transform& t) {
        const float r = t.localRotation * kDegToRad;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs * t.localScale.x, -sn * t.localScale.y, sn * t.localScale.x,
                cs * t.localScale.y, t.localPosition.x,    t.localPosition.y};
    }
};

// The camera as collectSprites needs it: a world point lands at its distance from the eye times
// ppu, measured from the middle of the screen.
struct WorldView {
    float ppu = 1;  // pixels per world unit
    float eyeX = 0, eyeY = 0;
    float halfW = 0, halfH = 0;  // screen half size in pixels
};

// A sprite's command with its sort keys. Sprites are gathered in tree order but sorted later by
// order, then serial, so a parent can end up drawn over its child.
struct SpriteItem {
    int order;
    uint64_t serial;
    DrawCommand cmd;
};

void collectSprites(GameObject& obj, const Mat& parent, float parentRot, float psx, float psy,
                    const WorldView& view, float screenW, float screenH, std::vector<SpriteItem>& out) {
    if (!obj.activeSelf() || obj.isDestroyed()) return;
    const Transform& t = obj.transform;
    const Mat m = parent * Mat::local(t);
    const float rot = parentRot + t.localRotation;
    const float sx = psx * t.localScale.x, sy = psy * t.localScale.y;
    for (const auto& up : obj.components()) {
        auto* sr = dynamic_cast<SpriteRenderer*>(up.get());
        if (!sr || !sr->enabled() || sr->color.a == 0) continue;
        Sprite* sp = sr->sprite.get();
        float ww, wh;
        if (sp && sp->pixelWidth > 0 && sp->pixelHeight > 0) {
            ww = sp->width();
            wh = sp->height();
        } else {
            ww = wh = sr->placeholderSize;
        }
        const float pw = ww * std::abs(sx) * view.ppu, ph = wh * std::abs(sy) * view.ppu;
        if (pw <= 0 || ph <= 0) continue;
        const float cx = (m.tx - view.eyeX) * view.ppu + view.halfW;
        const float cy = view.halfH - (m.ty - view.eyeY) * view.ppu;
        const float reach = (pw + ph) * 0.75f;  // covers any rotation
        if (cx + reach < 0 || cx - reach > screenW || cy + reach < 0 || cy - reach > screenH) continue;
        if (sp) Resources::decodeIfDeferred(*sp);  // the first frame that shows it decodes it
        const bool missing = !sp || !sp->texture || sp->pixelWidth <= 0 || sp->pixelHeight <= 0;
        SpriteItem item{sr->sortingOrder, sr->creationIndex, {}};
        DrawCommand& c = item.cmd;
        c.kind = missing ? DrawCommand::Kind::Placeholder : DrawCommand::Kind::Texture;
        c.texture = missing ? nullptr : sp->texture;
        c.x = cx - pw * 0.5f;
        c.y = cy - ph * 0.5f;
        c.w = pw;
        c.h = ph;
        c.angle = -rot;
        c.flipX = (sx < 0) != sr->flipX;
        c.flipY = (sy < 0) != sr->flipY;
        c.color = sr->color;
        out.push_back(item);
    }
    for (const auto& ch : obj.children()) collectSprites(*ch, m, rot, sx, sy, view, screenW, screenH, out);
}

// Canvas rectangle (lower-left origin, canvas units) -> screen rectangle (top-left origin, pixels).
struct ScreenMap {
    float scale = 1;
    float screenH = 0;
    // The command's y is the top edge, so the rectangle's upper side r.y + r.h is what gets
    // flipped. With scale 2 and screenH 1080, {10, 20, 100, 50} becomes x 20, y 1080 - 140 = 940,
    // w 200, h 100.
    void apply(const Rect& r, DrawCommand& c) const {
        c.x = r.x * scale;
        c.y = screenH - (r.y + r.h) * scale;
        c.w = r.w * scale;
        c.h = r.h * scale;
    }
};

// Shrinks the rectangle to the picture's aspect ratio and centres it in the old one. A 2:1 picture
// in a 300 x 100 rectangle becomes 200 wide and moves right by 50. The sprite must have positive
// pixel sizes; addImage turns the others into placeholders before it gets here.
void fitAspect(const Sprite& sp, DrawCommand& c) {
    const float sa = static_cast<float>(sp.pixelWidth) / static_cast<float>(sp.pixelHeight);
    if (c.w <= 0 || c.h <= 0) return;
    const float ra = c.w / c.h;
    if (ra > sa) {
        const float w = c.h * sa;
        c.x += (c.w - w) * 0.5f;
        c.w = w;
    } else {
        const float h = c.w / sa;
        c.y += (c.h - h) * 0.5f;
        c.h = h;
    }
}

// Boundary point of the unit square [-1, 1]^2 in direction theta (radians).
Vector2 squarePoint(float theta) {
    const float cs = std::cos(theta), sn = std::sin(theta);
    // Dividing by the larger absolute value puts that coordinate on -1 or 1: 45 degrees gives (1,
    // 1) and 0 degrees gives (1, 0). The divisor is at least about 0.707, so it cannot be zero.
    const float m = std::max(std::abs(cs), std::abs(sn));
    return {cs / m, sn / m};
}

// Draws a pie-shaped part of the picture as triangles around the centre. The boundary angles are
// the start, the corners inside the sweep and the end; without the corners a triangle would cut
// across them. Half a turn clockwise from the top gives 90, 45, -45 and -90 degrees, thus 3
// triangles and 9 vertices.
void addRadial(const DrawCommand& base, float amount, bool counterClockwise, DrawList& list) {
    // A fan from the centre, starting at the top, through the corners the sweep passes.
    const float start = std::numbers::pi_v<float> * 0.5f;
    const float sweep = amount * 2.0f * std::numbers::pi_v<float> * (counterClockwise ? 1.0f : -1.0f);
    std::vector<float> angles{start};
    const float quarter = std::numbers::pi_v<float> * 0.5f;
    // Corners lie at 45 + k * 90 degrees.
    for (int k = -8; k <= 8; ++k) {
        const float corner = std::numbers::pi_v<float> * 0.25f + k * quarter;
        const float rel = corner - start;
        // sweep is negative when clockwise, so the comparison turns round with the direction, and
        // corners on the other side of the start are skipped.
        if (counterClockwise ? (rel > 0 && rel < sweep) : (rel < 0 && rel > sweep)) angles.push_back(corner);
    }
    angles.push_back(start + sweep);
    // The corners were found in ascending order whichever way the sweep runs. Sorting, then
    // reversing for a clockwise sweep, puts the start first, so that neighbouring entries bound
    // one triangle.
    std::sort(angles.begin(), angles.end());
    if (!counterClockwise) std::reverse(angles.begin(), angles.end());

    const float cx = base.x + base.w * 0.5f, cy = base.y + base.h * 0.5f;
    auto vertexAt = [&](Vector2 sq) {
        DrawVertex v;
        v.x = cx + sq.x * base.w * 0.5f;
        v.y = cy - sq.y * base.h * 0.5f;  // screen y grows downward
        // Texture coordinates cover the whole picture: the square's left edge is u = 0 and its top
        // edge v = 0. Since they follow the position, a partial sweep uncovers the picture without
        // stretching it.
        v.u = (sq.x + 1.0f) * 0.5f;
        v.v = (1.0f - sq.y) * 0.5f;
        v.color = base.color;
        return v;
    };
    DrawCommand cmd = base;
    cmd.kind = DrawCommand::Kind::Geometry;
    // A geometry command refers to a range of the shared vertex array, so first must be taken
    // before the triangles are appended.
    cmd.first = static_cast<uint32_t>(list.vertices.size());
    DrawVertex centre = vertexAt({0, 0});
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        list.vertices.push_back(centre);
        list.vertices.push_back(vertexAt(squarePoint(angles[i])));
        list.vertices.push_back(vertexAt(squarePoint(angles[i + 1])));
    }
    cmd.count = static_cast<uint32_t>(list.vertices.size()) - cmd.first;
    if (cmd.count > 0) list.commands.push_back(cmd);
}

// Cuts the picture into a 3 x 3 grid whose corners keep their size times scale while the edges and
// the middle stretch. For a 64 x 64 picture with border 16 and scale 2 in a 200 x 100 rectangle,
// the corners are 32 x 32 and the middle 32 x 32 source pixels fill 136 x 36.
void addNineSlice(const DrawCommand& base, const Sprite& sp, float border, float scale, DrawList& list) {
    const int pw = sp.pixelWidth, ph = sp.pixelHeight;
    // Limited to half the shorter side of the picture so that opposite borders cannot overlap; the
    // drawn borders are limited to half the rectangle for the same reason.
    const int bs = std::clamp(static_cast<int>(border), 0, std::min(pw, ph) / 2);
    const float bdx = std::min(bs * scale, base.w * 0.5f), bdy = std::min(bs * scale, base.h * 0.5f);
    const int srcX[4] = {0, bs, pw - bs, pw};
    const int srcY[4] = {0, bs, ph - bs, ph};
    // The slice edges fall on whole pixels, shared by the neighbouring slices: edges between
    // pixels would be rounded apart per slice and leave gaps (dark seams) or overlaps.
    const float dstX[4] = {std::round(base.x), std::round(base.x + bdx), std::round(base.x + base.w - bdx),
                           std::round(base.x + base.w)};
    const float dstY[4] = {std::round(base.y), std::round(base.y + bdy), std::round(base.y + base.h - bdy),
                           std::round(base.y + base.h)};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            DrawCommand c = base;
            c.kind = DrawCommand::Kind::Texture;
            c.hasSource = true;
            c.sx = srcX[i];
            c.sy = srcY[j];
            c.sw = srcX[i + 1] - srcX[i];
            c.sh = srcY[j + 1] - srcY[j];
            c.x = dstX[i];
            c.y = dstY[j];
            c.w = dstX[i + 1] - dstX[i];
            c.h = dstY[j + 1] - dstY[j];
            c.angle = 0;
            // Slices without area are dropped: in a rectangle 40 wide, borders of 32 are cut to 20
            // each and the middle column has no width.
            if (c.sw <= 0 || c.sh <= 0 || c.w <= 0 || c.h <= 0) continue;
            list.commands.push_back(c);
        }
    }
}

void addImage(const uilayout::Node& n, const ScreenMap& map, DrawList& list) {
    const UIImage& img = *n.parts.image;
    Color col = img.color;
    col.a = mul8(col.a, n.alpha);
    const UIButton* off = n.parts.button && (!n.parts.button->interactable || !n.interactable) ? n.parts.button : nullptr;
    // A button with a picture of its own for "off" shows it as it is; the others are tinted.
    const bool ownPicture = off && off->disabledSprite;
    if (const UIButton* b = off; b && !ownPicture) {
        col.r = mul8(col.r, b->disabledTint.r);
        col.g = mul8(col.g, b->disabledTint.g);
        col.b = mul8(col.b, b->disabledTint.b);
        col.a = mul8(col.a, b->disabledTint.a);
    }
    if (col.a == 0) return;
    const float amount = std::clamp(img.fillAmount, 0.0f, 1.0f);
    if (img.fill != UIImage::Fill::None && amount <= 0.0f) return;

    DrawCommand c;
    c.color = col;
    map.apply(n.drawn, c);
    if (c.w <= 0 || c.h <= 0) return;
    c.angle = -n.rotation;
    Sprite* sp = ownPicture ? off->disabledSprite.get() : img.sprite.get();
    if (sp) Resources::decodeIfDeferred(*sp);  // the first frame that shows it decodes it
    const bool hasPicture = sp && sp->pixelWidth > 0 && sp->pixelHeight > 0;
    if (sp && (!sp->texture || !hasPicture)) {
        // A named picture that did not load: a visible stand-in.
        c.kind = DrawCommand::Kind::Placeholder;
        list.commands.push_back(c);
        return;
    }
    if (sp && img.preserveAspect) fitAspect(*sp, c);
    c.kind = sp ? DrawCommand::Kind::Texture : DrawCommand::Kind::FillRect;
    c.texture = sp ? sp->texture : nullptr;

    if (sp && img.sliceBorder > 0 && img.fill == UIImage::Fill::None) {
        addNineSlice(c, *sp, img.sliceBorder, map.scale * std::abs(n.toCanvas.sx), list);
        return;
    }
    const int pw = sp ? sp->pixelWidth : 1, ph = sp ? sp->pixelHeight : 1;
    if (img.fill == UIImage::Fill::Horizontal && amount < 1.0f) {
        c.hasSource = sp != nullptr;
        c.sy = 0;
        c.sh = ph;
        c.sw = std::max(1, static_cast<int>(std::lround(pw * amount)));
        c.sx = img.fillFromEnd ? pw - c.sw : 0;
        const float w = c.w * amount;
        if (img.fillFromEnd) c.x += c.w - w;
        c.w = w;
    } else if (img.fill == UIImage::Fill::Vertical && amount < 1.0f) {
        c.hasSource = sp != nullptr;
        c.sx = 0;
        c.sw = pw;
        c.sh = std::max(1, static_cast<int>(std::lround(ph * amount)));
        c.sy = img.fillFromEnd ? 0 : ph - c.sh;  // from the bottom unless filled from the top
        const float h = c.h * amount;
        if (!img.fillFromEnd) c.y += c.h - h;
        c.h = h;
    } else if (img.fill == UIImage::Fill::Radial360 && amount < 1.0f) {
        addRadial(c, amount, img.fillFromEnd, list);
        return;
    }
    list.commands.push_back(c);
}

// Adds the text of a label or an input field. An enabled input replaces the label's words but uses
// its font size, colour and outline; without a label the UIText defaults apply. The TextRun goes
// into list.texts and the command points to it.
void addText(const uilayout::Node& n, const ScreenMap& map, DrawList& list) {
    const UIText* t = n.parts.text;
    const TextInput* input = n.parts.input && n.parts.input->enabled() ? n.parts.input : nullptr;
    UIText fallback;
    if (!t) t = &fallback;
    std::string content = t->text;
    float alpha = n.alpha;
    if (input) {
        // An empty field shows its placeholder at half alpha until it gets the focus.
        if (input->text.empty() && !input->focused) {
            content = input->placeholder;
            alpha *= 0.5f;
        } else {
            content = input->text;
            // The caret is part of the text, so a focused field alternates between two strings and
            // two entries of the text cache. The next frame is requested for the coming
            // half-second boundary: at time 3.2 that is 0.3 s from now. Building a list thus has a
            // side effect on the frame loop.
            if (input->focused && std::fmod(Time::time(), 1.0) < 0.5) content += "|";
            // The caret blinks every half second.
            if (input->focused)
                FrameLoop::requestFrameAt(Time::realtimeSinceStartup() + 0.5 - std::fmod(Time::time(), 0.5));
        }
    }
    if (content.empty()) return;
    Color col = t->color;
    col.a = mul8(col.a, alpha);
    if (col.a == 0) return;
    TextRun run;
    run.text = std::move(content);
    // The canvas scale goes into the font size, so glyphs are rendered at the size they are shown;
    // the element's own scale stretches the finished texture through scaleX and scaleY.
    run.pixelSize = std::clamp(static_cast<int>(std::lround(t->fontSize * map.scale)), 1, 400);
    run.bold = t->bold;
    // Shrinking replaces wrapping: the text is not broken at the width but made smaller until it
    // fits.
    run.wrap = t->wrap && !t->shrinkToFit;
    run.shrink = t->shrinkToFit;
    run.align = input ? UIText::Align::Left : t->align;
    run.outline = t->outline;
    run.outlineColor = t->outlineColor;
    run.outlineColor.a = mul8(run.outlineColor.a, alpha);
    run.scaleX = std::abs(n.toCanvas.sx);
    run.scaleY = std::abs(n.toCanvas.sy);
    DrawCommand c;
    c.kind = DrawCommand::Kind::Text;
    c.color = col;
    map.apply(n.drawn, c);
    // Wrap width: the unscaled rectangle (the transform scale only stretches the rendered text).
    c.sw = static_cast<int>(std::lround(n.layout.w * map.scale));
    // For a text, first is its index in list.texts and sw holds the wrap width, not a source
    // rectangle.
    c.first = static_cast<uint32_t>(list.texts.size());
    list.texts.push_back(std::move(run));
    list.commands.push_back(c);
}

void addClip(const Rect& r, const ScreenMap& map, DrawList& list) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Clip;
    map.apply(r, c);
    list.commands.push_back(c);
}

// Turns one canvas into commands. walkCanvas calls the first function on entering a node and the
// second on leaving it, so clips nest like the tree. Both test the same scroll condition, which
// keeps pushes and pops balanced; the second relies on not being called for a node where the first
// returned false.
void buildCanvas(Canvas& canvas, DrawList& list) {
    ScreenMap map;
    map.scale = canvas.scaleFactor();
    map.screenH = static_cast<float>(list.screenHeight);
    // Clip rectangles of the scroll lists entered so far (innermost last).
    std::vector<Rect> clips;
    uilayout::walkCanvas(
        canvas,
        [&](const uilayout::Node& n) {
            if (n.alpha <= 0.0f) return false;
            // A node scrolled out of view adds nothing itself, but its children are still visited
            // and its scroll clip is still recorded.
            const bool visible = !n.clipped || uilayout::intersect(n.clip, n.drawn).w > 0;
            if (visible) {
                if (n.parts.image && n.parts.image->enabled()) addImage(n, map, list);
                if ((n.parts.text && n.parts.text->enabled()) || (n.parts.input && n.parts.input->enabled()))
                    addText(n, map, list);
            }
            // The clip starts after the node's own image and text, so it cuts the children and not
            // the list's own background. A nested list is clipped to its overlap with the outer
            // one.
            if (n.parts.scroll && n.parts.scroll->enabled()) {
                const Rect clip = n.clipped ? uilayout::intersect(n.clip, n.drawn) : n.drawn;
                clips.push_back(clip);
                addClip(clip, map, list);
            }
            return true;
        },
        [&](const uilayout::Node& n) {
            if (!(n.parts.scroll && n.parts.scroll->enabled())) return;
            clips.pop_back();
            // Clip commands replace one another when drawn; they do not stack. Leaving a list
            // therefore has to restate the clip around it, or lift clipping when there is none.
            if (clips.empty()) {
                DrawCommand c;
                c.kind = DrawCommand::Kind::NoClip;
                list.commands.push_back(c);
            } else {
                addClip(clips.back(), map, list);
            }
        });
}

}  // namespace

namespace {
// Draws on another target for a while: puts the one before back with its clip when it ends (SDL
// keeps the clip of the window's own target over a switch, not that of a texture).
class TargetSwitch {
  public:
    explicit TargetSwitch(SDL_Renderer* r) : r_(r), previous_(SDL_GetRenderTarget(r)) {
        clipped_ = SDL_RenderIsClipEnabled(r);
        SDL_RenderGetClipRect(r, &clip_);
    }
    ~TargetSwitch() {
        SDL_SetRenderTarget(r_, previous_);
        SDL_RenderSetClipRect(r_, clipped_ ? &clip_ : nullptr);
    }
    TargetSwitch(const TargetSwitch&) = delete;
    TargetSwitch& operator=(const TargetSwitch&) = delete;

  private:
    SDL_Renderer* r_;
    SDL_Texture* previous_;
    SDL_bool clipped_ = SDL_FALSE;
    SDL_Rect clip_{};
};
}  // namespace

// ---------------------------------------------------------------------------------------------

struct Renderer::Impl {
    struct TextEntry {
        SDL_Texture* fill = nullptr;
        SDL_Texture* outline = nullptr;
        int w = 0, h = 0, ow = 0, oh = 0, outlinePx = 0;
        uint64_t lastUsed = 0;
    };
    std::map<std::tuple<int, bool, int>, TTF_Font*> fonts;  // (pixel size, bold, outline px)
    std::unordered_map<std::string, TextEntry> texts;
    SDL_Texture* checker = nullptr;
    uint64_t renders = 0;
    std::vector<SDL_Vertex> vertexScratch;
    std::vector<uint32_t> readScratch;
    bool fontErrorLogged = false;
    bool fontLogged[2] = {false, false};  // the path of each face is logged once
    // Accelerated renderers issue one draw call per picture copy; runs of copies of the same
    // texture are sent as one triangle list instead. The software renderer keeps its exact blits.
    bool batchQuads = false;
    // The back buffer keeps its pixels from one frame to the next (the software renderer draws
    // into the window's own surface), so a frame can repaint only the regions that changed.
    bool retainedFrame = false;
    // Pictures without transparent pixels (backgrounds): drawn at full alpha they are copied
    // without blending, which spares the rasteriser a read of the back buffer per pixel.
    std::unordered_set<const void*> opaqueTextures;
    SDL_Texture* batchTexture = nullptr;
    SDL_BlendMode batchBlend = SDL_BLENDMODE_BLEND;
    // A large opaque picture drawn at another size than its own (the background, scaled to cover
    // the screen) is scaled once into a texture of the drawn size and copied 1:1 afterwards;
    // one copy per picture, made again when the drawn size changes.
    struct ScaledCopy {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };
    std::unordered_map<const void*, ScaledCopy> scaledCopies;
    // The software renderer stretches a picture from the part of it that the clip leaves, that
    // part's edges rounded to whole pixels of the picture: cut by a clip (a repainted region, a
    // scroll list), a stretched copy samples other pixels than the whole copy does, and a strip
    // narrower than half a pixel of the picture gets nothing at all. Such a copy is stretched whole
    // once, into a texture of its drawn size, and copied from there pixel for pixel, which clips
    // exactly. Copies not drawn for a while are dropped.
    bool stretchCutCopies = false;
    struct StretchKey {
        const void* texture = nullptr;
        int sx = 0, sy = 0, sw = 0, sh = 0, w = 0, h = 0;
        bool operator==(const StretchKey&) const = default;
    };
    struct StretchKeyHash {
        size_t operator()(const StretchKey& k) const {
            size_t hash = std::hash<const void*>()(k.texture);
            for (int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h}) hash = hash * 1000003u ^ static_cast<size_t>(v);
            return hash;
        }
    };
    struct Stretched {
        SDL_Texture* texture = nullptr;
        uint64_t lastUsed = 0;
    };
    std::unordered_map<StretchKey, Stretched, StretchKeyHash> stretched;
    // A present leaves an OpenGL back buffer undefined, so a frame shown there is drawn whole,
    // background and resting tiles included. Instead the frame is kept in a texture (the layer),
    // repainted there only where it changed and copied to the back buffer in one opaque copy.
    bool layerWanted = false;  // accelerated, with target textures
    SDL_Texture* layer = nullptr;
    bool layerHolds = false;  // the layer holds the last frame drawn
    bool regionsShownAlone = false;
    // A picture is kept once, at the size it is drawn: a picture of the resources whose scaled
    // copy was made gives its full-size texture up after the frame, and the copy becomes its own
    // (`reduced`). Drawn at another size later (the window was resized), it is decoded again.
    std::vector<std::pair<SDL_Texture*, SDL_Texture*>> toAdopt;   // (full size, copy)
    std::vector<std::pair<void*, void*>> adopted;                 // swapped by the last render
    std::unordered_set<const void*> reduced;
    std::vector<SDL_Texture*> toRedecode;
    bool targetTextures = false;
    int maxTextureW = 0, maxTextureH = 0;
    float batchTexW = 1, batchTexH = 1;
    std::vector<SDL_Vertex> batchVertices;
    std::vector<int> batchIndices;

    // An opaque picture may skip blending just at full tint alpha; when it fades, what lies behind
    // has to show through.
    SDL_BlendMode blendFor(const void* tex, const Color& tint) const {
        return tint.a == 255 && opaqueTextures.count(tex) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    }

    // Sends the collected quads and empties the batch. It must run before anything else is drawn
    // and before the clip changes, since the quads would otherwise land in the wrong order or
    // under the wrong clip. The texture's colour and alpha are reset to neutral because the tint
    // is already in the vertices.
    void flush(SDL_Renderer* r) {
        if (batchTexture && !batchIndices.empty()) {
            SDL_SetTextureColorMod(batchTexture, 255, 255, 255);
            SDL_SetTextureAlphaMod(batchTexture, 255);
            SDL_SetTextureBlendMode(batchTexture, batchBlend);
            SDL_RenderGeometry(r, batchTexture, batchVertices.data(), static_cast<int>(batchVertices.size()),
                               batchIndices.data(), static_cast<int>(batchIndices.size()));
        }
        batchVertices.clear();
        batchIndices.clear();
        batchTexture = nullptr;
    }

    // The scaled copy to draw in place of `tex` for this command, or null to draw `tex` itself.
    SDL_Texture* scaledCopy(SDL_Renderer* r, SDL_Texture* tex, const DrawCommand& c, int screenW,
                            int screenH) {
        if (!targetTextures || c.hasSource || c.angle != 0 || c.flipX || c.flipY) return nullptr;
        if (c.color.r != 255 || c.color.g != 255 || c.color.b != 255 ||
            blendFor(tex, c.color) != SDL_BLENDMODE_NONE)
            return nullptr;
        const int w = static_cast<int>(std::lround(c.w)), h = static_cast<int>(std::lround(c.h));
        if (w <= 0 || h <= 0 || (maxTextureW > 0 && w > maxTextureW) || (maxTextureH > 0 && h > maxTextureH))
            return nullptr;
        // Only pictures that cover at least a quarter of the screen are worth a copy.
        if (static_cast<int64_t>(w) * h * 4 < static_cast<int64_t>(screenW) * screenH) return nullptr;
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        if (tw == w && th == h) return nullptr;
        if (reduced.count(tex)) {
            // Scaled for another size: drawn as it is this once, and made again from the file.
            if (std::find(toRedecode.begin(), toRedecode.end(), tex) == toRedecode.end()) toRedecode.push_back(tex);
            return nullptr;
        }
        ScaledCopy& copy = scaledCopies[tex];
        if (copy.texture && copy.w == w && copy.h == h) return copy.texture;
        // Drawn at two sizes in one frame: it keeps its own texture.
        const auto pending = std::find_if(toAdopt.begin(), toAdopt.end(), [&](const auto& a) { return a.first == tex; });
        const bool twoSizes = pending != toAdopt.end();
        if (twoSizes) toAdopt.erase(pending);
        if (copy.texture) SDL_DestroyTexture(copy.texture);
        copy = {};
        SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!t) return nullptr;
        flush(r);  // the copy is drawn on its own target; what is batched goes to the frame first
        const TargetSwitch back(r);
        if (SDL_SetRenderTarget(r, t) != 0) {
            SDL_DestroyTexture(t);
            targetTextures = false;
            return nullptr;
        }
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(r, tex, nullptr, nullptr);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        // Copied 1:1, the nearest texel is the exact one and the cheapest to fetch.
        SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
        opaqueTextures.insert(t);
        copy = {t, w, h};
        if (!twoSizes && w <= tw && h <= th) toAdopt.emplace_back(tex, t);
        return t;
    }

    // What to copy into `dst` for `tex` (its `src` part, or all of it) inside `clip` (none: the
    // whole target): `tex` itself, or, when the clip cuts a stretched copy, the picture stretched
    // whole to the drawn size; `dst` is then the whole pixels the software renderer draws it on.
    SDL_Texture* stretchedWhole(SDL_Renderer* r, SDL_Texture* tex, const SDL_Rect* src, SDL_FRect& dst,
                                const SDL_Rect* clip) {
        if (!stretchCutCopies || !clip || !tex) return tex;
        // The software renderer truncates the rectangle to whole pixels.
        const SDL_Rect at{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                          static_cast<int>(dst.h)};
        constexpr int kMaxStretch = 16384;
        if (at.w <= 0 || at.h <= 0 || at.w > kMaxStretch || at.h > kMaxStretch) return tex;
        Uint32 format = 0;
        int tw = 0, th = 0;
        if (SDL_QueryTexture(tex, &format, nullptr, &tw, &th) != 0) return tex;
        const SDL_Rect whole = src ? *src : SDL_Rect{0, 0, tw, th};
        if (at.w == whole.w && at.h == whole.h) return tex;  // copied pixel for pixel: clips exactly
        SDL_Rect inside{};
        if (SDL_IntersectRect(&at, clip, &inside) && SDL_RectEquals(&inside, &at)) return tex;
        const StretchKey key{tex, whole.x, whole.y, whole.w, whole.h, at.w, at.h};
        Stretched& copy = stretched[key];
        if (!copy.texture) {
            copy.texture = stretchOnce(r, tex, whole, at.w, at.h, format);
            if (!copy.texture) {
                stretched.erase(key);
                return tex;
            }
        }
        copy.lastUsed = renders;
        dst = {static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.w),
               static_cast<float>(at.h)};
        return copy.texture;
    }

    // A w x h texture holding `tex`'s `src` part stretched to it, as the renderer stretches a copy
    // that nothing clips; null when it cannot be made.
    SDL_Texture* stretchOnce(SDL_Renderer* r, SDL_Texture* tex, const SDL_Rect& src, int w, int h, Uint32 format) {
        SDL_Texture* t = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!t) return nullptr;
        {
            const TargetSwitch back(r);
            if (SDL_SetRenderTarget(r, t) != 0) {
                SDL_DestroyTexture(t);
                return nullptr;
            }
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(r, tex, &src, nullptr);
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        return t;
    }

    // Stretched copies made from a texture that goes away (a text no longer drawn).
    void dropStretched(const void* tex) {
        for (auto it = stretched.begin(); it != stretched.end();) {
            if (it->first.texture == tex) {
                SDL_DestroyTexture(it->second.texture);
                it = stretched.erase(it);
            } else {
                ++it;
            }
        }
    }

    // After a frame: the pictures scaled down in it keep only their copy; those drawn at another
    // size than their copy's are decoded again.
    void adoptScaledCopies() {
        const bool fullSizeFreed = !toAdopt.empty() || !toRedecode.empty();
        for (auto [full, copy] : toAdopt) {
            if (!Resources::replaceTexture(full, copy)) continue;  // not a picture of the resources
            scaledCopies.erase(full);
            opaqueTextures.erase(full);
            dropStretched(full);
            SDL_DestroyTexture(full);
            reduced.insert(copy);
            adopted.emplace_back(full, copy);
        }
        toAdopt.clear();
        for (SDL_Texture* tex : toRedecode) {
            if (!Resources::redecode(tex)) continue;
            reduced.erase(tex);
            opaqueTextures.erase(tex);
            scaledCopies.erase(tex);
            dropStretched(tex);
            SDL_DestroyTexture(tex);
            adopted.emplace_back(tex, nullptr);
        }
        toRedecode.clear();
        // A full-size picture is the largest block there is: its pages go back at once.
        if (fullSizeFreed) Resources::returnFreedMemory();
    }

    // Appends one picture as two triangles. Tint, rotation, flip and source go into the vertices,
    // so a run of different sprites from one texture needs one draw call; another texture or blend
    // mode closes the batch. tex must not be null, as a null batchTexture stands for no batch.
    void addQuad(SDL_Renderer* r, SDL_Texture* tex, const DrawCommand& c) {
        const SDL_BlendMode blend = blendFor(tex, c.color);
        if (tex != batchTexture || blend != batchBlend) {
            flush(r);
            int w = 1, h = 1;
            SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
            batchTexture = tex;
            batchBlend = blend;
            batchTexW = static_cast<float>(std::max(1, w));
            batchTexH = static_cast<float>(std::max(1, h));
        }
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
        if (c.hasSource) {
            // Source pixels become fractions of the texture: in a picture 256 wide, sx 64 and sw
            // 32 give u from 0.25 to 0.375.
            u0 = c.sx / batchTexW;
            v0 = c.sy / batchTexH;
            u1 = (c.sx + c.sw) / batchTexW;
            v1 = (c.sy + c.sh) / batchTexH;
        }
        // Swapping the texture edges mirrors the picture while the corners stay where they are.
        if (c.flipX) std::swap(u0, u1);
        if (c.flipY) std::swap(v0, v1);
        const float hw = c.w * 0.5f, hh = c.h * 0.5f;
        const float cx = c.x + hw, cy = c.y + hh;
        // Clockwise on screen (y grows downward), about the centre, as SDL_RenderCopyEx does.
        const float a = c.angle * kDegToRad;
        const float cs = std::cos(a), sn = std::sin(a);
        const SDL_Color col{c.color.r, c.color.g, c.color.b, c.color.a};
        // Corners run top left, top right, bottom right, bottom left. The texture coordinates use
        // the same order, and the indices split the quad along the diagonal from 0 to 2.
        const float dx[4] = {-hw, hw, hw, -hw}, dy[4] = {-hh, -hh, hh, hh};
        const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
        const int base = static_cast<int>(batchVertices.size());
        for (int i = 0; i < 4; ++i) {
            SDL_Vertex v;
            v.position = {cx + dx[i] * cs - dy[i] * sn, cy + dx[i] * sn + dy[i] * cs};
            v.color = col;
            v.tex_coord = {us[i], vs[i]};
            batchVertices.push_back(v);
        }
        for (int i : {0, 1, 2, 0, 2, 3}) batchIndices.push_back(base + i);
    }

    ~Impl() {
        for (auto& [key, e] : texts) destroy(e);
        for (auto& [key, f] : fonts)
            if (f) TTF_CloseFont(f);
        if (checker) SDL_DestroyTexture(checker);
        for (auto& [key, copy] : scaledCopies)
            if (copy.texture) SDL_DestroyTexture(copy.texture);
        for (auto& [key, copy] : stretched) SDL_DestroyTexture(copy.texture);
        if (layer) SDL_DestroyTexture(layer);
    }

    // The layer for a frame of w x h pixels (made again at another size); null when there is none.
    SDL_Texture* layerOf(SDL_Renderer* r, int w, int h) {
        int lw = 0, lh = 0;
        if (layer && (SDL_QueryTexture(layer, nullptr, nullptr, &lw, &lh) != 0 || lw != w || lh != h)) {
            SDL_DestroyTexture(layer);
            layer = nullptr;
            layerHolds = false;
        }
        if (!layer && layerWanted) {
            layer = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
            if (!layer) {
                Log::info(std::string("frames are drawn whole: no texture to keep them in (") + SDL_GetError() + ")");
                layerWanted = false;
                return nullptr;
            }
            // Copied 1:1 and opaque: the nearest texel is the exact one, and nothing to blend.
            SDL_SetTextureScaleMode(layer, SDL_ScaleModeNearest);
            SDL_SetTextureBlendMode(layer, SDL_BLENDMODE_NONE);
            layerHolds = false;
        }
        return layer;
    }
    void destroy(TextEntry& e) {
        for (SDL_Texture* t : {e.fill, e.outline}) {
            if (!t) continue;
            if (!stretched.empty()) dropStretched(t);
            SDL_DestroyTexture(t);
        }
        e.fill = e.outline = nullptr;
    }

    TTF_Font* font(int size, bool bold, int outline) {
        auto key = std::make_tuple(size, bold, outline);
        if (auto it = fonts.find(key); it != fonts.end()) return it->second;
        if (!TTF_WasInit()) return nullptr;
        const std::string path = Resources::fontPath(bold);
        TTF_Font* f = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), size);
        if (!f && !fontErrorLogged) {
            Log::error("cannot open the font: " + path + " (" + TTF_GetError() + ")");
            fontErrorLogged = true;
        }
        if (f && !fontLogged[bold]) {
            Log::debug("font: " + path);
            fontLogged[bold] = true;
        }
        if (f && outline > 0) TTF_SetFontOutline(f, outline);
        fonts[key] = f;
        return f;
    }

    // Renders a run to a texture in white, so that one cached texture serves for any colour
    // through the colour modulation at drawing time. The alignment is a setting of the shared
    // font, so it is set again for each run. w and h are written once a surface exists; null means
    // the rendering failed.
    SDL_Texture* renderRun(SDL_Renderer* r, TTF_Font* f, const TextRun& run, int wrapWidth, int& w, int& h) {
        const SDL_Color white{255, 255, 255, 255};
        TTF_SetFontWrappedAlign(f, run.align == UIText::Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                   : run.align == UIText::Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                       : TTF_WRAPPED_ALIGN_CENTER);
        SDL_Surface* s = nullptr;
        const bool multiLine = run.text.find('\n') != std::string::npos;
        // A newline needs the wrapped function even when wrapping is off; a width of 0 then breaks
        // at newlines alone.
        if ((run.wrap && wrapWidth > 0) || multiLine)
            s = TTF_RenderUTF8_Blended_Wrapped(f, run.text.c_str(), white,
                                               run.wrap ? std::max(1, wrapWidth) : 0);
        else
            s = TTF_RenderUTF8_Blended(f, run.text.c_str(), white);
        if (!s) return nullptr;
        SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
        w = s->w;
        h = s->h;
        SDL_FreeSurface(s);
        if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        return t;
    }

    // Returns the cached rendering of a run, made on first use, and marks it as used. The pointer
    // stays valid while other texts are added, but not once sweep or clearTextCache has dropped
    // the entry.
    TextEntry* text(SDL_Renderer* r, const TextRun& run, int wrapWidth) {
        // The key lists what changes the pixels; colours and scale are applied at drawing and left
        // out. The width is included just when wrapping or shrinking depends on it, so resizing a
        // plain label's box renders nothing anew. A bold 32-pixel "Play" without outline or
        // wrapping has a key of 32b-n, the alignment digit, a bar and the text.
        std::string key;
        key.reserve(run.text.size() + 24);
        key += std::to_string(run.pixelSize);
        key += run.bold ? 'b' : 'r';
        key += run.outline ? 'o' : '-';
        key += run.wrap ? std::to_string(wrapWidth) : std::string("n");
        if (run.shrink) key += "s" + std::to_string(wrapWidth);
        key += static_cast<char>('0' + static_cast<int>(run.align));
        key += '|';
        key += run.text;
        auto it = texts.find(key);
        if (it == texts.end()) {
            auto make = [&](const TextRun& with) {
                TextEntry e;
                if (TTF_Font* f = font(with.pixelSize, with.bold, 0))
                    e.fill = renderRun(r, f, with, wrapWidth, e.w, e.h);
                if (with.outline && e.fill) {
                    // The outline width grows with the font: size 48 gives 3, and sizes below 32
                    // give 1.
                    e.outlinePx = std::max(1, with.pixelSize / 16);
                    // Outlined glyphs stick out on both sides, so the wrap width is widened by
                    // twice the outline to let the lines break where those of the fill do.
                    if (TTF_Font* f = font(with.pixelSize, with.bold, e.outlinePx))
                        e.outline = renderRun(r, f, with, wrapWidth + 2 * e.outlinePx, e.ow, e.oh);
                }
                return e;
            };
            TextEntry e = make(run);
            if (run.shrink && e.fill && wrapWidth > 0 && e.w > wrapWidth) {
                // Glyph widths do not scale exactly with the size: step down until it fits.
                TextRun smaller = run;
                // First guess by proportion: size 40 that came out 300 wide for a limit of 200
                // gives 40 * 200 / 300 = 26. The loop then goes down one size at a time and ends
                // at size 1 at the latest.
                smaller.pixelSize = std::max(1, run.pixelSize * wrapWidth / e.w);
                for (;;) {
                    destroy(e);
                    e = make(smaller);
                    if (!e.fill || e.w <= wrapWidth || smaller.pixelSize <= 1) break;
                    --smaller.pixelSize;
                }
            }
            // Stored under the original run's key, so the search for a fitting size is not
            // repeated.
            it = texts.emplace(std::move(key), e).first;
        }
        it->second.lastUsed = renders;
        return &it->second;
    }

    void sweep() {
        // Texts not drawn for a while (a countdown's old values) are dropped.
        constexpr uint64_t kKeepFrames = 240;
        for (auto it = texts.begin(); it != texts.end();) {
            if (renders - it->second.lastUsed > kKeepFrames) {
                destroy(it->second);
                it = texts.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = stretched.begin(); it != stretched.end();) {
            if (renders - it->second.lastUsed > kKeepFrames) {
                SDL_DestroyTexture(it->second.texture);
                it = stretched.erase(it);
            } else {
                ++it;
            }
        }
    }

    // The picture for missing textures: 4 x 4 pixels in blocks of 2 x 2, magenta and black, made
    // on first use. Nearest scaling keeps the blocks sharp when stretched.
    SDL_Texture* checkerTexture(SDL_Renderer* r) {
        if (checker) return checker;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
        if (!s) return nullptr;
        auto* px = static_cast<uint32_t*>(s->pixels);
        const uint32_t magenta = SDL_MapRGBA(s->format, 255, 0, 255, 255);
        const uint32_t black = SDL_MapRGBA(s->format, 0, 0, 0, 255);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                px[y * (s->pitch / 4) + x] = ((x / 2 + y / 2) % 2 == 0) ? magenta : black;
        checker = SDL_CreateTextureFromSurface(r, s);
        SDL_FreeSurface(s);
        if (checker) {
            SDL_SetTextureScaleMode(checker, SDL_ScaleModeNearest);
            SDL_SetTextureBlendMode(checker, SDL_BLENDMODE_BLEND);
        }
        return checker;
    }
};

Renderer::Renderer(SDL_Renderer* sdl) : sdl_(sdl), impl_(std::make_unique<Impl>()) {
    if (!sdl_) return;
    g_current = this;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(sdl_, &info) == 0 && info.name) {
        impl_->batchQuads = std::string(info.name) != "software";
        impl_->retainedFrame = !impl_->batchQuads;
        impl_->targetTextures = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
        impl_->stretchCutCopies = !impl_->batchQuads && impl_->targetTextures;
        impl_->layerWanted = impl_->batchQuads && impl_->targetTextures;
        impl_->maxTextureW = info.max_texture_width;
        impl_->maxTextureH = info.max_texture_height;
    }
}

Renderer::~Renderer() {
    impl_.reset();
    // A renderer built later may have taken over as current; it is left in place.
    if (g_current == this) g_current = nullptr;
}

Renderer* Renderer::current() {
    return g_current;
}

DrawList Renderer::buildDrawList() const {
    DrawList list;
    buildDrawList(list);
    return list;
}

// Without a main camera, or with one of size 0 or less, no sprite is added, and the list has just
// the clear colour and the canvases. The screen size is kept at 1 or more, so that scales and
// areas based on it do not become zero.
void Renderer::buildDrawList(DrawList& list) const {
    list.clear();
    list.screenWidth = std::max(1, Input::screenWidth());
    list.screenHeight = std::max(1, Input::screenHeight());
    const float sw = static_cast<float>(list.screenWidth), sh = static_cast<float>(list.screenHeight);

    Camera* cam = Camera::main();
    list.clearColor = cam ? cam->background : Color{30, 30, 40, 255};
    if (cam && cam->orthographicSize > 0) {
        WorldView view;
        // orthographicSize is half the visible height in world units: 5 on a screen 1080 high
        // gives 108 pixels per unit.
        view.ppu = sh / (2.0f * cam->orthographicSize);
        const Vector3 eye = cam->transform().position();
        view.eyeX = eye.x;
        view.eyeY = eye.y;
        view.halfW = sw * 0.5f;
        view.halfH = sh * 0.5f;
        std::vector<SpriteItem> items;
        items.reserve(512);
        auto addRoots = [&](const Scene& scene) {
            for (const auto& root : scene.roots()) collectSprites(*root, Mat{}, 0, 1, 1, view, sw, sh, items);
        };
        // Both go into one list before sorting, so kept objects mix with the active scene by
        // sortingOrder rather than lying above it.
        addRoots(SceneManager::activeScene());
        addRoots(SceneManager::keptObjects());
        // The creation number settles equal sorting orders, so overlapping sprites do not swap
        // places from frame to frame.
        std::stable_sort(items.begin(), items.end(), [](const SpriteItem& a, const SpriteItem& b) {
            return a.order != b.order ? a.order < b.order : a.serial < b.serial;
        });
        for (const auto& it : items) list.commands.push_back(it.cmd);
    }
    for (Canvas* canvas : uilayout::canvasesInDrawOrder()) buildCanvas(*canvas, list);
}


namespace {
// Gives an empty rectangle when the two do not meet, so callers can test w and h.
SDL_Rect intersectRect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r{};
    if (!SDL_IntersectRect(&a, &b, &r)) r = {0, 0, 0, 0};
    return r;
}
// Pixel rectangle covering a float rectangle, one pixel wider on every side (rounding, filtering).
SDL_Rect coverRect(float x0, float y0, float x1, float y1) {
    // A span from 10.2 to 20.7 gives l = 9 and r = 22, thus 13 pixels.
    const int l = static_cast<int>(std::floor(x0)) - 1, t = static_cast<int>(std::floor(y0)) - 1;
    const int r = static_cast<int>(std::ceil(x1)) + 1, b = static_cast<int>(std::ceil(y1)) + 1;
    return {l, t, std::max(0, r - l), std::max(0, b - t)};
}
// Rounds outward to whole pixels without the extra margin of coverRect: a wider clip would let
// content show beyond its edge.
SDL_Rect clipRectOf(const DrawCommand& c) {
    return {static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)),
            static_cast<int>(std::ceil(c.x + c.w)) - static_cast<int>(std::floor(c.x)),
            static_cast<int>(std::ceil(c.y + c.h)) - static_cast<int>(std::floor(c.y))};
}
}  // namespace

namespace {
// Where a text of drawn width `w` starts in its rectangle.
float textLeft(const DrawCommand& c, const TextRun& run, float w) {
    if (run.align == UIText::Align::Left) return c.x;
    if (run.align == UIText::Align::Right) return c.x + c.w - w;
    // A centred text wider than its rectangle sticks out equally on both sides.
    return c.x + (c.w - w) * 0.5f;
}
}  // namespace

// The pixels a command may touch, for finding and repainting changed regions. It errs on the large
// side, since a box that is too small would leave stale pixels. A text has to be rendered for
// this, because its size can exceed the command's rectangle; the rendering stays in the cache for
// the drawing.
SDL_Rect Renderer::bounds(const DrawList& list, const DrawCommand& c) {
    using K = DrawCommand::Kind;
    switch (c.kind) {
        case K::Geometry: {
            if (c.count == 0) return {0, 0, 0, 0};
            float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
            for (uint32_t i = 0; i < c.count && c.first + i < list.vertices.size(); ++i) {
                const DrawVertex& v = list.vertices[c.first + i];
                x0 = std::min(x0, v.x);
                y0 = std::min(y0, v.y);
                x1 = std::max(x1, v.x);
                y1 = std::max(y1, v.y);
            }
            // Untouched start values mean that no vertex was found.
            return x1 < x0 ? SDL_Rect{0, 0, 0, 0} : coverRect(x0, y0, x1, y1);
        }
        case K::Text: {
            if (!sdl_ || c.first >= list.texts.size()) return coverRect(c.x, c.y, c.x + c.w, c.y + c.h);
            const TextRun& run = list.texts[c.first];
            Impl::TextEntry* e = impl_->text(sdl_, run, c.sw);
            if (!e || !e->fill) return {0, 0, 0, 0};
            const float w = e->w * run.scaleX, h = e->h * run.scaleY;
            const float x = textLeft(c, run, w), y = c.y + (c.h - h) * 0.5f;
            if (!e->outline) return coverRect(x, y, x + w, y + h);
            const float o = static_cast<float>(e->outlinePx);
            // The outline texture begins outlinePx above and to the left of the fill, stretched by
            // the same scale; the box spans both.
            const float ox = x - o * run.scaleX, oy = y - o * run.scaleY;
            return coverRect(std::min(x, ox), std::min(y, oy), std::max(x + w, ox + e->ow * run.scaleX),
                             std::max(y + h, oy + e->oh * run.scaleY));
        }
        case K::Clip:
            return coverRect(c.x, c.y, c.x + c.w, c.y + c.h);
        case K::NoClip:
            return {0, 0, 0, 0};
        default:
            break;
    }
    if (c.angle == 0) return coverRect(c.x, c.y, c.x + c.w, c.y + c.h);
    const float a = c.angle * kDegToRad;
    // Half sizes of the upright box around the turned rectangle: 100 x 50 at 90 degrees gives 25
    // and 50.
    const float cs = std::abs(std::cos(a)), sn = std::abs(std::sin(a));
    const float hw = (c.w * cs + c.h * sn) * 0.5f, hh = (c.w * sn + c.h * cs) * 0.5f;
    const float cx = c.x + c.w * 0.5f, cy = c.y + c.h * 0.5f;
    return coverRect(cx - hw, cy - hh, cx + hw, cy + hh);
}

void Renderer::render(const DrawList& list) {
    if (!sdl_) return;
    ++impl_->renders;
    drawPass(list, nullptr);
    SDL_RenderSetClipRect(sdl_, nullptr);
    impl_->adoptScaledCopies();
    if (impl_->renders % 120 == 0) impl_->sweep();
}

void Renderer::renderRegions(const DrawList& list, const std::vector<SDL_Rect>& regions) {
    if (!sdl_) return;
    ++impl_->renders;
    for (const SDL_Rect& r : regions) drawPass(list, &r);
    SDL_RenderSetClipRect(sdl_, nullptr);
    impl_->adoptScaledCopies();
    if (impl_->renders % 120 == 0) impl_->sweep();
}


// Draws the list; with a region, only inside it (cleared first), skipping what lies outside.
void Renderer::drawPass(const DrawList& list, const SDL_Rect* region) {
    Impl& im = *impl_;
    SDL_RenderSetClipRect(sdl_, region);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl_, list.clearColor.r, list.clearColor.g, list.clearColor.b, 255);
    if (region)
        SDL_RenderFillRect(sdl_, region);
    else
        SDL_RenderClear(sdl_);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    bool clipEmpty = false;
    SDL_Rect clipRect = region ? *region : SDL_Rect{};
    const SDL_Rect* clip = region ? &clipRect : nullptr;  // what the drawing is clipped to now

    for (const DrawCommand& c : list.commands) {
        using K = DrawCommand::Kind;
        if (region && c.kind != K::Clip && c.kind != K::NoClip) {
            const SDL_Rect box = bounds(list, c);
            if (!SDL_HasIntersection(&box, region)) continue;
        }
        if (im.batchQuads && !clipEmpty && (c.kind == K::Texture || c.kind == K::Placeholder)) {
            if (c.kind == K::Texture) {
                auto* tex = static_cast<SDL_Texture*>(c.texture);
                if (!tex) continue;
                if (SDL_Texture* copy = im.scaledCopy(sdl_, tex, c, list.screenWidth, list.screenHeight))
                    tex = copy;
                im.addQuad(sdl_, tex, c);
            } else if (SDL_Texture* checker = im.checkerTexture(sdl_)) {
                DrawCommand plain = c;  // the checker is never tinted, only faded
                plain.color = Color{255, 255, 255, c.color.a};
                im.addQuad(sdl_, checker, plain);
            }
            continue;
        }
        im.flush(sdl_);
        if (c.kind == K::Clip) {
            SDL_Rect r = clipRectOf(c);
            if (region) r = intersectRect(r, *region);
            clipEmpty = r.w <= 0 || r.h <= 0;
            if (!clipEmpty) SDL_RenderSetClipRect(sdl_, &r);
            clipRect = r;
            clip = &clipRect;
            continue;
        }
        if (c.kind == K::NoClip) {
            clipEmpty = false;
            SDL_RenderSetClipRect(sdl_, region);
            if (region) clipRect = *region;
            clip = region ? &clipRect : nullptr;
            continue;
        }
        if (clipEmpty) continue;
        const SDL_FRect dst{c.x, c.y, c.w, c.h};
        const int flip = (c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
        switch (c.kind) {
            case K::Texture: {
                auto* tex = static_cast<SDL_Texture*>(c.texture);
                if (!tex) break;
                SDL_FRect at = dst;
                if (SDL_Texture* copy = im.scaledCopy(sdl_, tex, c, list.screenWidth, list.screenHeight)) {
                    // The picture scaled once to the drawn size, copied pixel for pixel.
                    tex = copy;
                    at.w = std::round(c.w);
                    at.h = std::round(c.h);
                }
                const SDL_BlendMode blend = impl_->blendFor(tex, c.color);
                const SDL_Rect src{c.sx, c.sy, c.sw, c.sh};
                const bool turned = c.angle != 0 || flip != 0;  // turned copies clip exactly
                SDL_Texture* drawn = turned ? tex : im.stretchedWhole(sdl_, tex, c.hasSource ? &src : nullptr, at, clip);
                SDL_SetTextureColorMod(drawn, c.color.r, c.color.g, c.color.b);
                SDL_SetTextureAlphaMod(drawn, c.color.a);
                SDL_SetTextureBlendMode(drawn, blend);
                if (drawn != tex)
                    SDL_RenderCopyF(sdl_, drawn, nullptr, &at);
                else if (!turned)
                    SDL_RenderCopyF(sdl_, tex, c.hasSource ? &src : nullptr, &at);
                else
                    SDL_RenderCopyExF(sdl_, tex, c.hasSource ? &src : nullptr, &at, c.angle, nullptr,
                                      static_cast<SDL_RendererFlip>(flip));
                break;
            }
            case K::FillRect:
                // An opaque colour replaces what lies beneath: nothing to blend.
                SDL_SetRenderDrawBlendMode(sdl_, c.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(sdl_, c.color.r, c.color.g, c.color.b, c.color.a);
                SDL_RenderFillRectF(sdl_, &dst);
                break;
            case K::Placeholder: {
                SDL_Texture* tex = impl_->checkerTexture(sdl_);
                if (!tex) break;
                SDL_SetTextureColorMod(tex, 255, 255, 255);
                SDL_SetTextureAlphaMod(tex, c.color.a);
                SDL_RenderCopyExF(sdl_, tex, nullptr, &dst, c.angle, nullptr, SDL_FLIP_NONE);
                break;
            }
            case K::Geometry: {
                auto& verts = impl_->vertexScratch;
                verts.resize(c.count);
                for (uint32_t i = 0; i < c.count; ++i) {
                    const DrawVertex& v = list.vertices[c.first + i];
                    verts[i].position = {v.x, v.y};
                    verts[i].color = {v.color.r, v.color.g, v.color.b, v.color.a};
                    verts[i].tex_coord = {v.u, v.v};
                }
                SDL_RenderGeometry(sdl_, static_cast<SDL_Texture*>(c.texture), verts.data(),
                                   static_cast<int>(verts.size()), nullptr, 0);
                break;
            }
            case K::Text: {
                const TextRun& run = list.texts[c.first];
                Impl::TextEntry* e = impl_->text(sdl_, run, c.sw);
                if (!e || !e->fill) break;
                const float w = e->w * run.scaleX, h = e->h * run.scaleY;
                const float x = textLeft(c, run, w);
                const float y = c.y + (c.h - h) * 0.5f;
                if (e->outline) {
                    const float o = e->outlinePx;
                    SDL_FRect od{x - o * run.scaleX, y - o * run.scaleY, e->ow * run.scaleX, e->oh * run.scaleY};
                    SDL_Texture* outline = im.stretchedWhole(sdl_, e->outline, nullptr, od, clip);
                    SDL_SetTextureColorMod(outline, run.outlineColor.r, run.outlineColor.g, run.outlineColor.b);
                    SDL_SetTextureAlphaMod(outline, run.outlineColor.a);
                    SDL_SetTextureBlendMode(outline, SDL_BLENDMODE_BLEND);
                    SDL_RenderCopyF(sdl_, outline, nullptr, &od);
                }
                SDL_FRect td{x, y, w, h};
                SDL_Texture* fill = im.stretchedWhole(sdl_, e->fill, nullptr, td, clip);
                SDL_SetTextureColorMod(fill, c.color.r, c.color.g, c.color.b);
                SDL_SetTextureAlphaMod(fill, c.color.a);
                SDL_SetTextureBlendMode(fill, SDL_BLENDMODE_BLEND);
                SDL_RenderCopyF(sdl_, fill, nullptr, &td);
                break;
            }
            default:
                break;
        }
    }
    im.flush(sdl_);
}

// Lists where the visible labels are drawn and the panel each belongs to. Labels go through
// addText and the text cache as in a normal frame, so the measured sizes are those of the real
// textures. names and panels are stacks that follow the walk down and up the tree.
std::vector<TextBox> Renderer::textBoxes() {
    std::vector<TextBox> out;
    const float screenW = static_cast<float>(std::max(1, Input::screenWidth()));
    const float screenH = static_cast<float>(std::max(1, Input::screenHeight()));
    for (Canvas* canvas : uilayout::canvasesInDrawOrder()) {
        ScreenMap map;
        map.scale = canvas->scaleFactor();
        map.screenH = screenH;
        // An image on the way down to the current node, with its rectangle in screen pixels.
        struct Panel {
            std::string path;
            DrawCommand rect;
        };
        std::vector<std::string> names;
        std::vector<Panel> panels;
        std::vector<bool> pushed;
        uilayout::walkCanvas(
            *canvas,
            [&](const uilayout::Node& n) {
                if (n.alpha <= 0.0f) return false;
                names.push_back(n.obj->name);
                std::string path;
                // Joins the names from the top down: Menu and Title give Menu/Title.
                for (const auto& part : names) path += (path.empty() ? "" : "/") + part;
                const UIImage* img = n.parts.image;
                // A picture, or a flat colour that shows (a badge), is a panel; a clear one is not.
                const bool isPanel = img && img->enabled() && img->color.a > 0;
                // Pushed before the text is handled, so a label on the same object as an image has
                // that image as its panel.
                if (isPanel) {
                    Panel p;
                    p.path = path;
                    map.apply(n.drawn, p.rect);
                    panels.push_back(std::move(p));
                }
                // Remembers for each entered node whether it pushed a panel, so that leaving takes
                // off exactly what entering put on.
                pushed.push_back(isPanel);
                const UIText* t = n.parts.text;
                const bool visible = !n.clipped || uilayout::intersect(n.clip, n.drawn).w > 0;
                if (t && t->enabled() && !t->text.empty() && t->color.a > 0 && visible) {
                    // A throwaway list, since addText needs one to write to; the command and its
                    // run are read back from it.
                    DrawList list;
                    list.screenWidth = static_cast<int>(screenW);
                    list.screenHeight = static_cast<int>(screenH);
                    addText(n, map, list);
                    if (!list.commands.empty()) {
                        const DrawCommand& c = list.commands.back();
                        const TextRun& run = list.texts[c.first];
                        Impl::TextEntry* e = impl_->text(sdl_, run, c.sw);
                        if (e && e->fill) {
                            TextBox b;
                            b.object = path;
                            b.text = t->text;
                            b.w = e->w * run.scaleX;
                            b.h = e->h * run.scaleY;
                            b.x = c.x + (c.w - b.w) * 0.5f;
                            if (run.align == UIText::Align::Left) b.x = c.x;
                            if (run.align == UIText::Align::Right) b.x = c.x + c.w - b.w;
                            b.y = c.y + (c.h - b.h) * 0.5f;
                            if (!panels.empty()) {
                                // The innermost panel counts; without one, the whole screen stands
                                // in.
                                const Panel& p = panels.back();
                                b.panel = p.path;
                                b.px = p.rect.x, b.py = p.rect.y, b.pw = p.rect.w, b.ph = p.rect.h;
                            } else {
                                b.panel = "screen";
                                b.pw = screenW, b.ph = screenH;
                            }
                            b.clipped = n.clipped;
                            out.push_back(std::move(b));
                        }
                    }
                }
                return true;
            },
            [&](const uilayout::Node&) {
                if (pushed.back()) panels.pop_back();
                pushed.pop_back();
                names.pop_back();
            });
    }
    return out;
}

void Renderer::keepAdoptedTextures(DrawList& rendered) {
    // The frame on the screen was drawn with the copies: the list that stands for it names them,
    // never a texture that is gone (its address may be handed out again).
    for (auto [was, now] : impl_->adopted)
        for (DrawCommand& c : rendered.commands)
            if (c.texture == was) c.texture = now;
    if (std::any_of(impl_->adopted.begin(), impl_->adopted.end(), [](const auto& a) { return !a.second; }))
        FrameLoop::requestFrame();  // a picture decoded again is drawn by the next frame
    impl_->adopted.clear();
}

void Renderer::drawFrame() {
    buildDrawList(scratch_);
    // Kept in the layer where there is one, so that the next frames can repaint only what changes.
    paint(scratch_, nullptr, usesLayer());
    lastRegions_.clear();
    keepAdoptedTextures(scratch_);
    std::swap(scratch_, lastRendered_);
    haveLast_ = true;
}

bool Renderer::drawFrameIfChanged(bool always) {
    buildDrawList(scratch_);
    lastChanged_ = !haveLast_ || !samePicture(scratch_, lastRendered_);
    if (!always && !lastChanged_) return false;
    std::vector<SDL_Rect> regions;
    const bool kept = impl_->retainedFrame || (usesLayer() && impl_->layerHolds);
    if (always || !haveLast_ || !kept || !changedRegions(scratch_, lastRendered_, regions)) regions.clear();
    // A frame drawn whole every time (a run stepped frame by frame) goes straight to the back
    // buffer; a paced one is kept for the frames after it.
    const bool inRegions = paint(scratch_, regions.empty() ? nullptr : &regions, usesLayer() && !always);
    lastRegions_ = inRegions ? regions : std::vector<SDL_Rect>{};
    keepAdoptedTextures(scratch_);
    std::swap(scratch_, lastRendered_);
    haveLast_ = true;
    return true;
}

bool Renderer::usesLayer() const {
    return sdl_ && impl_->layerWanted && !impl_->retainedFrame;
}

bool Renderer::paint(const DrawList& list, const std::vector<SDL_Rect>* regions, bool inLayer) {
    SDL_Texture* layer = inLayer ? impl_->layerOf(sdl_, list.screenWidth, list.screenHeight) : nullptr;
    if (layer && SDL_SetRenderTarget(sdl_, layer) != 0) layer = nullptr;
    if (!layer) {
        impl_->layerHolds = false;  // the frame on the back buffer is not the layer's any more
        if (regions && impl_->retainedFrame) {
            renderRegions(list, *regions);
            return true;
        }
        render(list);
        return false;
    }
    const bool inRegions = regions && impl_->layerHolds;
    if (inRegions)
        renderRegions(list, *regions);
    else
        render(list);
    SDL_SetRenderTarget(sdl_, nullptr);
    impl_->layerHolds = true;
    if (inRegions && impl_->regionsShownAlone) {
        for (const SDL_Rect& r : *regions) SDL_RenderCopy(sdl_, layer, &r, &r);
    } else {
        SDL_RenderCopy(sdl_, layer, nullptr, nullptr);
    }
    return inRegions;
}

namespace {
// Positions on a grid of a quarter pixel (floored, as the software renderer truncates).
int64_t quarter(float v) {
    // 10.3 and 10.4 both give 41 and count as the same place; 10.5 gives 42.
    return static_cast<int64_t>(std::floor(v * 4.0f));
}
bool sameColor(const Color& a, const Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
// Compares positions in quarter pixels and angles in twentieths of a degree, so that tiny
// differences cause no repaint. Source fields count when hasSource is set, and for a text sw
// counts as its wrap width. first and count are compared as they stand; sameStep clears them
// beforehand.
bool sameCommand(const DrawCommand& a, const DrawCommand& b) {
    return a.kind == b.kind && a.hasSource == b.hasSource && a.flipX == b.flipX && a.flipY == b.flipY &&
           sameColor(a.color, b.color) && a.texture == b.texture && quarter(a.x) == quarter(b.x) &&
           quarter(a.y) == quarter(b.y) && quarter(a.w) == quarter(b.w) && quarter(a.h) == quarter(b.h) &&
           (!a.hasSource || (a.sx == b.sx && a.sy == b.sy && a.sw == b.sw && a.sh == b.sh)) &&
           (a.kind != DrawCommand::Kind::Text || a.sw == b.sw) &&
           std::lround(a.angle * 20.0f) == std::lround(b.angle * 20.0f) && a.first == b.first &&
           a.count == b.count;
}
bool sameVertex(const DrawVertex& a, const DrawVertex& b) {
    return quarter(a.x) == quarter(b.x) && quarter(a.y) == quarter(b.y) && sameColor(a.color, b.color) &&
           std::lround(a.u * 4096.0f) == std::lround(b.u * 4096.0f) &&
           std::lround(a.v * 4096.0f) == std::lround(b.v * 4096.0f);
}
// A scale step of 1/4096 moves the far edge of a text 1000 pixels wide by about a quarter pixel.
bool sameText(const TextRun& a, const TextRun& b) {
    return a.text == b.text && a.pixelSize == b.pixelSize && a.bold == b.bold && a.wrap == b.wrap &&
           a.align == b.align && a.outline == b.outline && sameColor(a.outlineColor, b.outlineColor) &&
           std::lround(a.scaleX * 4096.0f) == std::lround(b.scaleX * 4096.0f) &&
           std::lround(a.scaleY * 4096.0f) == std::lround(b.scaleY * 4096.0f);
}
}  // namespace

namespace {
// The same step in two lists (their texts and vertices compared by content, not by index).
bool sameStep(const DrawList& la, const DrawCommand& a, const DrawList& lb, const DrawCommand& b) {
    // first depends on what was added earlier in the list: a new label shifts the index of later
    // texts. The indices are cleared for this comparison, and the texts or vertices they point to
    // are compared instead.
    DrawCommand a2 = a, b2 = b;
    a2.first = b2.first = 0;
    a2.count = b2.count = 0;
    if (!sameCommand(a2, b2)) return false;
    if (a.kind == DrawCommand::Kind::Text)
        return a.first < la.texts.size() && b.first < lb.texts.size() && sameText(la.texts[a.first], lb.texts[b.first]);
    if (a.kind == DrawCommand::Kind::Geometry) {
        // Equal counts also let one loop run over both vertex ranges.
        if (a.count != b.count) return false;
        for (uint32_t i = 0; i < a.count; ++i)
            if (!sameVertex(la.vertices[a.first + i], lb.vertices[b.first + i])) return false;
    }
    return true;
}

void addRegion(std::vector<SDL_Rect>& regions, SDL_Rect r, const SDL_Rect& screen) {
    r = intersectRect(r, screen);
    if (r.w <= 0 || r.h <= 0) return;
    // Overlapping regions become one where it has no more pixels than the two: an L of steps
    // (a path turning a corner) stays two strips, not the box around them. The pixels where two
    // regions overlap are repainted twice, the same each time.
    auto pixels = [](const SDL_Rect& a) { return static_cast<int64_t>(a.w) * a.h; };
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < regions.size(); ++i) {
            if (!SDL_HasIntersection(&regions[i], &r)) continue;
            SDL_Rect both{};
            SDL_UnionRect(&regions[i], &r, &both);
            if (pixels(both) > pixels(regions[i]) + pixels(r)) continue;
            r = both;
            regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(i));
            merged = true;
            break;
        }
    }
    regions.push_back(r);
}
}  // namespace

namespace {
// For each step, the clip it is drawn under: the Clip step in effect, or null.
std::vector<const DrawCommand*> clipsInEffect(const DrawList& l) {
    std::vector<const DrawCommand*> clips(l.commands.size(), nullptr);
    const DrawCommand* clip = nullptr;
    for (size_t i = 0; i < l.commands.size(); ++i) {
        const DrawCommand& c = l.commands[i];
        if (c.kind == DrawCommand::Kind::Clip) clip = &c;
        if (c.kind == DrawCommand::Kind::NoClip) clip = nullptr;
        clips[i] = clip;
    }
    return clips;
}

// The steps of `now` that are steps of `before` (the same step, in the same order): position by
// position when the lists are as long, else the longest run they share in order, searched past
// their common start and end (none there when more than maxEdits steps came or went).
std::vector<SequenceMatch::Pair> keptSteps(const DrawList& now, const DrawList& before, bool byPosition,
                                           size_t maxEdits) {
    const size_t n = now.commands.size(), m = before.commands.size();
    auto same = [&](size_t i, size_t j) { return sameStep(now, now.commands[i], before, before.commands[j]); };
    std::vector<SequenceMatch::Pair> kept;
    if (byPosition && n == m) {
        for (size_t i = 0; i < n; ++i)
            if (same(i, i)) kept.emplace_back(i, i);
        return kept;
    }
    size_t p = 0;
    while (p < n && p < m && same(p, p)) kept.emplace_back(p, p), ++p;
    size_t q = 0;
    while (q < n - p && q < m - p && same(n - 1 - q, m - 1 - q)) ++q;
    const auto middle = SequenceMatch::find(
        n - p - q, m - p - q, [&](size_t i, size_t j) { return same(p + i, p + j); }, maxEdits);
    if (middle)
        for (const auto& [i, j] : *middle) kept.emplace_back(p + i, p + j);
    for (size_t k = q; k > 0; --k) kept.emplace_back(n - k, m - k);
    return kept;
}
}  // namespace

int64_t Renderer::changedStepRegions(const DrawList& now, const DrawList& before, bool byPosition,
                                     std::vector<SDL_Rect>& regions) {
    regions.clear();
    const SDL_Rect screen{0, 0, now.screenWidth, now.screenHeight};
    const std::vector<const DrawCommand*> nowClips = clipsInEffect(now), beforeClips = clipsInEffect(before);
    std::vector<bool> nowKept(now.commands.size()), beforeKept(before.commands.size());
    for (const auto& [i, j] : keptSteps(now, before, byPosition, kMaxEdits)) {
        // A step kept under another clip shows another part of itself: it changed.
        const DrawCommand *a = nowClips[i], *b = beforeClips[j];
        if ((a == nullptr) != (b == nullptr) || (a && !sameStep(now, *a, before, *b))) continue;
        nowKept[i] = beforeKept[j] = true;
    }
    // Each step that changed, came or went, in both lists; a clip itself draws nothing (what it
    // changes is found on the steps it clips).
    auto addChanged = [&](const DrawList& l, const std::vector<bool>& kept) {
        for (size_t i = 0; i < l.commands.size(); ++i) {
            const DrawCommand& c = l.commands[i];
            if (kept[i] || c.kind == DrawCommand::Kind::Clip || c.kind == DrawCommand::Kind::NoClip) continue;
            addRegion(regions, bounds(l, c), screen);
        }
    };
    addChanged(now, nowKept);
    addChanged(before, beforeKept);
    int64_t area = 0;
    for (const SDL_Rect& r : regions) area += static_cast<int64_t>(r.w) * r.h;
    // Past half the screen, or in many pieces, one whole frame costs less.
    return regions.size() <= kMaxRegions && area * 2 <= static_cast<int64_t>(screen.w) * screen.h ? area : -1;
}

bool Renderer::changedRegions(const DrawList& now, const DrawList& before, std::vector<SDL_Rect>& regions) {
    regions.clear();
    if (now.screenWidth != before.screenWidth || now.screenHeight != before.screenHeight ||
        !sameColor(now.clearColor, before.clearColor))
        return false;
    // Lists as long are compared position by position first (steps that changed in place); when
    // that finds much, steps may have come and gone between ones that stayed, all moved one place.
    int64_t area = changedStepRegions(now, before, true, regions);
    const int64_t screenArea = static_cast<int64_t>(now.screenWidth) * now.screenHeight;
    if (now.commands.size() == before.commands.size() && (area < 0 || area * 8 > screenArea)) {
        std::vector<SDL_Rect> aligned;
        const int64_t alignedArea = changedStepRegions(now, before, false, aligned);
        if (alignedArea >= 0 && (area < 0 || alignedArea < area)) {
            regions = std::move(aligned);
            area = alignedArea;
        }
    }
    if (area < 0) regions.clear();
    return area >= 0;
}

// The sizes are checked first, which is cheap and keeps the three loops within both lists.
// Commands are matched by position in the list, so an added or removed step makes the pictures
// differ at once.
bool Renderer::samePicture(const DrawList& a, const DrawList& b) {
    if (a.screenWidth != b.screenWidth || a.screenHeight != b.screenHeight || !sameColor(a.clearColor, b.clearColor) ||
        a.commands.size() != b.commands.size() || a.vertices.size() != b.vertices.size() ||
        a.texts.size() != b.texts.size())
        return false;
    for (size_t i = 0; i < a.commands.size(); ++i)
        if (!sameCommand(a.commands[i], b.commands[i])) return false;
    for (size_t i = 0; i < a.vertices.size(); ++i)
        if (!sameVertex(a.vertices[i], b.vertices[i])) return false;
    for (size_t i = 0; i < a.texts.size(); ++i)
        if (!sameText(a.texts[i], b.texts[i])) return false;
    return true;
}

// Reads the current frame as RGBA bytes, top row first. After a false result the contents of rgba
// are no picture, though it may have been resized.
bool Renderer::readPixels(std::vector<uint8_t>& rgba, int& w, int& h) {
    if (!sdl_ || SDL_GetRendererOutputSize(sdl_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    // Read in the renderers' own 32-bit layout (no conversion pass inside SDL), then reorder.
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    std::vector<uint32_t>& words = impl_->readScratch;
    words.resize(n);
    // The pitch is in bytes, four per pixel without padding, matching the layout of words.
    if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, words.data(), w * 4) != 0) return false;
    for (size_t i = 0; i < n; ++i) {
        const uint32_t p = words[i];
        uint8_t* out = rgba.data() + i * 4;
        // Shifting the word works for either byte order: 0xFF336699 gives 0x33, 0x66 and 0x99.
        out[0] = static_cast<uint8_t>(p >> 16);
        out[1] = static_cast<uint8_t>(p >> 8);
        out[2] = static_cast<uint8_t>(p);
        out[3] = 255;  // the frame is opaque whatever the back buffer's alpha holds
    }
    return true;
}

// Loads a picture file into a texture. w and h are set once the file is read, even if no texture
// can be made from it; after a failed load they are unchanged.
void* Renderer::loadTexture(const std::string& fullPath, int& w, int& h) {
    SDL_Surface* s = IMG_Load(fullPath.c_str());
    if (!s) {
        Log::error("cannot load the picture: " + fullPath + " (" + IMG_GetError() + ")");
        return nullptr;
    }
    w = s->w;
    h = s->h;
    // Has to be found out from the surface before it is freed, because the pixels of the texture
    // cannot be inspected this way.
    const bool opaque = isOpaque(s);
    SDL_Texture* t = sdl_ ? SDL_CreateTextureFromSurface(sdl_, s) : nullptr;
    SDL_FreeSurface(s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    if (t && opaque) impl_->opaqueTextures.insert(t);
    return t;
}

void Renderer::releaseTexture(void* texture) {
    auto* tex = static_cast<SDL_Texture*>(texture);
    if (!tex) return;
    Impl& im = *impl_;
    im.flush(sdl_);
    if (auto it = im.scaledCopies.find(tex); it != im.scaledCopies.end()) {
        if (it->second.texture) {
            im.opaqueTextures.erase(it->second.texture);
            SDL_DestroyTexture(it->second.texture);
        }
        im.scaledCopies.erase(it);
    }
    im.opaqueTextures.erase(tex);
    im.reduced.erase(tex);
    im.dropStretched(tex);
    std::erase_if(im.toAdopt, [&](const auto& a) { return a.first == tex || a.second == tex; });
    std::erase_if(im.toRedecode, [&](SDL_Texture* t) { return t == tex; });
    SDL_DestroyTexture(tex);
    // The last frame's list may name it; a texture made later may get its address.
    haveLast_ = false;
}

bool Renderer::retainsFrame() const {
    return impl_->retainedFrame || usesLayer();
}

void Renderer::setRegionsShownAlone(bool alone) {
    impl_->regionsShownAlone = alone;
}

bool Renderer::showsRegionsAlone() const {
    return impl_->regionsShownAlone && usesLayer();
}

void Renderer::setRetainedFrame(bool retained) {
    impl_->retainedFrame = retained;
}

// Failed renderings count too, as they are cached as well.
size_t Renderer::cachedTextCount() const {
    return impl_->texts.size();
}

void Renderer::clearTextCache() {
    for (auto& [key, e] : impl_->texts) impl_->destroy(e);
    impl_->texts.clear();
}

}  // namespace platform
