#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"

// The four item counters (hints, shuffles, energy, undos) in the store, their first-run stock, reading,
// writing, adding and spending one, and the on-screen counter widget.
//
// Keys are the prefix item_key() followed by the item type number; the prefix is that of the
// event mode while the session's mode is the event mode, so the event has its own counters. Every
// write persists at once and then marks the display changed (updateVersion + 1); each counter
// widget redraws on the frame after a change.
class ItemController : public platform::Component {
  public:
    enum ItemType : int32_t {
        hint = 0,
        random = 1,
        energy = 2,
        undo = 3,
    };
    static constexpr int32_t kTypes = 4;  // hint .. undo

    ItemType itemType = hint;    // the counter this widget shows
    int32_t _updateVersion = 0;  // display version last drawn
    // Raised, when it has listeners, before this widget spends an energy.
    std::vector<std::function<void()>> OnEventUseEnergy;

    static inline int32_t updateVersion = 0;  // item display version

    // "num_item_type_event_" in the event mode, "num_item_type_" otherwise.
    static const std::string& item_key();
    static std::string keyOf(ItemType type);
    static void change() { ++updateVersion; }
    // Keeps the session's copy of a hint or shuffle count equal to a value just written to the
    // store (writers outside this class call it after their own write).
    static void followStore(ItemType type, int32_t number);

    // Counts; a missing counter first gets its first-run stock (stored, persisted, changed).
    static int32_t getNumHintItem();
    static int32_t getNumRandomItem();
    static int32_t getNumEnergyItem();  // a stored value below 1 reads as 0
    static int32_t getNumUndoItem();
    static int32_t getNumItem(ItemType type);
    // The count as getNumItem() gives it, without storing a missing counter's stock (for writers
    // that commit it together with their own writes).
    static int32_t peekNumItem(ItemType type);

    static void setHintItem(int32_t number);    // also CurrentGame::currentHint
    static void setRandomItem(int32_t number);  // also CurrentGame::currentRandom
    static void setEnergyItem(int32_t number);  // stores max(0, number)

    // Store current + number (saturating); the session's allowance follows.
    static void addHintItem(int32_t number);
    static void addRandomItem(int32_t number);
    static void addEnergyItem(int32_t number);
    static void addUndoItem(int32_t number);
    // One more energy while the count is below max_energy_offline; the display is not marked.
    static bool addEnergyItem();

    // Spend one; with none left a toast says so and the count stays.
    static bool useHintItem();
    static bool useRandomItem();
    static bool useUndoItem();
    // Spends `number` at once without a toast; false, and nothing spent, with fewer left.
    static bool spendItems(ItemType type, int32_t number);
    // The widget's energy action: listeners first, then USEEnergyItem().
    bool useEnergyItem();
    static bool USEEnergyItem();

    void updateItemUI();
    void start() override;
    void update() override;
    void onDestroy() override;

  private:
    static void store(ItemType type, int32_t number);
};
