#pragma once
// Pools of reusable board objects under one root "ObjectPools" that survives scene loads.
// A pool owns only its idle objects; whoever takes an object returns it.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/core.h"
#include "src/app/PoolProperty.h"
#include "src/app/Singleton.h"
#include "src/app/SubPool.h"

namespace brelm {

class ObjectPool : public Singleton<ObjectPool> {
 public:
  std::map<std::string, std::unique_ptr<SubPool>> pools;
  engine::Handle<engine::GameObject> m_pools;  // "ObjectPools"

  void Spawn(const PoolProperty& property, std::function<void(engine::GameObject*)> call);
  void Recovery(engine::GameObject* obj);
  void Resister(const PoolProperty& property);

  SubPool* Find(const std::string& name) const;
  // Tests: forget every pool (their objects are the world's to clear).
  void Reset();
};

}  // namespace brelm
