#pragma once
// One pool: idle objects parked inactive under a holder, handed out last parked first.
#include <functional>
#include <vector>

#include "engine/core/core.h"
#include "src/app/PoolProperty.h"

namespace brelm {

class SubPool {
 public:
  SubPool(PoolProperty property, engine::GameObject* holder);

  PoolProperty property;
  std::vector<engine::Handle<engine::GameObject>> pools;  // the stack; back = last parked
  engine::Handle<engine::GameObject> m_pools;             // the holder, named after the pool

  // A parked object at once, or a new one once the template has loaded.
  void Spawn(std::function<void(engine::GameObject*)> call);
  void Recovery(engine::GameObject* obj);
  // Idle objects still alive.
  size_t IdleCount() const;
};

}  // namespace brelm
