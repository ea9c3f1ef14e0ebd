/*
 * Keeps idle objects of one template on a stack so they can be used again: Recovery parks an
 * object under the holder, and Spawn takes back the newest live one or, with none left, loads the
 * template through ResManager and instantiates it.
 */
#include "src/app/SubPool.h"

#include "engine/platform/log.h"
#include "src/app/ResManager.h"

namespace brelm {

SubPool::SubPool(PoolProperty p, engine::GameObject* holder)
    : property(std::move(p)), m_pools(holder) {}

size_t SubPool::IdleCount() const {
  size_t n = 0;
  for (auto& h : pools)
    if (h) ++n;
  return n;
}

void SubPool::Spawn(std::function<void(engine::GameObject*)> call) {
  if (property.path.empty()) engine::Log::Error("加载路径为空");
  // Objects destroyed while parked (a test reset, a stray Destroy) are skipped.
  while (!pools.empty()) {
    engine::GameObject* obj = pools.back().Get();
    pools.pop_back();
    if (!obj || obj->IsDestroyed()) continue;
    obj->SetParent(nullptr);
    obj->SetActive(true);
    if (call) call(obj);
    return;
  }
  // The callback captures copies of the name and `call` rather than `this`, so a late load does
  // not touch the pool.
  std::string name = property.name;
  ResManager::Instance().Load<engine::Template>(
      property.path,
      [name, call = std::move(call)](std::shared_ptr<const engine::Template> tpl) {
        engine::GameObject* obj = tpl->InstantiateNamed(nullptr, name);
        if (call) call(obj);
      },
      property.loadType);
}

void SubPool::Recovery(engine::GameObject* obj) {
  obj->SetActive(false);
  obj->SetParent(m_pools.Get());
  pools.emplace_back(obj);
}

}  // namespace brelm
