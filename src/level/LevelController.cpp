/*
 * Takes one board from the energy check to the win or fail panel. The start and retry entries
 * share LoadLevel, a chain of callbacks that fills the catalogue, layout and target lists, and
 * they meet again in OpenBoard. InitReander then turns the layout into tile counts per cell and
 * the targets into a pool of faces to draw from. During play the lock and unlock calls keep those
 * counts in step with the tiles, while CheckFish and CheckFail judge the outcome from the collect
 * counters and the tray. The booster choice at the end only reads the board and the tray.
 */
#include "src/level/LevelController.h"

#include <algorithm>

#include "engine/assets/assets.h"
#include "engine/platform/log.h"
#include "src/Script/UIScript/level/UIGameFail.h"
#include "src/Script/UIScript/level/UIGameFail3.h"
#include "src/Script/UIScript/level/UIGameWin.h"
#include "src/Script/UIScript/level/UILevel.h"
#include "src/Script/UIScript/level/UILevelTarget.h"
#include "src/Script/UIScript/shop/UIPropsPurchase.h"
#include "src/app/ComUtil.h"
#include "src/app/DebugUtil.h"
#include "src/app/EventConter.h"
#include "src/app/GlobalUtil.h"
#include "src/app/PathUtil.h"
#include "src/app/ResManager.h"
#include "src/app/ScriptUtil.h"
#include "src/app/SoundManager.h"
#include "src/app/TimeUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/ActivityService.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/SaveKingModel.h"
#include "src/level/Config.h"
#include "src/level/LevelFinishController.h"
#include "src/level/LevelIconController.h"
#include "src/level/RandomLvController.h"
#include "src/level/board/CollectItem.h"
#include "src/level/board/GameItem.h"
#include "src/level/board/GameLayer.h"
#include "src/level/boosters/LevelPropsController.h"
#include "src/level/flow/LevelGuideLv1.h"
#include "src/level/flow/LevelKingController.h"

namespace brelm {

namespace {

void Show(const std::string& name, std::function<void()> shown = {}, UIPanel::Params param = {}) {
  std::function<void(UIPanel*)> done;
  // An empty `shown` must leave `done` empty as well: a wrapper around it would look callable to
  // the manager and throw when run.
  if (shown) done = [shown = std::move(shown)](UIPanel*) { shown(); };
  UIMananger::Instance().ShowByName(name, std::move(done), std::move(param));
}
void Hide(const std::string& name) { UIMananger::Instance().HideByName(name); }

int PlayerLv() { return GameUserService::Instance().Lv(); }

}  // namespace

bool LevelController::HasEnergy() {
  // Either flag opens the gate at zero energy. The start and both places that charge energy ask
  // this same question.
  return GameUserService::Instance().Energy() > 0 || TimeUtil::IsFreePhy || GlobalUtil::DEV_TEST;
}

int LevelController::LevelToPlay() {
  // Above the numbered levels this also switches the graded random levels on.
  return RandomLvController::Instance().GetLevelLv();
}

// Ends a start chain: the failing step calls this instead of its continuation, so no later step
// runs and the board stays unopened.
void LevelController::AbortStart(const std::string& address) {
  DebugUtil::LogError(std::string("关卡文件加载失败，留在主页：") + address);
  Hide(UIMananger::kWait);
  ComUtil::Tips(kLoadFailTip, 1.0f);
}

// Loads in three steps, each started from the callback of the one before: templates, sprites of
// the finish targets, then the icons of the level targets. `done` is handed to the last step, so a
// failure in the first two drops it. The lists are captured by value because the callbacks may run
// after this method has returned.
void LevelController::PreloadBoard(std::function<void()> done) {
  std::vector<std::string> templates{GameLayer::kPoolPath, GameLayer::kItemPath};
  std::vector<std::string> sprites;
  for (const TargetCnf& t : FinishTarget) sprites.push_back(PathUtil::Instance().GetGameIcon(t.id));
  // The pointer leads into the results vector of the running callback, so it must be used before
  // that callback returns.
  auto failedAt = [](const std::vector<engine::LoadResult>& results) -> const engine::LoadResult* {
    for (const engine::LoadResult& r : results)
      if (!r.ok()) return &r;
    return nullptr;
  };
  engine::AssetStore::Get().LoadBatch(
      "template", templates,
      [this, sprites, done, failedAt](const std::vector<engine::LoadResult>& results) {
        if (const engine::LoadResult* bad = failedAt(results)) {
          AbortStart(bad->address);
          return;
        }
        engine::AssetStore::Get().LoadBatch(
            "sprite", sprites,
            [this, done, failedAt](const std::vector<engine::LoadResult>& more) {
              if (const engine::LoadResult* bad = failedAt(more)) {
                AbortStart(bad->address);
                return;
              }
              LevelIconController::Instance().LoadLevelIcon(
                  LevelTarget, done, [this](const std::string& a) { AbortStart(a); });
            });
      });
}

// The steps are written in reverse because each lambda captures the one that follows it. They run
// as catalogue, `level`, `layout`, `info`, `loaded`, and each hands `failed` to its own request.
void LevelController::LoadLevel(const LevelSource& src, std::function<void()> loaded,
                                std::function<void()> refund) {
  auto failed = [this, refund](const std::string& address) {
    if (refund) refund();
    AbortStart(address);
  };
  Config& config = Config::Instance();
  // Both target lists are taken as copies before the king rewrite or the icon replacement, so
  // those work on this controller's lists and leave the information in `cnf` as it was read.
  auto info = [this, src, loaded](const std::shared_ptr<LevelInfoCnf>& cnf) {
    levelInfoCnf = cnf;
    LevelTarget = cnf->copyLevel();
    FinishTarget = cnf->copyFinish();
    if (src.king)
      LevelKingController::Instance().GetLevelConfig(LevelTarget, FinishTarget);
    else
      LevelIconController::Instance().SetReplaceIcon(LevelTarget);
    loaded();
  };
  auto layout = [this, src, failed, info, &config](const std::shared_ptr<LevelCnf>& cnf) {
    // A copy of our own, so that changes made through `levelCnf` do not reach the object that
    // Config handed over.
    levelCnf = std::make_shared<LevelCnf>(cnf->copy());
    if (src.king)
      config.LevelInfo(src.grade, src.lv, "", info, failed);
    else
      config.LevelInfo(src.lv, info, failed);
  };
  auto level = [src, failed, layout, &config] {
    if (src.king)
      config.Level(src.grade, src.lv, layout, failed);
    else
      config.Level(src.lv, layout, failed);
  };
  // A retry skips the catalogue and relies on the `levelType` of an earlier entry. Without one,
  // InitReander would count each filled cell as empty.
  if (!src.withType) {
    level();
    return;
  }
  config.LevelType(
      [this, level](const std::shared_ptr<LevelTypeCnf>& type) {
        levelType = type;
        level();
      },
      failed);
}

// The tray is reset before the energy check, so a refused start also leaves it reset. No energy is
// taken here; that waits for PlayLevel, after the target panel.
void LevelController::Start(const std::vector<std::any>& param) {
  IsShowAdGlod = true;
  LevelFinishController& tray = LevelFinishController::Instance();
  tray.ResetDefalut();
  if (!HasEnergy()) {
    DebugUtil::Log("体力不足，打开体力购买");
    if (OnNoEnergy) OnNoEnergy();
    return;
  }
  // Type 0 selects the rules written out in CheckFish and CheckFail; type 1, set by StartSaveKing,
  // sends both checks to the king controller.
  tray.FinishType = 0;
  Show(UIMananger::kWait);
  LoadLevel({LevelToPlay(), 0, false, true}, [this, param] {
    PreloadBoard([param] {
      Show(UILevelTarget::kName, [param] {
        Hide(UIMananger::kWait);
        if (!param.empty()) {
          // The pointer form of any_cast gives null for another type instead of throwing, and the
          // second test skips an empty function.
          if (auto* fn = std::any_cast<std::function<void()>>(&param[0]))
            if (*fn) (*fn)();
        }
      });
    });
  });
}

// Needs the level that Start has loaded: it opens the board from the kept layout and targets and
// requests no files itself.
void LevelController::PlayLevel() {
  if (HasEnergy()) {
    GameUserService::Instance().AddEnergy(-1, "进入关卡");
  } else {
    DebugUtil::LogError("体力不足：" + std::to_string(GameUserService::Instance().Energy()));
  }
  Show(UILevel::kName, [this] {
    // The old panels go only once the level panel reports that it is shown, and the board opens
    // after that.
    Hide(UILevelTarget::kName);
    Hide(UIMananger::kMainControl);
    OpenBoard();
  });
}

// CheckFish reads nothing but `CollectItems` when there are finish targets. Whichever branch runs
// must therefore leave a counter there for each target, since an empty list would pass as won.
void LevelController::OpenBoard() {
  MaxCount = 0;
  CollectItems.clear();
  TargetNum.clear();
  if (OnLoadCollectTraget) {
    OnLoadCollectTraget(FinishTarget);
  } else {
    // No collect bar on screen: keep plain counters so the outcome still follows the rules.
    engine::Handle<engine::GameObject>& holder = countersHolder_;
    // The holder is made once and reused by later levels; it is marked to survive scene changes,
    // so the handle stays good.
    if (!holder) {
      holder = engine::GameObject::Create("LevelCollectCounters");
      engine::DontDestroyOnLoad(holder.Get());
    }
    // Walks a copy of the child list, because destroying a child changes the list it is taken
    // from.
    for (auto* child : std::vector<engine::GameObject*>(holder->children()))
      engine::DestroyImmediate(child);
    for (const TargetCnf& t : FinishTarget) {
      auto* obj = engine::GameObject::Create("CollectItem", holder.Get());
      auto* item = obj->AddComponent<CollectItem>();
      item->Init(t);
      CollectItems.emplace_back(item);
    }
  }
  OnLevelReward.Invoke();
  // The deal comes last because it needs the counters and raises the event that loads the layers.
  InitReander();
}

void LevelController::RetryPlayLevel() {
  if (!HasEnergy()) {
    DebugUtil::LogError("体力不足：" + std::to_string(GameUserService::Instance().Energy()));
    Hide(UIGameFail3::kName);
    // Declared as std::function rather than auto so that the std::any below holds exactly this
    // type; any_cast does not convert a bare lambda.
    std::function<void()> back = [] { Show(UIGameFail3::kName); };
    Show(UIPropsPurchase::kName, {}, {std::any(10006), std::any(back)});
    return;
  }
  GameUserService::Instance().AddEnergy(-1, "进入关卡");
  LevelFinishController::Instance().ResetDefalut();
  // Layout and targets are loaded anew, while the catalogue and the preloaded assets of the first
  // entry are reused.
  LoadLevel({LevelToPlay(), 0, false, false}, [this] {
    Hide(UIGameFail3::kName);
    Show(UILevel::kName, [this] { OpenBoard(); });
  });
}

void LevelController::StartSaveKing() {
  SaveKingModel& king = SaveKingModel::Instance();
  if (king.ToDayCount() <= 0) {
    ComUtil::Tips("今日次数已用完", 0.8f);
    return;
  }
  // The try is taken before loading and given back by `refund` if a level file fails: 3 becomes 2,
  // then 3 again.
  king.SetToDayCount(king.ToDayCount() - 1);
  LevelFinishController& tray = LevelFinishController::Instance();
  tray.FinishType = 1;
  tray.ResetDefalut();
  Show(UIMananger::kWait);
  // A level that never opened must not cost the day's try.
  auto refund = [] {
    // Reads the count afresh instead of restoring a remembered value, so a change made while the
    // files were loading is kept.
    SaveKingModel& k = SaveKingModel::Instance();
    k.SetToDayCount(k.ToDayCount() + 1);
  };
  LoadLevel(
      {king.Level(), king.LevelGrade(), true, true},
      [this] {
        PreloadBoard([this] {
          Show("UILevelKing", [this] {
            Hide("UISaveKing");
            Hide(UIMananger::kMainControl);
            Hide(UIMananger::kWait);
            OpenBoard();
          });
        });
      },
      refund);
}

// Retrying a king level leaves the day's count alone: the try was paid in StartSaveKing. It keeps
// the catalogue and goes straight to the panel without preloading.
void LevelController::RetryLevelSaveKing() {
  LevelFinishController::Instance().ResetDefalut();
  SaveKingModel& king = SaveKingModel::Instance();
  LoadLevel({king.Level(), king.LevelGrade(), true, false}, [this] {
    Hide("UILevelKingFail");
    Show("UILevelKing", [this] { OpenBoard(); });
  });
}

// Counts the tiles of every cell first, then builds a pool with one face for each of those tiles,
// and raises the load event only when both are ready. Everything left from the previous deal is
// cleared at the top, so it can run again for a retry.
void LevelController::InitReander() {
  GuidRenderTarget.clear();
  GuidItem.clear();
  GuidCollectTarget.clear();
  GuidCollectItem.clear();
  TargetNum.clear();
  MaxCount = 0;
  // Lets the win panel be asked for once more in the new deal.
  winShown_ = false;
  OnRegsterPlace.Invoke();

  if (levelCnf) {
    for (size_t i = 0; i < levelCnf->layers.size(); ++i) {
      const LevelLayer& layer = levelCnf->layers[i];
      auto& cells = TargetNum[static_cast<int>(i)];  // an entry per layer keeps the numbering
      if (!layer.data) {
        DebugUtil::LogError("关卡层没有数据, 按空层处理: 层" + std::to_string(i + 1));
        continue;
      }
      for (int c = 0; c < layer.CellCount(); ++c) {
        const int v = (*layer.data)[c];
        int count = 0;
        // Cell values are numbered from 1 and catalogue entries from 0, so value 5 reads entry 4.
        // Value 0 is an empty cell, and negative values count as empty too.
        if (v > 0) {
          const LvItemType* type = levelType ? levelType->get(v - 1) : nullptr;
          if (type) {
            count = type->ItemNum.value;
          } else {
            DebugUtil::LogError("格子的值不在图块目录中, 按空格处理: 层" + std::to_string(i + 1) +
                                ",格" + std::to_string(c) + ",值" + std::to_string(v));
          }
        }
        // Zero is stored as well, so that Cell can tell an empty cell from one the level does not
        // have.
        cells[c] = count;
        MaxCount += count;
      }
    }
  }

  LevelFinishController& tray = LevelFinishController::Instance();
  LevelTargetIds.clear();
  for (const TargetCnf& t : LevelTarget) {
    // A level target is counted in triples: num 4 with 2 tiles already in the tray leaves 3 * 4 -
    // 2 = 10 faces to deal. A result of zero or less adds none.
    const int n = 3 * t.num - tray.GetPlace(t.id);
    for (int k = 0; k < n; ++k) LevelTargetIds.push_back({t.id, 0});
  }
  const bool firstLevel = PlayerLv() == 1;
  for (const TargetCnf& t : FinishTarget) {
    // Finish targets are counted in single tiles, not triples, and carry type 1 in the pool where
    // level targets carry type 0.
    const int n = t.num - tray.GeCollect(t.id);
    for (int k = 0; k < n; ++k) {
      // On the first level the collect faces are held apart from the random pool.
      if (firstLevel)
        GuidCollectTarget.push_back({t.id, 1});
      else
        LevelTargetIds.push_back({t.id, 1});
    }
  }
  // Ten triples and 6 collect tiles need 36 places on the board. The sum is taken before the guide
  // faces below leave the pool, so those three are still in it. A mismatch is only logged and the
  // deal goes on.
  const int faces = static_cast<int>(LevelTargetIds.size() + GuidCollectTarget.size());
  if (MaxCount != faces) {
    engine::Log::Error("渲染数量和实际位置数量不匹配请修改！！！CurCount:" +
                       std::to_string(MaxCount) +
                       ",LevelTargetIds:" + std::to_string(LevelTargetIds.size()));
  }
  if (firstLevel && !LevelTarget.empty()) {
    const int pick = GlobalUtil::Range(0, static_cast<int>(LevelTarget.size()));
    // Moves three equal faces out of the pool, so the random draw cannot hand them out a second
    // time.
    GuidRenderTarget = GetTagetId(LevelTarget[pick].id, 3);
  }
  // The old layers go back to the object pool before the event asks for new ones.
  ResetLayer();
  OnLoadGameLayer.Invoke(levelType, levelCnf);
}

// Draws without putting back, so each face is dealt as often as it stands in the pool. An empty
// pool gives Id 0, which the booster choice treats as a tile without a face.
RenderTarget LevelController::GetRenderTargetId() {
  if (LevelTargetIds.empty()) return RenderTarget{0, 0};
  const int i = GlobalUtil::Range(0, static_cast<int>(LevelTargetIds.size()));
  RenderTarget face = LevelTargetIds[i];
  LevelTargetIds.erase(LevelTargetIds.begin() + i);
  return face;
}

// Removes up to `num` faces of one id from the front of the pool and returns them; the result is
// shorter when the pool holds fewer.
std::vector<RenderTarget> LevelController::GetTagetId(int id, int num) {
  std::vector<RenderTarget> out;
  if (num <= 0) return out;
  for (auto it = LevelTargetIds.begin(); it != LevelTargetIds.end() && static_cast<int>(out.size()) < num;) {
    if (it->Id == id) {
      out.push_back(*it);
      // erase already returns the next element, so this branch must not advance the iterator as
      // well.
      it = LevelTargetIds.erase(it);
    } else {
      ++it;
    }
  }
  return out;
}

// Rebuilds the pool for the tiles still on the board, then has the existing layers dealt again.
// Cell counts and `MaxCount` stay as they are, because a shuffle changes faces and not places.
void LevelController::RefreshLevel() {
  LevelFinishController& tray = LevelFinishController::Instance();
  LevelTargetIds.clear();
  for (const TargetCnf& t : LevelTarget) {
    // Cleared triples come off before the tray does: num 5 with 2 triples cleared and 1 tile in
    // the tray leaves (5 - 2) * 3 - 1 = 8.
    const int n = (t.num - tray.GetMatchClearNum(t.id)) * 3 - tray.GetPlace(t.id);
    for (int k = 0; k < n; ++k) LevelTargetIds.push_back({t.id, 0});
  }
  for (const TargetCnf& t : FinishTarget) {
    const int n = t.num - tray.GeCollect(t.id);
    for (int k = 0; k < n; ++k) LevelTargetIds.push_back({t.id, 1});
  }
  // Written at every shuffle. `MaxCount` is still the total of the first deal, so the two numbers
  // drift apart as tiles leave the board.
  engine::Log::Error("当前刷新关卡需要消除的数量和剩余消除的数量！MaxCount:" +
                     std::to_string(MaxCount) +
                     ",LevelTargetIds:" + std::to_string(LevelTargetIds.size()));
  // Unlike ResetLayer this keeps the layers in the list, since the refresh reuses them.
  DefaultLayer();
  OnRefreshGameLayer.Invoke(levelType, levelCnf);
}

void LevelController::ResetLayer() {
  for (auto& layer : Layers) {
    if (!layer) continue;
    // Each layer is reset before it is handed back, so the pool does not receive it with this
    // level's state.
    layer->ResetDefault();
    ResManager::Instance().PoolRecovery(layer->gameObject());
  }
  Layers.clear();
}

void LevelController::DefaultLayer() {
  for (auto& layer : Layers)
    if (layer) layer->ResetDefault();
}

// Layer numbers start at 1 and the keys of `TargetNum` at 0. The pointer stays good while the cell
// exists, because std::map does not move its elements.
int* LevelController::Cell(int layerId, int point) {
  auto layer = TargetNum.find(layerId - 1);
  if (layer != TargetNum.end()) {
    auto cell = layer->second.find(point);
    if (cell != layer->second.end()) return &cell->second;
  }
  // Never make an entry: it would add a layer or cell the level does not have.
  DebugUtil::LogError("没有这个格子: 层" + std::to_string(layerId) + ",格" + std::to_string(point));
  return nullptr;
}

void LevelController::CountChanged(int layerId, int point, int count) {
  if (occupiedDepth_ == 0 || layerId < 1 || layerId > static_cast<int>(occupied_.size())) return;
  // One word covers cells 0 to 63, and a shift by 64 or more would be undefined. Cell 5, for
  // example, is bit value 32.
  if (point < 0 || point >= 64) return;
  const uint64_t bit = uint64_t{1} << point;
  if (count > 0)
    occupied_[layerId - 1] |= bit;
  else
    occupied_[layerId - 1] &= ~bit;
}

void LevelController::RetestBoard() {
  const int n = LayerCount();
  // The words are filled from `TargetNum` before the depth goes up, so `Occupied` does not expose
  // a half-built state. A layer without an entry keeps 0.
  occupied_.assign(static_cast<size_t>(n), 0);
  for (int i = 0; i < n; ++i) {
    auto layer = TargetNum.find(i);
    if (layer == TargetNum.end()) continue;
    uint64_t bits = 0;
    for (auto [c, count] : layer->second)
      if (count > 0 && c >= 0 && c < 64) bits |= uint64_t{1} << c;
    occupied_[static_cast<size_t>(i)] = bits;
  }
  // A count changed by a tile's answer (none do today) is followed by `CountChanged`.
  struct Depth {
    // A depth rather than a flag: a re-test started inside another ends without hiding the words
    // from the outer one. The destructor lowers it on every way out, exceptions included.
    int& d;
    explicit Depth(int& depth) : d(depth) { ++d; }
    ~Depth() { --d; }
  } depth(occupiedDepth_);
  EventConter::Instance().Dispatcher(GameEvent::CheckGameUnlockItem);
}

// The count goes down first, because the re-test at the end reads the counts to decide what is
// still covered.
void LevelController::UnLockItem(int layerId, int point) {
  if (int* n = Cell(layerId, point)) {
    Lower(*n);
    CountChanged(layerId, point, *n);
  }
  if (layerId >= 1 && layerId <= static_cast<int>(Layers.size()) && Layers[layerId - 1])
    Layers[layerId - 1]->PalceRemove(point, 0);
  // Layer 1 is the bottom one and covers nothing, so a tile leaving it needs no re-test.
  if (layerId >= 2) RetestBoard();
}

// For a tile that leaves a stack. `LNextPoint` is its position there, and the layer then puts the
// rest of the stack at `point` in order, which has to follow the removal.
void LevelController::UnOtherLockItem(int layerId, int point, int LNextPoint) {
  if (int* n = Cell(layerId, point)) {
    Lower(*n);
    CountChanged(layerId, point, *n);
  }
  if (layerId < 1 || layerId > static_cast<int>(Layers.size()) || !Layers[layerId - 1]) return;
  GameLayer* layer = Layers[layerId - 1].Get();
  layer->PalceRemove(point, LNextPoint);
  layer->SortOtherPoint(point);
  layer->UnOtherlockItem(point);
}

// The reverse of UnLockItem: the count rises before the tile rejoins its layer at stack position
// 0, so the re-test already sees the cell as filled.
void LevelController::LockItem(GameItem* item) {
  if (int* n = Cell(item->LayerIndex, item->LPoint)) {
    Raise(*n);
    CountChanged(item->LayerIndex, item->LPoint, *n);
  }
  if (item->LayerIndex >= 1 && item->LayerIndex <= static_cast<int>(Layers.size()) &&
      Layers[item->LayerIndex - 1])
    Layers[item->LayerIndex - 1]->UndoAdd(item->LPoint, item, 0);
  if (item->LayerIndex >= 2) RetestBoard();
}

// Like LockItem, but the tile returns to its own stack position, and its layer updates that stack
// before the board is re-tested.
void LevelController::OtherLockItem(GameItem* item) {
  if (int* n = Cell(item->LayerIndex, item->LPoint)) {
    Raise(*n);
    CountChanged(item->LayerIndex, item->LPoint, *n);
  }
  if (item->LayerIndex >= 1 && item->LayerIndex <= static_cast<int>(Layers.size()) &&
      Layers[item->LayerIndex - 1]) {
    GameLayer* layer = Layers[item->LayerIndex - 1].Get();
    layer->UndoAdd(item->LPoint, item, item->LNextPoint);
    layer->OtherlockItem(item->LPoint, item->LNextPoint);
  }
  if (item->LayerIndex >= 2) RetestBoard();
}

// A quiet query: a missing layer or cell is simply false, without the log that Cell writes. The
// size test relies on InitReander having made an entry for every layer, empty ones included.
bool LevelController::CheckLayerItem(int layerId, int point) const {
  if (static_cast<int>(TargetNum.size()) < layerId) return false;
  auto layer = TargetNum.find(layerId - 1);
  if (layer == TargetNum.end()) return false;
  auto cell = layer->second.find(point);
  return cell != layer->second.end() && cell->second > 0;
}

void LevelController::CheckFish() {
  LevelFinishController& tray = LevelFinishController::Instance();
  // State 0 is undecided, 1 won and 2 lost. A lost level cannot turn into a win here, and
  // CheckFail refuses a won one in the same way.
  if (tray.FinishState != 0 && tray.FinishState != 1) return;
  if (tray.FinishType == 1) {
    LevelKingController::Instance().CheckFinish();
    return;
  }
  if (tray.FinishType > 0) return;
  bool won = false;
  // With finish targets the level is won once no counter is above zero, whatever tiles remain.
  // Without them every tile must go: `MaxCount` 36 needs 12 cleared triples.
  if (!FinishTarget.empty()) {
    won = true;
    for (const auto& item : CollectItems)
      if (item && item->CurNum > 0) won = false;
  } else {
    won = tray.MatchClearNum * 3 >= MaxCount;
  }
  if (!won) return;
  if (tray.FinishState == 0) tray.FinishState = 1;
  DebugUtil::Log("恭喜您已经通关！！！");
  if (PlayerLv() == 1 && ScriptUtil::LevelGuideLv1) ScriptUtil::LevelGuideLv1->RestoreCanvas(0);
  if (winShown_) {
    // A clear that lands after the win (a late triple, a booster) must not pay the win again.
    DebugUtil::LogWarning("本关已经打开过UIGameWin");
    return;
  }
  // Set before the panel is asked for, so a further check during its opening already stops at the
  // test above.
  winShown_ = true;
  Show(UIGameWin::kName, {}, {std::any(tray.MatchClearNum)});
}

// A level is lost when the tray holds `PlaceMax` tiles or more. The tray count is read as it
// stands, so a triple that is to be cleared must have left the tray before this is called.
void LevelController::CheckFail() {
  LevelFinishController& tray = LevelFinishController::Instance();
  if (tray.FinishState != 0 && tray.FinishState != 2) return;
  if (tray.FinishType == 1) {
    LevelKingController::Instance().CheckFail();
    return;
  }
  if (tray.FinishType > 0) return;
  if (tray.GetplaceCount() < tray.PlaceMax) return;
  if (tray.FinishState == 0) tray.FinishState = 2;
  DebugUtil::Log("==========游戏失败======");
  if (PlayerLv() == 1) {
    if (ScriptUtil::LevelGuideLv1) ScriptUtil::LevelGuideLv1->RestoreCanvas(0);
    ActivityService::Instance().SetGuideID(80);
  }
  // The flag is raised before the panel opens and lowered in its callback, after the fail sound
  // has been requested.
  SoundManager::SetWaitSoundOnce(true);
  Show(UIGameFail::kName, [] {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundFail();
    SoundManager::SetWaitSoundOnce(false);
  });
}

CollectItem* LevelController::GetCollectItem(int Id) const {
  for (const auto& item : CollectItems)
    if (item && item->Tcnf.id == Id) return item.Get();
  return nullptr;
}

// Adds the counters as they are, so one below zero lowers the sum: 3 and -1 give 2.
// CheckCollectNum skips such counters and gets 3.
int LevelController::GetCollectNum() const {
  if (FinishTarget.empty()) return 0;
  int sum = 0;
  for (const auto& item : CollectItems)
    if (item) sum += item->CurNum;
  return sum;
}

// True when at most `num` collect tiles are still wanted. With no counters the sum is 0, which
// passes for any `num` from 0 up.
bool LevelController::CheckCollectNum(int num) const {
  int sum = 0;
  for (const auto& item : CollectItems)
    if (item && item->CurNum > 0) sum += item->CurNum;
  return sum <= num;
}

// Level target ids come first, then finish target ids; an id present in both lists appears twice.
std::vector<int32_t> LevelController::GetRanderId() const {
  std::vector<int32_t> ids;
  for (const TargetCnf& t : LevelTarget) ids.push_back(t.id);
  for (const TargetCnf& t : FinishTarget) ids.push_back(t.id);
  return ids;
}

// This sum is in triples while GetFinishTargetNum counts single tiles, so the two must not be
// added without multiplying this one by 3.
int LevelController::GetLevelTargetNum() const {
  int n = 0;
  for (const TargetCnf& t : LevelTarget) n += t.num;
  return n;
}

int LevelController::GetFinishTargetNum() const {
  int n = 0;
  for (const TargetCnf& t : FinishTarget) n += t.num;
  return n;
}

// Drops the layer handles without resetting the layers or returning them to the object pool, which
// is ResetLayer's work. Event handlers and the counter holder are kept.
void LevelController::Reset() {
  levelType.reset();
  levelCnf.reset();
  levelInfoCnf.reset();
  LevelTarget.clear();
  FinishTarget.clear();
  TargetNum.clear();
  LevelTargetIds.clear();
  Layers.clear();
  CollectItems.clear();
  MaxCount = 0;
  GuidRenderTarget.clear();
  GuidItem.clear();
  GuidCollectTarget.clear();
  GuidCollectItem.clear();
  winShown_ = false;
}

}  // namespace brelm

namespace brelm {

namespace {

// Board order: top layer down, cells in map order, stack positions in map order.
template <class F>
void ForEachTile(const std::vector<engine::Handle<GameLayer>>& layers, F&& f) {
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
    const GameLayer* layer = it->Get();
    if (!layer) continue;
    for (const auto& [cell, stack] : layer->Items)
      for (const auto& [pos, ref] : stack)
        if (GameItem* tile = ref.Get()) {
          // A false answer ends the whole walk, not just the current stack; the choices below use
          // this to stop early.
          if (!f(tile, cell, pos)) return;
        }
  }
}

template <class T>
T TakeRandom(std::vector<T>& list) {
  // The list must not be empty; both callers test that before each draw.
  const int i = GlobalUtil::Range(0, static_cast<int>(list.size()));
  T v = list[static_cast<size_t>(i)];
  list.erase(list.begin() + i);
  return v;
}

bool Contains(const std::vector<GameItem*>& v, const GameItem* t) {
  return std::find(v.begin(), v.end(), t) != v.end();
}

}  // namespace

std::vector<GameItem*> LevelController::GetRandPropClear(int num, GameItem* targetitem) {
  return targetitem ? GetAppRandClear(num, targetitem) : GetRandClear(num);
}

// Gathers triples in three passes, unmasked tiles, then masked ones, then leftovers completed from
// the tray, and starts a later pass only while fewer than `num` are found. The result is then
// drawn at random, and is shorter than `num` triples when the board cannot supply them.
std::vector<GameItem*> LevelController::GetRandClear(int num) {
  // Groups and chosen lists keep the order in which their faces first appeared.
  std::vector<int> groupOrder, chosenOrder;
  std::map<int, std::vector<GameItem*>> groups, chosen;
  int t = 0;
  auto add = [&](GameItem* tile) {
    const int id = tile->Target.Id;
    auto [g, fresh] = groups.try_emplace(id);
    if (fresh) groupOrder.push_back(id);
    if (Contains(g->second, tile)) return;
    g->second.push_back(tile);
    // A group moves on as soon as it reaches three, so it keeps at most two waiting tiles: 7 equal
    // tiles make two triples and leave one.
    if (g->second.size() % 3 == 0) {
      ++t;
      auto [c, newList] = chosen.try_emplace(id);
      if (newList) chosenOrder.push_back(id);
      c->second.insert(c->second.end(), g->second.begin(), g->second.end());
      g->second.clear();
    }
  };
  auto faceless = [](GameItem* tile, int cell, int pos) {
    if (tile->Target.Id != 0) return false;
    DebugUtil::LogError("====GetAppRandClear====" + std::to_string(cell) + "======" +
                        std::to_string(pos) + "===" + std::to_string(tile->LayerIndex));
    return true;
  };
  // This pass does not stop at `num`: it collects every unmasked triple so that the draw at the
  // end has more to choose from.
  ForEachTile(Layers, [&](GameItem* tile, int cell, int pos) {
    if (faceless(tile, cell, pos) || tile->Target.Type == 1 || tile->MaskOn()) return true;
    add(tile);
    return true;
  });
  if (t < num) {
    // Masked tiles may complete groups left over from the first pass, and the walk stops once
    // `num` triples are found.
    ForEachTile(Layers, [&](GameItem* tile, int cell, int pos) {
      if (faceless(tile, cell, pos) || tile->Target.Type == 1 || !tile->MaskOn()) return true;
      add(tile);
      return t < num;
    });
  }
  if (t < num) {
    for (int id : groupOrder) {
      std::vector<GameItem*>& g = groups[id];
      // A triple needs at least one tile from the board, so faces found only in the tray are left
      // out.
      if (g.empty()) continue;
      for (GameItem* tray : LevelFinishController::Instance().GetPlaceItem(id)) g.push_back(tray);
      // Two tiles on the board and one in the tray make a triple; one and one do not and stay
      // unused.
      if (g.size() % 3 == 0) {
        auto [c, newList] = chosen.try_emplace(id);
        if (newList) chosenOrder.push_back(id);
        c->second.insert(c->second.end(), g.begin(), g.end());
        g.clear();
        if (++t >= num) break;
      }
    }
  }
  std::vector<GameItem*> result;
  for (int n = 0; n < num && !chosenOrder.empty(); ++n) {
    const int pick = GlobalUtil::Range(0, static_cast<int>(chosenOrder.size()));
    const int id = chosenOrder[static_cast<size_t>(pick)];
    std::vector<GameItem*>& list = chosen[id];
    // Lists grow by whole triples, so three draws take three equal faces and leave a multiple of
    // three.
    for (int k = 0; k < 3 && !list.empty(); ++k) result.push_back(TakeRandom(list));
    if (list.empty()) chosenOrder.erase(chosenOrder.begin() + pick);
  }
  return result;
}

std::vector<GameItem*> LevelController::GetAppRandClear(int num, GameItem* targetitem) {
  const int id = targetitem->Target.Id;
  // The picked tile opens the first group, so two companions are enough to complete it.
  std::vector<GameItem*> group{targetitem}, pool;
  int t = 0;
  auto add = [&](GameItem* tile) {
    group.push_back(tile);
    if (group.size() % 3 == 0) {
      ++t;
      pool.insert(pool.end(), group.begin(), group.end());
      group.clear();
    }
  };
  ForEachTile(Layers, [&](GameItem* tile, int, int) {
    if (tile->Target.Id == 0 || tile->Target.Id != id || tile->MaskOn()) return true;
    // The picked tile is met again during the walk, in `group` or, once its triple is complete, in
    // `pool`; without this test it would be counted twice.
    if (Contains(pool, tile) || Contains(group, tile)) return true;
    add(tile);
    return true;
  });
  if (t < num) {
    ForEachTile(Layers, [&](GameItem* tile, int, int) {
      if (tile->Target.Id == 0 || tile->Target.Id != id || !tile->MaskOn()) return true;
      if (Contains(group, tile)) return true;
      add(tile);
      return t < num;
    });
  }
  if (t < num) {
    // The whole tray stock of this face is added, and the group counts only if that makes it a
    // multiple of three.
    for (GameItem* tray : LevelFinishController::Instance().GetPlaceItem(id)) group.push_back(tray);
    if (!group.empty() && group.size() % 3 == 0) {
      pool.insert(pool.end(), group.begin(), group.end());
      group.clear();
    }
  }
  std::vector<GameItem*> result{targetitem};
  // The picked tile already leads the result, so it leaves the pool before the draw. For `num` 1
  // two companions follow, for `num` 2 five.
  pool.erase(std::remove(pool.begin(), pool.end(), targetitem), pool.end());
  // Consistent levels always leave enough companions; a short pool gives what it has.
  for (int k = 0; k < num * 3 - 1 && !pool.empty(); ++k) result.push_back(TakeRandom(pool));
  for (size_t i = 0; i < result.size(); ++i) {
    const GameItem* tile = result[i];
    DebugUtil::Log("=====GetAppRandClear=====" + std::to_string(i) + "===Id==" +
                   std::to_string(tile->Target.Id) + "==LayerIndex===" +
                   std::to_string(tile->LayerIndex) + "==LPoint===" + std::to_string(tile->LPoint) +
                   "===LNextPoint==" + std::to_string(tile->LNextPoint));
  }
  return result;
}

void LevelController::OnClickProps10001(std::function<void()> call) {
  LevelPropsController::Instance().OnClickProps10001(std::move(call));
}
void LevelController::OnClickProps10002(std::function<void()> call) {
  LevelPropsController::Instance().OnClickProps10002(std::move(call));
}
void LevelController::OnClickProps10004() { LevelPropsController::Instance().OnClickProps10004(); }

}  // namespace brelm
