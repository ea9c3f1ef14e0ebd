#pragma once
// The tray: seven places (eight with the extra one) below the board. A placed tile joins the
// tiles of its face, three equal faces clear, undo takes the last placed tile back to the board,
// and a collectible flies to its counter. It also holds the level's outcome state.
#include <functional>
#include <map>
#include <vector>

#include "engine/core/core.h"
#include "engine/tween/tween.h"
#include "src/app/BaseController.h"
#include "src/level/RenderTarget.h"

namespace brelm {

class GameItem;
class GameFinish;

class LevelFinishController : public BaseController<LevelFinishController> {
 public:
  using Anchor = engine::Handle<engine::RectTransform>;

  std::vector<Anchor> points;
  std::vector<engine::Handle<engine::GameObject>> MatchClearLizi;
  std::map<int, int> place;
  std::map<int, int> collectIds;
  int MatchClearNum = 0;
  std::map<int, int> MatchClearIdNum;
  bool PlaceComp = true;
  int FinishType = 0;   // 0 numbered or graded, 1 king level
  int FinishState = 0;  // 0 playing, 1 won, 2 lost
  int PlaceMax = 7;
  engine::Handle<GameFinish> GameFinishRef;

  void ResetDefalut();
  int GetplaceCount() const { return static_cast<int>(placeItem.size()); }
  bool CheckPlace() const { return GetplaceCount() < PlaceMax; }
  void Register(engine::RectTransform* anchor) { points.emplace_back(anchor); }
  void ClearPlacePoint() { points.clear(); }
  int GetPlace(int id) const { return Get(place, id); }
  int GeCollect(int id) const { return Get(collectIds, id); }
  int GetMatchClearNum(int id) const { return Get(MatchClearIdNum, id); }
  int GetPlaceIndex(const RenderTarget& target) const;
  engine::Vec3 GetPlacePos(int index) const;
  std::vector<GameItem*> GetPlaceItem(int targetId) const;
  void Place(GameItem* item);
  void MatchClear(int Id);
  void undo(std::function<void()> call, bool IsAll);
  void undoAll(float time, int num);
  bool IsUndo() const { return PlaceComp && !placeItem.empty(); }
  void Collect(GameItem* item);
  void AppMatchClear(GameItem* item);
  void JudgeLevelGuide1();
  int GetLevelGold() const { return 0; }
  int GetLevelInGold(int num) const;
  int GetCollectNum(int num) const { return num / 2; }

  // The tray and the undo stack, left to right and in placing order (read-only views).
  std::vector<GameItem*> PlaceItems() const { return Resolve(placeItem); }
  std::vector<GameItem*> UndoItems() const { return Resolve(UndoItem); }

  // Tests: back to the state of a new controller.
  void Reset();

 private:
  friend class Singleton<LevelFinishController>;
  LevelFinishController() = default;

  using ItemRef = engine::Handle<GameItem>;
  static int Get(const std::map<int, int>& m, int id) {
    auto it = m.find(id);
    return it == m.end() ? 0 : it->second;
  }
  static std::vector<GameItem*> Resolve(const std::vector<ItemRef>& list);
  engine::RectTransform* AnchorAt(int index) const;
  // The tray tiles from `from` on go to their anchors, in `seconds`, inside `seq` at `at`.
  void CloseUp(engine::SequenceRef seq, float at, size_t from);
  // Keeps `seq` among the tray's running sequences, which a reset ends.
  engine::SequenceRef Running(engine::SequenceRef seq);
  std::vector<engine::SequenceRef> running_;
  static void Recycle(GameItem* item);
  static void Detach(GameItem* item);
  static void TakeOffBoard(GameItem* item);
  static engine::GameObject* MovingLayer();

  std::vector<ItemRef> placeItem;
  std::vector<ItemRef> UndoItem;
  std::map<int, int> appnums;
};

}  // namespace brelm
