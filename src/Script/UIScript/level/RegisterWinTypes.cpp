#include "src/Script/UIScript/level/RegisterWinTypes.h"

#include <memory>

#include "engine/core/core.h"

namespace brelm {

void RegisterWinTypes() {}

}  // namespace brelm
