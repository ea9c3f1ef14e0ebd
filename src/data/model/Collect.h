#pragma once
// Collection-event progress and the collection icons that re-skin level tiles.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/json.h"

namespace brelm {

struct Collect {
  int64_t StartTime = -1;
  int32_t CollectNum = 0;
  std::vector<int32_t> GetIndex;
  std::vector<int32_t> CollectIcon;
  int32_t NewAddIcon = 0;
  int32_t AddIconLevel = 0;
  int32_t ChangeIconLv = 0;
  std::vector<std::string> ReLevelIconKey;  // "face_icon" pairs of the level's re-skin map

  BRELM_JSON_FIELDS(Collect, BRELM_FIELD(StartTime), BRELM_FIELD(CollectNum),
                    BRELM_LIST(GetIndex, receiveIndex), BRELM_LIST(CollectIcon, collIcon),
                    BRELM_FIELD(NewAddIcon), BRELM_FIELD(AddIconLevel), BRELM_FIELD(ChangeIconLv),
                    BRELM_LIST(ReLevelIconKey, relevelIcon))
};

}  // namespace brelm
