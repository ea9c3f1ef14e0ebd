/*
 * Registers the animation and counter components by name and reads the ease and direction fields
 * of templates. Both readers return whether they set the output, so a caller's default survives an
 * absent or unusable field.
 */
#include "src/ui/MotionTypes.h"

#include <memory>

#include "engine/core/core.h"
#include "src/ui/BoxFinishShowAnim.h"
#include "src/ui/BoxProShowAnim.h"
#include "src/ui/CircleAnim.h"
#include "src/ui/ConnectionAnim.h"
#include "src/ui/GeneralRewardShow.h"
#include "src/ui/PlayAutoMoveAnim.h"
#include "src/ui/PlayAutoScaleAnim.h"
#include "src/ui/PlayCoinMoveAnim.h"
#include "src/ui/PlayGetPropsMoveAnim.h"
#include "src/ui/PlayHitAnim.h"
#include "src/ui/PlayMagnifyAnim.h"
#include "src/ui/PlayMinToMaxAnim.h"
#include "src/ui/PlayPropsMoveAnim.h"
#include "src/ui/PlayShakerAnim.h"
#include "src/ui/RefreshCoin.h"
#include "src/ui/RefreshEnergy.h"
#include "src/ui/RefreshGem.h"
#include "src/ui/RefreshStar.h"
#include "src/ui/RewardItemAnim.h"
#include "src/ui/ScaleLoopAnim.h"
#include "src/ui/UIMainAnim.h"

namespace brelm {
namespace {

// Takes the name from T::kName, so a type that declares only kTypeName does not compile here.
template <class T>
void Reg() {
  engine::ComponentRegistry::Get().Register(T::kName, [] { return std::make_unique<T>(); });
}

}  // namespace

void RegisterMotionTypes() {
  Reg<PlayHitAnim>();
  Reg<PlayMagnifyAnim>();
  Reg<PlayMinToMaxAnim>();
  Reg<PlayShakerAnim>();
  Reg<PlayAutoScaleAnim>();
  Reg<PlayAutoMoveAnim>();
  Reg<UIMainAnim>();
  Reg<PlayCoinMoveAnim>();
  Reg<PlayPropsMoveAnim>();
  Reg<PlayGetPropsMoveAnim>();
  Reg<BoxFinishShowAnim>();
  Reg<BoxProShowAnim>();
  Reg<GeneralRewardShow>();
  Reg<RefreshCoin>();
  Reg<RefreshStar>();
  Reg<RefreshGem>();
  Reg<RefreshEnergy>();
  Reg<RewardItemAnim>();
  Reg<CircleAnim>();
  Reg<ConnectionAnim>();
  Reg<ScaleLoopAnim>();
}

// Accepts an ease by name or by whole number. A missing or null field returns false silently; any
// other kind, such as 1.5 or true, returns false with a warning. `out` is written only when the
// result is true.
bool ReadEaseField(const engine::Json& fields, std::string_view key,
                   const engine::TemplateContext& ctx, engine::Ease& out) {
  const engine::Json& v = engine::TemplateContext::Field(fields, key);
  if (v.is_null()) return false;
  if (v.is_string()) {
    out = engine::EaseFromName(v.get<std::string>());
    return true;
  }
  if (v.is_number_integer()) {
    out = engine::EaseFromIndex(v.get<int>());
    return true;
  }
  ctx.Warn(std::string(key) + " must be an ease name or number; the default stays");
  return false;
}

// Reads into a local int first, so `out` keeps its value when ctx.Read reports no number. Code
// that switches on the result must cope with values outside the enum's names.
bool ReadDirectionField(const engine::Json& fields, std::string_view key,
                        const engine::TemplateContext& ctx, DirectionAnim& out) {
  int n = 0;
  if (!ctx.Read(fields, key, n)) return false;
  // Any number is kept: a slide with an unknown direction only places the object.
  out = static_cast<DirectionAnim>(n);
  return true;
}

}  // namespace brelm
