#pragma once
// Fetches house pieces ("Assets/HousePrefab/House<region>/<name>") and starts their skeletal
// animations. Stateless.
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/template.h"
#include "engine/ui/effects.h"
#include "src/app/Singleton.h"

namespace brelm {

class AreaPrefab : public Singleton<AreaPrefab> {
 public:
  static constexpr const char* kEmptyName = "加载预制体名字为空";
  static constexpr const char* kDefaultAnim = "default";

  static std::string PieceAddress(int region, const std::string& name);

  // Hands the loaded template to `call` (the caller makes its own copy). An empty name logs and
  // calls nothing; a failed load is logged by the loader. Either way `failed` runs when given, so
  // a missing piece can be skipped.
  void LoadChildObject(int region, const std::string& name,
                       std::function<void(std::shared_ptr<const engine::Template>)> call,
                       std::function<void()> failed = {});
  // Track 0; "default" always loops. Null when the skeleton lacks the animation.
  engine::SkeletonGraphic::TrackEntry* SetAnimtion(engine::SkeletonGraphic* skeleton,
                                                   const std::string& name, bool loop);
  engine::SkeletonGraphic::TrackEntry* SetAnimtion(engine::GameObject* obj, const std::string& name,
                                                   bool loop);
};

}  // namespace brelm
