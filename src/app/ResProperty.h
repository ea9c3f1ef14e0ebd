#pragma once
// What ResManager remembers of one loaded asset.
#include <string>

#include "src/app/ResLoadType.h"

namespace brelm {

struct ResProperty {
  std::string path;  // address or resource path it was loaded from
  ResLoadType LoadType = ResLoadType::NONE;
  std::string name;  // the asset's name, every "(Clone)" removed
};

}  // namespace brelm
