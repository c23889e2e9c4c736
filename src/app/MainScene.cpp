/*
 * Builds the main menu screen: the scene builder gets the pictures to preload and one step, which
 * lays out the background, the parade's path, the menu buttons and the popups. Each popup helper
 * builds a panel on the canvas and returns the object that controls or holds it, so the buttons
 * that open statistics and settings get their handlers only after those panels exist. Presses go
 * to the menu component, to a panel's component or to the scene loader. The session object is
 * filled with the finished pieces and then published, and the screen is registered for rebuilding
 * last, because reopening a panel needs that panel in place.
 */
#include "app/MainScene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/ScreenParts.h"
#include "app/ScreenRebuild.h"
#include "platform/Animator.h"
#include "platform/Device.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/UI.h"
#include "screens/LoadingScene.h"
#include "screens/MainMenu.h"
#include "screens/MainSceneUI.h"
#include "screens/MenuIdleWatch.h"
#include "session/EnergyBar.h"
#include "session/Popup.h"
#include "screens/RatePopup.h"
#include "screens/SettingsPanel.h"
#include "screens/SoundUI.h"
#include "screens/StatsPanel.h"
#include "session/DailyChallenge.h"
#include "common/GameConfig.h"
#include "session/GameStatic.h"
#include "session/ItemController.h"
#include "common/Texts.h"
#include "store/StorePanel.h"

using namespace platform;
using namespace screenparts;

namespace {

// Decides whether the Quit button may close the window itself. A platform name outside these three
// gives false, and then the button does no more than call the menu's QuitGame().
bool isDesktop() {
    const std::string p = Device::platformName();
    return p == "LinuxPlayer" || p == "WindowsPlayer" || p == "OSXPlayer";
}

// The parade path: from beyond the left edge to beyond the right edge along the hills, with a
// gentle wave.
void layOutPath(GameObject* parade, float width) {
    GameObject* path = GameObject::create(MainSceneUI::kPathName, parade);
    const int points = 17;
    // The ends lie 90 units outside the canvas, so a walker enters and leaves out of sight. On a
    // canvas 1280 wide x runs from -730 to 730 in 16 steps of 91.25.
    const float left = -width * 0.5f - 90, right = width * 0.5f + 90;
    for (int p = 0; p < points; ++p) {
        const float t = static_cast<float>(p) / static_cast<float>(points - 1);
        const float x = left + (right - left) * t;
        // Two full waves over the path, eight steps to a wave, so the sampled points land exactly
        // on the crests and troughs: y stays between -298 and -282, and both ends sit at -290.
        const float y = -290 + 8 * std::sin(t * 6.2831853f * 2.0f);
        GameObject* point = GameObject::create("P" + std::to_string(p), path);
        point->transform.localPosition = {x, y, 0};
    }
}

// Stacks the menu buttons (those shown) around a centre line, so a hidden Continue leaves no gap;
// a column too tall for that starts under `ceiling` (the title's lower edge) and reaches lower.
class MenuColumn : public Component {
  public:
    // Listed from top to bottom; lateUpdate() reads each one's height, so an entry may be of any
    // size but must not be null.
    std::vector<GameObject*> items;
    float centerY = -84;
    float gap = 22;
    // The default is far above any screen, so the column is simply centred until a real limit is
    // set.
    float ceiling = 1e9f;
    // Adds up the heights of the shown items and the gaps between them, then walks down from the
    // top edge placing each centre. With heights 104, 80 and 72 the total is 256 + 44 = 300, the
    // top is -84 + 150 = 66 and the centres are 14, -100 and -198. It works from the current
    // active flags on each call, so showing or hiding an item needs no other notice.
    void lateUpdate() override {
        float total = 0;
        int shown = 0;
        for (GameObject* o : items)
            if (o->activeSelf()) {
                total += ui::rect(o)->sizeDelta.y;
                ++shown;
            }
        if (shown == 0) return;
        total += gap * static_cast<float>(shown - 1);
        // The cap matters for the portrait menu: heights 104, 80 and 166 total 394 with gaps,
        // which centred would start at 113. With a ceiling of 69 it starts there and ends at -325
        // instead of -281.
        float top = std::min(centerY + total * 0.5f, ceiling);
        for (GameObject* o : items) {
            if (!o->activeSelf()) continue;
            RectTransform* rt = ui::rect(o);
            rt->anchoredPosition.y = top - rt->sizeDelta.y * 0.5f;
            top -= rt->sizeDelta.y + gap;
        }
    }
};

// A gentle breathing of the title.
void breathe(GameObject* o, float amount, float period) {
    auto* a = o->addComponent<Animator>();
    AnimClip clip;
    clip.duration = period;
    clip.loop = true;
    // The first and last keys are both 1, so the loop has no jump. With an amount of 0.04 and a
    // period of 2.4 the scale reaches 1.04 after 1.2 seconds and is back at 1 after 2.4.
    clip.scale = {{0, 1}, {period * 0.5f, 1 + amount}, {period, 1}};
    a->addState("breathe", clip);
    a->setDefaultState("breathe");
    a->ambient = true;
}

// The daily challenge's line under its button: today's result or what is on offer, and the streak.
std::string dailyDetail() {
    const DailyChallenge::Day today = DailyChallenge::today();
    std::string text;
    // A record without stars counts as no result yet, so the offer is shown for it as well. One
    // star has its own text because the wording differs from the plural.
    if (const auto r = DailyChallenge::recordOf(today); r && r->stars > 0)
        text = r->stars == 1 ? Texts::get("mode.daily_today_one")
                             : Texts::format("mode.daily_today", {r->stars});
    else
        text = Texts::get("mode.daily_offer");
    const int32_t streak = DailyChallenge::streakOn(today);
    // Joined on without a separator, so any space or punctuation between the two parts has to come
    // from the streak text itself. A streak of zero adds nothing.
    if (streak > 0) text += Texts::format("mode.daily_streak", {streak});
    return text;
}

// Builds the mode chooser and returns its panel for the menu to show and hide. The normal mode
// goes through the menu component, while the other buttons call the loader directly. The loader is
// fetched when a button is pressed, not when the panel is built.
GameObject* modePopup(GameObject* canvas, MainMenu* menu) {
    const Vector2 size{700, 600};
    GameObject* panel = modal(canvas, "ChooseModePopup", "panel", size);
    header(panel, Texts::get("mode.title"), size.y);
    const Vector2 cell{290, 110};
    auto modeButton = [&](const std::string& name, const std::string& sprite, const std::string& caption,
                          const std::string& detail, Vector2 pos, bool costsEnergy,
                          std::function<void()> onClick) {
        GameObject* b =
            wideButton(panel, name, sprite, caption, {0.5f, 0.5f}, pos, cell, std::move(onClick), 36);
        // The room kept free on the button's right: what energyCost() returns for its mark, or the
        // plain 12 margin. The caption and the detail line both stop short of it.
        const float right = costsEnergy ? energyCost(b) : 12.0f;
        if (GameObject* t = b->findChild("Text")) ui::rect(t)->stretch(12, 34, right, 4);
        // The line is narrowed and shifted left by half the extra room, which keeps its left edge
        // 12 inside the button. With a right inset of 60 it is 218 wide and centred at -24, so it
        // spans -133 to 85 on a button reaching from -145 to 145.
        UIText* sub = label(b, "Detail", detail, 19, Color::white(), {0.5f, 0}, {-(right - 12) * 0.5f, 26},
                            {cell.x - 12 - right, 26});
        sub->outline = true;
        sub->outlineColor = Color{30, 30, 60, 140};
        return b;
    };
    modeButton("NormalButton", "button_green", Texts::get("mode.normal"), Texts::get("mode.normal_detail"),
               {-155, 124}, false, [menu] { menu->StartOfflineMode(); });
    modeButton("Hard1Button", "button_orange", Texts::get("mode.hard1"),
               Texts::format("mode.levels", {GameConfig::num_level_hard1}), {155, 124}, true, [] {
                   // Payment comes first and the level loads only if it succeeds; the other two
                   // paid modes follow the same order, each with its own mode number.
                   if (LoadingScene::payEnergy(Const::GAME_MODE_HARD1))
                       LoadingScene::ensure()->loadLevelGamplayHard1();
               });
    modeButton("Hard2Button", "button_red", Texts::get("mode.hard2"),
               Texts::format("mode.levels", {GameConfig::num_level_hard2}), {-155, -6}, true, [] {
                   if (LoadingScene::payEnergy(Const::GAME_MODE_HARD2))
                       LoadingScene::ensure()->loadLevelGamplayHard2();
               });
    modeButton("EventButton", "button_purple", Texts::get("mode.event"),
               Texts::format("mode.levels", {GameConfig::num_level_event}), {155, -6}, true, [] {
                   if (LoadingScene::payEnergy(Const::GAME_MODE_EVENT))
                       LoadingScene::ensure()->loadLevelGamplayEvent();
               });
    // No energy is taken here, so this button has no cost mark and its texts use the full width.
    GameObject* daily = wideButton(
        panel, "DailyButton", "button_blue", Texts::get("mode.daily_button"), {0.5f, 0.5f}, {0, -126},
        {600, 100}, [] { LoadingScene::ensure()->loadDailyChallenge(); }, 36);
    if (GameObject* t = daily->findChild("Text")) ui::rect(t)->stretch(12, 38, 12, 4);
    UIText* dailySub =
        label(daily, "Detail", dailyDetail(), 20, Color::white(), {0.5f, 0}, {0, 28}, {576, 28});
    dailySub->outline = true;
    dailySub->outlineColor = Color{30, 30, 60, 140};
    picture(panel, "ModeNoteIcon", "item_energy", {0.5f, 0.5f}, {-268, -222}, {38, 38});
    label(panel, "ModeNote", Texts::get("mode.note"), 22, kInkSoft, {0.5f, 0.5f}, {24, -222}, {540, 34},
          UIText::Align::Left);

    iconButton(panel, "ModeCloseX", "button_close", {1, 1}, {-20, -20}, 64,
               [menu] { menu->hideChoo2seModePopup(); });
    Popup::closeOnBack(panel, [menu] { menu->hideChoo2seModePopup(); });
    return panel;
}

// Where the statistics panel's parts go: side by side on a wide screen (the table of modes on the
// left, the won levels on the right), one under the other on a narrow one, at the same text size.
struct StatsLayout {
    // Positions are measured from the panel's centre with y upwards. Both results of forWidth()
    // are filled in by position, so a field added or moved here must be added or moved in both.
    Vector2 size;
    float modeX, modeW, top, colPlayed, colWon, totalsX, totalsW;
    Vector2 levelsAt, levelsSize;
    float levelsHeadY;

    static StatsLayout forWidth(float canvasWidth) {
        // The wide form needs its 960 units plus a margin of 16 on each side, so it starts at a
        // canvas width of 992.
        if (canvasWidth >= 960 + 2 * 16)
            return {{960, 560}, -340, 160, 178, -140, -30, -210, 420, {216, -14}, {400, 340}, 178};
        // Narrow: the table, the totals, then the list across the panel's width.
        const Vector2 size{680, 900};
        const float top = size.y * 0.5f - 90;
        // Repeats the steps statsPopup() takes down the panel: six lines for the heading and five
        // modes, 8 of spacing, then two more totals 40 apart. From a top of 360 this gives -4, the
        // centre of the streak line. A mode or total added there must be counted here too, or the
        // list will overlap the totals.
        const float totalsBottom = top - 6 * kStatsLine - 8 - 2 * 40;
        const float listTop = totalsBottom - 40 - 34;
        // The list fills what is left down to 36 above the panel's lower edge. With listTop at -78
        // it is 336 high, centred at -246, and ends at -414 in a panel that ends at -450.
        const Vector2 list{600, listTop + size.y * 0.5f - 36};
        return {size, -180, 240, top, 90, 210, 0, 600, {0, listTop - list.y * 0.5f}, list, totalsBottom - 56};
    }
    static constexpr float kStatsLine = 46;
};

// The statistics panel: a table of modes, totals under it, and the won levels' best times and
// stars in a scrolling list.
StatsPanel* statsPopup(GameObject* canvas) {
    // The form is chosen once, from the canvas width at this moment; a change of width takes
    // effect only when the panel is built again.
    const StatsLayout at = StatsLayout::forWidth(canvas->getComponent<Canvas>()->width());
    const bool narrow = at.size.x < 960;
    GameObject* panel = modal(canvas, "StatsPopup", "panel", at.size);
    header(panel, Texts::get("stats.title"), at.size.y);
    auto* stats = panel->addComponent<StatsPanel>();
    const float top = at.top, line = StatsLayout::kStatsLine;
    const float text = StatsPanel::kTextSize;
    label(panel, "HeadMode", Texts::get("stats.mode"), text, kInkSoft, {0.5f, 0.5f}, {at.modeX, top},
          {at.modeW, 36}, UIText::Align::Left);
    label(panel, "HeadPlayed", Texts::get("stats.played"), text, kInkSoft, {0.5f, 0.5f}, {at.colPlayed, top},
          {110, 36});
    label(panel, "HeadWon", Texts::get("stats.won"), text, kInkSoft, {0.5f, 0.5f}, {at.colWon, top}, {110, 36});
    const std::pair<int32_t, std::string> modes[] = {{Const::GAME_MODE_NORMAL, Texts::get("mode.normal")},
                                                     {Const::GAME_MODE_HARD1, Texts::get("mode.hard1")},
                                                     {Const::GAME_MODE_HARD2, Texts::get("mode.hard2")},
                                                     {Const::GAME_MODE_EVENT, Texts::get("mode.event")},
                                                     {StatsPanel::kDailyRow, Texts::get("mode.daily")}};
    float y = top - line;
    for (const auto& [mode, name] : modes) {
        // The daily row is no game mode and carries a marker instead of a mode number, so its
        // objects are named by a word. The id keeps the label names of the rows distinct.
        const std::string id = mode == StatsPanel::kDailyRow ? "Daily" : std::to_string(mode);
        label(panel, "Mode" + id, name, text, kInk, {0.5f, 0.5f}, {at.modeX, y}, {at.modeW, 38},
              UIText::Align::Left, true);
        // Pairs the mode with the two labels that show its counts, so the panel component can fill
        // them without searching by name. They read 0 until then.
        StatsPanel::ModeRow row;
        row.mode = mode;
        row.played = label(panel, "Played" + id, "0", text, kInk, {0.5f, 0.5f}, {at.colPlayed, y}, {110, 38});
        row.won = label(panel, "Won" + id, "0", text, kInk, {0.5f, 0.5f}, {at.colWon, y}, {110, 38});
        stats->rows.push_back(row);
        y -= line;
    }
    // Here y is already one line below the last mode. On the wide form that is 178 - 276 = -98, so
    // the totals sit at -106, -146 and -186.
    y -= 8;
    const float totalsX = at.totalsX;
    stats->pairs = label(panel, "Pairs", "", text, kInk, {0.5f, 0.5f}, {totalsX, y}, {at.totalsW, 36},
                         UIText::Align::Left);
    stats->playTime = label(panel, "PlayTime", "", text, kInk, {0.5f, 0.5f}, {totalsX, y - 40}, {at.totalsW, 36},
                            UIText::Align::Left);
    stats->streak = label(panel, "Streak", "", text, kInk, {0.5f, 0.5f}, {totalsX, y - 80}, {at.totalsW, 36},
                          UIText::Align::Left);
    for (UIText* t : {stats->pairs, stats->playTime, stats->streak}) t->shrinkToFit = true;

    label(panel, "HeadLevels", Texts::get("stats.best_levels"), text, kInkSoft, {0.5f, 0.5f},
          {at.levelsAt.x, narrow ? at.levelsHeadY : top}, {at.levelsSize.x, 36});
    GameObject* view = GameObject::create("StatsLevels", panel);
    place(view, {0.5f, 0.5f}, at.levelsAt, at.levelsSize);
    auto* viewBack = view->addComponent<UIImage>();
    viewBack->sprite = Resources::sprite("hud_panel");
    viewBack->sliceBorder = 30;
    viewBack->color = Color{255, 255, 255, 150};
    auto* scroll = view->addComponent<ScrollList>();
    GameObject* content = GameObject::create("StatsLevelContent", view);
    RectTransform* contentRect = ui::rect(content);
    // Pinned to the view's top edge across its full width with the pivot at the top, so a greater
    // height extends the content downwards and the first entry stays in place.
    contentRect->anchorMin = {0, 1};
    contentRect->anchorMax = {1, 1};
    contentRect->pivot = {0.5f, 1};
    contentRect->anchoredPosition = {0, -4};
    contentRect->sizeDelta = {0, at.levelsSize.y};
    scroll->content = content;
    stats->levelList = content;

    iconButton(panel, "StatsCloseX", "button_close", {1, 1}, {-20, -20}, 64, [stats] { stats->hidePopup(); });
    Popup::closeOnBack(panel, [stats] { stats->hidePopup(); });
    return stats;
}

// A volume slider: a rounded track, a rounded coloured bar (`fillSprite`) that grows to the value,
// and a round handle.
UISlider* volumeSlider(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size,
                       const std::string& fillSprite) {
    GameObject* track = ui::image(parent, name, "hud_panel");
    place(track, {0.5f, 0.5f}, pos, size);
    auto* trackImage = track->getComponent<UIImage>();
    trackImage->sliceBorder = 30;
    trackImage->color = Color{200, 190, 230, 255};
    GameObject* fill = ui::image(track, "Fill", fillSprite);
    ui::rect(fill)->stretch(2, 2, 2, 2);
    auto* fillImage = fill->getComponent<UIImage>();
    fillImage->sliceBorder = 14;
    // Presses on the coloured bar pass through to the track, the object that carries the slider.
    fillImage->raycastTarget = false;
    // The handle is 24 larger than the track's thickness, which gives a 30 high track a 54 wide
    // handle.
    GameObject* handle =
        picture(track, "Handle", "button_round_blue", {1, 0.5f}, {0, 0}, {size.y + 24, size.y + 24});
    auto* slider = track->addComponent<UISlider>();
    slider->fill = fillImage;
    slider->handle = ui::rect(handle);
    return slider;
}

// Holds two views in one panel, the settings and the reset question, and gives the component both
// so it can swap them. Closing by the cross always goes to hidePopup(), while the back key depends
// on which view is up.
SettingsPanel* settingsPopup(GameObject* canvas) {
    const Vector2 size{680, 480};
    GameObject* panel = modal(canvas, "SettingsPopup", "panel", size);
    header(panel, Texts::get("settings.title"), size.y);
    auto* settings = panel->addComponent<SettingsPanel>();

    GameObject* mainView = GameObject::create("SettingsMain", panel);
    ui::rect(mainView)->stretch();
    label(mainView, "MusicCaption", Texts::get("settings.music"), 28, kInk, {0.5f, 0.5f}, {-210, 120},
          {160, 40}, UIText::Align::Left, true);
    settings->music = volumeSlider(mainView, "MusicSlider", {80, 120}, {360, 30}, "bar_time_fill");
    label(mainView, "SoundCaption", Texts::get("settings.sound"), 28, kInk, {0.5f, 0.5f}, {-210, 44},
          {160, 40}, UIText::Align::Left, true);
    settings->sound = volumeSlider(mainView, "SoundSlider", {80, 44}, {360, 30}, "bar_loading_fill");
    // Has to follow both assignments above, since the component reaches the sliders through those
    // two fields.
    settings->bindSliders();
    // The language row: one button per table, each named in its own language; the one in use is green.
    label(mainView, "LanguageCaption", Texts::get("settings.language"), 28, kInk, {0.5f, 0.5f}, {-210, -36},
          {160, 40}, UIText::Align::Left, true);
    const std::pair<const char*, const char*> languages[] = {{"en", "LanguageEnglish"},
                                                             {"vi", "LanguageVietnamese"}};
    // Centres are 206 apart: a button's 190 plus a gap of 16. Two buttons end at 301, inside the
    // panel's half width of 340; a third at 412 would run past the edge, so another language needs
    // a new arrangement.
    float x = 0;
    for (const auto& [code, name] : languages) {
        // An own string for each button: the handler keeps a copy, as it runs long after this loop
        // has ended.
        const std::string language = code;
        const bool current = language == Texts::language();
        wideButton(
            mainView, name, current ? "button_green" : "button_gray", Texts::get("lang." + language),
            {0.5f, 0.5f}, {x, -36}, {190, 64}, [settings, language] { settings->chooseLanguage(language); },
            26);
        x += 206;
    }
    wideButton(
        mainView, "ResetProgressButton", "button_red", Texts::get("settings.reset"), {0.5f, 0.5f}, {0, -140},
        {340, 84}, [settings] { settings->askReset(); }, 30);

    GameObject* confirm = GameObject::create("SettingsConfirm", panel);
    ui::rect(confirm)->stretch();
    settings->confirmView = confirm;
    settings->mainView = mainView;
    settings->confirmText =
        label(confirm, "ResetText", "", 24, kInk, {0.5f, 0.5f}, {0, 30}, {580, 230}, UIText::Align::Center);
    settings->confirmText->wrap = true;
    wideButton(
        confirm, "ResetConfirmButton", "button_red", Texts::get("settings.reset_confirm"), {0.5f, 0.5f},
        {-130, -140}, {220, 80}, [settings] { settings->confirmReset(); }, 30);
    wideButton(
        confirm, "ResetCancelButton", "button_green", Texts::get("settings.keep"), {0.5f, 0.5f}, {130, -140},
        {220, 80}, [settings] { settings->cancelReset(); }, 30);
    // Hidden only after its children are built, so the panel first opens on the settings view.
    confirm->setActive(false);

    iconButton(panel, "SettingsCloseX", "button_close", {1, 1}, {-20, -20}, 64,
               [settings] { settings->hidePopup(); });
    // The back key steps out of the reset's question first, then closes the panel.
    Popup::closeOnBack(panel, [settings] {
        if (settings->confirming())
            settings->cancelReset();
        else
            settings->hidePopup();
    });
    return settings;
}

void layOutMenu() {
    GameObject* canvasObj = screenCanvas();
    auto* canvas = canvasObj->getComponent<Canvas>();
    const float width = canvas->width();
    coverBackground(canvasObj, "bg_menu");

    // The parade walks on the hills, behind the buttons.
    GameObject* parade = GameObject::create("MainSceneUI", canvasObj);
    ui::rect(parade)->stretch();
    layOutPath(parade, width);
    parade->addComponent<MainSceneUI>();

    GameObject* menuObj = GameObject::create("MainMenu", canvasObj);
    ui::rect(menuObj)->stretch();
    auto* menu = menuObj->addComponent<MainMenu>();

    GameObject* logo = picture(menuObj, "Logo", "logo_mark", {0.5f, 0.5f}, {0, 236}, {170, 170});
    breathe(logo, 0.04f, 2.4f);
    // The title keeps a margin of 20 on each side of a narrow canvas: at 720 wide it gets 680. Its
    // lower edge, 124 - 55 = 69, later becomes the ceiling of the button column.
    const Vector2 titleAt{0, 124}, titleSize{std::min(800.0f, width - 40), 110};
    title(menuObj, "Title", Texts::get("app.title"), 92, {0.5f, 0.5f}, titleAt, titleSize);

    // Top left: sound, the developer's other games, the shop, statistics and settings, spaced so
    // that each keeps a fingertip's area; where they would reach the plates in the top-right corner
    // (a narrow phone), the plates go on a row under them.
    const float pitch = ui::touchPitch(canvasObj, 64 + 12);
    // Right edge of the fifth icon: four pitches, the left margin and one icon's width. At a pitch
    // of 76 that is 382. With a canvas of 720 the plates begin at 720 - 340 = 380, less than 382 +
    // 12, so they move down a row; at 1280 they begin at 940 and stay in the corner.
    const float iconsEnd = 14 + 4 * pitch + 64;
    // The plates' width is needed before wallet() is called, because their row is one of its
    // arguments. If the plates change size, this sum must change with them.
    const float walletW = 14 + 176 + 10 + 140;
    Wallet w = wallet(menuObj, iconsEnd + 12 > width - walletW ? ui::touchPitch(canvasObj, 64 + 12) : 0);
    auto iconAt = [pitch](int i) { return Vector2{14 + i * pitch + 32, -14 - 32}; };
    // Created without a handler, because the handler needs the SoundUI component, which in turn is
    // added to this button.
    GameObject* sound = iconButton(menuObj, "SoundButton", "button_sound", {0, 1}, iconAt(0), 64, nullptr);
    GameObject* off = picture(sound, "SoundOff", "button_sound_off", {0.5f, 0.5f}, {0, 0}, {64, 64});
    off->setActive(false);
    auto* soundUI = sound->addComponent<SoundUI>();
    soundUI->off = off;
    sound->getComponent<UIButton>()->onClick = [soundUI] { soundUI->onClick(); };
    iconButton(menuObj, "MoreGamesButton", "button_more", {0, 1}, iconAt(1), 64,
               [menu] { menu->showMoreApp(); });
    iconButton(menuObj, "ShopButton", "button_shop", {0, 1}, iconAt(2), 64, [] {
        // Looked up at the press rather than captured, since the store panel is built further
        // down. If nothing has been set to open it, the press does nothing.
        if (GameStatic::openStorePanel) GameStatic::openStorePanel();
    });
    // This button and the settings button get their handlers below, once the panels they open have
    // been built.
    GameObject* statsButton =
        iconButton(menuObj, "StatsButton", "button_stats", {0, 1}, iconAt(3), 64, nullptr);
    GameObject* settingsButton =
        iconButton(menuObj, "MenuSettingsButton", "button_settings", {0, 1}, iconAt(4), 64, nullptr);

    auto* column = menuObj->addComponent<MenuColumn>();
    column->ceiling = titleAt.y - titleSize.y * 0.5f;
    GameObject* play = wideButton(
        menuObj, "PlayButton", "button_green", Texts::get("menu.play"), {0.5f, 0.5f}, {0, 0}, {340, 104},
        [menu] { menu->showChooseModePopup(); }, 50);
    breathe(play, 0.03f, 1.6f);
    menu->btnContinue = wideButton(
        menuObj, "ContinueButton", "button_blue", Texts::get("menu.continue"), {0.5f, 0.5f}, {0, 0}, {300, 80},
        [] { LoadingScene::ensure()->loadOldGame(); }, 34);
    // Tutorial and Quit side by side; stacked on a portrait screen. A browser page cannot close
    // itself, so there the row holds the tutorial alone.
    const bool portrait = canvas->height() > canvas->width();
    const bool canQuit = Device::platformName() != "WebGLPlayer";
    // Portrait stacks two buttons of 72 with a gap of 22, so their centres lie 36 + 11 = 47 from
    // the middle. Landscape sets two of 212 side by side with a gap of 20, so the centres lie 106
    // + 10 = 116 out.
    Vector2 rowSize = portrait ? Vector2{300, 72 * 2 + 22} : Vector2{444, 72};
    Vector2 tutorialAt = portrait ? Vector2{0, 47} : Vector2{-116, 0};
    const Vector2 quitAt = portrait ? Vector2{0, -47} : Vector2{116, 0};
    Vector2 smallSize = portrait ? Vector2{300, 72} : Vector2{212, 72};
    // Overrides the sizes of both orientations: a lone button needs no second row or column, and
    // the smaller row height lets the column close up.
    if (!canQuit) {
        rowSize = {300, 72};
        tutorialAt = {0, 0};
        smallSize = {300, 72};
    }
    GameObject* row = GameObject::create("ButtonRow", menuObj);
    place(row, {0.5f, 0.5f}, {0, 0}, rowSize);
    wideButton(
        row, "TutorialButton", "button_orange", Texts::get("menu.tutorial"), {0.5f, 0.5f}, tutorialAt, smallSize,
        [menu] { menu->StartTutorial(); }, 30);
    if (canQuit)
        wideButton(
            row, "QuitButton", "button_red", Texts::get("menu.quit"), {0.5f, 0.5f}, quitAt, smallSize,
            [menu] {
                // Runs before the test below, because the test must see whether this call brought
                // up the rating prompt. Without a rating popup the window closes at once.
                menu->QuitGame();
                // On a desktop the button closes the window unless the rating prompt came up instead.
                if (isDesktop() && !(GameStatic::ratePopup && GameStatic::ratePopup->show)) Device::quit();
            },
            30);
    // Top to bottom. The row counts as one item, so its own height carries the stacking of the two
    // small buttons.
    column->items = {play, menu->btnContinue, row};
    // The three items were created at the same spot in the centre; this call spreads them out now
    // instead of at the first late update.
    column->lateUpdate();

    menu->chooseModePopup = modePopup(canvasObj, menu);
    StatsPanel* stats = statsPopup(canvasObj);
    statsButton->getComponent<UIButton>()->onClick = [stats] { stats->showPopup(); };
    SettingsPanel* settings = settingsPopup(canvasObj);
    settingsButton->getComponent<UIButton>()->onClick = [settings] { settings->showPopup(); };
    // A request to come back to the settings is honoured here, as soon as the panel exists.
    if (SettingsPanel::takeReopen()) settings->showPopup();
    noEnergyPopup(canvasObj);
    RatePopup* rate = ratePopup(canvasObj);
    GameObject* store = buildStorePanel(canvasObj);
    GameObject* toasts = toastPool(canvasObj);

    // Left alone, the menu shows a board playing itself; an open panel keeps it away.
    auto* idle = menuObj->addComponent<MenuIdleWatch>();
    // The rating entry can be null, so whoever reads this list has to allow for that.
    idle->panels = {menu->chooseModePopup, stats->gameObject(), settings->gameObject(), store,
                    rate ? rate->gameObject() : nullptr};

    // Made after the panels because it takes pointers to them, and published only when its fields
    // are filled. The shop and Quit buttons above read the shared GameStatic members when pressed,
    // so being created earlier does them no harm.
    GameObject* hub = GameObject::create("GameStatic");
    auto* session = hub->addComponent<GameStatic>();
    session->_mainMenu = menu;
    session->_ratePopup = rate;
    session->_toastPool = toasts;
    session->_store = store;
    session->_canvas = canvasObj;
    session->_itemEnergy = w.energy;
    session->_energyBar = w.energyBar;
    session->_playerInfo = w.coins;
    session->publish();

    commonObjects();
    // Turned or resized, the menu is built again for its new shape with what was open.
    ScreenRebuild::watch(canvasObj);
    // Stays last: a panel can be opened again only once it and the published session are there.
    ScreenRebuild::reopen(canvasObj);
}

}  // namespace

// The layout waits in a step instead of running here, so this call returns before any object of
// the menu has been created by it.
void buildMainScene(SceneBuilder& builder) {
    builder.preloadSprites({"bg_menu", "logo_mark", "button_green", "button_blue", "button_orange",
                            "button_red", "button_purple", "button_gray", "panel", "panel_header",
                            "hud_panel"});
    // The parade's creatures take their pictures as they set off, two seconds apart.
    builder.step([] { layOutMenu(); });
}
