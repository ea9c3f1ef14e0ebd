#pragma once
// The unlock panel's star flight: up to four stars fly from the star counter to the bought
// row's star icon; when the last has landed and the row's buy button has shrunk away, the
// completion hands the purchase on.
//
// Template type "UILockAreaItemAnim", fields "MoveObject" (the star to copy), "StarNumText".
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/core.h"
#include "engine/loop/loop.h"
#include "engine/ui/text.h"

namespace brelm {

class UILockAreaItemAnim : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "UILockAreaItemAnim";
  static constexpr int kMaxStars = 4;
  static constexpr float kGap = 0.15f;
  static constexpr float kFlight = 0.6f;
  static constexpr float kShrink = 0.3f;
  static constexpr int kPathPoints = 30;
  static constexpr const char* kTrail = "Assets/OtherPrefab/StarLizi/starmove";
  static constexpr const char* kBurst = "Assets/OtherPrefab/StarLizi/starlizizakai";
  static constexpr double kBurstSeconds = 2;

  engine::Handle<engine::GameObject> MoveObject;
  engine::Handle<engine::Text> StarNumText;
  int InitNum = 0;
  engine::Vec2 StartV{}, EndV{};
  engine::Handle<engine::GameObject> StartParent, EndParent, GetBtn;
  float EndScale = 1;
  std::vector<engine::Vec3> Bezier2Path;
  std::function<void()> EndAction;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void PlayStarAnim(engine::GameObject* start, engine::GameObject* end, int count, int stars,
                    std::function<void()> completion);
  // Stars that fly for a cost: at most four, none for a cost of 0 or less.
  static int StarsToFly(int count) { return count <= 0 ? 0 : (count < kMaxStars ? count : kMaxStars); }

 private:
  engine::Routine StartCreate(int count);
  void CreateMovePath(engine::GameObject* star, bool last);
  void CreateMoveEnd(bool last);
  void Finish();
  engine::Vec2 Local(engine::GameObject* obj) const;
};

}  // namespace brelm
