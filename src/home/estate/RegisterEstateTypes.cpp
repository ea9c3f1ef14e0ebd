/*
 * Makes the estate's component types creatable by name and fills the function slots through which
 * home and service code reach the estate controllers. Each type is registered with a factory, and
 * the slots get small lambdas that look up a controller singleton when they run. A repeated call
 * assigns the slots again, while the HomeShow listener is added only once.
 */
#include "src/home/estate/RegisterEstateTypes.h"

#include <memory>

#include "engine/core/core.h"
#include "src/Script/UIScript/home/UIArea.h"
#include "src/Script/UIScript/home/UIAreaItem.h"
#include "src/Script/UIScript/home/UIAreaShow.h"
#include "src/Script/UIScript/home/UIHomeRedDot.h"
#include "src/Script/UIScript/home/UIHomepage.h"
#include "src/Script/UIScript/home/UILockArea.h"
#include "src/Script/UIScript/home/UILockAreaBox.h"
#include "src/Script/UIScript/home/UILockAreaItemAnim.h"
#include "src/Script/UIScript/home/UILockAreaStartEndAnim.h"
#include "src/Script/UIScript/home/UINewArea.h"
#include "src/Script/UIScript/home/UIMainControl.h"
#include "src/app/UIMananger.h"
#include "src/data/service/AreaService.h"
#include "src/home/HomeController.h"
#include "src/home/estate/AreaCnfController.h"
#include "src/home/estate/AreaController.h"
#include "src/home/estate/AreaHouse.h"
#include "src/home/estate/LockAreaController.h"
#include "src/ui/AnimEvent.h"
#include "src/ui/Thunder.h"
#include "src/ui/UIRelation.h"

namespace brelm {
namespace {
// T needs a static kName, the key it is registered under, and a default constructor; the factory
// makes a new instance per call.
template <class T>
void Add() {
  engine::ComponentRegistry::Get().Register(T::kName, [] { return std::make_unique<T>(); });
}
}  // namespace

void RegisterEstateTypes() {
  Add<AreaHouse>();
  Add<AnimEvent>();
  Add<SceneParticle>();
  Add<ConnectionSp>();
  Add<UIListenerRectChange>();
  Add<UIRelation>();
  Add<Thunder>();
  Add<UILockArea>();
  Add<UILockAreaItemAnim>();
  Add<UILockAreaStartEndAnim>();
  Add<UILockAreaBox>();
  Add<UINewArea>();
  Add<UIArea>();
  Add<UIAreaItem>();
  Add<UIAreaShow>();

  HomeController::Instance().ShowArea = [](int index, std::function<void()> done) {
    AreaController::Instance().ShowArea(index, std::move(done));
  };
  UIHomepage::StartOpenArea = [] { LockAreaController::Instance().StartOpenArea(); };
  UIHomeRedDot::JudgeAreaRedDot = [](std::function<void(bool)> call) {
    LockAreaController::Instance().JudgeRedDot(call);
  };
  // The pointer is fetched on each request and carries no ownership, so a table replaced in the
  // controller is picked up by the next request.
  AreaService::SetAreaNameSource([]() -> const std::vector<AreaNameCnf>* {
    return AreaCnfController::Instance().AreaNameCnfs.get();
  });
  // The main screen's tab bar follows the estate animations too.
  static bool wired = false;
  if (!wired) {
    wired = true;
    // The panel is looked up at each change and may be absent at that moment; the change is then
    // dropped.
    LockAreaController::Instance().HomeShow.Add([](bool on) {
      if (auto* main = UIMananger::Instance().GetUIPanle<UIMainControl>()) main->SetHomeShow(on);
    });
  }
}

}  // namespace brelm
