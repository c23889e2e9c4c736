/*
 * Builds the selection glow and the tile piece, a parent object with a picture renderer, four
 * plates and an animator. Registration stores the builder functions under their template names,
 * and each builder attaches what it makes to the parent it is given. The trigger names set up here
 * are what moves a piece between its idle, hint and vanish animations.
 */
#include "board/TilePieceTemplate.h"

#include "board/TilePiece.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/SpriteRenderer.h"

using namespace TilePieceTemplateNames;

namespace {
constexpr int kSelectOrder = 999;  // above every tile, below the ice overlays

platform::GameObject* makePlate(platform::GameObject* piece, const char* name, const char* picture) {
    platform::GameObject* plate = platform::GameObject::create(name, piece);
    auto* r = plate->addComponent<platform::SpriteRenderer>();
    r->sprite = platform::Resources::sprite(picture);
    // A missing plate picture draws nothing rather than a placeholder behind the tile.
    if (!r->sprite) r->setEnabled(false);
    // The plates are alternatives, so each starts hidden until the piece picks the one to show.
    plate->setActive(false);
    return plate;
}

void buildPieceAnimator(platform::Animator& a) {
    platform::AnimClip idle;
    idle.duration = 1.0f;
    idle.loop = true;
    a.addState("ItemDefault", idle);

    // One beat of a hinted tile: a big swell with a rock to each side, unmistakable at a glance.
    // The piece starts it again after each beat until the hint is taken away.
    platform::AnimClip pulse;
    pulse.duration = 0.7f;
    pulse.scale = {{0.0f, 1.0f}, {0.35f, 1.26f}, {0.7f, 1.0f}};
    // The rock peaks at a quarter and three quarters of the beat, the swell at its middle. Both
    // tracks end on their starting values, so a restarted beat does not jump.
    pulse.rotation = {{0.0f, 0.0f}, {0.175f, 10.0f}, {0.525f, -10.0f}, {0.7f, 0.0f}};
    a.addState("ItemHint", pulse, "ItemDefault");

    platform::AnimClip vanish;
    vanish.duration = 0.35f;
    vanish.scale = {{0.0f, 1.0f}, {0.35f, 0.0f}};
    vanish.alpha = {{0.0f, 1.0f}, {0.35f, 0.0f}};
    a.addState("ItemDissapear", vanish);

    a.addTriggerTransition("ItemDefault", "Hint", "ItemHint");
    a.addTriggerTransition("ItemHint", "RemoveHint", "ItemDefault");
    // A hint can be taken away between two beats, when the piece is already back in ItemDefault,
    // so the trigger is accepted there too.
    a.addTriggerTransition("ItemDefault", "RemoveHint", "ItemDefault");
    a.addTriggerTransition("", "Dissapear", "ItemDissapear");
    a.setDefaultState("ItemDefault");
}

platform::GameObject* makePiece(platform::GameObject* parent) {
    platform::GameObject* piece = platform::GameObject::create(item, parent);
    piece->addComponent<platform::SpriteRenderer>();
    makePlate(piece, backDefault, plateDefault);
    makePlate(piece, backNew, plateNew);
    makePlate(piece, backKawai, plateKawai);
    makePlate(piece, backBox, plateBox);
    buildPieceAnimator(*piece->addComponent<platform::Animator>());
    // Added last, so that the renderer, plates and animator the piece relies on already exist.
    piece->addComponent<TilePiece>();
    return piece;
}

platform::GameObject* makeSelect(platform::GameObject* parent) {
    platform::GameObject* glow = platform::GameObject::create("Select", parent);
    auto* r = glow->addComponent<platform::SpriteRenderer>();
    r->sprite = platform::Resources::sprite(selectGlow);
    r->sortingOrder = kSelectOrder;
    if (!r->sprite) r->setEnabled(false);
    auto* a = glow->addComponent<platform::Animator>();
    platform::AnimClip pulse;
    pulse.duration = 0.9f;
    pulse.loop = true;
    // Equal first and last keys keep the loop seamless.
    pulse.scale = {{0.0f, 1.0f}, {0.45f, 1.08f}, {0.9f, 1.0f}};
    a->addState("SelectPulse", pulse);
    a->setDefaultState("SelectPulse");
    return glow;
}
}  // namespace

void registerTilePieceTemplates() {
    if (!platform::Resources::hasTemplate(item)) platform::Resources::registerTemplate(item, makePiece);
    // The name is qualified because POSIX systems may declare a global select function, which
    // would make the bare name ambiguous.
    if (!platform::Resources::hasTemplate(TilePieceTemplateNames::select))
        platform::Resources::registerTemplate(TilePieceTemplateNames::select, makeSelect);
}
