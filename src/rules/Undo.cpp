/*
 * Holds one snapshot of the game and the reason it may no longer be used. `keep` stores it before
 * a take, `takeOver` closes the take and compares ice, and `takeBack` hands it out once. Until
 * `takeOver` has run, `refusal` answers `taking`.
 */
#include "rules/Undo.h"

#include <utility>

namespace rules {
namespace {

bool sameIce(const Board& a, const Board& b) {
    if (a.ice.rows() != b.ice.rows() || a.ice.cols() != b.ice.cols()) return false;
    for (size_t i = 0; i < a.ice.size(); ++i)
        if (a.ice.flat(i) != b.ice.flat(i)) return false;
    return true;
}

}  // namespace

void Undo::keep(const Game& before, int32_t score) {
    point_ = Point{before, score};
    taking_ = true;
    refused_ = Refusal::none;
}

void Undo::takeOver(const Game& after) {
    if (!taking_) return;
    taking_ = false;
    if (!point_) return;
    const Game& before = point_->game;
    // The board's ice and the separate list of iced cells must both match the snapshot.
    if (!sameIce(after.board, before.board) || after.iceCells != before.iceCells) refuse(Refusal::ice);
}

void Undo::forget() {
    point_.reset();
    taking_ = false;
    refused_ = Refusal::nothing;
}

void Undo::refuse(Refusal why) {
    // The first reason stays: it is the one that made the take final.
    if (!point_ || refused_ != Refusal::none) return;
    point_.reset();
    taking_ = false;
    refused_ = why;
}

Undo::Refusal Undo::refusal() const {
    // Checked before `point_`, because `refuse` also drops the point and the specific reason would
    // otherwise read as `nothing`.
    if (refused_ != Refusal::none) return refused_;
    if (!point_) return Refusal::nothing;
    if (taking_) return Refusal::taking;
    return Refusal::none;
}

std::optional<Undo::Point> Undo::takeBack() {
    if (!possible()) return std::nullopt;
    std::optional<Point> point = std::move(point_);
    // A moved-from optional still holds a value, so it needs the reset.
    point_.reset();
    refused_ = Refusal::nothing;
    return point;
}

}  // namespace rules
