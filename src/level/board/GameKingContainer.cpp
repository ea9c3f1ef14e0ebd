/*
 * Starts the king screen's board coroutines when LevelController announces a load or a refresh,
 * with at most one build and one refresh held at a time.
 */
#include "src/level/board/GameKingContainer.h"

#include "src/app/DebugUtil.h"
#include "src/level/LevelController.h"

namespace brelm {

void GameKingContainer::Awake() {
  engine::Handle<GameKingContainer> self(this);
  LevelController& level = LevelController::Instance();
  level.OnLoadGameLayer.Add(
      [self](const std::shared_ptr<LevelTypeCnf>&, const std::shared_ptr<LevelCnf>& cnf) {
        if (GameKingContainer* c = self.Get()) c->OnKingLoad(cnf);
      });
  level.OnRefreshGameLayer.Add(
      [self](const std::shared_ptr<LevelTypeCnf>&, const std::shared_ptr<LevelCnf>&) {
        if (GameKingContainer* c = self.Get()) c->OnKingRefresh();
      });
}

void GameKingContainer::OnKingLoad(const std::shared_ptr<LevelCnf>& cnf) {
  // A hidden container ignores the event and does not catch up later.
  if (!gameObject()->activeInHierarchy() || !cnf) return;
  DebugUtil::Log("============GameKingContainer");
  // A build from the previous load would otherwise go on next to the new one.
  if (build_) engine::StopCoroutine(build_);
  build_ = engine::StartCoroutine(this, InitGameLayer(cnf));
}

void GameKingContainer::OnKingRefresh() {
  if (!gameObject()->activeInHierarchy()) return;
  DebugUtil::Log("=====Refresh=======GameKingContainer");
  // Stops the earlier refresh, but leaves a running build alone.
  if (refresh_) engine::StopCoroutine(refresh_);
  refresh_ = engine::StartCoroutine(this, RefreshGameLayer());
}

}  // namespace brelm
