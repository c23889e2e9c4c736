/*
 * Walks the canvases in drawing order and turns each node entered into one JSON object, converting
 * canvas units to screen pixels with the canvas scale. Text is measured by rendering it with
 * SDL_ttf and reading the size of the surface, so fonts are opened on demand and shared through
 * one cache that lasts for a single call. The glyph check reads that same cache and therefore has
 * to run after the measuring. While the walk goes down and up the tree, a stack of entry indices
 * tells each element which picture encloses it.
 */
#include "platform/LayoutDump.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/UI.h"
#include "platform/UILayout.h"

namespace platform::layoutdump {
namespace {

// The fonts opened for one dump, closed with it.
struct Fonts {
    std::map<std::tuple<int, bool>, TTF_Font*> open;
    ~Fonts() {
        // Once SDL_ttf has shut down, its fonts must not be closed any more.
        if (!TTF_WasInit()) return;
        for (auto& [key, f] : open)
            if (f) TTF_CloseFont(f);
    }
};

// The pixel size of a text as the renderer lays it out: one line, or wrapped to `wrapWidth`.
bool measure(Fonts& cache, const std::string& text, int pixelSize, bool bold, int wrapWidth, int& w, int& h) {
    if (!TTF_WasInit() || text.empty()) return false;
    auto& fonts = cache.open;
    auto key = std::make_tuple(pixelSize, bold);
    auto it = fonts.find(key);
    if (it == fonts.end()) {
        const std::string path = Resources::fontPath(bold);
        // A font that fails to open is stored as null, so later texts of that size and weight fail
        // at once instead of trying the file again.
        it = fonts.emplace(key, path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pixelSize)).first;
    }
    TTF_Font* f = it->second;
    if (!f) return false;
    const SDL_Color white{255, 255, 255, 255};
    const bool multiLine = text.find('\n') != std::string::npos;
    // A wrap width of 0 breaks the text at its newlines only; the unwrapped call would not break
    // there at all.
    SDL_Surface* s = (wrapWidth > 0 || multiLine)
                         ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, std::max(0, wrapWidth))
                         : TTF_RenderUTF8_Blended(f, text.c_str(), white);
    if (!s) return false;
    w = s->w;
    h = s->h;
    SDL_FreeSurface(s);
    return true;
}

// The characters of a text that the font has no picture for (drawn as empty boxes).
int missingGlyphs(Fonts& cache, const std::string& text, int pixelSize, bool bold) {
    auto it = cache.open.find(std::make_tuple(pixelSize, bold));
    // Relies on measure() having opened this size and weight; without a font the answer is 0, not
    // the number of characters.
    if (it == cache.open.end() || !it->second) return 0;
    int missing = 0;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length of the UTF-8 sequence; a stray continuation byte counts
        // as one character, so the loop moves on in any case.
        const int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        // The mask keeps the payload bits of the lead byte. For the bytes C3 A9 the length is 2
        // and the mask 1F, which leaves 3; the next byte adds 29 hex, giving (3 << 6) | 29 = E9.
        uint32_t code = length == 1 ? c : c & (0x7Fu >> length);
        for (int k = 1; k < length && i + static_cast<size_t>(k) < text.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0x3Fu);
        i += static_cast<size_t>(length);
        if (code == '\n' || code == ' ') continue;
        if (!TTF_GlyphIsProvided32(it->second, code)) ++missing;
    }
    return missing;
}

nlohmann::json box(const Rect& r, float scale) {
    return {r.x * scale, r.y * scale, r.w * scale, r.h * scale};
}

std::string pathOf(const GameObject* o) {
    std::vector<std::string> names;
    for (; o; o = o->parent()) names.push_back(o->name);
    std::string out;
    for (auto it = names.rbegin(); it != names.rend(); ++it) out += (out.empty() ? "" : "/") + *it;
    return out;
}

// Whether a press at the middle of the object's visible part reaches it (or something inside it).
bool reachable(const uilayout::Node& n, float scale) {
    // Aims at the part left by the clip: a node drawn from x 0 to 100 but clipped at 40 is pressed
    // at 20, not at 50.
    const Rect r = n.clipped ? uilayout::intersect(n.clip, n.drawn) : n.drawn;
    if (r.w <= 0 || r.h <= 0) return false;
    GameObject* hit = uilayout::raycast({(r.x + r.w * 0.5f) * scale, (r.y + r.h * 0.5f) * scale});
    // The hit may be a descendant, such as the label on a button, so its ancestors are searched
    // for the node.
    for (GameObject* a = hit; a; a = a->parent())
        if (a == n.obj) return true;
    return false;
}

}  // namespace

nlohmann::json elements() {
    nlohmann::json out = nlohmann::json::array();
    Fonts fonts;
    for (Canvas* canvas : uilayout::canvasesInDrawOrder()) {
        const float scale = canvas->scaleFactor();
        // The nearest enclosing picture of each entered node (the panel a text sits on).
        std::vector<int> panels;
        // One flag per entered node, telling the leave callback whether that node also pushed onto
        // panels; the two stacks must stay in step.
        std::vector<bool> pushed;
        uilayout::walkCanvas(
            *canvas,
            [&](const uilayout::Node& n) {
                nlohmann::json e;
                e["name"] = n.obj->name;
                e["path"] = pathOf(n.obj);
                e["rect"] = box(n.drawn, scale);
                e["alpha"] = n.alpha;
                if (n.clipped) e["clip"] = box(n.clip, scale);
                // Read before this node can push itself, so a picture names the panel around it
                // and never itself.
                if (!panels.empty()) e["panel"] = panels.back();
                const auto& p = n.parts;
                const bool image = p.image && p.image->enabled();
                if (image) e["image"] = p.image->sprite ? 1 : 0;
                if (image && p.image->contentInset > 0) {
                    // A sliced picture keeps its frame at one picture pixel per canvas unit.
                    const float ix = p.image->contentInset * std::abs(n.toCanvas.sx);
                    const float iy = p.image->contentInset * std::abs(n.toCanvas.sy);
                    const Rect d = n.drawn;
                    // With an inset of 10 and a node scale of 0.5, each side loses 5 canvas units,
                    // so a width of 100 becomes 90; a node smaller than its frame gets size 0
                    // instead of a negative one.
                    e["inner"] = box({d.x + ix, d.y + iy, std::max(0.0f, d.w - 2 * ix), std::max(0.0f, d.h - 2 * iy)},
                                     scale);
                }
                if (p.button && p.button->enabled()) {
                    e["button"] = true;
                    e["interactable"] = p.button->interactable && n.interactable;
                }
                if (p.scroll && p.scroll->enabled()) e["scroll"] = true;
                if (p.input && p.input->enabled()) e["input"] = true;
                if (e.contains("button") || e.contains("scroll") || e.contains("input"))
                    e["reachable"] = n.blocksRaycasts && reachable(n, scale);
                if (e.contains("button") || e.contains("input"))
                    e["hit"] = box(uilayout::touchRect(n, *canvas), scale);
                const UIText* t = p.text && p.text->enabled() ? p.text : nullptr;
                // An enabled text entry takes precedence over a text on the same object, and shows
                // its placeholder while it is empty.
                const std::string content = p.input && p.input->enabled()
                                                ? (p.input->text.empty() ? p.input->placeholder : p.input->text)
                                                : t ? t->text
                                                    : std::string();
                if (!content.empty()) {
                    e["text"] = content;
                    const float fontSize = t ? t->fontSize : 28.0f;
                    const int px = std::clamp(static_cast<int>(std::lround(fontSize * scale)), 1, 400);
                    const bool wrap = t ? t->wrap : false;
                    const bool bold = t && t->bold;
                    int w = 0, h = 0;
                    // Uses the layout width, before the node's own scale; that scale is applied to
                    // the measured size afterwards, so it stretches the letters without moving the
                    // line breaks.
                    const int wrapWidth = wrap ? static_cast<int>(std::lround(n.layout.w * scale)) : 0;
                    if (measure(fonts, content, px, bold, wrapWidth, w, h)) {
                        const float sw = w * std::abs(n.toCanvas.sx), sh = h * std::abs(n.toCanvas.sy);
                        const Rect d{n.drawn.x * scale, n.drawn.y * scale, n.drawn.w * scale, n.drawn.h * scale};
                        // Centred unless the alignment says otherwise: a box at 100, 200 wide,
                        // with letters 80 wide starts them at 160, against 100 for left and 220
                        // for right.
                        float x = d.x + (d.w - sw) * 0.5f;
                        // Without an input, t cannot be null here, because the content would have
                        // been empty.
                        const UIText::Align align = p.input ? UIText::Align::Left : t->align;
                        if (align == UIText::Align::Left) x = d.x;
                        if (align == UIText::Align::Right) x = d.x + d.w - sw;
                        const float y = d.y + (d.h - sh) * 0.5f;
                        e["textBox"] = {x, y, sw, sh};
                        e["fontPixels"] = px;
                        // The letters' size on the screen, after the scale of the panels around it.
                        e["drawnPixels"] = static_cast<float>(px) * std::abs(n.toCanvas.sy);
                        e["missingGlyphs"] = missingGlyphs(fonts, content, px, bold);
                    }
                }
                // Taken before the push, this is the entry's own position in the output, which
                // runs on across canvases.
                const int index = static_cast<int>(out.size());
                out.push_back(std::move(e));
                const bool isPanel = image && p.image->sprite && n.alpha > 0;
                if (isPanel) panels.push_back(index);
                pushed.push_back(isPanel);
                return true;
            },
            [&](const uilayout::Node&) {
                if (pushed.back()) panels.pop_back();
                pushed.pop_back();
            });
    }
    return out;
}

}  // namespace platform::layoutdump
