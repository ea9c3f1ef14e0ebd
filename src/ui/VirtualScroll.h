#pragma once
// A scroll view that shows a list of any length with a screenful of recycled rows: rows leaving
// one end move to the other, take their new index and are filled again by the screen's renderer.
// Refreshes when the scroll view reports a moved content.
//
// Template fields: those of "ScrollRect", and "Item" (the row template, a rect of the layout),
// "ItemSize" [w, h], "Spacing", "Padding" {"left", "right", "top", "bottom"}, "addItemNum".
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/tween/tween.h"
#include "engine/ui/layout.h"
#include "engine/ui/widgets.h"
#include "src/ui/ScrollListMath.h"
#include "src/ui/ScrollTo.h"

namespace brelm {

class VirtualScroll : public engine::ScrollRect, public engine::TemplateFields {
 public:
  static constexpr const char* kTypeName = "VirtualScroll";
  enum class Direction { Horizontal = 0, Vertical = 1 };
  struct ItemInfo {
    engine::Handle<engine::RectTransform> item;
    int index = 0;
  };
  using ListItemRenderer = std::function<void(int index, engine::GameObject* item)>;

  // Must be set before numItems.
  ListItemRenderer itemRenderer;
  engine::Handle<engine::RectTransform> Item;
  engine::Vec2 ItemSize{100, 100};
  float Spacing = 0;
  std::optional<engine::RectOffset> Padding;

  std::string TypeName() const override { return kTypeName; }
  std::unique_ptr<engine::Component> Clone() const override;
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  int numItems() const { return num_items_; }
  // Builds the pool for `count` rows and fills them; false (with an error line) when Padding or
  // itemRenderer is missing, and nothing changes.
  bool SetNumItems(int count);
  int addItemNum() const { return add_item_num_; }
  void SetAddItemNum(int n) { add_item_num_ = n; }

  void RefreshList();
  bool RefreshListIndex(int index);
  engine::GameObject* GetListAt(int index) const;
  bool ScrollToView(ScrollTo scrollTo, bool anim);
  bool ScrollToView(int index, bool anim);
  bool ScrollToView(int index, float time, engine::Ease ease, float addHight);

  void RefreshItemInfo() { RunScrollRefresh(); }
  void CalibrationRefresh() { RunScrollRefresh(); }
  void ListenerChange(engine::Vec2) { RunScrollRefresh(); }
  void doSpecialEffect() {}

  Direction direction() const { return direction_; }
  const std::vector<ItemInfo>& Pool() const { return pool_; }

 protected:
  void Awake() override;
  void RemapReferences(const std::function<engine::Object*(const engine::Object*)>& map) override;

 private:
  bool isVertical() const { return direction_ == Direction::Vertical; }
  void CalcuglateCount();
  void RefreshItem();
  void RunScrollRefresh();
  void RefreshVItem() { RefreshAxis(); }
  void RefreshHItem() { RefreshAxis(); }
  void RefreshAxis();
  void Render(const ItemInfo& info);
  float Target(int index, float add) const;
  ScrollListMath::Geometry Geo() const {
    return {isVertical(), ItemSize, Spacing, Padding.value_or(engine::RectOffset{})};
  }
  static constexpr float kScrollSeconds = 0.5f;

  int num_items_ = 0;
  int add_item_num_ = 2;
  Direction direction_ = Direction::Vertical;
  engine::Handle<VirtualScroll> list_;
  std::vector<ItemInfo> pool_;
};

}  // namespace brelm
