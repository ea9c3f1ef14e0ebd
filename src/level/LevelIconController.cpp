#include "src/level/LevelIconController.h"

#include "engine/assets/assets.h"
#include "src/app/PathUtil.h"

namespace brelm {

void LevelIconController::LoadLevelIcon(const std::vector<TargetCnf>& targets,
                                        std::function<void()> call,
                                        std::function<void(const std::string&)> failed) {
  std::vector<std::string> addresses;
  for (const TargetCnf& t : targets) addresses.push_back(PathUtil::Instance().GetGameIcon(t.id));
  engine::AssetStore::Get().LoadBatch(
      "sprite", addresses, [call, failed](const std::vector<engine::LoadResult>& results) {
        for (const engine::LoadResult& r : results)
          if (!r.ok()) {
            if (failed) failed(r.address);
            return;
          }
        if (call) call();
      });
}

}  // namespace brelm
