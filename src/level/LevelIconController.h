#pragma once
// Collection icons inside levels. (The re-skin of level targets by owned collection icons
// builds on this; so far it preloads the face images a level needs.)
#include <functional>
#include <string>
#include <vector>

#include "src/app/BaseController.h"
#include "src/level/TargetCnf.h"

namespace brelm {

class LevelIconController : public BaseController<LevelIconController> {
 public:
  // Replaces level-target ids by owned collection icons; no re-skin yet.
  void SetReplaceIcon(std::vector<TargetCnf>& targets) { (void)targets; }
  // Loads the face sprites of `targets`; `call` once all are there, `failed` with the first
  // address that cannot be had (then `call` never runs).
  void LoadLevelIcon(const std::vector<TargetCnf>& targets, std::function<void()> call,
                     std::function<void(const std::string&)> failed = {});

 private:
  friend class Singleton<LevelIconController>;
  LevelIconController() = default;
};

}  // namespace brelm
