/*
 * Fills in one cell of the level list and carries its tap to the level popup. registerTemplate has
 * to run before cells are instantiated, since it builds the children that SetLevel and grayScale
 * look up by name. SetLevel stores the number that choose hands over through ChosenLevel, which
 * LevelRank reads when it opens.
 */
#include "screens/Level.h"

#include <vector>

#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/UI.h"
#include "screens/ChosenLevel.h"
#include "screens/LevelRank.h"
#include "screens/Star.h"
#include "session/Save.h"

using namespace platform;

namespace {

constexpr float kCell = 150.0f;

// The online service's list of friends' pictures on a level; there is no online service.
std::vector<std::string> friendsOnLevel(int32_t /*level*/) {
    return {};
}

Star* starChild(GameObject* root, const char* name) {
    GameObject* o = root->findChild(name);
    return o ? o->getComponent<Star>() : nullptr;
}

}  // namespace

void Level::SetLevel(int32_t value) {
    if (txtLevel) txtLevel->text = std::to_string(value);
    level = value;
    star = Save::getNumberStarLevel(value);
    GameObject* self = gameObject();
    // Stars are only switched off here, so the cell must come fresh from the template: with star =
    // 1, Star3 and Star2 go off and Star1 keeps its template state.
    if (star <= 2)
        if (Star* s = starChild(self, "Star3")) s->setActive(false);
    if (star <= 1)
        if (Star* s = starChild(self, "Star2")) s->setActive(false);
    if (star <= 0)
        if (Star* s = starChild(self, "Star1")) s->setActive(false);
}

void Level::grayScale() {
    GameObject* self = gameObject();
    if (GameObject* back = self->findChild("Back"))
        if (auto* img = back->getComponent<UIImage>()) img->sprite = gray;
    if (GameObject* lock = self->findChild("Lock")) lock->setActive(true);
}

void Level::choose() {
    // The number is set first because the popup reads it while opening; with no popup on the
    // screen the choice is still recorded.
    ChosenLevel::number = level;
    if (LevelRank::ins) LevelRank::ins->showWithoutDownload();
}

void Level::update() {
    // isUpdate is shared by all cells and _isUpdate belongs to one, so raising the shared flag
    // makes each cell refresh a single time, on its next update.
    if (_isUpdate || !isUpdate) return;
    _isUpdate = true;
    refreshFriends();
}

void Level::refreshFriends() {
    const std::vector<std::string> friends = friendsOnLevel(level);
    if (friendBack) friendBack->fillAmount = 1;
    if (friend1) friend1->setActive(friends.size() > 0);
    if (friend2) {
        // friend2 needs at least two entries. With none or one the backing is filled to half, but
        // that step is skipped when friend2 is null, leaving the fill at 1.
        friend2->setActive(friends.size() > 1);
        if (friends.size() <= 1 && friendBack) friendBack->fillAmount = 0.5f;
    }
}

void Level::registerTemplate() {
    if (Resources::hasTemplate(kTemplate)) return;
    Resources::registerTemplate(kTemplate, [](GameObject* parent) {
        GameObject* root = GameObject::create("Level", parent);
        ui::rect(root)->setAnchor({0.5f, 0.5f}, {0, 0}, {kCell, kCell});
        auto* lv = root->addComponent<Level>();
        lv->gray = Resources::sprite("level_cell_gray");

        // The background takes the tap for the whole button.
        GameObject* back = ui::button(root, "Back", "level_cell", "", nullptr);
        ui::rect(back)->stretch();
        auto* tap = back->getComponent<UIButton>();
        tap->onClick = [lv] { lv->choose(); };
        lv->button = back;

        GameObject* number = ui::text(back, "TxtLevel", "1", 60, Color::white());
        ui::rect(number)->stretch(0, 14, 0, 0);
        auto* numberText = number->getComponent<UIText>();
        numberText->bold = true;
        numberText->outline = true;
        numberText->outlineColor = Color{40, 50, 120, 210};
        numberText->wrap = false;
        lv->txtLevel = numberText;

        const float starX[3] = {-44, 0, 44}, starY[3] = {-4, 4, -4}, starSize[3] = {40, 46, 40};
        for (int s = 0; s < 3; ++s) {
            GameObject* st = ui::image(root, "Star" + std::to_string(s + 1), "star_on");
            ui::rect(st)->setAnchor({0.5f, 0}, {starX[s], starY[s]}, {starSize[s], starSize[s]});
            // The star lies over Back, so it must not catch the press meant for the button
            // beneath.
            st->getComponent<UIImage>()->raycastTarget = false;
            auto* starPart = st->addComponent<Star>();
            starPart->on = Resources::sprite("star_on");
            starPart->off = Resources::sprite("star_off");
        }

        GameObject* padlock = ui::image(root, "Lock", "lock");
        ui::rect(padlock)->setAnchor({1, 1}, {-14, -14}, {58, 58});
        padlock->getComponent<UIImage>()->raycastTarget = false;
        padlock->setActive(false);
        return root;
    });
}
