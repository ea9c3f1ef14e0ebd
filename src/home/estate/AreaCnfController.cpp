#include "src/home/estate/AreaCnfController.h"

#include "src/app/ResManager.h"

namespace brelm {

void AreaCnfController::GetAreaNameCnfs(std::function<void(const std::vector<AreaNameCnf>&)> call) {
  if (AreaNameCnfs) {
    if (call) call(*AreaNameCnfs);
    return;
  }
  ResManager::Instance().LoadJson<std::vector<AreaNameCnf>>(
      kAreaNameTable,
      [this, call = std::move(call)](const std::vector<AreaNameCnf>& rows) {
        AreaNameCnfs = std::make_shared<const std::vector<AreaNameCnf>>(rows);
        if (call) call(*AreaNameCnfs);
      },
      ResLoadType::ADDRESS_ABLES);
}

const AreaNameCnf* AreaCnfController::FindAreaName(int key) const {
  if (!AreaNameCnfs) return nullptr;
  for (const auto& row : *AreaNameCnfs)
    if (row.Key == key) return &row;
  return nullptr;
}

}  // namespace brelm
