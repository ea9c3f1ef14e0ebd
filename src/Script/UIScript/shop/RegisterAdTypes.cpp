#include "src/Script/UIScript/shop/RegisterAdTypes.h"

#include <memory>

#include "engine/core/core.h"

namespace brelm {

void RegisterAdTypes() {}

}  // namespace brelm
