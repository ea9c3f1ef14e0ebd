/*
 * Fills one board layer with pooled tiles and answers which of them are covered. InitItem deals
 * from the layout, RefreshInitItem from the counts left in LevelController's TargetNum; both use
 * PlaceSingle or PlaceStack, whose tiles arrive in callbacks and are kept in Items by cell and
 * stack position. Positions must run from 0 without gaps for the top to be found, so
 * SortOtherPoint is needed after a removal that leaves one. generation_ ties a pending load to the
 * deal that asked for it.
 */
#include "src/level/board/GameLayer.h"

#include <algorithm>
#include <array>

#include "engine/tween/tween.h"
#include "src/app/DebugUtil.h"
#include "src/app/EventConter.h"
#include "src/app/GlobalUtil.h"
#include "src/app/ResManager.h"
#include "src/data/service/GameUserService.h"
#include "src/level/LevelController.h"
#include "src/level/board/GameItem.h"

namespace brelm {

using engine::Vec3;

namespace {
// A tile template that lacks the component still makes a tile.
GameItem* TileOf(engine::GameObject* obj) {
  if (GameItem* t = obj->GetComponent<GameItem>()) return t;
  return obj->AddComponent<GameItem>();
}
// Start position far to the left or right, the side chosen at random. Cell 5 starts at 2050 or
// -2050; the 10 per cell keeps the tiles of a row from coming in as one block.
float StartX(int c) {
  const float x = 2000.0f + 10.0f * static_cast<float>(c);
  return GlobalUtil::Range(0, 2) == 1 ? x : -x;
}
}  // namespace

std::unique_ptr<engine::Component> GameLayer::Clone() const {
  auto copy = std::make_unique<GameLayer>();
  copy->points = points;
  return copy;
}

void GameLayer::RemapReferences(const std::function<engine::Object*(const engine::Object*)>& map) {
  for (auto& p : points) engine::RemapHandle(p, map);
}

void GameLayer::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  ctx.BindRefs(engine::TemplateContext::Field(fields, "points"), points);
}

void GameLayer::Awake() { EnsurePoints(); }

// Keeps the anchors the template bound and makes the missing ones on a grid of 8 columns, centred
// on the layer, with row 0 at the top. Cell 10 is column 2, row 1, and so lies 1.5 pitches left of
// the centre and 2.5 above it.
void GameLayer::EnsurePoints() {
  bool complete = static_cast<int>(points.size()) >= kCells;
  for (int c = 0; complete && c < kCells; ++c) complete = static_cast<bool>(points[c]);
  if (complete) return;
  points.resize(kCells);
  for (int c = 0; c < kCells; ++c) {
    if (points[c]) continue;
    auto* anchor = engine::GameObject::Create("p" + std::to_string(c), gameObject());
    anchor->transform()->sizeDelta = {kCellPitch, kCellPitch};
    anchor->transform()->anchoredPosition = {(static_cast<float>(c % 8) - 3.5f) * kCellPitch,
                                             (3.5f - static_cast<float>(c / 8)) * kCellPitch};
    points[c] = engine::Handle<engine::RectTransform>(anchor->transform());
  }
}

engine::RectTransform* GameLayer::Anchor(int c) {
  if (c < 0 || c >= kCells) return nullptr;
  EnsurePoints();
  return points[c].Get();
}

void GameLayer::Init(const LevelLayer& layoutLayer, int layerNumber) {
  LayerIndex = layerNumber;
  property = PoolProperty{"GameItem", kItemPath, ResLoadType::ADDRESS_ABLES};
  DebugUtil::Log("GameLayer=====Init=====" + std::to_string(layoutLayer.id));
  // Tiles get a pointer to this copy and not to the argument, so the caller's layout need not
  // outlive the call.
  layer = layoutLayer;
  InitItem();
}

void GameLayer::InitItem() {
  const LevelController& level = LevelController::Instance();
  // The limit of kCells also protects the place callbacks, which use the result of Anchor without
  // a test; it is null outside that range.
  for (int c = 0; c < layer.CellCount() && c < kCells; ++c) {
    const int v = layer.Cell(c);
    if (v <= 0) continue;
    // Cell values count from 1 and the catalogue from 0: a value of 3 reads entry 2, and 0 or less
    // is an empty cell.
    const LvItemType* type = level.levelType ? level.levelType->get(v - 1) : nullptr;
    if (!type) {
      DebugUtil::LogError("GameLayer: 格子的值不在图块目录中, 跳过: 层" + std::to_string(LayerIndex) +
                          ",格" + std::to_string(c) + ",值" + std::to_string(v));
      continue;
    }
    if (type->ItemType.value == 1)
      PlaceSingle(c);
    else
      PlaceStack(c, type->ItemType.value, type->ItemNum.value);
  }
}

// Deals again what is still on the board. Layout and catalogue say what kind of cell it is,
// TargetNum how many tiles are left: a stack of 5 with 2 left comes back with positions 0 and 1. A
// cell without a count is taken as cleared.
void GameLayer::RefreshInitItem() {
  LevelController& level = LevelController::Instance();
  // TargetNum numbers the layers from 0, LayerIndex from 1.
  auto counts = level.TargetNum.find(LayerIndex - 1);
  if (counts == level.TargetNum.end()) return;
  for (int c = 0; c < layer.CellCount() && c < kCells; ++c) {
    const int v = layer.Cell(c);
    if (v <= 0) continue;
    auto left = counts->second.find(c);
    const int r = left == counts->second.end() ? 0 : left->second;
    if (r <= 0) continue;
    const LvItemType* type = level.levelType ? level.levelType->get(v - 1) : nullptr;
    if (!type) continue;
    if (type->ItemType.value == 1)
      PlaceSingle(c);
    else
      PlaceStack(c, type->ItemType.value, r);
  }
}

void GameLayer::PlaceSingle(int c) {
  engine::Handle<GameLayer> self(this);
  // Remembered by the load. If ResetDefault runs before the object arrives, the numbers differ and
  // the tile goes back to the pool instead of into the new deal.
  const uint64_t generation = generation_;
  ResManager::Instance().LoadPools(property, [self, c, generation](engine::GameObject* obj) {
    GameLayer* layer = self.Get();
    GameItem* tile = obj ? TileOf(obj) : nullptr;
    if (!layer || !tile || layer->generation_ != generation) {
      // Also done when the layer itself is gone, so that the object is not lost to the pool.
      if (obj) ResManager::Instance().PoolRecovery(obj);
      return;
    }
    // Before Init, since it clears the layer, face and registration that Init sets.
    tile->ResetDefalut();
    obj->SetParent(layer->Anchor(c)->gameObject(), false);
    obj->transform()->localScale = {1, 1, 1};
    // Entered before the face is loaded, so a reset in the meantime finds the tile and recovers
    // it.
    layer->Items[c] = {{0, engine::Handle<GameItem>(tile)}};
    obj->transform()->SetLocalPosition(Vec3{StartX(c), 0, 0});
    RenderTarget face = layer->GetTarge(tile);
    engine::Handle<GameItem> ref(tile);
    tile->Init(
        face,
        [self, ref, c] {
          GameLayer* l = self.Get();
          GameItem* t = ref.Get();
          if (!l || !t) return;
          l->AnminIn(t, Vec3{}, [self, ref, c] {
            GameLayer* l2 = self.Get();
            GameItem* t2 = ref.Get();
            if (!l2 || !t2) return;
            // The reel goes first because it lowers IsInitFinish; the mask can then come off
            // without the tile breathing under the reel.
            t2->PlayRollAnim();
            t2->SetMaskActive(l2->UnLockItemMask(c));
          });
        },
        c, layer->LayerIndex, &layer->layer, layer, 1, 0);
  });
}

// Asks for one tile per position, 0 at the bottom. With a count of 3, positions 0 and 1 stay
// masked and 2 is judged as the top.
void GameLayer::PlaceStack(int c, int stackType, int count) {
  engine::Handle<GameLayer> self(this);
  const uint64_t generation = generation_;
  for (int p = 0; p < count; ++p) {
    const bool stayMasked = p < count - 1;
    ResManager::Instance().LoadPools(property, [self, c, p, stackType, stayMasked,
                                                generation](engine::GameObject* obj) {
      GameLayer* layer = self.Get();
      GameItem* tile = obj ? TileOf(obj) : nullptr;
      if (!layer || !tile || layer->generation_ != generation) {
        if (obj) ResManager::Instance().PoolRecovery(obj);
        return;
      }
      tile->ResetDefalut();
      obj->SetParent(layer->Anchor(c)->gameObject(), false);
      obj->transform()->localScale = {1, 1, 1};
      // Stored under its own position, so the stack comes out right even if the loads finish in
      // another order.
      layer->Items[c][p] = engine::Handle<GameItem>(tile);
      const Vec3 end = GetOffset(stackType, p);
      obj->transform()->SetLocalPosition(Vec3{StartX(c), end.y, 0});
      // Stacks skip GetTarge, so the level 1 guide faces go to single tiles alone.
      RenderTarget face = LevelController::Instance().GetRenderTargetId();
      engine::Handle<GameItem> ref(tile);
      tile->Init(
          face,
          [self, ref, c, end, stayMasked] {
            GameLayer* l = self.Get();
            GameItem* t = ref.Get();
            if (!l || !t) return;
            l->AnminIn(t, end, [self, ref, c, stayMasked] {
              GameLayer* l2 = self.Get();
              GameItem* t2 = ref.Get();
              if (!l2 || !t2) return;
              // A tile that became the top while sliding in is judged like the top.
              if (stayMasked && !l2->CheckOtherTop(c, t2->LNextPoint)) {
                t2->SetMaskActive(true);
                return;
              }
              t2->PlayRollAnim();
              t2->SetMaskActive(l2->UnLockItemMask(c));
            });
          },
          c, layer->LayerIndex, &layer->layer, layer, stackType, p);
    });
  }
}

void GameLayer::ResetDefault() {
  int n = 0;
  for (auto& [c, stack] : Items)
    for (auto& [p, ref] : stack) {
      if (GameItem* tile = ref.Get()) {
        ResManager::Instance().PoolRecovery(tile->gameObject());
        tile->ResetDefalut();
        ++n;
      }
    }
  DebugUtil::Log("=Layer===ResetDefault=" + std::to_string(n) + "===" + std::to_string(LayerIndex));
  Items.clear();
  // Items knows the tiles that have arrived; this number takes care of those still loading. Going
  // from 4 to 5 makes the callbacks that hold 4 return their objects.
  ++generation_;
}

namespace {
// The footprint of cell c on layer number k into `out`; returns how many cells it has.
constexpr int FootprintCells(int c, int k, int (&out)[4]) {
  // Neighbouring layers lie half a cell apart, so a tile touches up to four cells of the next one.
  // Even layers reach right and down, odd ones left and up: cell 9 gives 9, 10, 17, 18 on layer 2
  // and 9, 8, 1, 0 on layer 1.
  const int s = k % 2 == 0 ? 1 : -1;
  const int col = c % 8, row = c / 8;
  // Without the column test a step past the edge would land in the neighbouring row: cell 7 on an
  // even layer keeps 7 and 15 and drops 8 and 16.
  const bool colOk = col + s >= 0 && col + s <= 7;
  // Tests the upper edge. In the bottom row of an even layer the numbers run past the board, as 56
  // gives 64 and 65, and the users of the result in the cover test drop them.
  const bool rowOk = row + s >= 0;
  int m = 0;
  out[m++] = c;
  if (colOk) out[m++] = c + s;
  if (rowOk) out[m++] = c + 8 * s;
  if (colOk && rowOk) out[m++] = c + 9 * s;
  return m;
}

// The same as a bit set over the 64 cells, for every cell: [0] odd layers, [1] even layers.
// Cells 64 and above never hold tiles and are left out.
constexpr std::array<std::array<uint64_t, GameLayer::kCells>, 2> FootprintBits() {
  std::array<std::array<uint64_t, GameLayer::kCells>, 2> bits{};
  for (int even = 0; even < 2; ++even)
    for (int c = 0; c < GameLayer::kCells; ++c) {
      int fp[4] = {};
      const int m = FootprintCells(c, even ? 2 : 1, fp);
      for (int i = 0; i < m; ++i)
        if (fp[i] < GameLayer::kCells) bits[even][c] |= uint64_t{1} << fp[i];
    }
  return bits;
}
// Worked out at compile time, so a cover test is one AND per layer above.
constexpr auto kFootprintBits = FootprintBits();
}  // namespace

// The list form can contain cells of 64 and more for the bottom row of an even layer.
std::vector<int> GameLayer::Footprint(int c, int k) {
  int fp[4] = {};
  const int m = FootprintCells(c, k, fp);
  return std::vector<int>(fp, fp + m);
}

// True means covered, so the result goes straight into SetMaskActive. Looks at layers k + 1, k + 3
// and so on, the ones shifted against this one; those in step with it are not asked. The two ways
// below have to give the same answer.
bool GameLayer::UnLockItemMask(int c) const {
  const LevelController& level = LevelController::Instance();
  const int n = level.LayerCount();
  const int k = LayerIndex;
  if (k + 1 > n) return false;
  // During a board-wide re-test every tile asks: answer from the cell bits taken for it.
  if (const std::vector<uint64_t>* occupied = level.Occupied(); occupied && c >= 0 && c < kCells) {
    const uint64_t fp = kFootprintBits[k % 2 == 0 ? 1 : 0][c];
    const int top = std::min(n, static_cast<int>(occupied->size()));
    // For layer 3 this visits 4, 6, 8. The second value in max keeps L - 1 from going below 0 for
    // a negative LayerIndex while staying on the right parity.
    for (int L = std::max(k + 1, k % 2 == 0 ? 1 : 2); L <= top; L += 2)
      if ((*occupied)[static_cast<size_t>(L - 1)] & fp) return true;
    return false;
  }
  int fp[4] = {};
  const int m = FootprintCells(c, k, fp);
  // The same test without the bits: a layer or cell missing from TargetNum, or one with a count of
  // 0, covers nothing.
  for (int L = k + 1; L <= n; L += 2) {
    auto layer = level.TargetNum.find(L - 1);
    if (layer == level.TargetNum.end()) continue;
    for (int i = 0; i < m; ++i) {
      if (fp[i] >= kCells) continue;
      auto cell = layer->second.find(fp[i]);
      if (cell != layer->second.end() && cell->second > 0) return true;
    }
  }
  return false;
}

// Takes the top to be at size - 1, which holds while positions have no gaps. With 0 and 2 left of
// three, the size is 2 and position 1 is missing: that is logged and answered with false.
bool GameLayer::CheckOtherTop(int c, int p) const {
  auto it = Items.find(c);
  if (it == Items.end() || it->second.empty()) return false;
  const int m = static_cast<int>(it->second.size());
  auto top = it->second.find(m - 1);
  if (top == it->second.end()) {
    DebugUtil::LogError("====CheckOtherTop=====" + std::to_string(LayerIndex) + "==========" +
                        std::to_string(c) + "========" + std::to_string(p) + "=====" +
                        std::to_string(m) + "====" + std::to_string(m - 1));
    return false;
  }
  GameItem* tile = top->second.Get();
  return tile && tile->LNextPoint == p;
}

// Takes the entry out and does nothing more: positions are not renumbered, masks stay, and an
// emptied stack remains in Items with size 0.
void GameLayer::PalceRemove(int c, int p) {
  auto it = Items.find(c);
  // Only a failed removal spells out where.
  auto where = [&] {
    return std::to_string(LayerIndex) + "========" + std::to_string(c) + "==========" +
           std::to_string(p);
  };
  if (it == Items.end()) {
    DebugUtil::LogError("======删除指定位置的Item==错误======PalceRemove====" + where());
    return;
  }
  if (!it->second.erase(p))
    DebugUtil::LogError("===111===删除指定位置的Item==错误======PalceRemove====" + where());
}

void GameLayer::SortOtherPoint(int c) {
  auto it = Items.find(c);
  if (it == Items.end()) return;
  auto& stack = it->second;
  // The stack's own map entries are taken out in position order and put back renumbered, into
  // storage kept from the last stack, so a stack tap allocates nothing.
  std::vector<StackNode> nodes = std::move(sortNodes_);
  nodes.clear();
  while (!stack.empty()) nodes.push_back(stack.extract(stack.begin()));
  // Closes the gaps: positions 0, 2, 3 become 0, 1, 2. In a stack of type 3 the last tile moves
  // from 36 down to 24.
  for (size_t i = 0; i < nodes.size(); ++i) {
    nodes[i].key() = static_cast<int>(i);
    // Read before the insert, which empties the node. The keys rise, so the end is the right hint
    // and the insert is cheap.
    GameItem* tile = nodes[i].mapped().Get();
    stack.insert(stack.end(), std::move(nodes[i]));
    if (!tile) continue;
    tile->LNextPoint = static_cast<int>(i);
    tile->transform()->SetLocalPosition(GetOffset(tile->ItemPosType, static_cast<int>(i)));
    // The last one is the new top and is tested against the layers above; the others are buried.
    if (i + 1 == nodes.size())
      tile->SetMaskActive(UnLockItemMask(c));
    else
      tile->SetMaskActive(true);
  }
  nodes.clear();
  // Given back at the end: SetMaskActive runs other components' code, and a sort started from
  // there finds the member empty instead of these nodes.
  sortNodes_ = std::move(nodes);
}

// While tiles remain in the cell, the layers below are as covered as before and the new top is the
// one to judge. An emptied cell can free tiles on other layers, so the whole board is tested.
void GameLayer::UnOtherlockItem(int c) {
  auto it = Items.find(c);
  const int m = it == Items.end() ? 0 : static_cast<int>(it->second.size());
  if (m == 0) {
    LevelController::Instance().RetestBoard();
    return;
  }
  auto top = it->second.find(m - 1);
  if (top != it->second.end() && top->second) {
    top->second->SetMaskActive(UnLockItemMask(c));
    return;
  }
  for (auto& [p, ref] : it->second)
    DebugUtil::LogError("======UnOtherlockItem======" + std::to_string(LayerIndex) +
                        "=============" + std::to_string(c) + "==========" + std::to_string(p));
}

void GameLayer::UndoAdd(int c, GameItem* tile, int p) {
  auto& stack = Items[c];
  // An occupied position keeps its tile; the one passed in is then not entered.
  if (stack.count(p)) return;
  stack[p] = engine::Handle<GameItem>(tile);
}

// Masks what lies under position p, as needed once a tile is back on top of it. Missing positions
// are skipped.
void GameLayer::OtherlockItem(int c, int p) {
  auto it = Items.find(c);
  if (it == Items.end()) return;
  for (int q = 0; q < p; ++q) {
    auto below = it->second.find(q);
    if (below != it->second.end() && below->second) below->second->SetMaskActive(true);
  }
}

// Types 2 to 5 fan out down, up, left and right, so position 3 of type 2 sits at y -30. Position 0
// and a single tile stay on the anchor.
Vec3 GameLayer::GetOffset(int stackType, int p) {
  const float fp = static_cast<float>(p);
  switch (stackType) {
    case 2:
      return {0, -10 * fp, 0};
    case 3:
      return {0, 12 * fp, 0};
    case 4:
      return {-10 * fp, 0, 0};
    case 5:
      return {10 * fp, 0, 0};
    default:
      return {0, 0, 0};
  }
}

// Outside level 1 the face comes from the common draw. In level 1 the guide's faces are mixed in:
// while GuidRenderTarget lasts, about half the tiles still try the common draw, and one that gets
// Id 0 takes a guide face after all. GuidCollectTarget starts once the first list is used up.
// Tiles with a guide face are recorded next to the lists.
RenderTarget GameLayer::GetTarge(GameItem* tile) {
  LevelController& level = LevelController::Instance();
  if (GameUserService::Instance().Lv() != 1) return level.GetRenderTargetId();
  if (!level.GuidRenderTarget.empty()) {
    if (GlobalUtil::Range(0, 2) == 0) {
      RenderTarget face = level.GetRenderTargetId();
      if (face.Id != 0) return face;
    }
    RenderTarget face = level.GuidRenderTarget.front();
    level.GuidRenderTarget.erase(level.GuidRenderTarget.begin());
    level.GuidItem.emplace_back(tile);
    return face;
  }
  if (!level.GuidCollectTarget.empty()) {
    RenderTarget face = level.GuidCollectTarget.front();
    level.GuidCollectTarget.erase(level.GuidCollectTarget.begin());
    level.GuidCollectItem.emplace_back(tile);
    return face;
  }
  return level.GetRenderTargetId();
}

void GameLayer::AnminIn(GameItem* tile, Vec3 end, std::function<void()> callback) {
  // A tile reset on the way has its tweens killed by ResetDefalut.
  engine::Tweens::LocalMove(tile->transform(), end, 0.5f).OnComplete(std::move(callback));
}

int GameLayer::CheckPointItem(int c) const {
  auto it = Items.find(c);
  return it == Items.end() ? 0 : static_cast<int>(it->second.size());
}

void GameLayer::Refresh() {
  // Has to come first: it raises generation_, and loads started before it would be thrown away as
  // belonging to the old deal.
  ResetDefault();
  RefreshInitItem();
}

void GameLayer::UnlockItem(const std::vector<int>& cells, int ignored) {
  (void)ignored;
  for (int c : cells) {
    auto it = Items.find(c);
    if (it == Items.end() || it->second.empty()) continue;
    DebugUtil::Log("UnlockItem===" + std::to_string(c));
    // Judges position 0, where PlaceSingle puts its tile; cells without tiles were skipped above.
    auto first = it->second.find(0);
    if (first != it->second.end() && first->second)
      first->second->SetMaskActive(UnLockItemMask(c));
  }
}

}  // namespace brelm
