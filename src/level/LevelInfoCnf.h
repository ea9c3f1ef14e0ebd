#pragma once
// A level's information: the faces dealt onto its tiles and where its board sits.
#include <cstdint>
#include <vector>

#include "engine/json/json.h"
#include "src/level/TargetCnf.h"

namespace brelm {

struct LevelInfoCnf {
  int32_t lv = 0;
  int32_t coin = 0;
  float Scale = 0;     // used only when above 0
  float Location = 0;  // used only when not 0
  std::vector<TargetCnf> LevelTargetCnf;
  std::vector<TargetCnf> FinishTargetCnf;

  std::vector<TargetCnf> copyLevel() const { return CopyList(LevelTargetCnf); }
  std::vector<TargetCnf> copyFinish() const { return CopyList(FinishTargetCnf); }
  // Level-target ids in order, then collect-target ids.
  std::vector<int32_t> GetRanderId() const {
    std::vector<int32_t> ids;
    ids.reserve(LevelTargetCnf.size() + FinishTargetCnf.size());
    for (const TargetCnf& t : LevelTargetCnf) ids.push_back(t.id);
    for (const TargetCnf& t : FinishTargetCnf) ids.push_back(t.id);
    return ids;
  }

  BRELM_JSON_FIELDS(LevelInfoCnf, BRELM_FIELD(lv), BRELM_FIELD(coin), BRELM_FIELD(Scale),
                    BRELM_FIELD(Location), BRELM_FIELD(LevelTargetCnf),
                    BRELM_FIELD(FinishTargetCnf))

 private:
  static std::vector<TargetCnf> CopyList(const std::vector<TargetCnf>& from) {
    std::vector<TargetCnf> out;
    out.reserve(from.size());
    for (const TargetCnf& t : from) out.push_back(t.copy());
    return out;
  }
};

}  // namespace brelm
