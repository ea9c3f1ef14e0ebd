#pragma once
// A plain recycling list with its own content, viewport and direction. It polls the content's
// position every `updataNum` + 1 frames once its pool exists; its renderer fills the image of a
// row's first child. A vertical list whose content already holds children recycles those.
//
// Template fields: "content", "viewport", "Item" (rects of the layout), "direction"
// ("Horizontal" or "Vertical"), "ItemSize", "Spacing", "Padding", "addItemNum", "updataNum".
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "src/ui/ScrollListMath.h"
#include "src/ui/ScrollTo.h"

namespace brelm {

class VirScroll : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kTypeName = "VirScroll";
  enum class Direction { Horizontal = 0, Vertical = 1 };
  struct ItemInfo {
    engine::Handle<engine::RectTransform> item;
    int index = 0;
    engine::Handle<engine::Image> IconImg;
    engine::Handle<engine::RectTransform> IconRect;
  };
  using ListItemRenderer =
      std::function<void(int index, engine::Image* item, engine::RectTransform* rect)>;

  ListItemRenderer itemRenderer;
  engine::Handle<engine::RectTransform> content;
  engine::Handle<engine::RectTransform> viewport;
  engine::Handle<engine::RectTransform> Item;
  engine::Vec2 ItemSize{100, 100};
  float Spacing = 0;
  std::optional<engine::RectOffset> Padding;
  Direction direction = Direction::Vertical;

  std::string TypeName() const override { return kTypeName; }
  std::unique_ptr<engine::Component> Clone() const override;
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  int numItems() const { return num_items_; }
  bool SetNumItems(int count);
  int addItemNum() const { return add_item_num_; }
  void SetAddItemNum(int n) { add_item_num_ = n; }
  int updataNum() const { return UpdataNum; }
  void SetUpdataNum(int n) { UpdataNum = n; }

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

  const std::vector<ItemInfo>& Pool() const { return pool_; }
  bool IsStart = false;
  int NowUpdata = 0;

 protected:
  void Awake() override;
  void Update() override;
  void RemapReferences(const std::function<engine::Object*(const engine::Object*)>& map) override;

 private:
  bool isVertical() const { return direction == Direction::Vertical; }
  void CalcuglateCount();
  void RefreshItem();
  void RunScrollRefresh();
  void RefreshAxis();
  void Render(const ItemInfo& info);
  float Target(int index, float add) const;
  ScrollListMath::Geometry Geo() const {
    return {isVertical(), ItemSize, Spacing, Padding.value_or(engine::RectOffset{})};
  }
  static constexpr float kScrollSeconds = 0.5f;
  static ItemInfo MakeInfo(engine::RectTransform* rt, int index);

  int num_items_ = 0;
  int add_item_num_ = 2;
  int UpdataNum = 2;
  engine::Handle<VirScroll> list_;
  std::vector<ItemInfo> pool_;
};

}  // namespace brelm
