#include "src/Script/UIScript/level/RegisterFailTypes.h"

#include <memory>

#include "engine/core/core.h"

namespace brelm {

void RegisterFailTypes() {}

}  // namespace brelm
