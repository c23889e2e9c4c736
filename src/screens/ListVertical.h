#pragma once

#include <cstdint>

#include "platform/Component.h"

namespace platform {
class GameObject;
class RectTransform;
class ScrollList;
}  // namespace platform

class ObjectPool;

// A pooled vertical list frame. It has no data source in this game: a refresh returns every
// pooled item and sizes the content for no items.
class ListVertical : public platform::Component {
  public:
    int32_t NUM_COL = 1;
    platform::GameObject* loading = nullptr;   // optional busy indicator
    platform::RectTransform* cell = nullptr;   // template rectangle of one item
    platform::RectTransform* panel = nullptr;  // the content
    platform::ScrollList* scrollRect = nullptr;
    int32_t DataVersion = 0;   // requested data generation
    int32_t data_version = 0;  // shown data generation
    ObjectPool* pool = nullptr;

    void update() override;
    void updateData();
    void scrollToTop();
    void showLoading();
    void hideLoading();

  private:
    int32_t itemCount() const { return 0; }
};
