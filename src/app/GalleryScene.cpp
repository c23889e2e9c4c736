/*
 * Shows the game's pictures in a scrolling grid and its clips as playable buttons beside it. The
 * catalogue is read first, from the manifest or, failing pictures there, from the sprite list; its
 * names are handed to the builder for preloading, and a later step lays out the canvas from the
 * same catalogue. Both panels work out their content height before placing children from the top
 * down, so the height sums and the placing code must change together.
 */
#include "app/GalleryScene.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/UI.h"

using namespace platform;

namespace {

constexpr float kTopBar = 60;
constexpr float kSidePanel = 300;
constexpr float kMargin = 10;
// Width and height here are the grid's pitch; the visible cell is 6 units smaller each way, which
// makes the gap between neighbours.
constexpr float kCellW = 112, kCellH = 138, kPicture = 100;
constexpr float kHeaderH = 36;
constexpr float kButtonH = 40, kButtonGap = 6;

const Color kBackground{22, 24, 34, 255};
const Color kPanel{34, 38, 52, 255};
const Color kCell{52, 56, 74, 255};
const Color kHeader{255, 214, 120, 255};

// "2a" before "10a": digit runs compare by value, the rest by character.
bool naturalLess(const std::string& a, const std::string& b) {
    // Each index walks its own string, since equal numbers may differ in length: "a07" and "a7"
    // both continue after the 7.
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const bool da = std::isdigit(static_cast<unsigned char>(a[i])) != 0;
        const bool db = std::isdigit(static_cast<unsigned char>(b[j])) != 0;
        if (da && db) {
            size_t ie = i, je = j;
            while (ie < a.size() && std::isdigit(static_cast<unsigned char>(a[ie]))) ++ie;
            while (je < b.size() && std::isdigit(static_cast<unsigned char>(b[je]))) ++je;
            const std::string na = a.substr(i, ie - i), nb = b.substr(j, je - j);
            // Leading zeros are dropped, then the longer run is the larger number and equal
            // lengths compare as text. For "2a" and "10a" the runs have lengths 1 and 2, so "2a"
            // comes first. No conversion to an integer takes place, so a very long run cannot
            // overflow. A run of zeros alone becomes empty and sorts below other numbers.
            const size_t za = na.find_first_not_of('0'), zb = nb.find_first_not_of('0');
            const std::string ta = za == std::string::npos ? "" : na.substr(za);
            const std::string tb = zb == std::string::npos ? "" : nb.substr(zb);
            if (ta.size() != tb.size()) return ta.size() < tb.size();
            if (ta != tb) return ta < tb;
            i = ie;
            j = je;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    // One string has run out with no difference found, so the one with less left comes first; "a"
    // precedes "a1". Equal remainders return false, as std::sort requires for equivalent names.
    return a.size() - i < b.size() - j;
}

// The map keeps its groups in alphabetical order, which is also their order on screen.
struct Catalogue {
    std::map<std::string, std::vector<std::string>> pictures;  // group -> names
    std::vector<std::string> sounds, music;
    size_t pictureCount = 0;
};

Catalogue readCatalogue() {
    Catalogue c;
    // The manifest names each picture's group and lists the clips.
    if (auto text = Resources::loadText("manifest.json")) {
        try {
            const auto j = nlohmann::json::parse(*text);
            if (auto it = j.find("images"); it != j.end() && it->is_object()) {
                for (auto& [name, v] : it->items()) {
                    // An entry that is not an object, or has no group, lands in "other". A group
                    // of another type than string throws and is handled by the catch below.
                    std::string group = v.is_object() ? v.value("group", std::string()) : std::string();
                    c.pictures[group.empty() ? "other" : group].push_back(name);
                }
            }
            // Each manifest key is paired with the list it fills, so both kinds of clip go through
            // the same loop.
            for (auto [key, out] : {std::pair{"sounds", &c.sounds}, std::pair{"music", &c.music}}) {
                if (auto it = j.find(key); it != j.end() && it->is_object())
                    for (auto& [name, v] : it->items()) out->push_back(name);
            }
        } catch (const std::exception& e) {
            Log::error(std::string("Gallery: unreadable manifest: ") + e.what());
            // Drops whatever was read before the exception, so a half-filled catalogue is not
            // shown; the empty picture map then leads to the fallback below.
            c = Catalogue{};
        }
    }
    if (c.pictures.empty()) {
        std::vector<std::string> names = Resources::spriteNames();
        // The group is added only when there are names, so no header appears over an empty grid.
        if (!names.empty()) c.pictures["pictures"] = std::move(names);
    }
    for (auto& [group, names] : c.pictures) {
        std::sort(names.begin(), names.end(), naturalLess);
        // Counted here so that the total covers manifest and fallback names alike.
        c.pictureCount += names.size();
    }
    std::sort(c.sounds.begin(), c.sounds.end());
    std::sort(c.music.begin(), c.music.end());
    return c;
}

// A fixed-size child placed from its parent's top-left corner.
RectTransform* placeTopLeft(GameObject* obj, float x, float y, float w, float h) {
    // Callers measure y downwards from the parent's top, while anchored positions grow upwards,
    // hence the sign change: x 10, y 60 becomes (10, -60).
    RectTransform* rt = ui::rect(obj);
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->pivot = {0, 1};
    rt->anchoredPosition = {x, -y};
    rt->sizeDelta = {w, h};
    return rt;
}

// A scroll list filling `rt`'s rectangle with a content child of the given height.
GameObject* makeScroll(GameObject* view, float contentHeight) {
    // The content follows the view's width through its anchors, and its top pivot makes the extra
    // height hang downwards. The height is fixed here, so callers have to know it beforehand.
    auto* scroll = view->addComponent<ScrollList>();
    GameObject* content = GameObject::create("Content", view);
    RectTransform* crt = ui::rect(content);
    crt->anchorMin = {0, 1};
    crt->anchorMax = {1, 1};
    crt->pivot = {0.5f, 1};
    crt->sizeDelta = {0, contentHeight};
    crt->anchoredPosition = {0, 0};
    scroll->content = content;
    return content;
}

GameObject* label(GameObject* parent, const std::string& name, const std::string& text, float size,
                  Color color, UIText::Align align) {
    GameObject* o = ui::text(parent, name, text, size, color);
    auto* t = o->getComponent<UIText>();
    t->align = align;
    return o;
}

void buildPictures(GameObject* canvasObj, const Catalogue& cat, float canvasWidth) {
    GameObject* view = ui::panel(canvasObj, "Pictures", kPanel);
    ui::rect(view)->stretch(kMargin, kMargin, kSidePanel + kMargin, kTopBar);
    const float viewWidth = canvasWidth - kSidePanel - 2 * kMargin;
    // A canvas 1280 wide leaves a view of 960, and (960 - 10) / 112 gives 8 columns. The minimum
    // of 1 keeps the divisions and remainders below valid on a very narrow canvas.
    const int columns = std::max(1, static_cast<int>((viewWidth - kMargin) / kCellW));

    float height = kMargin;
    for (const auto& [group, names] : cat.pictures) {
        // Rounds up to whole rows: 17 names in 8 columns give (17 + 7) / 8 = 3. That group then
        // takes 36 + 3 * 138 + 10 = 460 units.
        const size_t rows = (names.size() + columns - 1) / columns;
        height += kHeaderH + rows * kCellH + kMargin;
    }
    GameObject* content = makeScroll(view, height);

    float y = kMargin;
    for (const auto& [group, names] : cat.pictures) {
        GameObject* header =
            label(content, "Group " + group, group + "  (" + std::to_string(names.size()) + ")", 22, kHeader,
                  UIText::Align::Left);
        header->getComponent<UIText>()->bold = true;
        placeTopLeft(header, kMargin, y, viewWidth - 2 * kMargin, kHeaderH);
        y += kHeaderH;
        for (size_t i = 0; i < names.size(); ++i) {
            // With 8 columns, index 10 falls in column 2 of row 1, so its cell sits at x 234 and
            // 138 below the group's first row.
            const float x = kMargin + static_cast<float>(i % columns) * kCellW;
            const float top = y + static_cast<float>(i / columns) * kCellH;
            GameObject* cell = ui::panel(content, "Cell " + names[i], kCell);
            placeTopLeft(cell, x, top, kCellW - 6, kCellH - 6);
            GameObject* pic = ui::image(cell, names[i], names[i]);
            // Centres the picture across the visible cell: (106 - 100) / 2 leaves 3 units on each
            // side.
            placeTopLeft(pic, (kCellW - 6 - kPicture) / 2, 4, kPicture, kPicture);
            auto* img = pic->getComponent<UIImage>();
            img->preserveAspect = true;
            img->raycastTarget = false;
            GameObject* name = label(cell, "Name " + names[i], names[i], 13, Color{220, 224, 236, 255},
                                     UIText::Align::Center);
            placeTopLeft(name, 2, kPicture + 6, kCellW - 10, kCellH - kPicture - 14);
        }
        // Must advance by the same amount as the height pass above, or the last rows would not
        // match the scrollable area.
        y += static_cast<float>((names.size() + columns - 1) / columns) * kCellH + kMargin;
    }
}

void buildSounds(GameObject* canvasObj, const Catalogue& cat) {
    GameObject* view = ui::panel(canvasObj, "Sounds", kPanel);
    RectTransform* vrt = ui::rect(view);
    vrt->anchorMin = {1, 0};
    vrt->anchorMax = {1, 1};
    vrt->pivot = {1, 0};
    // The negative height is relative to the stretched anchors. On a canvas 720 high the panel is
    // 650 tall and starts 10 above the bottom, which leaves exactly the top bar free.
    vrt->sizeDelta = {kSidePanel - kMargin, -(kTopBar + kMargin)};
    vrt->anchoredPosition = {-kMargin, kMargin};

    const float width = kSidePanel - 3 * kMargin;
    // Adds up two headers, the clip buttons, one extra for "Stop music", and the margins. Three
    // sounds and two tracks give 102 + 6 * 46 = 378, and the last button's slot ends at 368.
    const float height = 2 * (kHeaderH + kMargin) +
                         (cat.sounds.size() + cat.music.size() + 1) * (kButtonH + kButtonGap) + kMargin;
    GameObject* content = makeScroll(view, height);
    float y = kMargin;
    // This helper and the next one move the shared y down after placing, so the order of the calls
    // is the order on screen.
    auto header = [&](const std::string& text) {
        GameObject* h = label(content, "Header " + text, text, 20, kHeader, UIText::Align::Left);
        h->getComponent<UIText>()->bold = true;
        placeTopLeft(h, kMargin, y, width, kHeaderH);
        y += kHeaderH;
    };
    auto button = [&](const std::string& name, const std::string& text, std::function<void()> fn,
                      Color color) {
        GameObject* b = ui::button(content, name, "", text, std::move(fn));
        b->getComponent<UIImage>()->color = color;
        placeTopLeft(b, kMargin, y, width, kButtonH);
        // The result of findChild is used directly, so the button has to come with a child named
        // "Text".
        auto* t = b->findChild("Text")->getComponent<UIText>();
        t->fontSize = 17;
        y += kButtonH + kButtonGap;
    };

    header("Sound effects (" + std::to_string(cat.sounds.size()) + ")");
    // The callback copies the clip name, because a press can come after the catalogue is gone.
    for (const std::string& clip : cat.sounds)
        button(
            "Sound " + clip, clip, [clip] { Audio::playEffect(clip); }, Color{60, 92, 150, 255});
    y += kMargin;
    header("Music (" + std::to_string(cat.music.size()) + ")");
    for (const std::string& track : cat.music)
        button(
            "Music " + track, track, [track] { Audio::playMusic(track, true); }, Color{80, 120, 80, 255});
    button(
        "Stop music", "Stop music", [] { Audio::stopMusic(); }, Color{130, 70, 70, 255});
}

}  // namespace

void buildGalleryScene(SceneBuilder& builder) {
    // The step below holds its own share of the catalogue, which therefore lives as long as the
    // step does, even after this function returns.
    auto cat = std::make_shared<Catalogue>(readCatalogue());
    std::vector<std::string> all;
    for (const auto& [group, names] : cat->pictures) all.insert(all.end(), names.begin(), names.end());
    builder.preloadSprites(all);
    builder.step([cat] {
        GameObject* cam = GameObject::create("Main Camera");
        cam->addComponent<Camera>()->background = kBackground;

        GameObject* canvasObj = GameObject::create("Canvas");
        auto* canvas = canvasObj->addComponent<Canvas>();
        ui::panel(canvasObj, "Background", kBackground);

        GameObject* title = label(canvasObj, "Title",
                                  "Gallery: " + std::to_string(cat->pictureCount) + " pictures, " +
                                      std::to_string(cat->sounds.size()) + " sounds, " +
                                      std::to_string(cat->music.size()) + " music tracks",
                                  26, Color::white(), UIText::Align::Left);
        title->getComponent<UIText>()->bold = true;
        // The reserved 200 units keep the title clear of the Back button, which covers the span
        // from 10 to 150 units off the right edge.
        placeTopLeft(title, kMargin + 4, 8, canvas->width() - 200, kTopBar - 16);

        GameObject* back = ui::button(canvasObj, "BackButton", "", "Back", [] {
            if (SceneManager::hasScene("Main")) SceneManager::loadScene("Main");
        });
        RectTransform* brt = ui::rect(back);
        brt->anchorMin = brt->anchorMax = {1, 1};
        brt->pivot = {1, 1};
        brt->anchoredPosition = {-kMargin, -8};
        brt->sizeDelta = {140, kTopBar - 16};

        buildPictures(canvasObj, *cat, canvas->width());
        buildSounds(canvasObj, *cat);
    });
}
