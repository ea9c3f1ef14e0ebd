/*
 * Builds a piece's address, loads its template and starts animations on the copies the callers
 * make, keeping no state between calls.
 */
#include "src/home/estate/AreaPrefab.h"

#include "engine/platform/log.h"
#include "src/app/ResManager.h"

namespace brelm {

// Region 3 and name "roof" give "Assets/HousePrefab/House3/roof".
std::string AreaPrefab::PieceAddress(int region, const std::string& name) {
  return "Assets/HousePrefab/House" + std::to_string(region) + "/" + name;
}

void AreaPrefab::LoadChildObject(int region, const std::string& name,
                                 std::function<void(std::shared_ptr<const engine::Template>)> call,
                                 std::function<void()> failed) {
  // An empty name would yield an address that ends in a slash. Here `failed` runs before the
  // method returns, so callers must have their state ready before they call.
  if (name.empty()) {
    engine::Log::Error(kEmptyName);
    if (failed) failed();
    return;
  }
  ResManager::Instance().Load<engine::Template>(
      PieceAddress(region, name),
      [call = std::move(call)](std::shared_ptr<const engine::Template> tpl) {
        if (call) call(tpl);
      },
      ResLoadType::ADDRESS_ABLES, [failed](const std::string&, const std::string&) {
        if (failed) failed();
      });
}

// A null skeleton gives null, so callers can pass a lookup result unchecked but must test the
// entry before hooking events on it.
engine::SkeletonGraphic::TrackEntry* AreaPrefab::SetAnimtion(engine::SkeletonGraphic* skeleton,
                                                             const std::string& name, bool loop) {
  if (!skeleton) return nullptr;
  return skeleton->SetAnimation(0, name, loop || name == kDefaultAnim);
}

// A null object, or one without a skeleton, ends up in the null case above.
engine::SkeletonGraphic::TrackEntry* AreaPrefab::SetAnimtion(engine::GameObject* obj,
                                                             const std::string& name, bool loop) {
  return SetAnimtion(obj ? obj->GetComponent<engine::SkeletonGraphic>() : nullptr, name, loop);
}

}  // namespace brelm
