#pragma once
// The reward tables of the events are read once and kept; a table that cannot be read is logged
// with its owner and path and answers `failed`.
#include <functional>
#include <optional>
#include <vector>

#include "src/Script/Config/model/GeneralRewardCnf.h"

namespace brelm {

void LoadRewardTable(const char* owner, const char* path,
                     std::optional<std::vector<GeneralRewardCnf>>& slot, std::function<void()> then,
                     std::function<void()> failed);

}  // namespace brelm
