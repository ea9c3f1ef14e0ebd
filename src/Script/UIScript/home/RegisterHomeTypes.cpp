#include "src/Script/UIScript/home/RegisterHomeTypes.h"

#include <memory>

#include "engine/core/core.h"

namespace brelm {

void RegisterHomeTypes() {}

}  // namespace brelm
