/*
 * Builds estate houses from templates and keeps track of which one stands for which area. Each
 * show method goes through Create, which loads the template, places it under a parent and hands
 * over its AreaHouse; the house is then registered and told to appear. Houses of the home page are
 * registered in AreaScript, those shown under another parent in view_, so both can exist for the
 * same area. Both maps hold handles, so an entry may outlive its house.
 */
#include "src/home/estate/AreaController.h"

#include "engine/assets/template.h"
#include "engine/loop/loop.h"
#include "engine/platform/log.h"
#include "src/app/ResManager.h"
#include "src/data/service/AchiService.h"
#include "src/home/estate/AreaCnfController.h"
#include "src/home/estate/AreaHouse.h"

namespace brelm {

void DestroyLater(engine::GameObject* obj, double seconds) {
  // The handle lets the delayed step notice that the object has already been destroyed in the
  // meantime.
  engine::Handle<engine::GameObject> h(obj);
  engine::Invoke(seconds, [h] {
    if (engine::GameObject* o = h.Get()) engine::Destroy(o);
  });
}

std::string AreaController::HouseAddress(int n) {
  // House 2 gives "Assets/HousePrefab/House2/House2".
  return "Assets/HousePrefab/House" + std::to_string(n) + "/House" + std::to_string(n);
}

void AreaController::Create(int n, engine::GameObject* parent, std::function<void(AreaHouse*)> made,
                            std::function<void()> failed) {
  // Loading may finish after the parent is gone, so the parent is held by handle and looked up
  // again in the callback; if it has vanished, no house is made and `failed` runs. `failed` may be
  // empty, but `made` must not be.
  engine::Handle<engine::GameObject> where(parent);
  ResManager::Instance().Load<engine::Template>(
      HouseAddress(n),
      [n, where, made, failed](std::shared_ptr<const engine::Template> tpl) {
        engine::GameObject* p = where.Get();
        engine::GameObject* obj = p ? tpl->Instantiate(p) : nullptr;
        AreaHouse* house = obj ? obj->GetComponent<AreaHouse>() : nullptr;
        if (!house) {
          engine::Log::Error("AreaController: house " + std::to_string(n) +
                             (p ? " carries no AreaHouse" : " has no place to stand") + "; not shown");
          // Without an AreaHouse nothing could register or remove the new object later, so it is
          // destroyed here.
          if (obj) engine::Destroy(obj);
          if (failed) failed();
          return;
        }
        made(house);
      },
      ResLoadType::ADDRESS_ABLES, [n, failed](const std::string&, const std::string&) {
        engine::Log::Error("AreaController: house " + std::to_string(n) + " did not load; the estate stays empty");
        if (failed) failed();
      });
}

void AreaController::ShowArea(int n, std::function<void()> call) {
  Create(
      n, HomeBG.Get(),
      [this, n, call](AreaHouse* house) {
        // Registered before Init, so House(n) already finds the new house when `call` runs.
        AddAreaScript(n, house);
        house->Init(n, call);
      },
      call);
}

void AreaController::ShowAllAreaAnim(int n, std::function<void()> call) {
  Create(
      n, HomeBG.Get(),
      [this, n, call](AreaHouse* house) {
        AddAreaScript(n, house);
        house->PlayAllAnim(n, call);
      },
      call);
}

void AreaController::ShowAllAreaAnim(int n, engine::GameObject* parent, std::function<void()> call) {
  Create(
      n, parent,
      [this, n, call](AreaHouse* house) {
        // The earlier view house is removed only now that its successor exists; a failed load
        // leaves it standing.
        RemoveViewHouse(n);
        view_[n] = engine::Handle<AreaHouse>(house);
        house->PlayAllAnim(n, call);
      },
      call);
}

void AreaController::AddAreaScript(int n, AreaHouse* house) {
  auto it = AreaScript.find(n);
  if (it != AreaScript.end()) {
    AreaHouse* old = it->second.Get();
    // The last area's earlier house stays: only its registration is replaced.
    if (old && old != house && n != AreaCnfController::Instance().MaxIndex())
      ResManager::Instance().Destory(old->gameObject());
  }
  AreaScript[n] = engine::Handle<AreaHouse>(house);
}

void AreaController::RemoveAreaScript(int n) {
  auto it = AreaScript.find(n);
  if (it == AreaScript.end()) return;
  // Unlike AddAreaScript, this destroys the last area's registered house as well.
  if (AreaHouse* h = it->second.Get()) ResManager::Instance().Destory(h->gameObject());
  AreaScript.erase(it);
}

void AreaController::RemoveViewHouse(int n) {
  auto it = view_.find(n);
  if (it == view_.end()) return;
  if (AreaHouse* h = it->second.Get()) ResManager::Instance().Destory(h->gameObject());
  view_.erase(it);
}

void AreaController::AddAreaUnlock(int sence, int area) {
  AchiService::Instance().AddUnlockAreaRecord(sence, area);
  AchiService::Instance().SynCacheData();
}

AreaHouse* AreaController::House(int n) const {
  auto it = AreaScript.find(n);
  // Null means either that the area was never registered or that its house has since been
  // destroyed.
  return it == AreaScript.end() ? nullptr : it->second.Get();
}

AreaHouse* AreaController::ViewHouse(int n) const {
  auto it = view_.find(n);
  return it == view_.end() ? nullptr : it->second.Get();
}

// Forgets the handles without destroying any house; removing those is up to RemoveAreaScript and
// RemoveViewHouse beforehand.
void AreaController::Reset() {
  AreaScript.clear();
  view_.clear();
  HomeBG = {};
  AreaInitGrid = nullptr;
  AreaRefreshGrid = nullptr;
}

}  // namespace brelm
