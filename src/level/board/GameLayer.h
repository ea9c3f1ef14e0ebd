#pragma once
// One board layer: its tiles by cell and stack position on 64 cell anchors, the covered-tile test
// against the layers above, and the stack bookkeeping as tiles leave and come back.
#include <functional>
#include <map>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/core.h"
#include "src/app/PoolProperty.h"
#include "src/level/LevelLayer.h"
#include "src/level/RenderTarget.h"

namespace brelm {

class GameItem;

class GameLayer : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "GameLayer";
  static constexpr const char* kPoolPath = "Assets/UIPrefab/level/GameLayer";
  static constexpr const char* kItemPath = "Assets/UIPrefab/level/GameItem";
  static constexpr int kCells = 64;
  static constexpr float kCellPitch = 112;  // design units; the layouts shift even layers by half

  using ItemRef = engine::Handle<GameItem>;

  std::vector<engine::Handle<engine::RectTransform>> points;
  std::map<int, std::map<int, ItemRef>> Items;
  LevelLayer layer;
  int LayerIndex = 0;
  PoolProperty property;

  std::string TypeName() const override { return kName; }
  std::unique_ptr<engine::Component> Clone() const override;
  void RemapReferences(const std::function<engine::Object*(const engine::Object*)>& map) override;
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void Init(const LevelLayer& layoutLayer, int layerNumber);
  void InitItem();
  void RefreshInitItem();
  void ResetDefault();
  bool UnLockItemMask(int c) const;
  bool CheckOtherTop(int c, int p) const;
  void PalceRemove(int c, int p);
  void SortOtherPoint(int c);
  void UnOtherlockItem(int c);
  void UndoAdd(int c, GameItem* tile, int p);
  void OtherlockItem(int c, int p);
  static engine::Vec3 GetOffset(int stackType, int p);
  RenderTarget GetTarge(GameItem* tile);
  void AnminIn(GameItem* tile, engine::Vec3 end, std::function<void()> callback);
  int CheckPointItem(int c) const;
  void Refresh();
  void UnlockItem(const std::vector<int>& cells, int ignored);

  // The anchor of cell c (made on first use when the template gave none).
  engine::RectTransform* Anchor(int c);
  // The footprint of cell c on a layer of number k: the cells of the layers above that cover it.
  static std::vector<int> Footprint(int c, int k);

 protected:
  void Awake() override;

 private:
  void EnsurePoints();
  void PlaceSingle(int c);
  void PlaceStack(int c, int stackType, int count);
  uint64_t generation_ = 0;  // a tile that arrives after a reset is sent back
  using StackNode = std::map<int, ItemRef>::node_type;
  std::vector<StackNode> sortNodes_;  // SortOtherPoint's storage, kept between taps
};

}  // namespace brelm
