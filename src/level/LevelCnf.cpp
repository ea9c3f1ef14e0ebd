/*
 * Copies a layout through its JSON text, falling back to a plain member copy.
 */
#include "src/level/LevelCnf.h"

#include "src/app/JsonUtil.h"

namespace brelm {

LevelCnf LevelCnf::copy() const {
  std::optional<LevelCnf> back = JsonUtil::GetObject<LevelCnf>(JsonUtil::ToJson(*this));
  return back ? std::move(*back) : *this;
}

}  // namespace brelm
