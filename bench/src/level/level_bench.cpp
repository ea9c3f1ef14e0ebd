// Dealing and building the largest committed level, and the board logic of one tap (the tile
// leaves, every tile on the board re-tests whether it is covered) at 100, 300 and 600 tiles.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/assets/assets.h"
#include "engine/core/core.h"
#include "engine/loop/loop.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "engine/render/render.h"
#include "engine/storage/storage.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_assets.h"
#include "src/app/EventConter.h"
#include "src/app/GlobalUtil.h"
#include "src/app/JsonUtil.h"
#include "src/app/ObjectPool.h"
#include "src/app/ResManager.h"
#include "src/data/service/GameUserService.h"
#include "src/level/Config.h"
#include "src/level/LevelController.h"
#include "src/level/LevelFinishController.h"
#include "src/level/RegisterLevelTypes.h"
#include "src/level/board/GameContainer.h"
#include "src/level/board/GameItem.h"
#include "src/level/board/GameLayer.h"
#include "tools/levels/LevelSet.h"

namespace fs = std::filesystem;
using namespace brelm;

namespace {

// This path lies under the real asset root. The level files are read from it by path, so the
// scratch root given to the asset store does not affect them.
const fs::path kLevels = fs::path(BRELM_ASSET_ROOT) / "Assets/Config/JsonCnf/level";

// Builds a small asset root once per process: the static's initialiser runs on the first call, and
// later calls return the same path. It holds the real level prefabs and generated icons. A folder
// left by an earlier run is reused, because overwrite_existing lets the copy replace files that
// are already there.
fs::path Scratch() {
  static fs::path root = [] {
    fs::path r = fs::temp_directory_path() / "brelm_level_bench_assets";
    const fs::path real = fs::path(BRELM_ASSET_ROOT) / "Assets";
    const auto opts = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
    fs::create_directories(r / "Assets/UIPrefab/level");
    fs::copy(real / "UIPrefab/level", r / "Assets/UIPrefab/level", opts);
    fs::create_directories(r / "Assets/UITexture/level/icon");
    // Twenty icon ids: 0, then 1001 to 1015, then 2001 to 2004. Each gets a flat 8 x 8 picture
    // named after its id, so the real icon textures are not needed.
    std::vector<int> ids{0};
    for (int id = 1001; id <= 1015; ++id) ids.push_back(id);
    for (int id = 2001; id <= 2004; ++id) ids.push_back(id);
    for (int id : ids) {
      engine::Bitmap b(8, 8);
      for (auto& p : b.pixels) p = 200;
      engine::SaveImagePNG(b, r / "Assets/UITexture/level/icon" / (std::to_string(id) + ".png"));
    }
    return r;
  }();
  return root;
}

std::string Read(const fs::path& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each benchmark calls this first, because the single instances outlive a benchmark and would
// carry one board into the next. The clock and the asset root are set after the resets of their
// owners, so that they are what the benchmark runs with.
void Reset() {
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  // Defaults are loaded only while this key is absent, so settings already in place are kept.
  if (!engine::Settings::Get().Has("record.key")) engine::Settings::Get().LoadDefaults();
  engine::Prefs::Open(":memory:");
  engine::World::Get().Reset();
  engine::Loop::Get().Reset();
  engine::Loop::Get().SetClock(std::make_shared<engine::VirtualClock>());
  engine::Tweens::Reset();
  engine::AssetStore::Get().Reset();
  engine::AssetStore::Get().SetRoot(Scratch());
  engine::RegisterUiTypes();
  RegisterLevelTypes();
  ObjectPool::Instance().Reset();
  ResManager::Instance().Reset();
  EventConter::Instance().Destory(GameEvent::CheckGameUnlockItem);
  LevelController::Instance().Reset();
  LevelFinishController::Instance().Reset();
  // A fixed seed starts every benchmark from the same random sequence, which keeps runs
  // comparable.
  GlobalUtil::Seed(3);
  GameUserService::Instance().Unload();
  // The user is fetched again after the unload and before the level is set, so that SetLv applies
  // to the new user.
  GameUserService::Instance().GetCurUser("", "", "", [](const GameUser*) {});
  GameUserService::Instance().SetLv(50);
}

// Puts a level into the controller without the game's own loading. Both arguments are JSON text
// and must parse, since the results are dereferenced at once. The two targets are copied from
// levelInfoCnf, so it has to be assigned before them.
void Load(const std::string& layout, const std::string& info) {
  LevelController& level = LevelController::Instance();
  level.levelType =
      std::make_shared<LevelTypeCnf>(*JsonUtil::FormatJson<LevelTypeCnf>(Read(kLevels / "types.json")));
  level.levelCnf = std::make_shared<LevelCnf>(*JsonUtil::FormatJson<LevelCnf>(layout));
  level.levelInfoCnf = std::make_shared<LevelInfoCnf>(*JsonUtil::FormatJson<LevelInfoCnf>(info));
  level.LevelTarget = level.levelInfoCnf->copyLevel();
  level.FinishTarget = level.levelInfoCnf->copyFinish();
}

// Sums the stack sizes over all cells, so it counts tiles and not occupied cells. Empty layer
// slots are skipped.
int TilesOnBoard() {
  int n = 0;
  for (auto& l : LevelController::Instance().Layers)
    if (l)
      for (auto& [c, s] : l->Items) n += static_cast<int>(s.size());
  return n;
}

// Deal and build until every tile stands on its layer (pooled objects after the first round).
void BM_DealLargestLevel(benchmark::State& state) {
  Reset();
  auto cat = levels::LevelSet::ReadCatalogueFile(kLevels / "types.json", nullptr);
  std::pair<size_t, levels::LevelFiles> best{0, {}};
  for (auto& f : levels::LevelSet::ReadAll(kLevels)) {
    const size_t n = levels::LevelSet::Model(f, *cat).tiles.size();
    // The comparison is strict, so among levels with equal tile counts the first one read is kept.
    if (n > best.first) best = {n, f};
  }
  // Load takes text, so the parsed files are turned back into JSON strings. This happens before
  // the timed loop.
  Load(best.second.layout.dump(), best.second.info.dump());
  engine::GameObject* board = engine::GameObject::Create("content");
  board->AddComponent<GameContainer>();
  LevelController& level = LevelController::Instance();
  for (auto _ : state) {
    level.OpenBoard();
    // Tiles appear over several frames, so the loop runs one frame at a time and stops as soon as
    // the count reaches MaxCount. The limit of 600 frames ends a build that never completes, and
    // the check below then reports it.
    for (int f = 0; f < 600 && TilesOnBoard() < level.MaxCount; ++f) engine::Loop::Get().RunFrames(1);
    if (TilesOnBoard() != level.MaxCount) state.SkipWithError("the board did not build");
  }
  state.SetLabel(best.second.name + ", " + std::to_string(best.first) + " tiles");
}
BENCHMARK(BM_DealLargestLevel)->Unit(benchmark::kMillisecond);

// A board of `tiles` single tiles on full layers of 49 cells (rows and columns 0..6).
std::string Layout(int tiles) {
  // Fills layers in turn until no tiles are left. With 100 tiles the layers hold 49, 49 and 2; 300
  // tiles need 7 layers and 600 need 13. Every second layer is shifted by 56 in both directions,
  // so its tiles do not lie squarely on those of the layer before.
  std::string s = R"({"width":8,"height":8,"layers":[)";
  int left = tiles, k = 0;
  while (left > 0) {
    s += k ? "," : "";
    s += R"({"type":"tilelayer","width":8,"height":8,"offsetx":)" + std::to_string(k % 2 ? 56 : 0) +
         R"(,"offsety":)" + std::to_string(k % 2 ? 56 : 0) + R"(,"data":[)";
    for (int c = 0; c < 64; ++c) {
      // Cells run row by row, with c % 8 as the column and c / 8 as the row. Column 7 and row 7
      // stay empty, which leaves 7 x 7 = 49 usable cells.
      const bool on = left > 0 && c % 8 < 7 && c / 8 < 7;
      if (on) --left;
      s += (c ? "," : "") + std::string(on ? "1" : "0");
    }
    s += "]}";
    ++k;
  }
  return s + "]}";
}

void BM_TapLogic(benchmark::State& state) {
  const int tiles = static_cast<int>(state.range(0));
  Reset();
  // The level has a single goal, whose number is a third of the tiles rounded down: 33 for 100
  // tiles, 200 for 600.
  Load(Layout(tiles), R"({"LevelTargetCnf":[{"id":1001,"num":)" + std::to_string(tiles / 3) + "}]}");
  engine::GameObject* board = engine::GameObject::Create("content");
  board->AddComponent<GameContainer>();
  LevelController& level = LevelController::Instance();
  level.OpenBoard();
  // Five seconds of game time for the build, spent before timing starts. The count is then checked
  // so that a partial board is never measured under the wrong size.
  engine::Loop::Get().Advance(5.0);
  if (TilesOnBoard() != tiles) {
    state.SkipWithError("the board did not build");
    return;
  }
  // a free tile of the second layer, so its leaving makes the whole board re-test
  GameLayer* top = level.Layers.back().Get();
  GameItem* tile = nullptr;
  // There is no break, so the last uncovered tile found is the one used.
  for (auto& [c, s] : top->Items)
    if (!s.empty() && !s.begin()->second->MaskOn()) tile = s.begin()->second.Get();
  // UnLockItem finds the tile by layer and cell, while LockItem takes the tile itself. Both are
  // picked once here, so the search is not timed and every round moves the same tile.
  const int k = tile->LayerIndex, c = tile->LPoint;
  for (auto _ : state) {
    level.UnLockItem(k, c);  // the tap's board logic: count, stack map, every tile re-tests
    level.LockItem(tile);    // and back, so every round starts from the same board
  }
  state.counters["tiles"] = tiles;
  state.SetLabel("one round = a tile leaves and comes back (two full re-tests)");
}
BENCHMARK(BM_TapLogic)->Arg(100)->Arg(300)->Arg(600)->Unit(benchmark::kMicrosecond);

}  // namespace
