// The shop panel on phone and desktop shapes: its cards keep a margin inside the panel's frame on
// every tab, and the message a purchase shows fits a narrow screen and leaves with the shop.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "HeadlessRun.h"

namespace {

using nlohmann::json;

// Runs the game headless on a text script and judges the layout from the JSON dumps that script
// asks for. Each test builds its script, runs it in its own scratch directory, asserts a zero exit
// code and only then reads the dumps back. The helpers search a dump's "ui" list and return
// pointers into it, so the dump has to outlive what they return. A rect in a dump is x, y, width,
// height, and the checks add these up to edges before comparing.
struct Shape {
    int width, height;
};

std::string shapeName(const Shape& s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

std::string sizeOptions(const Shape& s) {
    return " --width " + std::to_string(s.width) + " --height " + std::to_string(s.height);
}

// From the tutorial (a new player's first screen) to the menu.
const char* kToMenu = "wait 0.5\ntap BackButton\nwait 1.5\nexpect_scene Main\n";

// Paths are compared whole and the first match wins. A path that is not in the dump gives null,
// which callers have to test before they dereference it.
const json* find(const json& dump, const std::string& path) {
    for (const json& e : dump["ui"])
        if (e["path"] == path) return &e;
    return nullptr;
}

bool startsWith(const std::string& s, const std::string& prefix) {
    return s.rfind(prefix, 0) == 0;
}

// The cards of a shop page: its plates (a pack, a picture set, the card form), not their insides.
std::vector<const json*> cardsOf(const json& dump, const std::string& page) {
    std::vector<const json*> cards;
    for (const json& e : dump["ui"]) {
        const std::string path = e["path"];
        // The added slash keeps out the page's own plate and a sibling whose name merely begins
        // with the page's.
        if (!startsWith(path, page + "/")) continue;
        std::string rest = path.substr(page.size() + 1);
        // Picture sets sit one level deeper, under Sets. Dropping that step turns "Sets/Set1" into
        // "Set1", which then passes the same depth test as a pack placed directly on the page.
        if (startsWith(rest, "Sets/")) rest = rest.substr(5);
        // A remaining slash means a part inside a card. The Sets container is refused by name
        // because it begins with "Set" and would otherwise count as a card.
        if (rest.find('/') != std::string::npos || rest == "Sets") continue;
        for (const char* kind : {"Pack", "CoinPack", "Set", "RemoveAds", "CardForm"})
            if (startsWith(rest, kind)) cards.push_back(&e);
    }
    return cards;
}

class ShopCards : public ::testing::TestWithParam<Shape> {};

TEST_P(ShopCards, KeepAMarginInsideThePanelsFrame) {
    const Shape s = GetParam();
    ScratchDir dir;
    // The two arrays are parallel: index i taps a tab and names the dump of the page it opens, so
    // their order has to match.
    const std::string pages[] = {"PageItems", "PagePictures", "PageCoins", "PageNoAds"};
    const std::string tabs[] = {"TabItems", "TabPictures", "TabCoins", "TabNoAds"};
    std::string script = std::string(kToMenu) + "tap ShopButton\nwait 0.6\n";
    for (int i = 0; i < 4; ++i)
        script += "tap " + tabs[i] + "\nwait 0.6\ndump " + dir.file(pages[i] + ".json") + "\n";
    const RunResult r = runScript(dir, "shop.txt", script + "quit\n", "--dt 0.033 --seed 5" + sizeOptions(s));
    ASSERT_EQ(r.exitCode, 0) << lastBytes(r.output, 3000);
    for (const std::string& page : pages) {
        const json dump = readJson(dir.file(page + ".json"));
        ASSERT_TRUE(dump.is_object()) << page;
        const json* panel = find(dump, "Canvas/StoreBackdrop/Store");
        ASSERT_TRUE(panel && panel->contains("inner")) << page << ": the shop's panel and the area inside its frame";
        const json& in = (*panel)["inner"];
        const double x0 = in[0], y0 = in[1], x1 = x0 + in[2].get<double>(), y1 = y0 + in[3].get<double>();
        // A hundredth of the inner width: a card may not lie against the frame.
        const double margin = in[2].get<double>() * 0.01;
        const std::vector<const json*> cards = cardsOf(dump, "Canvas/StoreBackdrop/Store/" + page);
        // Without this, renamed cards would leave the list empty and the loop below would pass
        // having compared nothing.
        EXPECT_FALSE(cards.empty()) << page;
        for (const json* card : cards) {
            const json& rc = (*card)["rect"];
            const double cx0 = rc[0], cy0 = rc[1], cx1 = cx0 + rc[2].get<double>(), cy1 = cy0 + rc[3].get<double>();
            // All four sides use the margin taken from the width: an inner area 300 px wide asks
            // for 3 px, above and below as well.
            EXPECT_TRUE(cx0 >= x0 + margin && cx1 <= x1 - margin && cy0 >= y0 + margin && cy1 <= y1 - margin)
                << shapeName(s) << ": " << (*card)["path"] << " " << rc << " is not " << margin
                << " px inside the frame's inner area " << in;
        }
    }
}

// The shape's text ends the test's name, which GoogleTest wants unique and made of letters, digits
// and underscores; "390x844" qualifies.
INSTANTIATE_TEST_SUITE_P(Shapes, ShopCards,
                         ::testing::Values(Shape{390, 844}, Shape{844, 390}, Shape{360, 640}, Shape{1280, 720},
                                           Shape{768, 1024}),
                         [](const ::testing::TestParamInfo<Shape>& i) { return shapeName(i.param); });

// Rects have to share more than one pixel both ways, so plates that only touch do not count. With
// a from 0 to 10 across, b starting at 9 is clear (9 < 9 fails) and b starting at 8 overlaps.
bool overlaps(const json& a, const json& b) {
    const double ax = a[0], ay = a[1], aw = a[2], ah = a[3], bx = b[0], by = b[1], bw = b[2], bh = b[3];
    return ax < bx + bw - 1 && bx < ax + aw - 1 && ay < by + bh - 1 && by < ay + ah - 1;
}

// The toasts on show (their plates).
std::vector<const json*> toastsOf(const json& dump) {
    // A toast faded to 0.01 or less may still be in the dump, but it is not counted.
    std::vector<const json*> toasts;
    for (const json& e : dump["ui"])
        if (e["name"] == "Toast" && e["alpha"].get<double>() > 0.01) toasts.push_back(&e);
    return toasts;
}

TEST(ShopToast, APurchasesMessageFitsANarrowScreenAndLeavesWithTheShop) {
    const Shape s{360, 640};
    ScratchDir dir;
    // Coins from the test store, then an item for them: "Success!".
    const std::string script = std::string(kToMenu) +
                               "tap ShopButton\nwait 0.6\ntap TabCoins\nwait 0.4\ntap BuyCoins1\nwait 0.6\n"
                               "tap PurchaseBuyButton\nwait 1\ntap TabItems\nwait 0.4\ntap BuyButton\nwait 0.3\n"
                               "dump " + dir.file("bought.json") + "\n"
                               "tap StoreCloseButton\nwait 0.6\ndump " + dir.file("closed.json") + "\nquit\n";
    const RunResult r = runScript(dir, "buy.txt", script, "--dt 0.033 --seed 5" + sizeOptions(s));
    ASSERT_EQ(r.exitCode, 0) << lastBytes(r.output, 3000);
    const json bought = readJson(dir.file("bought.json"));
    const json closed = readJson(dir.file("closed.json"));
    ASSERT_TRUE(bought.is_object() && closed.is_object());

    const std::vector<const json*> shown = toastsOf(bought);
    ASSERT_EQ(shown.size(), 1u) << "the purchase's message";
    const json* text = find(bought, (*shown[0])["path"].get<std::string>() + "/Text");
    ASSERT_TRUE(text && text->contains("text"));
    EXPECT_EQ((*text)["text"], "Success!");
    const json& plate = (*shown[0])["rect"];
    EXPECT_GE(plate[0].get<double>(), 0) << plate;
    EXPECT_LE(plate[0].get<double>() + plate[2].get<double>(), s.width) << plate;

    // Back on the menu, no message of the shop stands over its buttons.
    for (const json* toast : toastsOf(closed))
        for (const json& e : closed["ui"]) {
            // A button counts only when it can be reached and is more than half opaque; a missing
            // flag reads as false. With no toast left the outer loop does not run, which passes
            // too.
            if (!e.value("button", false) || !e.value("reachable", false) || e["alpha"].get<double>() <= 0.5) continue;
            EXPECT_FALSE(overlaps((*toast)["rect"], e["rect"]))
                << (*toast)["path"] << " " << (*toast)["rect"] << " over " << e["path"] << " " << e["rect"];
        }
}

}  // namespace
