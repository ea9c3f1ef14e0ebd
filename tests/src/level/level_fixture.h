#pragma once
// A headless level on the virtual clock: the real level files and templates, face sprites drawn
// into a scratch asset folder (the art comes later), a player on a chosen level, and helpers
// that deal a level onto a board and read its state back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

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
#include "src/data/service/RecordService.h"
#include "src/level/Config.h"
#include "src/level/LevelController.h"
#include "src/level/LevelFinishController.h"
#include "src/level/RegisterLevelTypes.h"
#include "src/level/board/GameContainer.h"
#include "src/level/board/GameItem.h"
#include "src/level/board/GameLayer.h"

namespace brelm::testing {

namespace fs = std::filesystem;

inline fs::path LevelDir() {
  return fs::path(BRELM_ASSET_ROOT) / "Assets" / "Config" / "JsonCnf" / "level";
}

// A scratch asset root: the real config and templates, plus plain face sprites.
inline fs::path ScratchAssets() {
  static fs::path root = [] {
    fs::path r = fs::temp_directory_path() / ("brelm_level_assets_" + std::to_string(::getpid()));
    fs::create_directories(r / "Assets" / "UITexture" / "level" / "icon");
    const fs::path real = fs::path(BRELM_ASSET_ROOT) / "Assets";
    // The store refuses links that leave its root: copy what the level needs.
    const auto opts = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
    for (const char* d : {"Config/JsonCnf/level", "UIPrefab/level"}) {
      fs::create_directories(r / "Assets" / d);
      fs::copy(real / d, r / "Assets" / d, opts);
    }
    for (const char* f : {"tile_base.png", "tile_shadow.png"})
      if (fs::exists(real / "UITexture" / "level" / f))
        fs::copy(real / "UITexture" / "level" / f, r / "Assets" / "UITexture" / "level" / f,
                 fs::copy_options::overwrite_existing);
    std::vector<int> ids{0};
    for (int id = 1001; id <= 1015; ++id) ids.push_back(id);
    for (int id = 2001; id <= 2004; ++id) ids.push_back(id);
    for (int id : ids) {
      engine::Bitmap b(8, 8);
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
          uint8_t* p = b.at(x, y);
          p[0] = static_cast<uint8_t>(id * 37);
          p[1] = static_cast<uint8_t>(id * 11);
          p[2] = 200;
          p[3] = 255;
        }
      engine::SaveImagePNG(b, r / "Assets" / "UITexture" / "level" / "icon" / (std::to_string(id) + ".png"));
    }
    return r;
  }();
  return root;
}

// Lines logged while it lives.
class LogCapture {
 public:
  LogCapture() {
    token_ = engine::Log::AddSink([this](engine::LogLevel, const std::string& line) {
      lines_.push_back(line);
    });
  }
  ~LogCapture() { engine::Log::RemoveSink(token_); }
  int Count(const std::string& part) const {
    int n = 0;
    for (const auto& l : lines_)
      if (l.find(part) != std::string::npos) ++n;
    return n;
  }

 private:
  uint64_t token_ = 0;
  std::vector<std::string> lines_;
};

inline void ResetLevelWorld(int playerLevel, uint32_t seed = 7) {
  if (!engine::Settings::Get().Has("record.key")) engine::Settings::Get().LoadDefaults();
  engine::Prefs::Open(":memory:");
  engine::World::Get().Reset();
  engine::Loop::Get().Reset();
  engine::Loop::Get().SetClock(std::make_shared<engine::VirtualClock>());
  engine::Tweens::Reset();
  engine::AssetStore::Get().Reset();
  engine::AssetStore::Get().SetRoot(ScratchAssets());
  engine::RegisterUiTypes();
  RegisterLevelTypes();
  ObjectPool::Instance().Reset();
  ResManager::Instance().Reset();
  EventConter::Instance().Destory(GameEvent::CheckGameUnlockItem);
  Config::Instance().Reset();
  LevelController::Instance().Reset();
  LevelFinishController::Instance().Reset();
  GlobalUtil::Seed(seed);
  GameUserService& user = GameUserService::Instance();
  user.Unload();
  RecordService::Instance().Unload();
  user.GetCurUser("", "", "", [](const GameUser*) {});
  user.SetLv(playerLevel);
}

// The level files of numbered level n (grade 0) or of level n of a random grade.
struct LevelText {
  std::string layout, info;
};
inline LevelText ReadLevel(int n, int grade = 0) {
  auto read = [](const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const fs::path base = grade == 0 ? LevelDir() / "General"
                                   : LevelDir() / "Random" / ("Grade" + std::to_string(grade));
  return {read(base / "Layout" / ("lv" + std::to_string(n) + ".json")),
          read(base / "Config" / ("levelInfo" + std::to_string(n) + ".json"))};
}

// Deals the level onto a fresh board and lets it settle (every tile slid in, every reel ended).
inline engine::GameObject* DealLevel(const std::string& layout, const std::string& info) {
  LevelController& level = LevelController::Instance();
  std::ifstream in(LevelDir() / "types.json");
  std::string types((std::istreambuf_iterator<char>(in)), {});
  level.levelType = std::make_shared<LevelTypeCnf>(*JsonUtil::FormatJson<LevelTypeCnf>(types));
  level.levelCnf = std::make_shared<LevelCnf>(*JsonUtil::FormatJson<LevelCnf>(layout));
  level.levelInfoCnf = std::make_shared<LevelInfoCnf>(*JsonUtil::FormatJson<LevelInfoCnf>(info));
  level.LevelTarget = level.levelInfoCnf->copyLevel();
  level.FinishTarget = level.levelInfoCnf->copyFinish();
  engine::GameObject* board = engine::GameObject::Create("content");
  board->AddComponent<GameContainer>();
  LevelFinishController::Instance().ResetDefalut();
  level.OpenBoard();
  engine::Loop::Get().Advance(4.0);
  return board;
}

// Every tile on the board.
inline std::vector<GameItem*> BoardTiles() {
  std::vector<GameItem*> out;
  for (auto& layer : LevelController::Instance().Layers)
    if (layer)
      for (auto& [c, stack] : layer->Items)
        for (auto& [p, t] : stack)
          if (t) out.push_back(t.Get());
  return out;
}

// What undo must give back: per layer, cell and stack position the tile, its mask and place.
struct BoardState {
  std::map<std::tuple<int, int, int>, std::tuple<uint32_t, bool, float, float>> tiles;
  std::map<int, std::map<int, int>> counts;
  bool operator==(const BoardState&) const = default;
};
inline BoardState Snapshot() {
  BoardState s;
  for (auto& layer : LevelController::Instance().Layers)
    if (layer)
      for (auto& [c, stack] : layer->Items)
        for (auto& [p, t] : stack) {
          if (!t) continue;
          const engine::Vec3 pos = t->transform()->localPosition();
          s.tiles[{layer->LayerIndex, c, p}] = {t->Id().index, t->MaskOn(), pos.x, pos.y};
        }
  s.counts = LevelController::Instance().TargetNum;
  return s;
}

}  // namespace brelm::testing
