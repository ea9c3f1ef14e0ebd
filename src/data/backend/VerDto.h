/*
 * Adds the version details to the common answer.
 */
#pragma once
// The SDK's version-check answer.
#include <string>
#include <tuple>

#include "engine/json/json.h"
#include "src/data/backend/BaseDto.h"

namespace brelm {

struct VerDto : BaseDto {
  std::string version;
  int32_t verCode = 0;
  std::string desc;
  bool forceUpd = false;

  using JsonSelf = VerDto;
  // Hides the base's JsonFields, so the base tuple is joined in; without it code, msg and time
  // would not be read.
  static auto JsonFields() {
    return std::tuple_cat(BaseDto::JsonFields(),
                          std::tuple{BRELM_FIELD(version), BRELM_FIELD(verCode), BRELM_FIELD(desc),
                                     BRELM_FIELD(forceUpd)});
  }
};

}  // namespace brelm
