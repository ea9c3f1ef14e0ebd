#pragma once
// One row of the panel registry "UIPathInfo": where a panel's template comes from.
#include <string>

#include "engine/json/json.h"
#include "src/app/ResLoadType.h"

namespace brelm {

struct UIPanelInfo {
  std::string path;
  ResLoadType LoadType = ResLoadType::NONE;
  BRELM_JSON_FIELDS(UIPanelInfo, BRELM_FIELD(path), BRELM_FIELD(LoadType))
};

}  // namespace brelm
