/*
 * Moves tiles between the board and the tray and counts the triples cleared there. Place enters a
 * tile in placeItem at once but counts it in place when its flight ends; that landing calls
 * MatchClear, which clears a face that has reached three or asks LevelController to check for a
 * loss. placeItem keeps the left-to-right order and UndoItem the placing order, so a tile that
 * leaves the tray has to leave both. Flights are sequences registered through Running, so that
 * ResetDefalut can kill them. Place lowers PlaceComp and its landing raises it again; while it is
 * down, a plain undo is refused.
 */
#include "src/level/LevelFinishController.h"

#include <cmath>

#include "engine/ui/effects.h"
#include "src/app/DebugUtil.h"
#include "src/app/ObjectUtil.h"
#include "src/app/ResManager.h"
#include "src/app/ScriptUtil.h"
#include "src/app/SoundManager.h"
#include "src/app/ToolUtil.h"
#include "src/data/service/GameUserService.h"
#include "src/level/LevelController.h"
#include "src/level/board/CollectItem.h"
#include "src/level/board/GameFinish.h"
#include "src/level/board/GameItem.h"
#include "src/level/board/GameLayer.h"
#include "src/level/flow/LevelGuideController.h"
#include "src/level/flow/LevelGuideLv1.h"
#include "src/level/flow/LevelKingController.h"

namespace brelm {

using engine::Tweens;
using engine::Vec3;

namespace {
constexpr float kMove = 0.2f;

void Reparent(GameItem* item, engine::GameObject* parent) {
  if (parent && item) item->gameObject()->SetParent(parent, true);
}
}  // namespace

// Handles whose tile is gone are skipped, so the result can be shorter than the list and its
// positions need not match tray slots.
std::vector<GameItem*> LevelFinishController::Resolve(const std::vector<ItemRef>& list) {
  std::vector<GameItem*> out;
  out.reserve(list.size());
  for (const ItemRef& r : list)
    if (r) out.push_back(r.Get());
  return out;
}

engine::GameObject* LevelFinishController::MovingLayer() {
  return ObjectUtil::Instance().UILevelShowContent.Get();
}

// Null for an index outside the registered anchors, -1 included; callers take that as no slot and
// leave the move out.
engine::RectTransform* LevelFinishController::AnchorAt(int index) const {
  if (index < 0 || index >= static_cast<int>(points.size())) return nullptr;
  return points[index].Get();
}

void LevelFinishController::Recycle(GameItem* item) {
  if (!item) return;
  ResManager::Instance().PoolRecovery(item->gameObject());
  item->ResetDefalut();
}

// Needs a non-null tile, which the callers check first. Type 1 is unlocked by layer and LPoint
// alone, the other types by LNextPoint as well.
void LevelFinishController::TakeOffBoard(GameItem* item) {
  LevelController& level = LevelController::Instance();
  if (item->ItemPosType == 1)
    level.UnLockItem(item->LayerIndex, item->LPoint);
  else
    level.UnOtherLockItem(item->LayerIndex, item->LPoint, item->LNextPoint);
}

// The tile flies in the moving layer, so flight targets must be converted to its new parent's
// local space. Without such a layer the tile keeps the parent it has.
void LevelFinishController::Detach(GameItem* item) { Reparent(item, MovingLayer()); }

void LevelFinishController::ResetDefalut() {
  FinishState = 0;
  PlaceMax = 7;
  place.clear();
  collectIds.clear();
  MatchClearIdNum.clear();
  appnums.clear();
  MatchClearNum = 0;
  PlaceComp = true;
  UndoItem.clear();
  // A placement or collect still flying belongs to the level that is over: its completion must
  // not count into the next one.
  for (engine::SequenceRef& seq : running_)
    if (seq.IsActive()) seq.Kill();
  running_.clear();
  if (GameFinishRef) GameFinishRef->ReflashAddPos();
  // The swap empties placeItem before the first tile is recycled, so nothing reached from Recycle
  // can find a half-cleared tray.
  std::vector<ItemRef> left;
  left.swap(placeItem);
  for (ItemRef& r : left)
    if (r) Recycle(r.Get());
}

// Searches from the right, so a tile goes directly behind the last one of its face, or to the end
// when its face is not in the tray.
int LevelFinishController::GetPlaceIndex(const RenderTarget& target) const {
  if (placeItem.empty()) return 0;
  for (int i = static_cast<int>(placeItem.size()) - 1; i >= 0; --i)
    if (placeItem[i] && placeItem[i]->Target.Id == target.Id) return i + 1;
  return static_cast<int>(placeItem.size());
}

Vec3 LevelFinishController::GetPlacePos(int index) const {
  engine::RectTransform* anchor = AnchorAt(index);
  return anchor ? anchor->position() : Vec3{};
}

std::vector<GameItem*> LevelFinishController::GetPlaceItem(int targetId) const {
  std::vector<GameItem*> out;
  for (const ItemRef& r : placeItem)
    if (r && r->Target.Id == targetId) out.push_back(r.Get());
  return out;
}

// Finished sequences are dropped on each call, which keeps the list from growing through a long
// level.
engine::SequenceRef LevelFinishController::Running(engine::SequenceRef seq) {
  std::erase_if(running_, [](const engine::SequenceRef& r) { return !r.IsActive(); });
  running_.push_back(seq);
  return seq;
}

// Call it after the leaving tile has been erased: index j is then both a tile's new place and its
// anchor. Local zero is the anchor itself, because the tile has just become its child.
void LevelFinishController::CloseUp(engine::SequenceRef seq, float at, size_t from) {
  for (size_t j = from; j < placeItem.size(); ++j) {
    GameItem* tile = placeItem[j].Get();
    engine::RectTransform* anchor = AnchorAt(static_cast<int>(j));
    if (!tile || !anchor) continue;
    tile->gameObject()->SetParent(anchor->gameObject(), true);
    seq.Insert(at, Tweens::LocalMove(tile->transform(), Vec3{}, kMove));
  }
}

// With A A B in the tray, a new A gets index 2, B slides from slot 2 to slot 3, and the row
// becomes A A A B. When the new tile lands, the count for A reaches 3, the three clear and B
// slides to slot 0.
void LevelFinishController::Place(GameItem* item) {
  if (!item) return;
  PlaceComp = false;
  Detach(item);
  TakeOffBoard(item);
  const int index = GetPlaceIndex(item->Target);

  engine::SequenceRef seq = Running(Tweens::Sequence());
  seq.Insert(0, Tweens::Scale(item->transform(), 1.0f, kMove));
  // The anchor's world position is turned into the local space of the parent the tile has after
  // Detach; with no parent, world and local are the same.
  if (engine::RectTransform* anchor = AnchorAt(index)) {
    engine::GameObject* parent = item->gameObject()->parent();
    Vec3 world = anchor->position();
    Vec3 local = parent ? [&] {
      engine::Vec2 p = parent->transform()->WorldToLocal({world.x, world.y});
      return Vec3{p.x, p.y, 0};
    }()
                        : world;
    seq.Insert(0, Tweens::LocalMove(item->transform(), local, kMove));
  }
  // Runs before the insert below, so index j still names the old slot and j + 1 the new one.
  for (size_t j = index; j < placeItem.size(); ++j) {
    GameItem* tile = placeItem[j].Get();
    engine::RectTransform* next = AnchorAt(static_cast<int>(j) + 1);
    if (!tile || !next) continue;
    tile->gameObject()->SetParent(next->gameObject(), true);
    seq.Insert(0, Tweens::LocalMove(tile->transform(), Vec3{}, kMove));
  }
  // Entered now rather than on landing, so a tile placed during this flight is given a slot that
  // already allows for this one.
  placeItem.insert(placeItem.begin() + index, ItemRef(item));
  UndoItem.emplace_back(item);
  if (item->SmearLizi) item->SmearLizi->SetActive(true);

  // The completion holds a handle instead of the pointer, since the tile may be gone by the time
  // the flight ends; then nothing is counted.
  ItemRef ref(item);
  seq.OnComplete([this, ref] {
    GameItem* tile = ref.Get();
    if (!tile) {
      PlaceComp = true;
      return;
    }
    tile->UnRegissterEvent();
    // The slot is looked up again because other tiles may have joined or left the tray during the
    // flight. If the tile is no longer there, at stays -1 and no anchor is found.
    int at = -1;
    for (size_t j = 0; j < placeItem.size(); ++j)
      if (placeItem[j] == ref) at = static_cast<int>(j);
    if (engine::RectTransform* anchor = AnchorAt(at)) {
      tile->gameObject()->SetParent(anchor->gameObject(), false);
      tile->transform()->SetLocalPosition(Vec3{});
    }
    const int id = tile->Target.Id;
    // Must come before MatchClear, which reads this count to decide between a clear and the check
    // for a loss.
    place[id] += 1;
    MatchClear(id);
    PlaceComp = true;
    LevelGuideController::Instance().LevelProps10003Guide();
  });
}

// The tiles leave the tray and the undo stack immediately, which frees their slots and keeps undo
// from taking back a tile that is shrinking. The totals and the recycling wait until the shrink
// has ended.
void LevelFinishController::MatchClear(int Id) {
  if (GetPlace(Id) < 3) {
    LevelController::Instance().CheckFail();
    return;
  }
  DebugUtil::Log("==============" + std::to_string(Id));
  engine::SequenceRef seq = Running(Tweens::Sequence());
  // Gathered first because the loop below erases from placeItem; the completion keeps this list,
  // as it is then the remaining hold on the tiles.
  std::vector<ItemRef> cleared;
  for (const ItemRef& r : placeItem)
    if (r && r->Target.Id == Id) cleared.push_back(r);
  for (size_t i = 0; i < cleared.size(); ++i) {
    GameItem* tile = cleared[i].Get();
    seq.Insert(0, Tweens::Scale(tile->transform(), 0.0f, kMove));
    std::erase(placeItem, cleared[i]);
    std::erase(UndoItem, cleared[i]);
    if (i < MatchClearLizi.size() && MatchClearLizi[i]) {
      engine::GameObject* fx = MatchClearLizi[i].Get();
      fx->SetActive(true);
      fx->transform()->SetPosition(tile->transform()->position());
      // Still active from the last triple: start the burst again rather than show nothing.
      if (auto* burst = fx->GetComponent<engine::ParticleSystem>()) burst->Play();
    }
  }
  // Starts at 0.1, halfway through the 0.2 shrink, so the gap begins to close before the tiles
  // have vanished.
  CloseUp(seq, 0.1f, 0);
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundXiaoChu1();
  JudgeLevelGuide1();
  place.erase(Id);
  seq.OnComplete([this, Id, cleared] {
    MatchClearNum += 1;
    MatchClearIdNum[Id] += 1;
    for (const ItemRef& r : cleared)
      if (r) Recycle(r.Get());
    DebugUtil::Log("=====" + std::to_string(Id));
    LevelController::Instance().OnRefreshReward.Invoke();
    if (FinishType == 1) LevelKingController::Instance().AddRemainingTime();
    LevelController::Instance().CheckFish();
  });
}

// Sends the last placed tile back to its board position. The tray, the counts and the board lock
// change at once; the tile takes input again when it lands. `call` runs after the landing, or
// directly when there is nothing to fly.
void LevelFinishController::undo(std::function<void()> call, bool IsAll) {
  // A refused undo returns without running `call`. IsAll passes this check because undoAll lowers
  // PlaceComp itself.
  if (!PlaceComp && !IsAll) return;
  if (UndoItem.empty()) {
    PlaceComp = true;
    if (call) call();
    return;
  }
  ItemRef ref = UndoItem.back();
  GameItem* t = ref.Get();
  // A tile that no longer exists is dropped from both lists and uses up this undo; the one below
  // it is not taken instead.
  if (!t) {
    UndoItem.pop_back();
    std::erase(placeItem, ref);
    if (call) call();
    return;
  }
  LevelController& level = LevelController::Instance();
  Detach(t);
  engine::SequenceRef seq = Running(Tweens::Sequence());
  seq.Insert(0, Tweens::Scale(t->transform(), 1.0f, kMove));

  // LayerIndex counts from 1 while Layers counts from 0, so layer 1 is Layers[0]. An index out of
  // range gives no home and no flight.
  GameLayer* home = (t->LayerIndex >= 1 && t->LayerIndex <= static_cast<int>(level.Layers.size()))
                        ? level.Layers[t->LayerIndex - 1].Get()
                        : nullptr;
  Vec3 end{};
  // Types from 2 up rest at an offset from their cell. LNextPoint is refreshed from TargetNum,
  // keyed by LayerIndex - 1, and keeps its value when there is no entry.
  if (t->ItemPosType >= 2) {
    auto layer = level.TargetNum.find(t->LayerIndex - 1);
    if (layer != level.TargetNum.end()) {
      auto cell = layer->second.find(t->LPoint);
      if (cell != layer->second.end()) t->LNextPoint = cell->second;
    }
    end = GameLayer::GetOffset(t->ItemPosType, t->LNextPoint);
  }
  engine::RectTransform* anchor = home ? home->Anchor(t->LPoint) : nullptr;
  if (anchor) {
    engine::Vec2 world = anchor->LocalToWorld({end.x, end.y});
    engine::GameObject* parent = t->gameObject()->parent();
    engine::Vec2 local = parent ? parent->transform()->WorldToLocal(world) : world;
    seq.Insert(0, Tweens::LocalMove(t->transform(), Vec3{local.x, local.y, 0}, kMove));
  }
  const int id = t->Target.Id;
  auto p = place.find(id);
  if (p != place.end() && p->second > 0) p->second -= 1;

  // If the tile is not in the tray, i ends at the size, so the erase is skipped and CloseUp has
  // nothing to move.
  size_t i = 0;
  while (i < placeItem.size() && !(placeItem[i] == ref)) ++i;
  UndoItem.pop_back();
  if (i < placeItem.size()) placeItem.erase(placeItem.begin() + i);
  CloseUp(seq, 0, i);

  if (t->ItemPosType < 2)
    level.LockItem(t);
  else
    level.OtherLockItem(t);

  // The board anchor may disappear during the flight, so it is held by handle and checked again on
  // landing.
  engine::Handle<engine::RectTransform> anchorRef(anchor);
  seq.OnComplete([ref, anchorRef, end, call] {
    GameItem* tile = ref.Get();
    if (tile) {
      tile->RegissterEvent();
      if (engine::RectTransform* a = anchorRef.Get()) {
        tile->gameObject()->SetParent(a->gameObject(), false);
        tile->transform()->SetLocalPosition(end);
      }
      tile->transform()->localScale = {1, 1, 1};
      if (tile->Button) tile->Button->SetInteractable(true);
    }
    if (call) call();
  });
}

// Neither argument has an effect: the moves start together. The loop ends because each undo pops
// one entry, and PlaceComp is up again before the tiles have landed.
void LevelFinishController::undoAll(float time, int num) {
  (void)time, (void)num;
  PlaceComp = false;
  while (!UndoItem.empty()) undo({}, true);
  PlaceComp = true;
}

// The tile leaves the board at once, but collectIds and the counter change when it arrives.
// Without a counter the flight lasts 0 and the tile stays where it is, yet the collect still
// counts.
void LevelFinishController::Collect(GameItem* item) {
  if (!item) return;
  LevelController& level = LevelController::Instance();
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundCollectItem();
  if (item->bg) item->bg->gameObject()->SetActive(false);
  Detach(item);
  TakeOffBoard(item);

  CollectItem* counter = level.GetCollectItem(item->Target.Id);
  float flight = 0;
  Vec3 to = item->transform()->position();
  if (counter) {
    to = counter->transform()->position();
    Vec3 a = ToolUtil::World2Screen(item->transform()->position());
    Vec3 b = ToolUtil::World2Screen(to);
    const float dx = a.x - b.x, dy = a.y - b.y;
    // The time grows with the distance on screen: 1000 units give 1000 * 0.6 * 0.001 = 0.6.
    flight = std::sqrt(dx * dx + dy * dy) * 0.6f * 0.001f;
  } else {
    DebugUtil::LogError("收集物没有计数器: " + std::to_string(item->Target.Id));
  }
  if (item->IconRect) Tweens::LocalMove(item->IconRect.Get(), Vec3{}, 0.9f * flight);
  engine::SequenceRef seq = Running(Tweens::Sequence());
  seq.Insert(0, Tweens::Scale(item->transform(), 0.8f, flight));
  engine::GameObject* parent = item->gameObject()->parent();
  engine::Vec2 local = parent ? parent->transform()->WorldToLocal({to.x, to.y})
                              : engine::Vec2{to.x, to.y};
  seq.Insert(0, Tweens::LocalMove(item->transform(), Vec3{local.x, local.y, 0}, flight));
  if (item->SmearLizi) item->SmearLizi->SetActive(true);
  // From the last collectible on, lowering PlaceComp makes IsUndo answer false and a plain undo
  // return at once.
  if (level.GetCollectNum() <= 1) PlaceComp = false;

  ItemRef ref(item);
  engine::Handle<CollectItem> counterRef(counter);
  // Copied now because the completion recycles the tile before it counts, and the tile may already
  // be gone.
  const int id = item->Target.Id;
  seq.OnComplete([this, ref, counterRef, id] {
    if (GameItem* tile = ref.Get()) {
      tile->UnRegissterEvent();
      Recycle(tile);
    }
    collectIds[id] += 1;
    if (CollectItem* c = counterRef.Get()) c->AddTarget();
    LevelController& lc = LevelController::Instance();
    if (lc.CheckCollectNum(1)) FinishState = 0;
    lc.CheckFish();
  });
}

// Removes a single tile, from the tray or from the board, without the shrink. appnums gathers
// these removals by face until three make a triple.
void LevelFinishController::AppMatchClear(GameItem* item) {
  if (!item) return;
  DebugUtil::Log("AppMatchClear===" + std::to_string(item->LayerIndex) + "===" +
                 std::to_string(item->LPoint) + "===" + std::to_string(item->LNextPoint));
  const int id = item->Target.Id;
  appnums[id] += 1;
  ItemRef ref(item);
  auto inTray = std::find(placeItem.begin(), placeItem.end(), ref);
  // A tray tile has already been taken off the board by Place, so TakeOffBoard is left to the
  // other branch.
  if (inTray != placeItem.end()) {
    const size_t i = static_cast<size_t>(inTray - placeItem.begin());
    placeItem.erase(inTray);
    std::erase(UndoItem, ref);
    auto p = place.find(id);
    if (p != place.end() && p->second > 0) p->second -= 1;
    engine::SequenceRef seq = Running(Tweens::Sequence());
    CloseUp(seq, 0.1f, i);
  } else {
    TakeOffBoard(item);
  }
  // The first two tiles of a face leave 1 and 2 here; the third counts one triple and erases the
  // entry, so the next starts from 1.
  if (appnums[id] % 3 == 0) {
    MatchClearNum += 1;
    MatchClearIdNum[id] += 1;
    appnums.erase(id);
    LevelController::Instance().OnRefreshReward.Invoke();
    LevelController::Instance().CheckFish();
  }
  // Comes last, since the steps above still read the tile's layer and points.
  Recycle(item);
}

void LevelFinishController::JudgeLevelGuide1() {
  if (GameUserService::Instance().Lv() == 1 && ScriptUtil::LevelGuideLv1)
    ScriptUtil::LevelGuideLv1->JudgeAllItem50();
}

// Pays 2 for every d triples in num, where d grows with the level's size. For MaxCount 180, T is
// 60, the ratio 0.5 and d 4, so 60 triples give 2 * 15 = 30 and 10 give 2 * 2 = 4. Up to T = 30, d
// stays 2.
int LevelFinishController::GetLevelInGold(int num) const {
  const int T = LevelController::Instance().MaxCount / 3;
  int d = 2;
  if (T > 0) {
    const float ratio = 30.0f / static_cast<float>(T);
    d = std::max(2, static_cast<int>(std::ceil(2.0f / ratio)));
  }
  return 2 * (num / d);
}

// Unlike ResetDefalut it forgets the tray's tiles without returning them to the pool, and it also
// drops the anchors, the bursts and GameFinishRef.
void LevelFinishController::Reset() {
  points.clear();
  MatchClearLizi.clear();
  place.clear();
  collectIds.clear();
  MatchClearNum = 0;
  MatchClearIdNum.clear();
  PlaceComp = true;
  FinishType = 0;
  FinishState = 0;
  PlaceMax = 7;
  GameFinishRef = {};
  placeItem.clear();
  UndoItem.clear();
  appnums.clear();
}

}  // namespace brelm
