#pragma once
// The one level that is running: its files, targets, face pool and per-cell tile counts, the
// start, play and retry chains, the deal and the shuffle re-deal, the board bookkeeping of tiles
// leaving and coming back, and the win and fail checks.
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "src/app/BaseController.h"
#include "src/level/LevelCnf.h"
#include "src/level/LevelEvent.h"
#include "src/level/LevelInfoCnf.h"
#include "src/level/LevelTypeCnf.h"
#include "src/level/RenderTarget.h"
#include "src/level/TargetCnf.h"

namespace brelm {

class GameLayer;
class GameItem;
class CollectItem;

class LevelController : public BaseController<LevelController> {
 public:
  using ItemRef = engine::Handle<GameItem>;

  static constexpr int MaxLevel = 600;
  static constexpr const char* kLoadFailTip = "关卡加载失败";

  using BoardEvent =
      LevelEvent<const std::shared_ptr<LevelTypeCnf>&, const std::shared_ptr<LevelCnf>&>;
  BoardEvent OnLoadGameLayer;
  LevelEvent<> OnRegsterPlace;
  BoardEvent OnRefreshGameLayer;
  // One handler: the collect bar assigns it.
  std::function<void(const std::vector<TargetCnf>&)> OnLoadCollectTraget;
  LevelEvent<> OnLevelReward;
  LevelEvent<> OnRefreshReward;

  std::shared_ptr<LevelTypeCnf> levelType;
  std::shared_ptr<LevelCnf> levelCnf;  // our own deep copy of the layout
  std::shared_ptr<LevelInfoCnf> levelInfoCnf;
  std::vector<TargetCnf> LevelTarget;
  std::vector<TargetCnf> FinishTarget;
  std::map<int, std::map<int, int>> TargetNum;  // layer index -> cell -> tiles left
  std::vector<RenderTarget> LevelTargetIds;     // the deal pool
  std::vector<engine::Handle<GameLayer>> Layers;
  std::vector<engine::Handle<CollectItem>> CollectItems;
  int MaxCount = 0;
  std::vector<RenderTarget> GuidRenderTarget;
  std::vector<ItemRef> GuidItem;
  std::vector<RenderTarget> GuidCollectTarget;
  std::vector<ItemRef> GuidCollectItem;
  bool IsShowBanner = false;
  int ShowIntersLv = 10;
  int MaxLvWin = 10;
  int LvWinCoin = 50;
  bool IsShowAdGlod = false;

  // The home screen's energy offer; the home issue wires HomeController.OnClickEnergy here.
  std::function<void()> OnNoEnergy;

  void Start(const std::vector<std::any>& param) override;
  void PlayLevel();
  void RetryPlayLevel();
  void StartSaveKing();
  void RetryLevelSaveKing();

  // Opening the board, the same for every entry: counters, reward counters, the deal.
  void OpenBoard();
  void InitReander();
  RenderTarget GetRenderTargetId();
  std::vector<RenderTarget> GetTagetId(int id, int num);
  void RefreshLevel();
  void ResetLayer();
  void DefaultLayer();

  void UnLockItem(int layerId, int point);
  void UnOtherLockItem(int layerId, int point, int LNextPoint);
  void LockItem(GameItem* item);
  void OtherLockItem(GameItem* item);
  bool CheckLayerItem(int layerId, int point) const;
  // Asks every tile on the board to re-test whether it is covered (the bus event
  // CheckGameUnlockItem). While the tiles answer, `Occupied` holds which cells have tiles.
  void RetestBoard();
  // During a board-wide re-test: for each layer index (number - 1) below `LayerCount`, one bit per
  // cell that holds tiles in `TargetNum`; null at any other time, when only `TargetNum` answers.
  const std::vector<uint64_t>* Occupied() const { return occupiedDepth_ > 0 ? &occupied_ : nullptr; }

  void CheckFish();
  void CheckFail();

  // Booster tile choice: whole triples of equal faces, read from the board and the tray without
  // changing them. With a picked tile, that tile first and companions of its face.
  std::vector<GameItem*> GetRandPropClear(int num, GameItem* targetitem);
  std::vector<GameItem*> GetRandClear(int num);
  std::vector<GameItem*> GetAppRandClear(int num, GameItem* targetitem);
  // The boosters' entries; they hand their arguments to the booster runner unchanged.
  void OnClickProps10001(std::function<void()> call = {});
  void OnClickProps10002(std::function<void()> call = {});
  void OnClickProps10004();

  CollectItem* GetCollectItem(int Id) const;
  int GetCollectNum() const;
  bool CheckCollectNum(int num) const;
  std::vector<int32_t> GetRanderId() const;
  int GetLevelTargetNum() const;
  int GetFinishTargetNum() const;

  // The number of layout layers of the running level (0 before the first deal).
  int LayerCount() const { return levelCnf ? static_cast<int>(levelCnf->layers.size()) : 0; }
  // UIGameWin was asked for in this level; a later clear does not ask again.
  bool WinShown() const { return winShown_; }

  // Tests: forget the running level.
  void Reset();

 private:
  friend class Singleton<LevelController>;
  LevelController() = default;

  // The numbered level to start, or -1 for the current graded random level.
  static int LevelToPlay();
  // Which level files one entry loads: a numbered (or -1 graded random) level, or a king level
  // of a grade; the catalogue only on a first entry, a retry keeps it.
  struct LevelSource {
    int lv = 0;
    int grade = 0;
    bool king = false;
    bool withType = true;
  };
  // The one loader of every entry: catalogue, layout copy, information and target copies (king
  // levels rewritten, numbered ones re-skinned), then `loaded`. A failed file runs `refund`,
  // then aborts the start.
  void LoadLevel(const LevelSource& src, std::function<void()> loaded,
                 std::function<void()> refund = {});
  // Closes the wait overlay, tells the player and stays where we are.
  void AbortStart(const std::string& address);
  // Loads the board's templates and the face sprites of both target lists.
  void PreloadBoard(std::function<void()> done);
  static bool HasEnergy();
  // The count of a cell of layer number layerId, or null (logged) when the level has no such cell.
  int* Cell(int layerId, int point);
  static void Lower(int& count) { count = count > 0 ? count - 1 : 0; }
  static void Raise(int& count) { count = count > 0 ? count + 1 : 1; }
  // Keeps `occupied_` true to a count changed while a re-test runs.
  void CountChanged(int layerId, int point, int count);

  bool winShown_ = false;
  // The board's cells with tiles, one word a layer, taken from `TargetNum` for each re-test so
  // that 300 tiles do not each walk the nested maps; kept between re-tests to reuse its storage.
  std::vector<uint64_t> occupied_;
  int occupiedDepth_ = 0;
  // Holds the plain collect counters when no collect bar is on screen.
  engine::Handle<engine::GameObject> countersHolder_;
};

}  // namespace brelm
