/*
 * Builds and refreshes the board in coroutines started by two LevelController events. On a load,
 * InitGameLayer takes pooled GameLayer objects one at a time, places and fills them, and appends
 * each to the controller's Layers. RefreshGameLayer later walks that same list, one layer per
 * frame. The scale and position of the whole board come from the controller's level information.
 */
#include "src/level/board/GameContainer.h"

#include "src/app/DebugUtil.h"
#include "src/app/ResManager.h"
#include "src/level/LevelController.h"
#include "src/level/board/GameLayer.h"

namespace brelm {

void GameContainer::Awake() {
  engine::Handle<GameContainer> self(this);
  LevelController& level = LevelController::Instance();
  level.OnLoadGameLayer.Add(
      [self](const std::shared_ptr<LevelTypeCnf>& type, const std::shared_ptr<LevelCnf>& cnf) {
        if (GameContainer* c = self.Get()) c->OnLoad(type, cnf);
      });
  level.OnRefreshGameLayer.Add(
      [self](const std::shared_ptr<LevelTypeCnf>& type, const std::shared_ptr<LevelCnf>& cnf) {
        if (GameContainer* c = self.Get()) c->OnRefresh(type, cnf);
      });
}

void GameContainer::OnLoad(const std::shared_ptr<LevelTypeCnf>& type,
                           const std::shared_ptr<LevelCnf>& cnf) {
  (void)type;
  if (!gameObject()->activeInHierarchy() || !cnf) return;
  DebugUtil::Log("============");
  // A load during a running build stops that build, so that two routines do not add layers side by
  // side.
  if (build_) engine::StopCoroutine(build_);
  build_ = engine::StartCoroutine(this, InitGameLayer(cnf));
  const LevelController& level = LevelController::Instance();
  const float scale = level.levelInfoCnf ? level.levelInfoCnf->Scale : 0;
  // A missing or non-positive scale means full size. Below, a non-zero Location sets y and keeps
  // x, while 0 puts the board back at the origin.
  transform()->localScale = scale > 0 ? engine::Vec3{scale, scale, scale} : engine::Vec3{1, 1, 1};
  const float location = level.levelInfoCnf ? level.levelInfoCnf->Location : 0;
  if (location != 0)
    transform()->SetLocalPosition({transform()->localPosition().x, location, 0});
  else
    transform()->SetLocalPosition({0, 0, 0});
}

// The layout pointer is taken by value so that the coroutine keeps the layout alive across its
// waits.
engine::Routine GameContainer::InitGameLayer(std::shared_ptr<LevelCnf> cnf) {
  for (size_t b = 0; b < cnf->layers.size(); ++b) {
    engine::Handle<GameLayer> arrived;
    bool done = false;
    ResManager::Instance().LoadPools(
        PoolProperty{"GameLayer", GameLayer::kPoolPath, ResLoadType::ADDRESS_ABLES},
        [&arrived, &done](engine::GameObject* obj) {
          done = true;
          GameLayer* layer = obj ? obj->GetComponent<GameLayer>() : nullptr;
          if (obj && !layer) layer = obj->AddComponent<GameLayer>();
          if (layer) {
            // A pooled layer may still carry the state of its last use, so it is reset before it
            // is filled.
            layer->ResetDefault();
            arrived = engine::Handle<GameLayer>(layer);
          }
        });
    while (!done) co_await engine::WaitEndOfFrame{};
    // The layer is looked up again through its handle, because frames may have passed since it
    // arrived.
    GameLayer* layer = arrived.Get();
    if (!layer) {
      DebugUtil::LogError("GameLayer template has no GameLayer component");
      co_return;
    }
    LevelLayer& layout = cnf->layers[b];
    layout.id = static_cast<int32_t>(b) + 1;
    layer->gameObject()->SetParent(gameObject(), false);
    // The layout's vertical offset is negated for the scene: an offsety of 32 places the layer at
    // y = -32.
    layer->transform()->SetLocalPosition(
        {static_cast<float>(layout.offsetx), -static_cast<float>(layout.offsety), 0});
    layer->transform()->localScale = {1, 1, 1};
    layer->Init(layout, static_cast<int>(b) + 1);
    LevelController::Instance().Layers.emplace_back(layer);
    co_await engine::WaitFixedStep{};
  }
}

void GameContainer::OnRefresh(const std::shared_ptr<LevelTypeCnf>& type,
                              const std::shared_ptr<LevelCnf>& cnf) {
  (void)type, (void)cnf;
  if (!gameObject()->activeInHierarchy()) return;
  DebugUtil::Log("=====Refresh=======");
  if (refresh_) engine::StopCoroutine(refresh_);
  refresh_ = engine::StartCoroutine(this, RefreshGameLayer());
}

engine::Routine GameContainer::RefreshGameLayer() {
  // Works on a copy of the list, since Layers may change while this routine waits between frames;
  // a layer destroyed meanwhile gives null and is skipped.
  std::vector<engine::Handle<GameLayer>> layers = LevelController::Instance().Layers;
  for (auto& ref : layers) {
    if (GameLayer* layer = ref.Get()) layer->Refresh();
    co_await engine::WaitEndOfFrame{};
  }
}

}  // namespace brelm
