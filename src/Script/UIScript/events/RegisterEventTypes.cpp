#include "src/Script/UIScript/events/RegisterEventTypes.h"

#include <memory>

#include "engine/core/core.h"

namespace brelm {

void RegisterEventTypes() {}

}  // namespace brelm
