#pragma once
// The board's root in the king screen. It builds and rebuilds the board as the level screen's
// container does, but keeps the scale and position its template gives it: a king level ignores
// the level information's Scale and Location.
#include <memory>

#include "src/level/board/GameContainer.h"

namespace brelm {

class GameKingContainer : public GameContainer {
 public:
  static constexpr const char* kName = "GameKingContainer";

  std::string TypeName() const override { return kName; }
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<GameKingContainer>();
  }

  void OnKingLoad(const std::shared_ptr<LevelCnf>& cnf);
  void OnKingRefresh();

 protected:
  // Registers its own handlers with the running level, in place of the level screen's.
  void Awake() override;
};

}  // namespace brelm
