#pragma once
#include <SDL_rect.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/UI.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

// One step of drawing, in screen pixels with the origin at the TOP-left (SDL's convention).
struct DrawCommand {
    enum class Kind : uint8_t {
        Texture,      // picture (or part of it) into a rectangle, rotated about its centre
        FillRect,     // flat colour rectangle
        Placeholder,  // magenta/black checker for a missing picture
        Geometry,     // textured triangles (radial fill): vertices[first .. first + count)
        Text,         // texts[first], laid out in the rectangle
        Clip,         // clip to the rectangle
        NoClip,       // drawing is no longer clipped
    };
    Kind kind = Kind::FillRect;
    bool hasSource = false;
    bool flipX = false, flipY = false;
    Color color;
    void* texture = nullptr;
    float x = 0, y = 0, w = 0, h = 0;    // destination
    int sx = 0, sy = 0, sw = 0, sh = 0;  // source pixels when hasSource
    float angle = 0;                     // degrees clockwise on screen
    uint32_t first = 0, count = 0;
};

struct DrawVertex {
    float x = 0, y = 0;
    Color color;
    float u = 0, v = 0;
};

struct TextRun {
    std::string text;
    int pixelSize = 16;
    bool bold = false;
    bool wrap = true;
    bool shrink = false;  // one line, made smaller to fit the wrap width
    UIText::Align align = UIText::Align::Center;
    bool outline = false;
    Color outlineColor;
    float scaleX = 1, scaleY = 1;  // transform scale applied to the rendered text
};

struct DrawList {
    Color clearColor{30, 30, 40, 255};
    int screenWidth = 0, screenHeight = 0;
    std::vector<DrawCommand> commands;
    std::vector<DrawVertex> vertices;
    std::vector<TextRun> texts;
    void clear() {
        commands.clear();
        vertices.clear();
        texts.clear();
    }
};

// A text as this frame would draw it, in screen pixels (origin at the top-left): the box its
// rendered lines fill, and the panel it sits on, the nearest object at or above it with a picture
// or a visible flat colour (or the screen when there is none).
struct TextBox {
    std::string object;  // path of names from the canvas, "Canvas/Store/Title"
    std::string text;
    float x = 0, y = 0, w = 0, h = 0;
    std::string panel;  // path of the panel
    float px = 0, py = 0, pw = 0, ph = 0;
    bool clipped = false;  // inside a scroll list (the list's rectangle cuts what is shown)
};

// Draws the world (sprites through the main camera) and then the interface canvases.
// Building the draw list touches no SDL state (other than decoding a picture noted before the first
// frame when a frame first shows it), so its CPU cost can be measured on its own.
class Renderer {
  public:
    explicit Renderer(SDL_Renderer* sdl);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    static Renderer* current();  // the engine's renderer, null without a window

    DrawList buildDrawList() const;
    void buildDrawList(DrawList& out) const;  // reuses the list's storage
    void render(const DrawList& list);
    void drawFrame();  // build + render into the back buffer (no present)
    // Builds the frame and renders it when it looks different from the last one rendered (or
    // always with `always`); true when it rendered (and the frame should be presented).
    bool drawFrameIfChanged(bool always);
    // The regions the last drawFrameIfChanged repainted over the previous frame; empty when it drew
    // the whole frame.
    const std::vector<SDL_Rect>& lastRegions() const { return lastRegions_; }
    // Whether the frame is kept between frames (frames may repaint regions only): the software
    // renderer's window surface, a GPU back buffer the window says it keeps (setRetainedFrame; a
    // browser canvas that preserves its drawing buffer), or else a texture an accelerated renderer
    // keeps the frame in and copies to the back buffer for each frame shown.
    bool retainsFrame() const;
    void setRetainedFrame(bool retained);
    // Whether the window can show the repainted regions of the back buffer alone (the rest of it
    // is not shown): a frame kept in a texture and repainted in regions then copies only those
    // regions to the back buffer, and the caller shows only them.
    void setRegionsShownAlone(bool alone);
    bool showsRegionsAlone() const;
    // Whether the last frame drawn looked different from the one before it.
    bool lastFrameChanged() const { return lastChanged_; }
    // Whether two lists draw the same picture: the same steps with the same pictures, colours and
    // texts, at positions and sizes equal to a quarter of a pixel (and angles to 0.05 degrees).
    static bool samePicture(const DrawList& a, const DrawList& b);
    // The screen regions where `now` differs from `before`: the rectangle of each step that changed,
    // came or went (or is drawn under another clip) in both lists, overlapping ones merged. False
    // when the whole frame should be drawn instead (another size or clear colour, more than half
    // the screen, more than kMaxRegions pieces).
    bool changedRegions(const DrawList& now, const DrawList& before, std::vector<SDL_Rect>& regions);
    static constexpr size_t kMaxRegions = 24;
    // Steps that came or went between ones that stayed are told apart up to this many.
    static constexpr size_t kMaxEdits = 64;
    // Draws the list only inside the regions (each cleared first), over what the back buffer holds.
    void renderRegions(const DrawList& list, const std::vector<SDL_Rect>& regions);
    // The pixels a step may touch (a pixel wider on every side); a text's rendered extent.
    SDL_Rect bounds(const DrawList& list, const DrawCommand& c);
    // The pixels of the back buffer as opaque RGBA rows from the top; false when they cannot be read.
    bool readPixels(std::vector<uint8_t>& rgba, int& w, int& h);

    // Texture loading for Resources (PNG through SDL_image); null when the file does not load.
    void* loadTexture(const std::string& fullPath, int& w, int& h);
    // Frees a picture's texture (and its scaled copy); the next frame is drawn whole.
    void releaseTexture(void* texture);

    // Every text of the interface that this frame draws, measured with the font.
    std::vector<TextBox> textBoxes();

    SDL_Renderer* sdl() const { return sdl_; }
    size_t cachedTextCount() const;
    void clearTextCache();

  private:
    void drawPass(const DrawList& list, const SDL_Rect* region);
    // The regions of the steps that changed between the lists, the steps lined up position by
    // position or as the longest run they share in order; their area, or -1 when too large or
    // in too many pieces (changedRegions).
    int64_t changedStepRegions(const DrawList& now, const DrawList& before, bool byPosition,
                               std::vector<SDL_Rect>& regions);
    // Whether frames are kept in a texture and copied to the back buffer (accelerated renderers
    // whose back buffer a present leaves undefined).
    bool usesLayer() const;
    // Draws the list into the frame, only inside `regions` when given and the frame before is kept;
    // in the layer (then copied to the back buffer) or, without `inLayer`, on the back buffer.
    // True when it repainted the regions only.
    bool paint(const DrawList& list, const std::vector<SDL_Rect>* regions, bool inLayer);
    void keepAdoptedTextures(DrawList& rendered);
    struct Impl;
    SDL_Renderer* sdl_;
    std::unique_ptr<Impl> impl_;
    mutable DrawList scratch_;
    DrawList lastRendered_;
    bool haveLast_ = false;
    bool lastChanged_ = true;
    std::vector<SDL_Rect> lastRegions_;
};

}  // namespace platform
