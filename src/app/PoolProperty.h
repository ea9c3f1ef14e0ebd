#pragma once
// What one object pool holds: its key (also the name of every object it makes) and its template.
#include <string>

#include "src/app/ResLoadType.h"

namespace brelm {

struct PoolProperty {
  std::string name;
  std::string path;
  ResLoadType loadType = ResLoadType::ADDRESS_ABLES;
};

}  // namespace brelm
