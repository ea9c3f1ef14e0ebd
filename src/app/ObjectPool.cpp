/*
 * Keeps one SubPool per name and routes objects out of and back into it. Spawn registers an
 * unknown pool on first use, while Recovery finds the pool from the object's own name, so a pooled
 * object must not be renamed while in use.
 */
#include "src/app/ObjectPool.h"

#include "engine/platform/log.h"
#include "src/app/ResManager.h"

namespace brelm {

SubPool* ObjectPool::Find(const std::string& name) const {
  auto it = pools.find(name);
  return it == pools.end() ? nullptr : it->second.get();
}

void ObjectPool::Resister(const PoolProperty& property) {
  if (pools.count(property.name)) {
    engine::Log::Error("当前对象池名字已被注册！！！");
    return;
  }
  if (!m_pools) {
    engine::GameObject* root = engine::GameObject::Create("ObjectPools");
    engine::DontDestroyOnLoad(root);
    m_pools = root;
  }
  // The root must exist by now, since each holder is created beneath it.
  engine::GameObject* holder = engine::GameObject::Create(property.name, m_pools.Get());
  holder->SetActive(true);
  pools[property.name] = std::make_unique<SubPool>(property, holder);
}

void ObjectPool::Spawn(const PoolProperty& property,
                       std::function<void(engine::GameObject*)> call) {
  if (!pools.count(property.name)) Resister(property);
  pools[property.name]->Spawn(std::move(call));
}

// Null is ignored; an object whose name matches no pool is logged and left untouched.
void ObjectPool::Recovery(engine::GameObject* obj) {
  if (!obj) return;
  std::string name = ResManager::CleanName(obj->name());
  SubPool* pool = Find(name);
  if (!pool) {
    engine::Log::Error("当前对象池未注册！！！");
    return;
  }
  pool->Recovery(obj);
}

void ObjectPool::Reset() {
  pools.clear();
  m_pools = {};
}

}  // namespace brelm
